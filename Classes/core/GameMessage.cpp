// Parsing of one received frame.
#include "core/GameMessage.h"

#include "core/GameFrame.h"
#include "core/GameMessagePool.h"
#include "engine/Log.h"
#include "net/SocketBuffer.h"
#include "proto/QuorProtoMgr.h"

#include <google/protobuf/message_lite.h>

GameMessage::~GameMessage()
{
    for (google::protobuf::MessageLite* msg : m_msgs) delete msg;
}

google::protobuf::MessageLite* GameMessage::getMsg(int index) const
{
    return index >= 0 && index < getMsgCount() ? m_msgs[static_cast<size_t>(index)] : nullptr;
}

int GameMessage::parseFromBuffer(SocketBuffer* readBuffer, const GameMessagePool* pool)
{
    const char* frame = readBuffer->data();
    const int id = GameFrame::read16(frame + GameFrame::kMessageId);
    const char* name = QuorProtoMgr::getProtoName(id);
    if (!name) {
        engine::log("nProtoMsgId = %d is not exit **************************", id);
        return 0;
    }
    google::protobuf::MessageLite* msg = pool ? pool->CreateMessageLite(name) : nullptr;
    if (!msg) return 1;
    const int payloadLength = GameFrame::read16(frame + GameFrame::kPayloadLength);
    if (msg->ParseFromArray(frame + GameFrame::kHeaderSize, payloadLength)) {
        m_msgs.push_back(msg);
    } else {
        engine::log("GameMessage: %s of %d bytes failed to parse; dropped", name, payloadLength);
        delete msg;
    }
    return 1;
}
