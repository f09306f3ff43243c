#include "engine/scene_file/JsonReader.h"

#include <charconv>
#include <cmath>
#include <cstring>

namespace engine {
namespace {

class Parser {
public:
    explicit Parser(const std::string& text) : m_p(text.data()), m_begin(text.data()), m_end(text.data() + text.size())
    {
    }

    bool run(JsonValue& out)
    {
        skipSpace();
        if (!value(out, 0)) return false;
        skipSpace();
        if (m_p != m_end) return fail("unexpected text after the value");
        return true;
    }

    const std::string& error() const { return m_error; }
    size_t offset() const { return static_cast<size_t>(m_p - m_begin); }

private:
    bool fail(const char* why)
    {
        if (m_error.empty()) m_error = why;
        return false;
    }

    void skipSpace()
    {
        while (m_p != m_end && (*m_p == ' ' || *m_p == '\t' || *m_p == '\n' || *m_p == '\r')) ++m_p;
    }

    bool literal(const char* word)
    {
        size_t n = std::strlen(word);
        if (static_cast<size_t>(m_end - m_p) < n || std::memcmp(m_p, word, n) != 0) return fail("unknown literal");
        m_p += n;
        return true;
    }

    bool value(JsonValue& out, int depth)
    {
        if (m_p == m_end) return fail("unexpected end of text");
        switch (*m_p) {
        case '{':
            return object(out, depth + 1);
        case '[':
            return array(out, depth + 1);
        case '"': {
            std::string s;
            if (!string(s)) return false;
            out = JsonValue(std::move(s));
            return true;
        }
        case 't':
            if (!literal("true")) return false;
            out = JsonValue(true);
            return true;
        case 'f':
            if (!literal("false")) return false;
            out = JsonValue(false);
            return true;
        case 'n':
            if (!literal("null")) return false;
            out = JsonValue();
            return true;
        default:
            return number(out);
        }
    }

    bool object(JsonValue& out, int depth)
    {
        if (depth > JsonReader::kMaxDepth) return fail("nesting too deep");
        ++m_p;  // '{'
        out = JsonValue::object();
        skipSpace();
        if (m_p != m_end && *m_p == '}') {
            ++m_p;
            return true;
        }
        for (;;) {
            skipSpace();
            if (m_p == m_end || *m_p != '"') return fail("expected a member name");
            std::string key;
            if (!string(key)) return false;
            skipSpace();
            if (m_p == m_end || *m_p != ':') return fail("expected ':'");
            ++m_p;
            skipSpace();
            JsonValue member;
            if (!value(member, depth)) return false;
            out.addMember(std::move(key), std::move(member));
            skipSpace();
            if (m_p == m_end) return fail("unexpected end of text");
            if (*m_p == ',') {
                ++m_p;
                continue;
            }
            if (*m_p == '}') {
                ++m_p;
                return true;
            }
            return fail("expected ',' or '}'");
        }
    }

    bool array(JsonValue& out, int depth)
    {
        if (depth > JsonReader::kMaxDepth) return fail("nesting too deep");
        ++m_p;  // '['
        out = JsonValue::array();
        skipSpace();
        if (m_p != m_end && *m_p == ']') {
            ++m_p;
            return true;
        }
        for (;;) {
            skipSpace();
            JsonValue element;
            if (!value(element, depth)) return false;
            out.append(std::move(element));
            skipSpace();
            if (m_p == m_end) return fail("unexpected end of text");
            if (*m_p == ',') {
                ++m_p;
                continue;
            }
            if (*m_p == ']') {
                ++m_p;
                return true;
            }
            return fail("expected ',' or ']'");
        }
    }

    bool hex4(unsigned& code)
    {
        if (m_end - m_p < 4) return fail("truncated \\u escape");
        code = 0;
        for (int i = 0; i < 4; ++i) {
            char c = *m_p++;
            code <<= 4;
            if (c >= '0' && c <= '9') {
                code |= static_cast<unsigned>(c - '0');
            } else if (c >= 'a' && c <= 'f') {
                code |= static_cast<unsigned>(c - 'a' + 10);
            } else if (c >= 'A' && c <= 'F') {
                code |= static_cast<unsigned>(c - 'A' + 10);
            } else {
                return fail("bad \\u escape");
            }
        }
        return true;
    }

    static void putUtf8(std::string& s, unsigned code)
    {
        if (code < 0x80) {
            s += static_cast<char>(code);
        } else if (code < 0x800) {
            s += static_cast<char>(0xC0 | (code >> 6));
            s += static_cast<char>(0x80 | (code & 0x3F));
        } else if (code < 0x10000) {
            s += static_cast<char>(0xE0 | (code >> 12));
            s += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            s += static_cast<char>(0x80 | (code & 0x3F));
        } else {
            s += static_cast<char>(0xF0 | (code >> 18));
            s += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
            s += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            s += static_cast<char>(0x80 | (code & 0x3F));
        }
    }

    bool escape(std::string& s)
    {
        if (m_p == m_end) return fail("truncated escape");
        char c = *m_p++;
        switch (c) {
        case '"':
        case '\\':
        case '/':
            s += c;
            return true;
        case 'b':
            s += '\b';
            return true;
        case 'f':
            s += '\f';
            return true;
        case 'n':
            s += '\n';
            return true;
        case 'r':
            s += '\r';
            return true;
        case 't':
            s += '\t';
            return true;
        case 'u': {
            unsigned code = 0;
            if (!hex4(code)) return false;
            if (code >= 0xDC00 && code <= 0xDFFF) return fail("lone low surrogate");
            if (code >= 0xD800 && code <= 0xDBFF) {
                unsigned low = 0;
                if (m_end - m_p < 2 || m_p[0] != '\\' || m_p[1] != 'u') return fail("lone high surrogate");
                m_p += 2;
                if (!hex4(low)) return false;
                if (low < 0xDC00 || low > 0xDFFF) return fail("bad surrogate pair");
                code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
            }
            putUtf8(s, code);
            return true;
        }
        default:
            return fail("unknown escape");
        }
    }

    bool string(std::string& s)
    {
        ++m_p;  // opening quote
        for (;;) {
            if (m_p == m_end) return fail("unterminated string");
            char c = *m_p;
            if (c == '"') {
                ++m_p;
                return true;
            }
            if (static_cast<unsigned char>(c) < 0x20) return fail("control character in string");
            ++m_p;
            if (c == '\\') {
                if (!escape(s)) return false;
            } else {
                s += c;
            }
        }
    }

    bool number(JsonValue& out)
    {
        // Check the JSON grammar first; from_chars accepts forms JSON doesn't (leading '+', "inf").
        const char* start = m_p;
        const char* p = m_p;
        if (p != m_end && *p == '-') ++p;
        if (p == m_end || *p < '0' || *p > '9') return fail("unexpected character");
        if (*p == '0') {
            ++p;
        } else {
            while (p != m_end && *p >= '0' && *p <= '9') ++p;
        }
        if (p != m_end && *p == '.') {
            ++p;
            if (p == m_end || *p < '0' || *p > '9') return fail("bad number");
            while (p != m_end && *p >= '0' && *p <= '9') ++p;
        }
        if (p != m_end && (*p == 'e' || *p == 'E')) {
            ++p;
            if (p != m_end && (*p == '+' || *p == '-')) ++p;
            if (p == m_end || *p < '0' || *p > '9') return fail("bad number");
            while (p != m_end && *p >= '0' && *p <= '9') ++p;
        }
        double n = 0.0;
        auto result = std::from_chars(start, p, n);
        if (result.ec != std::errc() || result.ptr != p || !std::isfinite(n)) return fail("number out of range");
        m_p = p;
        out = JsonValue(n);
        return true;
    }

    const char* m_p;
    const char* m_begin;
    const char* m_end;
    std::string m_error;
};

}  // namespace

bool JsonReader::parse(const std::string& text, JsonValue& out, std::string& error, size_t& offset)
{
    Parser parser(text);
    JsonValue value;
    if (!parser.run(value)) {
        out = JsonValue();
        error = parser.error();
        offset = parser.offset();
        return false;
    }
    out = std::move(value);
    error.clear();
    offset = 0;
    return true;
}

}  // namespace engine
