// The game's schema as the peer knows it: every message type read from the descriptor set that protoc
// writes at build time, parsed and built as dynamic messages, and read from the protocol's text form.
#pragma once

#include <google/protobuf/descriptor.h>
#include <google/protobuf/dynamic_message.h>
#include <google/protobuf/message.h>

#include <memory>
#include <string>

namespace qvpeer {

class PeerSchema {
public:
    PeerSchema() = default;
    PeerSchema(const PeerSchema&) = delete;
    PeerSchema& operator=(const PeerSchema&) = delete;

    // Loads the descriptor set at `path`; false with `error` set when it cannot be read or built.
    bool load(const std::string& path, std::string* error);

    // The type of that full name ("qv.rsp_login"), or null.
    const google::protobuf::Descriptor* find(const std::string& typeName) const;

    // A new empty message of `typeName`, or null (with `error`) for an unknown type. Messages stay
    // valid as long as the schema.
    std::unique_ptr<google::protobuf::Message> create(const std::string& typeName, std::string* error) const;
    // `bytes` parsed as `typeName`; null with `error` set when it is not a whole, valid message of that
    // type (required fields included).
    std::unique_ptr<google::protobuf::Message> parse(const std::string& typeName, const std::string& bytes,
                                                     std::string* error) const;
    // The text form `text` read as `typeName`; null with `error` (line and column) when it does not read.
    std::unique_ptr<google::protobuf::Message> fromText(const std::string& typeName, const std::string& text,
                                                        std::string* error) const;

private:
    google::protobuf::DescriptorPool m_pool;
    mutable google::protobuf::DynamicMessageFactory m_factory{&m_pool};
};

}  // namespace qvpeer
