// The prototype registry: maps a message type name ("qv.rsp_login"), and the wire id of that name, to
// the message class that received frames of that type are parsed into.
#pragma once

#include "proto/QuorProtoMgr.h"

#include <map>
#include <string>

namespace google {
namespace protobuf {
class MessageLite;
}
}  // namespace google

class GameMessagePool {
public:
    // The registry, created on first use (on the main thread, before any connection exists).
    static GameMessagePool* getInstance();
    // Deletes the registry; the next getInstance() makes an empty one.
    static void destroy();

    virtual ~GameMessagePool() = default;

    // Registers the default instances of every type the client can receive.
    virtual void initPrototype();
    // A new empty message of `typeName` (the caller owns it), or null when none is registered.
    // Only reads the registry, so the network thread may call it once registration is done.
    virtual google::protobuf::MessageLite* CreateMessageLite(const std::string& typeName) const;

    // The prototype of wire id `id`, or null when none is registered. The frame decoder's look-up:
    // reads the registry only, so the network thread may call it once registration is done.
    const google::protobuf::MessageLite* prototypeById(int id) const
    {
        return id >= 0 && id < QuorProtoMgr::kProtoCount ? m_byId[id] : nullptr;
    }

    // Registers `prototype` (not owned) under its type name, replacing an earlier one; null does nothing.
    void appendPrototype(const google::protobuf::MessageLite* prototype);
    int size() const { return static_cast<int>(m_prototypes.size()); }

private:
    std::map<std::string, const google::protobuf::MessageLite*> m_prototypes;
    const google::protobuf::MessageLite* m_byId[QuorProtoMgr::kProtoCount] = {};
};
