#include "engine/scene_file/JsonReader.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstring>
#include <vector>

#include <rapidjson/error/error.h>
#include <rapidjson/reader.h>

namespace engine {
namespace {

// Builds JsonValues straight from the library's event stream: no intermediate document, members
// kept in file order with repeated keys (the library's own document would fold them), and the
// nesting limit checked as containers open. Numbers arrive as their text and are converted here,
// exactly rounded, with out-of-range ones refused.
class Builder : public rapidjson::BaseReaderHandler<rapidjson::UTF8<>, Builder> {
public:
    bool Null() { return put(JsonValue()); }
    bool Bool(bool b) { return put(JsonValue(b)); }
    bool RawNumber(const char* text, rapidjson::SizeType length, bool)
    {
        double n = 0.0;
        auto result = std::from_chars(text, text + length, n);
        if (result.ec != std::errc() || result.ptr != text + length || !std::isfinite(n))
            return fail("number out of range");
        return put(JsonValue(n));
    }
    bool String(const char* text, rapidjson::SizeType length, bool)
    {
        if (!wellFormed(text, length)) return fail("bad surrogate pair");
        return put(JsonValue(std::string(text, length)));
    }
    bool Key(const char* text, rapidjson::SizeType length, bool)
    {
        if (!wellFormed(text, length)) return fail("bad surrogate pair");
        m_key.assign(text, length);
        return true;
    }
    bool StartObject() { return open(true); }
    bool StartArray() { return open(false); }
    bool EndObject(rapidjson::SizeType) { return close(); }
    bool EndArray(rapidjson::SizeType) { return close(); }

    JsonValue& root() { return m_root; }
    // The reason when a handler call stopped the reading.
    const char* error() const { return m_error; }

private:
    bool fail(const char* why)
    {
        m_error = why;
        return false;
    }

    // The library decodes a lone "\udc00" escape into the bytes of a surrogate, which no UTF-8
    // text may hold.
    static bool wellFormed(const char* text, size_t length)
    {
        for (const char* p = static_cast<const char*>(std::memchr(text, '\xED', length)); p;
             p = static_cast<const char*>(std::memchr(p + 1, '\xED', length - (p + 1 - text)))) {
            if (p + 1 < text + length && (static_cast<unsigned char>(p[1]) & 0xE0) == 0xA0) return false;
        }
        return true;
    }

    // Values of the open containers wait on one stack and move into their container, sized once,
    // when it closes: no container grows element by element.
    bool put(JsonValue value)
    {
        if (m_open.empty()) {
            m_root = std::move(value);
        } else {
            if (m_open.back().isObject) m_keys.push_back(std::move(m_key));
            m_values.push_back(std::move(value));
        }
        return true;
    }

    bool open(bool isObject)
    {
        if (static_cast<int>(m_open.size()) >= JsonReader::kMaxDepth) return fail("nesting too deep");
        if (!m_open.empty() && m_open.back().isObject) m_keys.push_back(std::move(m_key));
        m_open.push_back({isObject, m_values.size(), m_keys.size()});
        return true;
    }

    bool close()
    {
        Open open = m_open.back();
        m_open.pop_back();
        JsonValue container = open.isObject ? JsonValue::object() : JsonValue::array();
        size_t count = m_values.size() - open.firstValue;
        if (open.isObject) {
            container.reserveMembers(count);
            for (size_t i = 0; i < count; ++i)
                container.addMember(std::move(m_keys[open.firstKey + i]), std::move(m_values[open.firstValue + i]));
            m_keys.resize(open.firstKey);
        } else {
            container.reserveElements(count);
            for (size_t i = 0; i < count; ++i) container.append(std::move(m_values[open.firstValue + i]));
        }
        m_values.resize(open.firstValue);
        // The container's own key (when its parent is an object) was stacked when it opened.
        if (m_open.empty()) {
            m_root = std::move(container);
        } else {
            m_values.push_back(std::move(container));
        }
        return true;
    }

    struct Open {
        bool isObject;
        size_t firstValue;
        size_t firstKey;
    };

    JsonValue m_root;
    std::vector<Open> m_open;
    std::vector<JsonValue> m_values;
    std::vector<std::string> m_keys;
    std::string m_key;
    const char* m_error = "";
};

// The engine's wording for the library's fault `code` found at byte `at` of `text` (`at` moves to
// the start of a misspelt literal).
const char* describe(rapidjson::ParseErrorCode code, const std::string& text, size_t& at)
{
    bool atEnd = at >= text.size();
    switch (code) {
    case rapidjson::kParseErrorDocumentEmpty:
        return "unexpected end of text";
    case rapidjson::kParseErrorDocumentRootNotSingular:
        return "unexpected text after the value";
    case rapidjson::kParseErrorValueInvalid: {
        size_t word = std::min(at, text.size());
        while (word > 0 && std::isalpha(static_cast<unsigned char>(text[word - 1]))) --word;
        char c = word < text.size() ? text[word] : '\0';
        if (c == 't' || c == 'f' || c == 'n') {
            at = word;
            return "unknown literal";
        }
        return atEnd ? "unexpected end of text" : "unexpected character";
    }
    case rapidjson::kParseErrorObjectMissName:
        return "expected a member name";
    case rapidjson::kParseErrorObjectMissColon:
        return "expected ':'";
    case rapidjson::kParseErrorObjectMissCommaOrCurlyBracket:
        return atEnd ? "unexpected end of text" : "expected ',' or '}'";
    case rapidjson::kParseErrorArrayMissCommaOrSquareBracket:
        return atEnd ? "unexpected end of text" : "expected ',' or ']'";
    case rapidjson::kParseErrorStringUnicodeEscapeInvalidHex:
        return "bad \\u escape";
    case rapidjson::kParseErrorStringUnicodeSurrogateInvalid:
        return "bad surrogate pair";
    case rapidjson::kParseErrorStringEscapeInvalid:
        // Also what the library reports for a raw control character.
        return !atEnd && static_cast<unsigned char>(text[at]) < 0x20 ? "control character in string" : "unknown escape";
    case rapidjson::kParseErrorStringMissQuotationMark:
        return "unterminated string";
    case rapidjson::kParseErrorStringInvalidEncoding:
        return "invalid UTF-8 in string";
    case rapidjson::kParseErrorNumberTooBig:
        return "number out of range";
    case rapidjson::kParseErrorNumberMissFraction:
    case rapidjson::kParseErrorNumberMissExponent:
        return "bad number";
    default:
        return "syntax error";
    }
}

// Read in place, numbers as text, nothing beyond RFC 8259. The library recurses per nesting level,
// which the builder bounds: it stops the reading when a container opens past the limit. (Its
// non-recursive mode does pointer arithmetic on a null stack in this version.)
constexpr unsigned kParseFlags = rapidjson::kParseNumbersAsStringsFlag | rapidjson::kParseInsituFlag;

}  // namespace

bool JsonReader::parse(const std::string& text, JsonValue& out, std::string& error, size_t& offset)
{
    out = JsonValue();
    // A leading byte-order mark is allowed and skipped; offsets still count from the file's start.
    size_t start = text.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
    // The library reads up to the first NUL byte, so a NUL is the last fault it could see.
    const void* nulByte = std::memchr(text.data() + start, '\0', text.size() - start);
    size_t nul = nulByte ? static_cast<size_t>(static_cast<const char*>(nulByte) - text.data()) : text.size();

    // Read in place from a copy: strings and numbers are then handed over where they lie, not
    // copied first into the library's own buffer.
    std::vector<char> buffer(text.begin() + static_cast<std::ptrdiff_t>(start), text.end());
    buffer.push_back('\0');
    Builder builder;
    rapidjson::Reader reader;
    rapidjson::InsituStringStream stream(buffer.data());
    rapidjson::ParseResult result = reader.Parse<kParseFlags>(stream, builder);
    if (!result && (!nulByte || start + result.Offset() < nul)) {
        offset = start + result.Offset();
        error = result.Code() == rapidjson::kParseErrorTermination ? builder.error()
                                                                   : describe(result.Code(), text, offset);
        return false;
    }
    if (nul < text.size()) {
        offset = nul;
        error = "unexpected NUL byte";
        return false;
    }
    out = std::move(builder.root());
    error.clear();
    offset = 0;
    return true;
}

}  // namespace engine
