// The peer's schema: descriptors from protoc's descriptor set, dynamic messages and the text form.
#include "tests/peer/PeerSchema.h"

#include <google/protobuf/descriptor.pb.h>
#include <google/protobuf/io/tokenizer.h>
#include <google/protobuf/text_format.h>

#include <fstream>
#include <sstream>

namespace qvpeer {

namespace {

// Gathers the parser's errors into one string, which fromText hands back through its `error`.
class TextErrors : public google::protobuf::io::ErrorCollector {
public:
    void AddError(int line, int column, const std::string& message) override
    {
        // Several errors are joined as "first; second", with no separator before the first.
        if (!text.empty()) text += "; ";
        text += "line " + std::to_string(line + 1) + " column " + std::to_string(column + 1) + ": " + message;
    }
    void AddWarning(int, int, const std::string&) override {}

    std::string text;
};

}  // namespace

bool PeerSchema::load(const std::string& path, std::string* error)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    google::protobuf::FileDescriptorSet set;
    // A file that did not open leaves `in` failed; bytes that are no descriptor set fail the
    // parse. Both give the same error.
    if (!in || !set.ParseFromString(bytes.str())) {
        if (error) *error = "cannot read the descriptor set " + path;
        return false;
    }
    // protoc lists imports before the files that use them.
    for (const google::protobuf::FileDescriptorProto& file : set.file()) {
        // A file name the pool already holds is skipped, so a repeated load keeps the first
        // definition.
        if (m_pool.FindFileByName(file.name())) continue;
        // BuildFile gives null when an import is not in the pool yet or a definition is invalid.
        // Files built before the failing one stay in the pool.
        if (!m_pool.BuildFile(file)) {
            if (error) *error = "cannot build " + file.name() + " from " + path;
            return false;
        }
    }
    return true;
}

const google::protobuf::Descriptor* PeerSchema::find(const std::string& typeName) const
{
    return m_pool.FindMessageTypeByName(typeName);
}

std::unique_ptr<google::protobuf::Message> PeerSchema::create(const std::string& typeName, std::string* error) const
{
    const google::protobuf::Descriptor* type = find(typeName);
    if (!type) {
        if (error) *error = "no message type " + typeName + " in the schema";
        return nullptr;
    }
    // The factory owns the prototype; New makes a separate message that the caller owns.
    // GetPrototype is not const, which is why m_factory is mutable.
    return std::unique_ptr<google::protobuf::Message>(m_factory.GetPrototype(type)->New());
}

std::unique_ptr<google::protobuf::Message> PeerSchema::parse(const std::string& typeName, const std::string& bytes,
                                                             std::string* error) const
{
    std::unique_ptr<google::protobuf::Message> msg = create(typeName, error);
    if (!msg) return nullptr;
    // The partial parse leaves missing required fields to the check below, so malformed bytes and
    // an incomplete message get different errors.
    if (!msg->ParsePartialFromString(bytes)) {
        if (error) *error = "payload does not parse as " + typeName;
        return nullptr;
    }
    if (!msg->IsInitialized()) {
        if (error) *error = typeName + " lacks required fields: " + msg->InitializationErrorString();
        return nullptr;
    }
    return msg;
}

std::unique_ptr<google::protobuf::Message> PeerSchema::fromText(const std::string& typeName, const std::string& text,
                                                                std::string* error) const
{
    std::unique_ptr<google::protobuf::Message> msg = create(typeName, error);
    if (!msg) return nullptr;
    TextErrors errors;
    google::protobuf::TextFormat::Parser parser;
    parser.RecordErrorsTo(&errors);
    // Unlike parse, this accepts a text that leaves out required fields; the caller gets the
    // message as far as it was written.
    parser.AllowPartialMessage(true);
    if (!parser.ParseFromString(text, msg.get())) {
        if (error) *error = typeName + ": " + errors.text;
        return nullptr;
    }
    return msg;
}

}  // namespace qvpeer
