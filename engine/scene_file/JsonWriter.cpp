/*
 * Turns a value tree into text by appending to one string. writeValue recurses through arrays and
 * objects, passing the depth from which newline derives the indentation, and leaves strings and
 * numbers to their own helpers. Member order is kept, so equal trees give equal text.
 */
#include "engine/scene_file/JsonWriter.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace engine {
namespace {

// Used for both keys and string values. Quotes, backslashes and control characters are escaped,
// because the reader refuses them raw inside a string.
void writeString(std::string& out, const std::string& s)
{
    out += '"';
    for (char c : s) {
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            if (static_cast<unsigned char>(c) < 0x20) {
                char buf[8];
                std::snprintf(buf, sizeof buf, "\\u%04x", static_cast<unsigned>(static_cast<unsigned char>(c)));
                out += buf;
            } else {
                out += c;
            }
        }
    }
    out += '"';
}

void writeNumber(std::string& out, double n)
{
    if (!std::isfinite(n)) n = 0.0;  // JSON has no infinities; a writer must not produce unreadable text
    char buf[32];
    // Without a precision, to_chars gives the shortest text that reads back to the same double,
    // 0.1 as "0.1" and 3.0 as "3", whatever the locale. It adds no terminator, so the end comes
    // from result.ptr.
    auto result = std::to_chars(buf, buf + sizeof buf, n);
    out.append(buf, result.ptr);
}

bool isFlat(const JsonValue& v)
{
    for (const auto& e : v.elements()) {
        if (e.isArray() || e.isObject()) return false;
    }
    return true;
}

void newline(std::string& out, int depth)
{
    out += '\n';
    out.append(static_cast<size_t>(depth) * 2, ' ');
}

void writeValue(std::string& out, const JsonValue& v, int depth)
{
    switch (v.type()) {
    case JsonValue::Type::Null:
        out += "null";
        break;
    case JsonValue::Type::Bool:
        out += v.asBool() ? "true" : "false";
        break;
    case JsonValue::Type::Number:
        writeNumber(out, v.asNumber());
        break;
    case JsonValue::Type::String:
        writeString(out, v.asString());
        break;
    case JsonValue::Type::Array: {
        const auto& elements = v.elements();
        if (elements.empty()) {
            out += "[]";
            break;
        }
        // Decided once for the whole array: a single nested container puts all its elements on
        // separate lines.
        bool flat = isFlat(v);
        out += '[';
        for (size_t i = 0; i < elements.size(); ++i) {
            if (i) out += flat ? ", " : ",";
            if (!flat) newline(out, depth + 1);
            writeValue(out, elements[i], depth + 1);
        }
        if (!flat) newline(out, depth);
        out += ']';
        break;
    }
    case JsonValue::Type::Object: {
        const auto& members = v.members();
        if (members.empty()) {
            out += "{}";
            break;
        }
        out += '{';
        for (size_t i = 0; i < members.size(); ++i) {
            if (i) out += ',';
            // Members sit one level deeper than the braces: at depth 0, a member "a" holding [1,
            // 2] is written on its own line as two spaces and "a": [1, 2].
            newline(out, depth + 1);
            writeString(out, members[i].first);
            out += ": ";
            writeValue(out, members[i].second, depth + 1);
        }
        newline(out, depth);
        out += '}';
        break;
    }
    }
}

}  // namespace

std::string JsonWriter::write(const JsonValue& value)
{
    std::string out;
    writeValue(out, value, 0);
    out += '\n';
    return out;
}

}  // namespace engine
