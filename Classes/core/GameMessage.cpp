// One received frame, parsed on first use.
#include "core/GameMessage.h"

#include "core/GameFrame.h"
#include "core/GameMessagePool.h"
#include "core/GameMessageSpares.h"
#include "engine/Log.h"
#include "net/SocketBuffer.h"
#include "proto/QuorProtoMgr.h"

#include <google/protobuf/message_lite.h>

GameMessage::~GameMessage()
{
    delete m_msg;
}

int GameMessage::takeFrame(SocketBuffer* readBuffer, const GameMessagePool* pool)
{
    const char* frame = readBuffer->data();
    const int id = GameFrame::read16(frame + GameFrame::kMessageId);
    m_parsed = false;
    m_prototype = nullptr;
    m_payload.clear();
    if (!QuorProtoMgr::getProtoName(id)) {
        engine::log("nProtoMsgId = %d is not exit **************************", id);
        m_id = -1;
        return 0;
    }
    m_id = id;
    m_prototype = pool ? pool->prototypeById(id) : nullptr;
    if (m_prototype) {
        const int payloadLength = GameFrame::payloadLength(frame);
        const char* payload = frame + GameFrame::kHeaderSize;
        m_payload.assign(payload, payload + payloadLength);
    }
    return 1;
}

void GameMessage::parse() const
{
    m_parsed = true;
    if (!m_prototype) return;
    google::protobuf::MessageLite* msg = m_spares ? m_spares->take(m_id) : nullptr;
    if (!msg) msg = m_prototype->New();
    // Parsing clears the reused message first, so nothing of the frame it held before remains.
    if (msg->ParseFromArray(m_payload.data(), static_cast<int>(m_payload.size()))) {
        m_msg = msg;
        return;
    }
    engine::log("GameMessage: %s of %d bytes failed to parse; dropped", QuorProtoMgr::getProtoName(m_id),
                static_cast<int>(m_payload.size()));
    if (m_spares) {
        m_spares->give(m_id, msg, m_payload.size());
    } else {
        delete msg;
    }
}

int GameMessage::getMsgCount() const
{
    if (!m_parsed) parse();
    return m_msg ? 1 : 0;
}

google::protobuf::MessageLite* GameMessage::getMsg(int index) const
{
    return index == 0 && getMsgCount() == 1 ? m_msg : nullptr;
}

void GameMessage::recycle()
{
    if (m_msg) {
        if (m_spares) {
            m_spares->give(m_id, m_msg, m_payload.size());
        } else {
            delete m_msg;
        }
        m_msg = nullptr;
    }
    m_parsed = false;
    m_prototype = nullptr;
    m_id = -1;
    // The payload keeps its capacity for the next frame; a large one is let go, as a decoder may keep
    // many of these objects.
    if (m_payload.capacity() > kMaxKeptCapacity) {
        std::vector<char>().swap(m_payload);
    } else {
        m_payload.clear();
    }
}
