// Parsed messages kept for reuse.
#include "core/GameMessageSpares.h"

#include <google/protobuf/message_lite.h>

GameMessageSpares::~GameMessageSpares()
{
    for (google::protobuf::MessageLite* msg : m_byId) delete msg;
}

google::protobuf::MessageLite* GameMessageSpares::take(int id)
{
    if (id < 0 || id >= QuorProtoMgr::kProtoCount) return nullptr;
    // The slot is emptied as its message leaves, so the destructor cannot delete a message the
    // caller now owns.
    google::protobuf::MessageLite* msg = m_byId[id];
    m_byId[id] = nullptr;
    // An empty slot has 0 recorded here, so m_keptBytes remains the sum of m_bytesById.
    m_keptBytes -= m_bytesById[id];
    m_bytesById[id] = 0;
    return msg;
}

void GameMessageSpares::give(int id, google::protobuf::MessageLite* msg, size_t payloadBytes)
{
    if (!msg) return;
    // m_keptBytes never exceeds kKeptBudget, so the unsigned subtraction cannot wrap: with 500000
    // bytes kept, 24288 more fit and 24289 do not.
    if (id < 0 || id >= QuorProtoMgr::kProtoCount || m_byId[id] || payloadBytes > kKeptBudget - m_keptBytes) {
        delete msg;
        return;
    }
    m_byId[id] = msg;
    m_bytesById[id] = payloadBytes;
    m_keptBytes += payloadBytes;
}
