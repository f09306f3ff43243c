// POSIX socket calls of the transport.
#include "net/SocketSystem.h"

#include <cerrno>
#include <fcntl.h>
#include <linux/sockios.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

// Wraps the POSIX calls that create, query and use sockets, keeping no state of its own. Failures
// come back as return values with errno left for the caller, who can pass it to isTransient() to
// tell a retry from a real error.
int SocketSystem::createSocketPair(int fds[2])
{
    return socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds);
}

int SocketSystem::createSocket(int family)
{
    return socket(family, SOCK_STREAM | SOCK_CLOEXEC, 0);
}

int SocketSystem::closeSocket(int fd)
{
    // Not retried on EINTR: on Linux the descriptor is gone either way.
    return close(fd);
}

int SocketSystem::readableBytes(int fd)
{
    int count = 0;
    if (ioctl(fd, FIONREAD, &count) != 0) return -1;
    return count;
}

int SocketSystem::unacknowledgedBytes(int fd)
{
    int count = 0;
    // Bytes still in the send queue count too, so 0 means nothing is left on its way.
    if (ioctl(fd, SIOCOUTQ, &count) != 0) return -1;
    return count;
}

bool SocketSystem::isReady(int fd, short events)
{
    pollfd one{fd, events, 0};
    // The zero timeout makes this a check, not a wait.
    return ::poll(&one, 1, 0) > 0 && one.revents != 0;
}

int SocketSystem::setNonBlocking(int fd)
{
    int flags = fcntl(fd, F_GETFL, 0);
    if (flags < 0) return -1;
    return fcntl(fd, F_SETFL, flags | O_NONBLOCK) < 0 ? -1 : 0;
}

long SocketSystem::sendBytes(int fd, const void* data, size_t length)
{
    return static_cast<long>(send(fd, data, length, MSG_NOSIGNAL));
}

long SocketSystem::recvBytes(int fd, void* data, size_t length)
{
    return static_cast<long>(recv(fd, data, length, 0));
}

int SocketSystem::pendingError(int fd)
{
    int error = 0;
    socklen_t size = sizeof(error);
    // Falling back to EINVAL keeps a failed query from returning 0, which would read as no error.
    if (getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &size) != 0) return errno ? errno : EINVAL;
    return error;
}

bool SocketSystem::isTransient(int error)
{
    return error == EAGAIN || error == EWOULDBLOCK || error == EINTR;
}
