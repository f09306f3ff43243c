// Thin wrappers over the POSIX socket calls the transport makes. Each returns what the system call
// returns (-1 with errno set on failure) unless said otherwise.
#pragma once

#include <cstddef>

class SocketSystem {
public:
    // A connected pair of local stream sockets into fds[0] and fds[1], both close-on-exec.
    static int createSocketPair(int fds[2]);
    // A close-on-exec stream socket of `family` (AF_INET or AF_INET6).
    static int createSocket(int family);
    static int closeSocket(int fd);
    // Bytes waiting to be read, or -1.
    static int readableBytes(int fd);
    // Bytes sent and not yet acknowledged by the far side (still on their way), or -1.
    static int unacknowledgedBytes(int fd);
    // True when poll() reports any of `events`, an error or a hang-up on `fd` at once.
    static bool isReady(int fd, short events);
    // 0 when `fd` was switched to non-blocking mode.
    static int setNonBlocking(int fd);
    // Never raises SIGPIPE: a peer that went away gives -1 with EPIPE.
    static long sendBytes(int fd, const void* data, size_t length);
    static long recvBytes(int fd, void* data, size_t length);
    // The pending error of a socket (SO_ERROR), cleared by reading it; an errno value when even the
    // query fails.
    static int pendingError(int fd);
    // True when `error` (an errno value) only means "try again later".
    static bool isTransient(int error);

    SocketSystem() = delete;
};
