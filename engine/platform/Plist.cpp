/*
 * Turns property-list XML into Value trees and back. Reading goes from readRoot() through
 * Plist::parse(), where pugixml builds the element tree and a Converter walks it recursively,
 * checking the structure and decoding references itself. Every refusal in the Converter goes
 * through fail(), which records the first error, and parse() takes an empty error text as success.
 * Writing goes from toXml() through writeValue() into one string, which FileUtils writes
 * atomically. The file readers return an empty container on failure, so a caller cannot tell a
 * missing file from an empty list.
 */
#include "engine/platform/Plist.h"

#include <cctype>
#include <cstdlib>
#include <cstring>

#include <pugixml.hpp>

#include "engine/Log.h"
#include "engine/platform/FileUtils.h"

namespace engine {
namespace {

// Nesting deeper than this is refused.
constexpr int kMaxDepth = 256;

// The library builds the element tree; the property-list rules are checked here. References are
// left undecoded by the library (it would pass unknown or out-of-range ones through) and decoded
// below, strictly. Line ends are kept as written, so values read back exactly as they were stored;
// blank text is kept only where it is an element's whole content (a string of spaces), not between
// elements.
constexpr unsigned kParseOptions = pugi::parse_cdata | pugi::parse_ws_pcdata_single | pugi::parse_fragment;

bool isBlank(const char* s)
{
    // The C locale's blanks: space, tab, line feed, vertical tab, form feed, carriage return.
    for (; *s; ++s) {
        if (*s != ' ' && (*s < '\t' || *s > '\r')) return false;
    }
    return true;
}

// Blank text between elements carries nothing.
bool isBlankText(const pugi::xml_node& node)
{
    return node.type() == pugi::node_pcdata && isBlank(node.value());
}

// The caller has already excluded surrogates and values above 0x10FFFF. U+20AC takes the
// three-byte branch: 0xE0 | 2, 0x80 | 2 and 0x80 | 0x2C give E2 82 AC.
void appendUtf8(std::string* out, unsigned long cp)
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

// Each character adds six bits to `buffer`, and a byte is taken once eight are waiting. For
// "TWE=": T and W make 12 bits, giving 77 ('M') with 4 over; E makes 10, giving 97 ('a'), and the
// last 2 bits are dropped. On false, *out may hold the bytes decoded so far.
bool decodeBase64(const std::string& in, std::string* out)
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
        // Bits already taken stay in the upper part and shift out in time; the mask to 0xFF below
        // hides them, and unsigned arithmetic keeps the overflow defined.
        buffer = (buffer << 6) | static_cast<unsigned>(v);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out->push_back(static_cast<char>((buffer >> bits) & 0xFF));
        }
    }
    return true;
}

enum class Element { Dict, Array, True, False, String, Date, Data, Integer, Real, Key, Other };

// One comparison per element rather than one per candidate name.
Element elementOf(const char* name)
{
    // The first letter only picks the candidates; the whole name must match, case included, so
    // "dictionary" is Other.
    auto is = [name](const char* candidate, Element e) {
        return std::strcmp(name, candidate) == 0 ? e : Element::Other;
    };
    switch (name[0]) {
    case 'a':
        return is("array", Element::Array);
    case 'd':
        if (Element e = is("dict", Element::Dict); e != Element::Other) return e;
        if (Element e = is("data", Element::Data); e != Element::Other) return e;
        return is("date", Element::Date);
    case 'f':
        return is("false", Element::False);
    case 'i':
        return is("integer", Element::Integer);
    case 'k':
        return is("key", Element::Key);
    case 'r':
        return is("real", Element::Real);
    case 's':
        return is("string", Element::String);
    case 't':
        return is("true", Element::True);
    default:
        return Element::Other;
    }
}

// Walks one parsed document into a Value. One object serves one document, as m_error is never
// cleared; the pugixml document must outlive the walk, since its nodes are only handles into it.
class Converter {
public:
    // Accepts a plist element holding at most one value, or a value element standing alone as the
    // document. Text or further elements around it are refused. *root is left untouched when the
    // plist is empty.
    bool document(const pugi::xml_document& doc, Value* root)
    {
        pugi::xml_node top;
        // The XML declaration, document type and comments do not show up here, as the parse
        // options do not ask for them.
        for (pugi::xml_node n : doc.children()) {
            if (isBlankText(n)) continue;
            if (n.type() != pugi::node_element)
                return fail(top ? "text after the end of the document" : "expected an element", n);
            if (top) return fail("text after the end of the document", n);
            top = n;
        }
        if (!top) return fail("no document element", doc);
        if (std::strcmp(top.name(), "plist") != 0) return value(top, root, 0);
        pugi::xml_node content;
        for (pugi::xml_node n : top.children()) {
            if (isBlankText(n)) continue;
            if (content || n.type() != pugi::node_element) return fail("expected a closing tag", n);
            content = n;
        }
        if (!content) return true;  // an empty list: null root
        return value(content, root, 0);
    }

    const std::string& error() const { return m_error; }

private:
    bool fail(const char* what, const pugi::xml_node& at)
    {
        if (m_error.empty()) {
            m_error = what;
            ptrdiff_t offset = at.offset_debug();
            if (offset >= 0) m_error += " at byte " + std::to_string(offset);
        }
        return false;
    }

    // One "&...;" reference at `p` (just past the '&'); advances `p` past the ';'.
    bool reference(const char*& p, std::string* out, const pugi::xml_node& at)
    {
        // The search for the semicolon stops after 12 characters, so a lone '&' in long text is
        // refused without scanning the rest.
        const char* semi = p;
        while (*semi && semi - p < 12 && *semi != ';') ++semi;
        if (*semi != ';') return fail("malformed character reference", at);
        std::string ref(p, semi);
        p = semi + 1;
        if (ref == "lt") return out->push_back('<'), true;
        if (ref == "gt") return out->push_back('>'), true;
        if (ref == "amp") return out->push_back('&'), true;
        if (ref == "quot") return out->push_back('"'), true;
        if (ref == "apos") return out->push_back('\''), true;
        if (ref.size() >= 2 && ref[0] == '#') {
            bool hex = ref[1] == 'x' || ref[1] == 'X';
            // For "#x20AC" the digits start at index 2 and base 16 gives 8364; for "#65" they
            // start at index 1 and base 10 gives 65.
            const char* digits = ref.c_str() + (hex ? 2 : 1);
            if (*digits == '\0') return fail("malformed character reference", at);
            char* stop = nullptr;
            unsigned long cp = std::strtoul(digits, &stop, hex ? 16 : 10);
            // A leftover character, zero, a surrogate or a value past the last code point is
            // refused, so appendUtf8() gets only values it can encode.
            if (*stop != '\0' || cp == 0 || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
                return fail("invalid character reference", at);
            }
            appendUtf8(out, cp);
            return true;
        }
        // Entities a document type declares are not expanded either.
        return fail("unknown entity", at);
    }

    // The text of a leaf element: references decoded, CDATA kept as it is, no child elements.
    bool text(const pugi::xml_node& element, std::string* out)
    {
        // Comments are not in the tree, so text split by one can arrive as several nodes, which
        // are joined here.
        for (pugi::xml_node n = element.first_child(); n; n = n.next_sibling()) {
            if (n.type() == pugi::node_cdata) {
                out->append(n.value());
            } else if (n.type() == pugi::node_pcdata) {
                const char* p = n.value();
                while (*p) {
                    const char* amp = std::strchr(p, '&');
                    if (!amp) {
                        out->append(p);
                        break;
                    }
                    out->append(p, amp);
                    p = amp + 1;
                    // reference() leaves `p` past the semicolon. Its output is not scanned again,
                    // so a decoded '&' cannot start another reference.
                    if (!reference(p, out, n)) return false;
                }
            } else {
                return fail("expected a closing tag", n);
            }
        }
        return true;
    }

    // The root has depth 0 and each enclosing dictionary or array adds 1, so a value at depth 256
    // is accepted and one at 257 is refused. The limit bounds the recursion between value(),
    // dict() and array().
    bool value(const pugi::xml_node& element, Value* out, int depth)
    {
        if (depth > kMaxDepth) return fail("nesting too deep", element);
        Element kind = elementOf(element.name());
        switch (kind) {
        case Element::Dict:
            return dict(element, out, depth);
        case Element::Array:
            return array(element, out, depth);
        case Element::True:
        case Element::False:
            for (pugi::xml_node n = element.first_child(); n; n = n.next_sibling()) {
                if (!isBlankText(n)) return fail("expected a closing tag", n);
            }
            *out = Value(kind == Element::True);
            return true;
        case Element::String:
        case Element::Date:
        case Element::Data:
        case Element::Integer:
        case Element::Real:
            break;
        default:
            return fail("unknown element", element);
        }
        // The leaf kinds share one path: their text is gathered first, then converted by kind.
        // Dates stay plain text, and a real takes the leading number, or 0 when there is none.
        std::string content;
        if (!text(element, &content)) return false;
        if (kind == Element::Integer) {
            *out = Value(leadingInteger(content));
        } else if (kind == Element::Real) {
            *out = Value(std::strtod(content.c_str(), nullptr));
        } else if (kind == Element::Data) {
            std::string bytes;
            if (!decodeBase64(content, &bytes)) return fail("malformed data element", element);
            *out = Value(std::move(bytes));
        } else {
            *out = Value(std::move(content));
        }
        return true;
    }

    // The next element among `n` and its following siblings, skipping blank text; null at the end.
    bool nextElement(pugi::xml_node& n, const char* textFault)
    {
        while (n && isBlankText(n)) n = n.next_sibling();
        // True with a null `n` means the siblings have ended; callers must test for that.
        if (n && n.type() != pugi::node_element) return fail(textFault, n);
        return true;
    }

    // Children come in pairs, a key and then its value. The map is filled aside and moved to *out
    // at the end, so an error inside leaves *out alone.
    bool dict(const pugi::xml_node& element, Value* out, int depth)
    {
        ValueMap map;
        pugi::xml_node n = element.first_child();
        for (;;) {
            if (!nextElement(n, "expected an element")) return false;
            if (!n) break;
            if (elementOf(n.name()) != Element::Key) return fail("expected a key in a dictionary", n);
            std::string key;
            if (!text(n, &key)) return false;
            pugi::xml_node keyNode = n;
            n = n.next_sibling();
            if (!nextElement(n, "expected an element")) return false;
            if (!n) return fail("a key without a value", keyNode);
            Value v;
            if (!value(n, &v, depth + 1)) return false;
            // Keys mostly come sorted (the writer sorts them): appending then costs no search.
            // A repeated key keeps the last value.
            if (map.empty() || map.rbegin()->first < key) {
                map.emplace_hint(map.end(), std::move(key), std::move(v));
            } else {
                // With keys a, c, b, the first two are appended; b does not sort after c, so it
                // takes this lookup, and so would a repeated c.
                map[key] = std::move(v);
            }
            n = n.next_sibling();
        }
        *out = Value(std::move(map));
        return true;
    }

    bool array(const pugi::xml_node& element, Value* out, int depth)
    {
        ValueVector vector;
        for (pugi::xml_node n = element.first_child();; n = n.next_sibling()) {
            if (!nextElement(n, "expected an element")) return false;
            if (!n) break;
            Value v;
            if (!value(n, &v, depth + 1)) return false;
            vector.push_back(std::move(v));
        }
        *out = Value(std::move(vector));
        return true;
    }

    std::string m_error;
};

// Only the three characters handled by name here are replaced; quotes can stay, as the text goes
// between tags and not into an attribute. reference() turns the three back on reading.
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

// Appends one value, indented by `indent` tabs, and calls itself for children with one more. Line
// ends and tabs are added only between elements, where the reader skips blank text; inside a
// string or key they would be read back as part of the content.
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
    // A null is written as a string element, so it reads back as a string and not as null.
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
    // An empty file gets no log line here, unlike an unreadable or malformed one.
    if (contents.empty()) return false;
    std::string error;
    if (!Plist::parse(contents, root, &error)) {
        log("Plist: %s is not a valid property list (%s)", name.c_str(), error.c_str());
        return false;
    }
    return true;
}

}  // namespace

// Both output pointers may be null. *root is replaced on failure too, by a null Value, so neither
// older content nor part of a broken document is left in it.
bool Plist::parse(const std::string& xml, Value* root, std::string* error)
{
    Value result;
    std::string fault;
    // The library would stop at a NUL byte and take what came before as the whole document.
    const void* nul = std::memchr(xml.data(), '\0', xml.size());
    pugi::xml_document doc;
    pugi::xml_parse_result parsed;
    if (nul) {
        fault = "NUL character at byte " + std::to_string(static_cast<const char*>(nul) - xml.data());
    } else if (!(parsed = doc.load_buffer(xml.data(), xml.size(), kParseOptions, pugi::encoding_utf8))) {
        fault = std::string(parsed.description()) + " at byte " + std::to_string(parsed.offset);
    } else {
        Converter converter;
        if (!converter.document(doc, &result)) fault = converter.error();
    }
    if (!fault.empty()) {
        if (error) *error = fault;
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
        // A null root, which an empty plist gives, yields an empty map without a log line; another
        // type is logged first.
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

// `path` is used as given, while readDictionary() resolves its name through the search paths, so a
// relative path may be written in one place and looked up in another.
bool Plist::writeDictionary(const ValueMap& dictionary, const std::string& path)
{
    return FileUtils::getInstance()->writeFileAtomic(path, toXml(Value(dictionary)));
}

// The result comes straight from writeFileAtomic(), which keeps the former file when the write
// fails.
bool Plist::writeArray(const ValueVector& array, const std::string& path)
{
    return FileUtils::getInstance()->writeFileAtomic(path, toXml(Value(array)));
}

}  // namespace engine
