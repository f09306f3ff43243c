// The queue side of a connection's frame decoder.
#include "net/SocketMsgDecoder.h"

#include "net/SocketMsg.h"

SocketMsgDecoder::~SocketMsgDecoder()
{
    for (SocketMsg* msg : m_msgs) delete msg;
}

void SocketMsgDecoder::pushMsg(SocketMsg* msg)
{
    if (!msg) return;
    MutualExclusion::Guard guard(m_lock);
    m_msgs.push_back(msg);
}

SocketMsg* SocketMsgDecoder::popMsg()
{
    MutualExclusion::Guard guard(m_lock);
    if (m_msgs.empty()) return nullptr;
    SocketMsg* msg = m_msgs.front();
    m_msgs.pop_front();
    return msg;
}

int SocketMsgDecoder::size() const
{
    MutualExclusion::Guard guard(m_lock);
    return static_cast<int>(m_msgs.size());
}
