#include "engine/scene_file/JsonReader.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstring>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {
namespace {

// Builds JsonValues straight from the library's event stream: no intermediate document, members
// kept in file order with repeated keys (the library's own document would fold them), and the
// nesting limit checked as containers open.
class Builder {
public:
    using json = nlohmann::json;

    explicit Builder(const std::string& text) : m_text(text) {}

    bool null() { return put(JsonValue()); }
    bool boolean(bool b) { return put(JsonValue(b)); }
    bool number_integer(json::number_integer_t n) { return put(JsonValue(static_cast<double>(n))); }
    bool number_unsigned(json::number_unsigned_t n) { return put(JsonValue(static_cast<double>(n))); }
    bool number_float(json::number_float_t n, const std::string&) { return put(JsonValue(n)); }
    bool string(std::string& s) { return put(JsonValue(std::move(s))); }
    bool binary(json::binary_t&) { return fail("unexpected binary value"); }

    bool start_object(size_t) { return open(JsonValue::object()); }
    bool start_array(size_t) { return open(JsonValue::array()); }
    bool end_object() { return close(); }
    bool end_array() { return close(); }
    bool key(std::string& k)
    {
        m_key = std::move(k);
        return true;
    }

    bool parse_error(size_t position, const std::string& lastToken, const nlohmann::detail::exception& e)
    {
        Fault fault = Fault::of(e);
        // The library counts the bytes it has read: a lexical fault is at the last one, a token that
        // does not fit the grammar ends there.
        size_t end = std::min(position, m_text.size());
        size_t at = end > 0 ? end - 1 : 0;
        if (!fault.lexical) {
            size_t token = lastToken.size() - std::min(lastToken.find_first_not_of(" \t\n\r"), lastToken.size());
            at = end - std::min(token, end);
        }
        m_error = describe(e.id, fault, at);
        m_offset = at;
        return false;
    }

    JsonValue& root() { return m_root; }
    const std::string& error() const { return m_error; }
    // Where reading stopped; kUnknownOffset for a fault the handler raised itself.
    static constexpr size_t kUnknownOffset = SIZE_MAX;
    size_t offset() const { return m_offset; }

private:
    bool fail(const char* why)
    {
        m_error = why;
        m_offset = kUnknownOffset;
        return false;
    }

    // Places a value in the open container (or as the root) and returns it.
    JsonValue* place(JsonValue value)
    {
        if (m_open.empty()) {
            m_root = std::move(value);
            return &m_root;
        }
        JsonValue* parent = m_open.back();
        if (parent->isArray()) return &parent->append(std::move(value));
        return &parent->addMember(std::move(m_key), std::move(value));
    }

    bool put(JsonValue value)
    {
        place(std::move(value));
        return true;
    }

    bool open(JsonValue container)
    {
        // A child's address stays valid while it is open: its parent gains no sibling until it closes.
        if (static_cast<int>(m_open.size()) >= JsonReader::kMaxDepth) return fail("nesting too deep");
        m_open.push_back(place(std::move(container)));
        return true;
    }

    bool close()
    {
        m_open.pop_back();
        return true;
    }

    // The parts of the library's message. The text it last read is quoted in it too, so only the
    // parts around that quote are looked at.
    struct Fault {
        bool lexical = false;      // the text is no JSON token at all
        bool afterValue = false;   // found where the end of the text was expected
        std::string context;       // what was being read ("value", "object", "array", ...)
        std::string message;       // the lexer's reason, or "unexpected <token>"

        static Fault of(const nlohmann::detail::exception& e)
        {
            Fault f;
            std::string what = e.what();
            static const char kParsing[] = "while parsing ";
            static const char kLastRead[] = "; last read: '";
            static const char kEndExpected[] = "; expected end of input";
            size_t context = what.find(kParsing);
            size_t dash = what.find(" - ", context == std::string::npos ? 0 : context);
            if (context == std::string::npos || dash == std::string::npos) {
                size_t colon = what.find(": ");
                f.message = colon == std::string::npos ? what : what.substr(colon + 2);
                return f;
            }
            context += sizeof(kParsing) - 1;
            f.context = what.substr(context, dash - context);
            size_t lastRead = what.find(kLastRead, dash);
            f.lexical = lastRead != std::string::npos;
            f.message = what.substr(dash + 3, f.lexical ? lastRead - dash - 3 : std::string::npos);
            size_t n = sizeof(kEndExpected) - 1;
            f.afterValue = what.size() >= n && what.compare(what.size() - n, n, kEndExpected) == 0;
            return f;
        }

        bool says(const char* s) const { return message.find(s) != std::string::npos; }
    };

    static bool startsLiteral(char c) { return c == 't' || c == 'f' || c == 'n'; }

    // The engine's wording for the library's faults; `at` is the byte where it was found (moved to
    // the start of a misspelt literal).
    std::string describe(int id, const Fault& f, size_t& at) const
    {
        if (id == 406) return "number out of range";
        if (f.afterValue) return "unexpected text after the value";
        if (f.lexical) {
            if (f.says("control character")) return "control character in string";
            if (f.says("surrogate")) return "bad surrogate pair";
            if (f.says("ill-formed UTF-8")) return "invalid UTF-8 in string";
            if (f.says("missing closing quote")) return "unterminated string";
            if (f.says("forbidden character after backslash")) return "unknown escape";
            if (f.says("must be followed by 4 hex digits")) return "bad \\u escape";
            if (f.says("invalid number")) return "bad number";
            if (f.says("invalid BOM")) return "bad byte-order mark";
            if (f.says("invalid literal")) {
                size_t word = at;
                while (word > 0 && std::isalpha(static_cast<unsigned char>(m_text[word - 1]))) --word;
                if (word < m_text.size() && startsLiteral(m_text[word])) {
                    at = word;
                    return "unknown literal";
                }
                return "unexpected character";
            }
            return f.message;
        }
        if (f.says("unexpected end of input")) return "unexpected end of text";
        if (f.context == "object key") return "expected a member name";
        if (f.context == "object separator") return "expected ':'";
        if (f.context == "object") return "expected ',' or '}'";
        if (f.context == "array") return "expected ',' or ']'";
        if (f.context == "value") return "unexpected character";
        return f.message;
    }

    const std::string& m_text;
    JsonValue m_root;
    std::vector<JsonValue*> m_open;
    std::string m_key;
    std::string m_error;
    size_t m_offset = 0;
};

// The byte of the container that went past the nesting limit, found by a second pass over the
// text (the event stream carries no positions).
size_t tooDeepAt(const std::string& text)
{
    int depth = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (inString) {
            if (c == '\\') {
                ++i;
            } else if (c == '"') {
                inString = false;
            }
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > JsonReader::kMaxDepth) return i;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return text.size();
}

}  // namespace

bool JsonReader::parse(const std::string& text, JsonValue& out, std::string& error, size_t& offset)
{
    Builder builder(text);
    const char* begin = text.data();
    bool ok = nlohmann::json::sax_parse(begin, begin + text.size(), &builder);
    if (!ok) {
        out = JsonValue();
        error = builder.error();
        offset = builder.offset() == Builder::kUnknownOffset ? tooDeepAt(text) : builder.offset();
        return false;
    }
    out = std::move(builder.root());
    error.clear();
    offset = 0;
    return true;
}

}  // namespace engine
