#include "engine/platform/Plist.h"

#include <cctype>
#include <cstdlib>
#include <cstring>

#include "engine/Log.h"
#include "engine/platform/FileUtils.h"

namespace engine {
namespace {

// Nesting deeper than this is refused rather than recursed into.
constexpr int kMaxDepth = 256;

class Parser {
public:
    Parser(const std::string& text) : m_p(text.data()), m_end(text.data() + text.size()) {}

    bool document(Value* root)
    {
        skipMisc();
        std::string name;
        bool selfClosing = false;
        if (!openTag(&name, &selfClosing)) return false;
        if (name == "plist") {
            if (selfClosing) return true;  // an empty list: null root
            skipMisc();
            if (!peekEndTag("plist")) {
                std::string valueName;
                bool valueClosing = false;
                if (!openTag(&valueName, &valueClosing)) return false;
                if (!value(valueName, valueClosing, root, 0)) return false;
                skipMisc();
            }
            if (!endTag("plist")) return false;
        } else if (!value(name, selfClosing, root, 0)) {
            return false;
        }
        skipMisc();
        if (m_p != m_end) return fail("text after the end of the document");
        return true;
    }

    const std::string& error() const { return m_error; }

private:
    bool fail(const char* what)
    {
        if (m_error.empty()) m_error = what;
        return false;
    }

    bool startsWith(const char* s) const
    {
        size_t n = std::strlen(s);
        return static_cast<size_t>(m_end - m_p) >= n && std::memcmp(m_p, s, n) == 0;
    }

    void skipSpace()
    {
        while (m_p < m_end && std::isspace(static_cast<unsigned char>(*m_p))) ++m_p;
    }

    // Skips blanks, comments, processing instructions and document type declarations.
    bool skipMisc()
    {
        for (;;) {
            skipSpace();
            if (startsWith("<!--")) {
                const char* close = find("-->", m_p + 4);
                if (!close) return fail("unterminated comment");
                m_p = close + 3;
            } else if (startsWith("<?")) {
                const char* close = find("?>", m_p + 2);
                if (!close) return fail("unterminated declaration");
                m_p = close + 2;
            } else if (startsWith("<!DOCTYPE")) {
                int brackets = 0;
                const char* q = m_p + 9;
                for (; q < m_end; ++q) {
                    if (*q == '[') ++brackets;
                    if (*q == ']') --brackets;
                    if (*q == '>' && brackets <= 0) break;
                }
                if (q >= m_end) return fail("unterminated document type");
                m_p = q + 1;
            } else {
                return true;
            }
        }
    }

    const char* find(const char* needle, const char* from) const
    {
        size_t n = std::strlen(needle);
        for (const char* q = from; q + n <= m_end; ++q) {
            if (std::memcmp(q, needle, n) == 0) return q;
        }
        return nullptr;
    }

    static bool isNameChar(char c)
    {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == ':' || c == '.';
    }

    // Reads "<name attributes>" or "<name attributes/>".
    bool openTag(std::string* name, bool* selfClosing)
    {
        if (m_p >= m_end || *m_p != '<') return fail("expected an element");
        ++m_p;
        const char* start = m_p;
        while (m_p < m_end && isNameChar(*m_p)) ++m_p;
        if (m_p == start) return fail("expected an element name");
        name->assign(start, m_p);
        // Attributes are not used; skip them, respecting quotes.
        char quote = 0;
        for (; m_p < m_end; ++m_p) {
            char c = *m_p;
            if (quote) {
                if (c == quote) quote = 0;
            } else if (c == '"' || c == '\'') {
                quote = c;
            } else if (c == '>') {
                *selfClosing = m_p > start && m_p[-1] == '/';
                ++m_p;
                return true;
            } else if (c == '<') {
                break;
            }
        }
        return fail("unterminated element tag");
    }

    bool peekEndTag(const char* name) const
    {
        if (!startsWith("</")) return false;
        size_t n = std::strlen(name);
        return static_cast<size_t>(m_end - m_p) >= n + 2 && std::memcmp(m_p + 2, name, n) == 0 &&
               (m_p + 2 + n == m_end || !isNameChar(m_p[2 + n]));
    }

    bool endTag(const char* name)
    {
        if (!peekEndTag(name)) return fail("expected a closing tag");
        m_p += 2 + std::strlen(name);
        skipSpace();
        if (m_p >= m_end || *m_p != '>') return fail("malformed closing tag");
        ++m_p;
        return true;
    }

    static void appendUtf8(std::string* out, unsigned long cp)
    {
        if (cp < 0x80) {
            out->push_back(static_cast<char>(cp));
        } else if (cp < 0x800) {
            out->push_back(static_cast<char>(0xC0 | (cp >> 6)));
            out->push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else if (cp < 0x10000) {
            out->push_back(static_cast<char>(0xE0 | (cp >> 12)));
            out->push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            out->push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else {
            out->push_back(static_cast<char>(0xF0 | (cp >> 18)));
            out->push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
            out->push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            out->push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        }
    }

    bool entity(std::string* out)
    {
        const char* semi = m_p;
        while (semi < m_end && semi - m_p < 12 && *semi != ';') ++semi;
        if (semi >= m_end || *semi != ';') return fail("malformed character reference");
        std::string ref(m_p + 1, semi);
        m_p = semi + 1;
        if (ref == "lt") return out->push_back('<'), true;
        if (ref == "gt") return out->push_back('>'), true;
        if (ref == "amp") return out->push_back('&'), true;
        if (ref == "quot") return out->push_back('"'), true;
        if (ref == "apos") return out->push_back('\''), true;
        if (ref.size() >= 2 && ref[0] == '#') {
            bool hex = ref[1] == 'x' || ref[1] == 'X';
            const char* digits = ref.c_str() + (hex ? 2 : 1);
            if (*digits == '\0') return fail("malformed character reference");
            char* stop = nullptr;
            unsigned long cp = std::strtoul(digits, &stop, hex ? 16 : 10);
            if (*stop != '\0' || cp == 0 || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
                return fail("invalid character reference");
            }
            appendUtf8(out, cp);
            return true;
        }
        return fail("unknown entity");
    }

    // The text up to the closing tag of `name`, with references decoded and CDATA kept as it is.
    bool text(const char* name, std::string* out)
    {
        for (;;) {
            if (m_p >= m_end) return fail("unterminated text");
            char c = *m_p;
            if (c == '&') {
                if (!entity(out)) return false;
            } else if (c == '<') {
                if (startsWith("<![CDATA[")) {
                    const char* close = find("]]>", m_p + 9);
                    if (!close) return fail("unterminated CDATA section");
                    out->append(m_p + 9, close);
                    m_p = close + 3;
                } else if (startsWith("<!--")) {
                    const char* close = find("-->", m_p + 4);
                    if (!close) return fail("unterminated comment");
                    m_p = close + 3;
                } else {
                    return endTag(name);
                }
            } else {
                out->push_back(c);
                ++m_p;
            }
        }
    }

    static bool decodeBase64(const std::string& in, std::string* out)
    {
        unsigned buffer = 0;
        int bits = 0;
        for (char c : in) {
            int v;
            if (c >= 'A' && c <= 'Z') {
                v = c - 'A';
            } else if (c >= 'a' && c <= 'z') {
                v = c - 'a' + 26;
            } else if (c >= '0' && c <= '9') {
                v = c - '0' + 52;
            } else if (c == '+') {
                v = 62;
            } else if (c == '/') {
                v = 63;
            } else if (c == '=' || std::isspace(static_cast<unsigned char>(c))) {
                continue;
            } else {
                return false;
            }
            buffer = (buffer << 6) | static_cast<unsigned>(v);
            bits += 6;
            if (bits >= 8) {
                bits -= 8;
                out->push_back(static_cast<char>((buffer >> bits) & 0xFF));
            }
        }
        return true;
    }

    bool value(const std::string& name, bool selfClosing, Value* out, int depth)
    {
        if (depth > kMaxDepth) return fail("nesting too deep");
        if (name == "dict") return dict(selfClosing, out, depth);
        if (name == "array") return array(selfClosing, out, depth);
        if (name == "true" || name == "false") {
            if (!selfClosing) {
                skipSpace();
                if (!endTag(name.c_str())) return false;
            }
            *out = Value(name == "true");
            return true;
        }
        if (name == "string" || name == "date" || name == "data" || name == "integer" || name == "real") {
            std::string content;
            if (!selfClosing && !text(name.c_str(), &content)) return false;
            if (name == "integer") {
                *out = Value(leadingInteger(content));
            } else if (name == "real") {
                *out = Value(std::strtod(content.c_str(), nullptr));
            } else if (name == "data") {
                std::string bytes;
                if (!decodeBase64(content, &bytes)) return fail("malformed data element");
                *out = Value(std::move(bytes));
            } else {
                *out = Value(std::move(content));
            }
            return true;
        }
        return fail("unknown element");
    }

    bool dict(bool selfClosing, Value* out, int depth)
    {
        ValueMap map;
        if (!selfClosing) {
            for (;;) {
                if (!skipMisc()) return false;
                if (peekEndTag("dict")) {
                    if (!endTag("dict")) return false;
                    break;
                }
                std::string tag;
                bool closing = false;
                if (!openTag(&tag, &closing)) return false;
                if (tag != "key") return fail("expected a key in a dictionary");
                std::string key;
                if (!closing && !text("key", &key)) return false;
                if (!skipMisc()) return false;
                std::string valueTag;
                bool valueClosing = false;
                if (peekEndTag("dict")) return fail("a key without a value");
                if (!openTag(&valueTag, &valueClosing)) return false;
                Value v;
                if (!value(valueTag, valueClosing, &v, depth + 1)) return false;
                map[key] = std::move(v);
            }
        }
        *out = Value(std::move(map));
        return true;
    }

    bool array(bool selfClosing, Value* out, int depth)
    {
        ValueVector vector;
        if (!selfClosing) {
            for (;;) {
                if (!skipMisc()) return false;
                if (peekEndTag("array")) {
                    if (!endTag("array")) return false;
                    break;
                }
                std::string tag;
                bool closing = false;
                if (!openTag(&tag, &closing)) return false;
                Value v;
                if (!value(tag, closing, &v, depth + 1)) return false;
                vector.push_back(std::move(v));
            }
        }
        *out = Value(std::move(vector));
        return true;
    }

    const char* m_p;
    const char* m_end;
    std::string m_error;
};

void escapeInto(std::string* out, const std::string& text)
{
    for (char c : text) {
        switch (c) {
        case '&':
            *out += "&amp;";
            break;
        case '<':
            *out += "&lt;";
            break;
        case '>':
            *out += "&gt;";
            break;
        default:
            out->push_back(c);
        }
    }
}

void writeValue(std::string* out, const Value& v, int indent)
{
    std::string pad(static_cast<size_t>(indent), '\t');
    switch (v.getType()) {
    case Value::Type::Map:
        if (v.asValueMap().empty()) {
            *out += pad + "<dict/>\n";
            break;
        }
        *out += pad + "<dict>\n";
        for (const auto& [key, child] : v.asValueMap()) {
            *out += pad + "\t<key>";
            escapeInto(out, key);
            *out += "</key>\n";
            writeValue(out, child, indent + 1);
        }
        *out += pad + "</dict>\n";
        break;
    case Value::Type::Vector:
        if (v.asValueVector().empty()) {
            *out += pad + "<array/>\n";
            break;
        }
        *out += pad + "<array>\n";
        for (const Value& child : v.asValueVector()) writeValue(out, child, indent + 1);
        *out += pad + "</array>\n";
        break;
    case Value::Type::Integer:
        *out += pad + "<integer>" + v.asString() + "</integer>\n";
        break;
    case Value::Type::Real:
        *out += pad + "<real>" + v.asString() + "</real>\n";
        break;
    case Value::Type::Boolean:
        *out += pad + (v.asBool() ? "<true/>\n" : "<false/>\n");
        break;
    case Value::Type::String:
    case Value::Type::Null:
        *out += pad + "<string>";
        escapeInto(out, v.asString());
        *out += "</string>\n";
        break;
    }
}

bool readRoot(const std::string& name, Value* root)
{
    FileUtils* files = FileUtils::getInstance();
    std::string contents;
    if (!files->readFile(name, &contents)) {
        log("Plist: cannot read %s", name.c_str());
        return false;
    }
    if (contents.empty()) return false;
    std::string error;
    if (!Plist::parse(contents, root, &error)) {
        log("Plist: %s is not a valid property list (%s)", name.c_str(), error.c_str());
        return false;
    }
    return true;
}

}  // namespace

bool Plist::parse(const std::string& xml, Value* root, std::string* error)
{
    Parser parser(xml);
    Value result;
    if (!parser.document(&result)) {
        if (error) *error = parser.error();
        if (root) *root = Value();
        return false;
    }
    if (root) *root = std::move(result);
    return true;
}

ValueMap Plist::readDictionary(const std::string& name)
{
    Value root;
    if (!readRoot(name, &root)) return ValueMap();
    if (root.getType() != Value::Type::Map) {
        if (!root.isNull()) log("Plist: %s does not hold a dictionary", name.c_str());
        return ValueMap();
    }
    return root.asValueMap();
}

ValueVector Plist::readArray(const std::string& name)
{
    Value root;
    if (!readRoot(name, &root)) return ValueVector();
    if (root.getType() != Value::Type::Vector) {
        if (!root.isNull()) log("Plist: %s does not hold an array", name.c_str());
        return ValueVector();
    }
    return root.asValueVector();
}

std::string Plist::toXml(const Value& root)
{
    std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n";
    writeValue(&out, root, 0);
    out += "</plist>\n";
    return out;
}

bool Plist::writeDictionary(const ValueMap& dictionary, const std::string& path)
{
    return FileUtils::getInstance()->writeFileAtomic(path, toXml(Value(dictionary)));
}

bool Plist::writeArray(const ValueVector& array, const std::string& path)
{
    return FileUtils::getInstance()->writeFileAtomic(path, toXml(Value(array)));
}

}  // namespace engine
