// Delivery of one connection event to the connection's handler.
#include "net/SocketEventJob.h"

#include "net/SocketClient.h"
#include "net/SocketClientHandler.h"

// Holds a client reference from posting to deletion and, when run, maps the event's type and code
// to one handler call.
SocketEventJob::SocketEventJob(int type, int code, SocketClient* client) : m_type(type), m_code(code), m_client(client)
{
    if (m_client) m_client->addref();
}

SocketEventJob::~SocketEventJob()
{
    if (m_client) m_client->release();
}

void SocketEventJob::run()
{
    if (!m_client) return;
    // Looked up at delivery rather than at posting, so a close() made by an earlier job in the
    // same batch also silences this one.
    SocketClientHandler* handler = m_client->getHandler();
    if (!handler) return;
    switch (m_type) {
    case CONNECTED:
        handler->onConnect(m_client);
        break;
    case FRAMES_READY:
        handler->onHandler(m_client);
        break;
    case ENDED:
        if (m_code == CODE_READ || m_code == CODE_WRITE || m_code == CODE_MALFORMED) {
            handler->onClose(m_client);
        } else {
            handler->onError(m_client, m_code);
        }
        break;
    default:
        break;
    }
}
