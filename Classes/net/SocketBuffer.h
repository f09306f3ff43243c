// A growable byte buffer of the transport: bytes are appended at the end and consumed from the front.
#pragma once

class SocketBuffer {
public:
    explicit SocketBuffer(int capacity = 32768);
    ~SocketBuffer();
    SocketBuffer(const SocketBuffer&) = delete;
    SocketBuffer& operator=(const SocketBuffer&) = delete;

    // The bytes in use start at data() and run for length().
    char* data() { return m_block + m_head; }
    const char* data() const { return m_block + m_head; }
    int length() const { return m_length; }
    int capacity() const { return m_capacity; }

    // Adds `n` bytes (copied, or zeros) at the end, growing to twice the needed size when full.
    // False, with nothing added, for a negative `n`, a null `data` or a size that cannot be held.
    bool append(const char* data, int n);
    bool appendZero(int n);
    // Drops `n` bytes starting at `pos`; the whole rest when `pos + n` is not below the length.
    void erase(int pos, int n);
    void clear() { m_head = m_length = 0; }

    // Reads what `fd` has waiting (the readable count, or a probe of 4096 bytes when it reports none),
    // at most `maxBytes`, and appends it. Returns the read's result: the bytes read, 0 when the peer
    // closed, -1 with errno set on failure or when there is nothing to read.
    int read(int fd, int maxBytes);
    // Writes the whole content (without SIGPIPE) and drops what was written; returns the write's result.
    int write(int fd);

private:
    bool reserve(int extra);

    char* m_block;
    int m_capacity;
    // Consumed bytes at the front are skipped, not moved, until room is needed at the end: a burst of
    // frames cut one by one shifts the rest once, not once per frame.
    int m_head = 0;
    int m_length = 0;
};
