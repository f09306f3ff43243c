// The hand-written readers the engine used before its library-based ones, kept here only so the
// reader benchmark can compare the two in one run.
#pragma once

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/platform/Value.h"
#include "engine/scene_file/JsonValue.h"

namespace legacy {
using namespace engine;

namespace plist {
// Nesting deeper than this is refused rather than recursed into.
constexpr int kMaxDepth = 256;

// A recursive reader that moves one cursor, m_p, forward through the text and never steps back. On
// success each reading method leaves the cursor just after what it consumed; on failure it returns
// false, which its callers pass straight up. document handles the outer element, value picks a
// reader by element name, and dict and array call value again for their contents.
class Parser {
public:
    // Keeps pointers into the string, not a copy, so the string must outlive the parser and stay
    // unchanged while it runs.
    Parser(const std::string& text) : m_p(text.data()), m_end(text.data() + text.size()) {}

    bool document(Value* root)
    {
        // The result can be ignored here and in the other calls in this method: a failed skip
        // leaves the cursor on the '<' it could not pass, so the next check fails too, and fail
        // keeps the earlier message.
        skipMisc();
        std::string name;
        bool selfClosing = false;
        if (!openTag(&name, &selfClosing)) return false;
        // The plist wrapper is optional; without it the first element is itself the root value.
        if (name == "plist") {
            if (selfClosing) return true;  // an empty list: null root
            skipMisc();
            // A plist with nothing between its tags is accepted and leaves root untouched.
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
        // The first message wins, as it is nearest the cause; later failures on the way out don't
        // replace it.
        if (m_error.empty()) m_error = what;
        return false;
    }

    bool startsWith(const char* s) const
    {
        size_t n = std::strlen(s);
        // The length is compared first, so memcmp never reads past the end of the text.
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
                // The search starts behind the opening mark, so the dashes of "<!-->" can't also
                // serve as the closing ones.
                const char* close = find("-->", m_p + 4);
                if (!close) return fail("unterminated comment");
                m_p = close + 3;
            } else if (startsWith("<?")) {
                const char* close = find("?>", m_p + 2);
                if (!close) return fail("unterminated declaration");
                m_p = close + 2;
            } else if (startsWith("<!DOCTYPE")) {
                // A document type may hold declarations in square brackets, each with its own '>'.
                // In "<!DOCTYPE a [<!ELEMENT a ANY>]>" the first '>' is met at depth 1 and passed
                // over; only the last one ends the declaration.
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
        // The bound q + n <= m_end keeps each comparison inside the text; a needle longer than the
        // rest gives null at once.
        size_t n = std::strlen(needle);
        for (const char* q = from; q + n <= m_end; ++q) {
            if (std::memcmp(q, needle, n) == 0) return q;
        }
        return nullptr;
    }

    static bool isNameChar(char c)
    {
        // The cast matters: isalnum is undefined for negative values, which a plain char can hold
        // for bytes from 0x80 up.
        return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == ':' || c == '.';
    }

    // Reads "<name attributes>" or "<name attributes/>".
    bool openTag(std::string* name, bool* selfClosing)
    {
        // A closing tag fails here as well, since '/' is not a name character, so callers that may
        // meet one test peekEndTag first.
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
            // Inside quotes only the same quote character counts, so in <a b="x>y"> the first '>'
            // does not end the tag.
            if (quote) {
                if (c == quote) quote = 0;
            } else if (c == '"' || c == '\'') {
                quote = c;
            } else if (c == '>') {
                *selfClosing = m_p > start && m_p[-1] == '/';
                ++m_p;
                return true;
            } else if (c == '<') {
                // A '<' outside quotes means the '>' was forgotten; stopping here keeps the tag
                // from swallowing the next element.
                break;
            }
        }
        return fail("unterminated element tag");
    }

    bool peekEndTag(const char* name) const
    {
        if (!startsWith("</")) return false;
        size_t n = std::strlen(name);
        // The character after the name is checked too, so "</keys>" is not taken for the end of
        // "key". The cursor does not move.
        return static_cast<size_t>(m_end - m_p) >= n + 2 && std::memcmp(m_p + 2, name, n) == 0 &&
               (m_p + 2 + n == m_end || !isNameChar(m_p[2 + n]));
    }

    bool endTag(const char* name)
    {
        if (!peekEndTag(name)) return fail("expected a closing tag");
        m_p += 2 + std::strlen(name);
        // Blanks are allowed before the '>', as in "</key >".
        skipSpace();
        if (m_p >= m_end || *m_p != '>') return fail("malformed closing tag");
        ++m_p;
        return true;
    }

    static void appendUtf8(std::string* out, unsigned long cp)
    {
        // Picks the shortest form, with six bits in each following byte. 0x20AC takes three bytes:
        // 0xE0 | 2, 0x80 | 0x02 and 0x80 | 0x2C, which is E2 82 AC. The caller has already refused
        // values above 0x10FFFF and surrogates.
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
        // Starts on the '&' and looks at most 12 characters ahead for the ';', so a stray '&' in
        // long text fails quickly. The longest valid reference, such as "&#x10FFFF;", fits.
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
            // Without this check "&#;" and "&#x;" would reach strtoul with no digits at all.
            if (*digits == '\0') return fail("malformed character reference");
            char* stop = nullptr;
            unsigned long cp = std::strtoul(digits, &stop, hex ? 16 : 10);
            // One test covers leftover characters, zero, surrogates and values beyond Unicode. A
            // number too big for strtoul comes back as its maximum and fails the range check as
            // well.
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
        // Pieces are joined in order: "a<![CDATA[<b>]]>c" gives "a<b>c". Comments inside the text
        // are dropped, blanks are kept.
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
                    // Any other '<' has to start the closing tag, so an element nested inside text
                    // is an error. On success that closing tag has been consumed too.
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
        // Each character adds six bits and a byte is taken out once eight are there. For "TWFu", T
        // is 19 and W is 22: the buffer holds 1238 in 12 bits, 1238 >> 4 is 77, the letter M, and
        // four bits wait for the next character.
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
                // Padding and blanks add no bits; line breaks in the data are therefore harmless,
                // and bits left over at the end are dropped.
                v = 63;
            } else if (c == '=' || std::isspace(static_cast<unsigned char>(c))) {
                continue;
            } else {
                return false;
            }
            // Old bits are never cleared: they shift out at the top of the unsigned buffer, and
            // the 0xFF mask below ignores those still there.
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
        // The root is at depth 0 and each dict or array passes depth + 1 to its contents, which
        // bounds the recursion on the call stack.
        if (depth > kMaxDepth) return fail("nesting too deep");
        if (name == "dict") return dict(selfClosing, out, depth);
        if (name == "array") return array(selfClosing, out, depth);
        if (name == "true" || name == "false") {
            // Both <true/> and <true></true> are accepted, with nothing but blanks between the
            // tags.
            if (!selfClosing) {
                skipSpace();
                if (!endTag(name.c_str())) return false;
            }
            *out = Value(name == "true");
            return true;
        }
        if (name == "string" || name == "date" || name == "data" || name == "integer" || name == "real") {
            std::string content;
            // A self-closing element has no text to read, so it is handled as empty content:
            // <string/> gives an empty string and <real/> gives 0.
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
        // Filled locally and moved to the output only after the closing tag, so a dictionary that
        // fails halfway leaves the output as it was.
        ValueMap map;
        if (!selfClosing) {
            for (;;) {
                // Checked here, unlike in document, because comments may stand before each key and
                // again between a key and its value.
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
                // Tested before openTag only to give a clearer message than its "expected an
                // element name".
                if (peekEndTag("dict")) return fail("a key without a value");
                if (!openTag(&valueTag, &valueClosing)) return false;
                Value v;
                if (!value(valueTag, valueClosing, &v, depth + 1)) return false;
                // When a key occurs twice, the later value replaces the earlier one.
                map[key] = std::move(v);
            }
        }
        *out = Value(std::move(map));
        return true;
    }

    bool array(bool selfClosing, Value* out, int depth)
    {
        // Built aside like the map in dict, and elements keep the order of the text.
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

}  // namespace plist

inline bool parsePlist(const std::string& xml, Value* root, std::string* error)
{
    // Use root only when this returns true: text after a complete root value fails the parse when
    // root has already been assigned. error is written only on failure.
    plist::Parser parser(xml);
    if (!parser.document(root)) {
        *error = parser.error();
        return false;
    }
    return true;
}

namespace json {
// The outermost object or array counts as 1, so 128 nested ones are accepted and the 129th is
// refused. Plain values don't count.
constexpr int kJsonMaxDepth = 128;
// A recursive reader with one cursor, where the first character of a value decides which method
// reads it. object and array call value for their contents and write into the caller's output as
// they go; string and number commit a finished value. Failures return false up to run, and the
// cursor stays where reading stopped, which is what offset reports.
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
        // One value makes up the whole text; only blanks may follow it.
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
        // Compares just the letters of the word. In "truex" the word passes and the x is refused
        // afterwards, by run or by the enclosing object or array.
        if (static_cast<size_t>(m_end - m_p) < n || std::memcmp(m_p, word, n) != 0) return fail("unknown literal");
        m_p += n;
        return true;
    }

    bool value(JsonValue& out, int depth)
    {
        if (m_p == m_end) return fail("unexpected end of text");
        switch (*m_p) {
        case '{':
            // The level is raised here and not in object or array, which hand their own depth back
            // to value unchanged.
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
            // Every other character lands here, so a stray letter or bracket is reported by number
            // as "unexpected character".
            return number(out);
        }
    }

    bool object(JsonValue& out, int depth)
    {
        if (depth > kJsonMaxDepth) return fail("nesting too deep");
        ++m_p;  // '{'
        out = JsonValue::object();
        skipSpace();
        // The empty object is settled before the loop, so the loop can insist on a member each
        // time round. That is why a trailing comma, as in {"a":1,}, fails with "expected a member
        // name".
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
        if (depth > kJsonMaxDepth) return fail("nesting too deep");
        ++m_p;  // '['
        out = JsonValue::array();
        skipSpace();
        // As in object, only a bracket right after the opening one may close without an element.
        // In [1,] the ']' goes to value and is refused.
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
        // The length is tested once for all four digits, so the loop can read without looking for
        // the end.
        if (m_end - m_p < 4) return fail("truncated \\u escape");
        code = 0;
        for (int i = 0; i < 4; ++i) {
            char c = *m_p++;
            // Each digit moves the earlier ones up four bits: 00e9 runs through 0, 0, 0xE and ends
            // as 0xE9.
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
        // The same byte layout as appendUtf8 in the plist reader. 0x1F600 takes the last branch
        // and gives F0 9F 98 80. escape has joined surrogate pairs before this is called.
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
        // The backslash has already been consumed by string.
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
            // A low surrogate is valid only as the second half of a pair, and that half is read
            // below, so meeting one here is an error.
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
        // The callers have checked that the cursor is on a quote, so it is skipped without a test.
        ++m_p;  // opening quote
        for (;;) {
            if (m_p == m_end) return fail("unterminated string");
            char c = *m_p;
            if (c == '"') {
                ++m_p;
                return true;
            }
            // Compared as unsigned, since bytes of UTF-8 text from 0x80 up would be negative in a
            // signed char and be refused. Line breaks and tabs must be written as escapes.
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
        // A separate cursor checks the form; m_p moves only once the number is accepted, so after
        // an error offset gives the start of the number.
        const char* p = m_p;
        if (p != m_end && *p == '-') ++p;
        if (p == m_end || *p < '0' || *p > '9') return fail("unexpected character");
        // A leading zero stands alone: in "012" the number ends after the 0, and the caller
        // refuses the 1 that follows.
        if (*p == '0') {
            ++p;
        } else {
            while (p != m_end && *p >= '0' && *p <= '9') ++p;
        }
        if (p != m_end && *p == '.') {
            ++p;
            // A digit is required after the point, and likewise in the exponent, so "1." and "1e+"
            // are errors.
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
        // The conversion must use exactly the characters checked above and give a finite value;
        // 1e999 fits the grammar but fails here.
        if (result.ec != std::errc() || result.ptr != p || !std::isfinite(n)) return fail("number out of range");
        m_p = p;
        out = JsonValue(n);
        return true;
    }

    const char* m_p;
    // Kept only so that offset can be worked out from the cursor.
    const char* m_begin;
    const char* m_end;
    std::string m_error;
};

}  // namespace json

inline bool parseJson(const std::string& text, JsonValue& out, std::string& error)
{
    json::Parser parser(text);
    // On failure out may hold a partial result: for "[1,2" it is an array with the two elements
    // read so far. error is left alone on success.
    if (!parser.run(out)) {
        error = parser.error();
        return false;
    }
    return true;
}

}  // namespace legacy
