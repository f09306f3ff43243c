// The queue side of a connection's frame decoder.
#include "net/SocketMsgDecoder.h"

#include "net/SocketMsg.h"

#include <algorithm>
#include <cstddef>

namespace {

// Passes decoded messages from the network thread to one consumer and carries used ones back for
// refilling. Messages go from m_staged to m_queued to m_taken; spares go from m_kept to m_returned
// to m_free. Only the middle vector of each path is shared and needs m_lock; the outer ones belong
// to one thread each, so most calls avoid the lock.
void deleteAll(std::vector<SocketMsg*>& msgs, size_t from = 0)
{
    for (size_t i = from; i < msgs.size(); ++i) delete msgs[i];
    msgs.clear();
}

}  // namespace

SocketMsgDecoder::~SocketMsgDecoder()
{
    deleteAll(m_queued);
    deleteAll(m_returned);
    deleteAll(m_staged);
    deleteAll(m_free);
    // Entries before m_nextTaken were popped and belong to the caller; with 5 taken and 2 popped,
    // only indexes 2 to 4 are deleted.
    deleteAll(m_taken, m_nextTaken);
    deleteAll(m_kept);
}

void SocketMsgDecoder::recycleMsg(SocketMsg* msg)
{
    delete msg;
}

void SocketMsgDecoder::pushMsg(SocketMsg* msg)
{
    if (!msg) return;
    MutualExclusion::Guard guard(m_lock);
    m_queued.push_back(msg);
}

void SocketMsgDecoder::stageMsg(SocketMsg* msg)
{
    if (msg) m_staged.push_back(msg);
}

namespace {

// Moves messages from the back of `from` to `to` while `to` holds fewer than `limit`, in one block.
void moveUpTo(std::vector<SocketMsg*>& from, std::vector<SocketMsg*>& to, size_t limit)
{
    const size_t room = to.size() < limit ? limit - to.size() : 0;
    // With a limit of 1024, 1000 held and 50 offered, 24 move and 26 stay behind.
    const size_t n = std::min(room, from.size());
    if (n == 0) return;
    to.insert(to.end(), from.end() - static_cast<std::ptrdiff_t>(n), from.end());
    from.resize(from.size() - n);
}

}  // namespace

void SocketMsgDecoder::publishStaged()
{
    MutualExclusion::Guard guard(m_lock);
    m_queued.insert(m_queued.end(), m_staged.begin(), m_staged.end());
    m_staged.clear();
    moveUpTo(m_returned, m_free, kMaxSpares);
    m_lookedForReturned = false;
}

SocketMsg* SocketMsgDecoder::takeSpare()
{
    if (m_free.empty() && !m_lookedForReturned) {
        // Set before looking, so a run without spares takes the lock once; publishStaged resets
        // it.
        m_lookedForReturned = true;
        MutualExclusion::Guard guard(m_lock);
        moveUpTo(m_returned, m_free, kMaxSpares);
    }
    if (m_free.empty()) return nullptr;
    SocketMsg* msg = m_free.back();
    m_free.pop_back();
    return msg;
}

void SocketMsgDecoder::keepSpare(SocketMsg* msg)
{
    if (!msg) return;
    if (m_kept.size() >= kMaxSpares) {
        delete msg;
        return;
    }
    m_kept.push_back(msg);
}

SocketMsg* SocketMsgDecoder::popMsg()
{
    if (m_nextTaken == m_taken.size()) {
        m_taken.clear();
        m_nextTaken = 0;
        MutualExclusion::Guard guard(m_lock);
        // The swap hands over the whole queue in constant time and leaves the emptied vector's
        // storage for the next messages.
        m_taken.swap(m_queued);
        moveUpTo(m_kept, m_returned, kMaxSpares);
    }
    if (m_nextTaken == m_taken.size()) return nullptr;
    return m_taken[m_nextTaken++];
}

int SocketMsgDecoder::size() const
{
    MutualExclusion::Guard guard(m_lock);
    return static_cast<int>(m_queued.size() + (m_taken.size() - m_nextTaken));
}
