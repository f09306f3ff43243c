// Refusals of unscripted requests.
#include "tests/peer/PeerRefusal.h"

#include <google/protobuf/descriptor.h>

namespace qvpeer {

// Builds a refusal for a reply type known only by name, finding its fields through protobuf
// descriptors. `buildRefusal` creates the reply and tries to mark its outcome as failed; if there
// is none to mark and a record would have to be invented, it switches to the common tip. The tip
// and the player's id are written next, and `fillRequired` comes last to complete what is still
// unset.
const char* const kRefusalTip = "Not available on this server";

namespace {

using google::protobuf::FieldDescriptor;
using google::protobuf::Message;

// Null for a repeated field or one of another type, because the reflection setters accept only a
// field of exactly their own kind.
const FieldDescriptor* singleField(const Message& msg, const char* name, FieldDescriptor::CppType type)
{
    const FieldDescriptor* field = msg.GetDescriptor()->FindFieldByName(name);
    return field && !field->is_repeated() && field->cpp_type() == type ? field : nullptr;
}

void setTip(Message* msg)
{
    if (const FieldDescriptor* tip = singleField(*msg, "tip", FieldDescriptor::CPPTYPE_STRING))
        msg->GetReflection()->SetString(msg, tip, kRefusalTip);
}

// Sets every unset required field to its default, records included, so the reply serialises whole.
void fillRequired(Message* msg)
{
    const auto* descriptor = msg->GetDescriptor();
    const auto* r = msg->GetReflection();
    for (int i = 0; i < descriptor->field_count(); ++i) {
        const FieldDescriptor* field = descriptor->field(i);
        if (!field->is_required()) continue;
        if (field->cpp_type() == FieldDescriptor::CPPTYPE_MESSAGE) {
            // Done even for a record that is already set: `setFailure` may have filled only its
            // result and tip, leaving other required fields open.
            fillRequired(r->MutableMessage(msg, field));
            continue;
        }
        // Keeps what was written earlier, such as the failed result or the player's id.
        if (r->HasField(*msg, field)) continue;
        // Writing the default is not a no-op: it marks the field as present, which serialising a
        // required field depends on.
        switch (field->cpp_type()) {
        case FieldDescriptor::CPPTYPE_INT32:
            r->SetInt32(msg, field, field->default_value_int32());
            break;
        case FieldDescriptor::CPPTYPE_INT64:
            r->SetInt64(msg, field, field->default_value_int64());
            break;
        case FieldDescriptor::CPPTYPE_UINT32:
            r->SetUInt32(msg, field, field->default_value_uint32());
            break;
        case FieldDescriptor::CPPTYPE_UINT64:
            r->SetUInt64(msg, field, field->default_value_uint64());
            break;
        case FieldDescriptor::CPPTYPE_DOUBLE:
            r->SetDouble(msg, field, field->default_value_double());
            break;
        case FieldDescriptor::CPPTYPE_FLOAT:
            r->SetFloat(msg, field, field->default_value_float());
            break;
        case FieldDescriptor::CPPTYPE_BOOL:
            r->SetBool(msg, field, field->default_value_bool());
            break;
        case FieldDescriptor::CPPTYPE_ENUM:
            r->SetEnum(msg, field, field->default_value_enum());
            break;
        case FieldDescriptor::CPPTYPE_STRING:
            r->SetString(msg, field, field->default_value_string());
            break;
        default:
            break;
        }
    }
}

// Marks the outcome `field` of `msg` as failed; false when it is of no kind an outcome takes.
bool setFailure(Message* msg, const FieldDescriptor* field)
{
    if (field->is_repeated()) return false;
    const auto* r = msg->GetReflection();
    switch (field->cpp_type()) {
    case FieldDescriptor::CPPTYPE_BOOL:
        r->SetBool(msg, field, false);
        return true;
    case FieldDescriptor::CPPTYPE_INT32:
        // RESULT_FAILED: wherever an outcome is a number, 0 is success.
        r->SetInt32(msg, field, 1);
        return true;
    case FieldDescriptor::CPPTYPE_MESSAGE: {
        Message* record = r->MutableMessage(msg, field);
        const FieldDescriptor* inner = record->GetDescriptor()->FindFieldByName("result");
        // The inner result must be a plain value, which limits the recursion to one level.
        if (!inner || inner->cpp_type() == FieldDescriptor::CPPTYPE_MESSAGE || !setFailure(record, inner)) return false;
        setTip(record);
        return true;
    }
    default:
        return false;
    }
}

// Looks at the top level only; an optional record does not count, as it can be left out.
bool needsRecord(const Message& msg)
{
    const auto* descriptor = msg.GetDescriptor();
    for (int i = 0; i < descriptor->field_count(); ++i) {
        const FieldDescriptor* field = descriptor->field(i);
        if (field->is_required() && field->cpp_type() == FieldDescriptor::CPPTYPE_MESSAGE) return true;
    }
    return false;
}

}  // namespace

std::unique_ptr<Message> buildRefusal(const PeerSchema& schema, const std::string& replyType, int userId,
                                      std::string* error)
{
    std::unique_ptr<Message> msg = schema.create(replyType, error);
    if (!msg) return nullptr;
    bool outcome = false;
    // "result" is tried first, and "res" only when that is absent or cannot be marked.
    for (const char* name : {"result", "res"}) {
        const FieldDescriptor* field = msg->GetDescriptor()->FindFieldByName(name);
        if (field && setFailure(msg.get(), field)) {
            outcome = true;
            break;
        }
    }
    if (!outcome && needsRecord(*msg)) {
        // The first message is dropped here, and the steps below fill in the common tip instead.
        msg = schema.create("qv.rsp_commtip", error);
        if (!msg) return nullptr;
    }
    setTip(msg.get());
    // Both names are tried, and a reply that has both gets the id in each; fields that are not
    // single 32-bit integers are skipped.
    for (const char* name : {"userid", "uid"}) {
        if (const FieldDescriptor* id = singleField(*msg, name, FieldDescriptor::CPPTYPE_INT32))
            msg->GetReflection()->SetInt32(msg.get(), id, userId);
    }
    fillRequired(msg.get());
    return msg;
}

}  // namespace qvpeer
