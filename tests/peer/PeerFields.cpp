// Field access by path for the peer's dynamic messages.
#include "tests/peer/PeerFields.h"

#include <google/protobuf/descriptor.h>

#include <cstdlib>

namespace qvpeer {

namespace {

using google::protobuf::FieldDescriptor;
using google::protobuf::Message;

// Walks to the record that holds the last step of `path`; null when a record on the way is absent.
const Message* walk(const Message& msg, const std::string& path, std::string* last)
{
    const Message* at = &msg;
    size_t start = 0;
    // Each turn handles one step that has a dot after it. For "logininf.sessionkey" the dot is at
    // 8, the record logininf is entered, start becomes 9 and "sessionkey" is left as the last
    // step. A path without a dot stays at the message itself.
    while (true) {
        const size_t dot = path.find('.', start);
        if (dot == std::string::npos) break;
        const FieldDescriptor* field = at->GetDescriptor()->FindFieldByName(path.substr(start, dot - start));
        // An unset record ends the walk, because GetMessage would hand back a default instance
        // that looks like real data.
        if (!field || field->is_repeated() || field->cpp_type() != FieldDescriptor::CPPTYPE_MESSAGE ||
            !at->GetReflection()->HasField(*at, field)) {
            return nullptr;
        }
        at = &at->GetReflection()->GetMessage(*at, field);
        start = dot + 1;
    }
    *last = path.substr(start);
    return at;
}

// Unlike walk, this creates records that are not set yet. Those made before a later step fails
// stay in the message. The message itself must not be null.
Message* walkMutable(Message* msg, const std::string& path, std::string* last)
{
    Message* at = msg;
    size_t start = 0;
    while (true) {
        const size_t dot = path.find('.', start);
        if (dot == std::string::npos) break;
        const FieldDescriptor* field = at->GetDescriptor()->FindFieldByName(path.substr(start, dot - start));
        if (!field || field->is_repeated() || field->cpp_type() != FieldDescriptor::CPPTYPE_MESSAGE) return nullptr;
        at = at->GetReflection()->MutableMessage(at, field);
        start = dot + 1;
    }
    *last = path.substr(start);
    return at;
}

}  // namespace

bool hasField(const Message& msg, const std::string& path)
{
    std::string last;
    const Message* at = walk(msg, path, &last);
    if (!at) return false;
    const FieldDescriptor* field = at->GetDescriptor()->FindFieldByName(last);
    // The repeated test has to come before HasField, which protobuf allows only on singular
    // fields.
    return field && !field->is_repeated() && at->GetReflection()->HasField(*at, field);
}

std::string fieldText(const Message& msg, const std::string& path)
{
    std::string last;
    const Message* at = walk(msg, path, &last);
    if (!at) return std::string();
    const FieldDescriptor* field = at->GetDescriptor()->FindFieldByName(last);
    if (!field || field->is_repeated()) return std::string();
    const auto* r = at->GetReflection();
    // An unset field gives empty text and not its declared default, which lets fieldInt use its
    // fallback.
    if (!r->HasField(*at, field)) return std::string();
    switch (field->cpp_type()) {
    case FieldDescriptor::CPPTYPE_INT32:
        return std::to_string(r->GetInt32(*at, field));
    case FieldDescriptor::CPPTYPE_INT64:
        return std::to_string(r->GetInt64(*at, field));
    case FieldDescriptor::CPPTYPE_UINT32:
        return std::to_string(r->GetUInt32(*at, field));
    case FieldDescriptor::CPPTYPE_UINT64:
        return std::to_string(r->GetUInt64(*at, field));
    case FieldDescriptor::CPPTYPE_BOOL:
        return r->GetBool(*at, field) ? "true" : "false";
    case FieldDescriptor::CPPTYPE_ENUM:
        // Enums are given by number, the same form setField takes.
        return std::to_string(r->GetEnumValue(*at, field));
    case FieldDescriptor::CPPTYPE_STRING:
        return r->GetString(*at, field);
    // Floats, doubles and whole records have no text form here and read as empty.
    default:
        return std::string();
    }
}

long long fieldInt(const Message& msg, const std::string& path, long long fallback)
{
    const std::string text = fieldText(msg, path);
    // Bools arrive as words, so they are turned into 1 and 0 before the number parse, which would
    // reject them.
    if (text == "true") return 1;
    if (text == "false") return 0;
    char* end = nullptr;
    const long long value = std::strtoll(text.c_str(), &end, 10);
    // The whole text must be a number: "12a" stops at the "a" and gives the fallback. Empty text
    // needs its own test, since there the parse also ends on the terminating zero.
    return text.empty() || *end ? fallback : value;
}

bool setField(Message* msg, const std::string& path, const std::string& value)
{
    std::string last;
    Message* at = walkMutable(msg, path, &last);
    if (!at) return false;
    const FieldDescriptor* field = at->GetDescriptor()->FindFieldByName(last);
    if (!field || field->is_repeated()) return false;
    const auto* r = at->GetReflection();
    char* end = nullptr;
    // The text is parsed once up front, and the numeric cases below check the result before they
    // write. Strings and bools ignore it, so a string field takes any text, even an empty one.
    const long long number = std::strtoll(value.c_str(), &end, 10);
    const bool numeric = !value.empty() && !*end;
    switch (field->cpp_type()) {
    case FieldDescriptor::CPPTYPE_STRING:
        r->SetString(at, field, value);
        return true;
    case FieldDescriptor::CPPTYPE_BOOL:
        // Only the two exact words fit; "1" or "True" is refused and the field keeps its value.
        if (value != "true" && value != "false") return false;
        r->SetBool(at, field, value == "true");
        return true;
    case FieldDescriptor::CPPTYPE_INT32:
        if (!numeric) return false;
        r->SetInt32(at, field, static_cast<int32_t>(number));
        return true;
    case FieldDescriptor::CPPTYPE_INT64:
        if (!numeric) return false;
        r->SetInt64(at, field, number);
        return true;
    case FieldDescriptor::CPPTYPE_UINT32:
        if (!numeric) return false;
        r->SetUInt32(at, field, static_cast<uint32_t>(number));
        return true;
    case FieldDescriptor::CPPTYPE_UINT64:
        if (!numeric) return false;
        r->SetUInt64(at, field, static_cast<uint64_t>(number));
        return true;
    case FieldDescriptor::CPPTYPE_ENUM:
        if (!numeric) return false;
        r->SetEnumValue(at, field, static_cast<int>(number));
        return true;
    // Float, double and record fields cannot be set this way, matching what fieldText can read.
    default:
        return false;
    }
}

}  // namespace qvpeer
