// A growable byte buffer of the transport.
#include "net/SocketBuffer.h"

#include "net/SocketSystem.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

// Keeps the live bytes as one window, from m_head for m_length bytes, inside a malloc block.
// append and read put bytes behind the window once reserve has made room; write and erase move its
// front forward. A pointer from data() goes stale when reserve slides or reallocates the block.
// There is no lock here, so callers must serialise access themselves.
SocketBuffer::SocketBuffer(int capacity)
    : m_block(static_cast<char*>(std::malloc(capacity > 0 ? static_cast<size_t>(capacity) : 1))),
      m_capacity(m_block && capacity > 0 ? capacity : 0)
{
}

SocketBuffer::~SocketBuffer()
{
    std::free(m_block);
}

bool SocketBuffer::reserve(int extra)
{
    // The subtraction keeps the check itself from overflowing.
    if (extra < 0 || extra > INT_MAX - m_length) return false;
    const int needed = m_length + extra;
    if (m_head + needed <= m_capacity) return true;
    // With capacity 100, head 60 and length 30, adding 20 needs 50 bytes: 60 + 50 passes the end,
    // but 50 fits once the content slides to the front.
    if (needed <= m_capacity) {
        std::memmove(m_block, m_block + m_head, static_cast<size_t>(m_length));
        m_head = 0;
        return true;
    }
    const long long grown = 2LL * needed;
    const int capacity = grown > INT_MAX ? INT_MAX : static_cast<int>(grown);
    if (m_head > 0) {
        std::memmove(m_block, m_block + m_head, static_cast<size_t>(m_length));
        m_head = 0;
    }
    char* block = static_cast<char*>(std::realloc(m_block, static_cast<size_t>(capacity)));
    // realloc leaves the old block alone when it fails, so the buffered bytes survive.
    if (!block) return false;
    m_block = block;
    m_capacity = capacity;
    return true;
}

bool SocketBuffer::append(const char* data, int n)
{
    if (n == 0) return true;
    if (!data || !reserve(n)) return false;
    std::memcpy(m_block + m_head + m_length, data, static_cast<size_t>(n));
    m_length += n;
    return true;
}

bool SocketBuffer::appendZero(int n)
{
    if (n == 0) return true;
    if (!reserve(n)) return false;
    std::memset(m_block + m_head + m_length, 0, static_cast<size_t>(n));
    m_length += n;
    return true;
}

void SocketBuffer::erase(int pos, int n)
{
    if (pos < 0 || n <= 0 || pos >= m_length) return;
    // Compared with the remainder because pos + n could overflow.
    if (n >= m_length - pos) {
        m_length = pos;
    } else if (pos == 0) {
        m_head += n;
        m_length -= n;
    } else {
        char* at = m_block + m_head + pos;
        std::memmove(at, at + n, static_cast<size_t>(m_length - pos - n));
        m_length -= n;
    }
    // An emptied buffer starts over at the front, so the next append has the full capacity without
    // a move.
    if (m_length == 0) m_head = 0;
}

int SocketBuffer::read(int fd, int maxBytes)
{
    int wanted = SocketSystem::readableBytes(fd);
    // A readable socket with nothing waiting has closed or failed; the probe read tells which.
    if (wanted <= 0) wanted = 4096;
    if (wanted > maxBytes) wanted = maxBytes;
    if (wanted <= 0) {
        errno = ENOBUFS;
        return -1;
    }
    if (!reserve(wanted)) {
        errno = ENOMEM;
        return -1;
    }
    long got = SocketSystem::recvBytes(fd, m_block + m_head + m_length, static_cast<size_t>(wanted));
    if (got > 0) m_length += static_cast<int>(got);
    return static_cast<int>(got);
}

int SocketBuffer::write(int fd)
{
    if (m_length == 0) return 0;
    long sent = SocketSystem::sendBytes(fd, data(), static_cast<size_t>(m_length));
    if (sent > 0) erase(0, static_cast<int>(sent));
    return static_cast<int>(sent);
}
