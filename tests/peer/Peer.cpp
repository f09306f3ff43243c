// The loopback peer's sockets, frame handling and records.
#include "tests/peer/Peer.h"

#include "proto/QuorProtoMgr.h"
#include "tests/peer/PeerHandlers.h"
#include "tests/peer/PeerRefusal.h"

#include <algorithm>
#include <arpa/inet.h>
#include <fcntl.h>
#include <linux/sockios.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include <cerrno>
#include <cstring>

namespace qvpeer {

namespace {

// Indexed by the value of Role, so the order must stay login, game, update. The listener, port and
// accept count arrays use the same index.
constexpr const char* kRoleNames[3] = {"login", "game", "update"};

// The requests that carry cipher mode 1; every other request is sent under the session key.
bool framesOwnKey(const std::string& typeName)
{
    return typeName == "qv.req_login" || typeName == "qv.req_register" || typeName == "qv.req_update";
}

// Puts "; " only between entries, so "a" and then "b" give "a; b". An empty problem is ignored,
// which lets callers pass an error text without testing it first.
void joinProblem(std::string& into, const std::string& problem)
{
    if (problem.empty()) return;
    if (!into.empty()) into += "; ";
    into += problem;
}

}  // namespace

const char* roleName(Role role)
{
    return kRoleNames[static_cast<int>(role)];
}

// The struct does not close its descriptor when destroyed; loop() and stop() do that before they
// drop the object.
struct Peer::Connection {
    int fd = -1;
    Role role = Role::Login;
    int number = 0;
    // Received bytes that do not yet make up a whole frame.
    std::string in;
    // Finished frames, or the rest of one, that the socket has not taken yet.
    std::string out;
    // Marks the connection for removal at the end of a loop() round. Erasing it on the spot would
    // break the pointers and iterators that loop() is using.
    bool closing = false;
};

// --- PeerExchange

google::protobuf::Message* PeerExchange::reply(const std::string& typeName)
{
    // The message is filled from the script. The returned pointer is owned by m_answer and stays
    // good when more answers are added, as the vector moves the owning pointers and not the
    // messages. Null means the failure was noted in m_problem.
    std::string error;
    std::unique_ptr<google::protobuf::Message> msg = m_peer.buildReply(typeName, &error);
    if (!msg) {
        joinProblem(m_problem, error);
        return nullptr;
    }
    m_answer.push_back(std::move(msg));
    return m_answer.back().get();
}

google::protobuf::Message* PeerExchange::add(const std::string& typeName)
{
    std::string error;
    // Unlike reply(), this takes a message straight from the schema with no script text, for the
    // handler to fill in.
    std::unique_ptr<google::protobuf::Message> msg = m_peer.m_schema.create(typeName, &error);
    if (!msg) {
        joinProblem(m_problem, error);
        return nullptr;
    }
    m_answer.push_back(std::move(msg));
    return m_answer.back().get();
}

void PeerExchange::handOutSessionKey(const std::string& key)
{
    // Keys are cut or padded to 8 bytes: "abc" becomes abc and five zero bytes. The new key counts
    // from the next frame checked, even one already waiting in the same read buffer.
    std::string session = key.substr(0, 8);
    session.resize(8, '\0');
    m_peer.m_sessionKey = session;
}

// --- Peer

Peer::Peer() : Peer(Options()) {}

// m_script reads m_options.dataDir, so m_options must be declared before m_script in the class:
// members are initialised in declaration order.
Peer::Peer(Options options) : m_options(std::move(options)), m_script(m_options.dataDir)
{
    addBuiltInHandlers(m_handlers);
    m_script.setVar("battle_seconds", "60");
    for (auto [file, steps] : {std::pair<const char*, std::vector<PeerBattleStep>*>{"battle_script.txt", &m_battle},
                               {"battle_skill_answer.txt", &m_skillAnswer}}) {
        std::ifstream in(m_options.dataDir + "/" + file);
        // A missing file is no problem and leaves that list of steps empty; a file that does not
        // parse is reported through problems().
        if (!in) continue;
        std::ostringstream script;
        script << in.rdbuf();
        std::string error;
        if (!parseBattleScript(script.str(), steps, &error)) m_problems.push_back(std::string(file) + ": " + error);
    }
}

Peer::~Peer()
{
    stop();
}

bool Peer::start(std::string* error)
{
    // A second start() on a running peer changes nothing and succeeds.
    if (m_running) return true;
    std::string why;
    if (!m_schema.load(m_options.descriptors, &why)) {
        if (error) *error = why;
        return false;
    }
    // Same order as Role, since the index goes into m_listeners and m_ports.
    const int wanted[3] = {m_options.loginPort, m_options.gamePort, m_options.updatePort};
    for (int i = 0; i < 3; ++i) {
        int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
        const int yes = 1;
        ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof(yes));
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_port = htons(static_cast<uint16_t>(wanted[i]));
        // One check covers a failed socket(), a bad address, bind and listen; it stops at the
        // first that fails.
        if (fd < 0 || ::inet_pton(AF_INET, m_options.host.c_str(), &addr.sin_addr) != 1 ||
            ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) != 0 || ::listen(fd, 16) != 0) {
            if (error) {
                *error = std::string("cannot listen on ") + m_options.host + ":" + std::to_string(wanted[i]) + " (" +
                         kRoleNames[i] + "): " + std::strerror(errno);
            }
            // This descriptor is not in m_listeners yet, so stop() would not close it. The
            // listeners opened in earlier turns are closed by stop().
            if (fd >= 0) ::close(fd);
            stop();
            return false;
        }
        // A wanted port of 0 lets the system choose one, so the real number is read back from the
        // socket.
        socklen_t size = sizeof(addr);
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &size);
        m_listeners[i] = fd;
        m_ports[i] = ntohs(addr.sin_port);
    }
    // Both ends are non-blocking: loop() drains the pipe until a read fails, and wake() must not
    // hang on a full pipe.
    if (::pipe2(m_wake, O_CLOEXEC | O_NONBLOCK) != 0) {
        if (error) *error = std::string("cannot make the wake pipe: ") + std::strerror(errno);
        stop();
        return false;
    }
    // Set after binding, so scripted replies that name a port give the real one.
    m_script.setVar("host", m_options.host);
    m_script.setVar("login_port", std::to_string(m_ports[0]));
    m_script.setVar("game_port", std::to_string(m_ports[1]));
    m_script.setVar("update_port", std::to_string(m_ports[2]));
    m_started = m_clock.now();
    // Must be set before the thread starts, because loop() ends as soon as it sees false.
    m_running = true;
    m_thread = std::thread([this] { loop(); });
    logLine(std::string("qvpeer: login ") + m_options.host + ":" + std::to_string(m_ports[0]) + " game " +
            m_options.host + ":" + std::to_string(m_ports[1]) + " update " + m_options.host + ":" +
            std::to_string(m_ports[2]));
    return true;
}

void Peer::stop()
{
    // The exchange lets just one caller do the join. The mutex is not taken yet, since loop()
    // needs it to finish its round. A request handler must not call stop(), as it runs on the
    // peer's thread, which would then join itself.
    if (m_running.exchange(false)) {
        wake();
        if (m_thread.joinable()) m_thread.join();
    }
    // From here on the cleanup also serves a start() that failed halfway, when no thread was
    // running.
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    for (auto& conn : m_connections) ::close(conn->fd);
    m_connections.clear();
    for (int& fd : m_listeners) {
        if (fd >= 0) ::close(fd);
        // With -1 in place, another stop() does not close a number that may belong to some other
        // file by then.
        fd = -1;
    }
    for (int& fd : m_wake) {
        if (fd >= 0) ::close(fd);
        fd = -1;
    }
}

int Peer::port(Role role) const
{
    return m_ports[static_cast<int>(role)];
}

void Peer::setHandler(const std::string& requestType, PeerHandler handler)
{
    // The mutex is recursive because handlers and timed actions run while it is held and may call
    // back into setHandler(), push() or after() on the same thread.
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    m_handlers[requestType] = std::move(handler);
}

void Peer::removeHandler(const std::string& requestType)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    m_handlers.erase(requestType);
}

void Peer::setReply(const std::string& typeName, const std::string& text)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    m_script.setText(typeName, text);
}

void Peer::setVar(const std::string& name, const std::string& value)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    m_script.setVar(name, value);
}

// Takes no lock itself; scripted() is the locking way in for callers that do not already hold the
// mutex.
std::unique_ptr<google::protobuf::Message> Peer::buildReply(const std::string& typeName, std::string* error) const
{
    return m_script.build(m_schema, typeName, error);
}

Peer::Connection* Peer::newestConnection(Role role)
{
    // A client whose connect already completed may still wait in the listen queue for the peer's
    // thread: it is the newest connection all the same.
    if (m_running && m_listeners[static_cast<int>(role)] >= 0) acceptOn(role);
    Connection* target = nullptr;
    // Connections are appended as they are accepted, so the last match is the newest. The caller
    // must hold the mutex while it uses the pointer.
    for (auto& conn : m_connections) {
        if (conn->role == role && !conn->closing) target = conn.get();
    }
    return target;
}

// An empty text means the scripted reply for the type; otherwise the text itself is parsed into
// the message. Both a missing connection and a message that can't be built give false, but only
// the second is recorded as a problem.
bool Peer::push(Role role, const std::string& typeName, const std::string& text)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    Connection* target = newestConnection(role);
    if (!target) return false;
    std::string error;
    std::unique_ptr<google::protobuf::Message> msg =
        text.empty() ? buildReply(typeName, &error) : m_schema.fromText(typeName, text, &error);
    if (!msg) {
        addProblem(std::string(roleName(role)) + " push " + typeName + ": " + error);
        return false;
    }
    // There is no request to answer, so the frame starts from a default header.
    sendMessage(*target, FrameHeader(), *msg);
    // sendMessage() only queues the bytes; the wake gets loop() to send them without waiting for
    // its timeout.
    wake();
    return true;
}

bool Peer::push(Role role, const google::protobuf::Message& msg)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    Connection* target = newestConnection(role);
    if (!target) return false;
    sendMessage(*target, FrameHeader(), msg);
    wake();
    return true;
}

std::unique_ptr<google::protobuf::Message> Peer::scripted(const std::string& typeName, std::string* error) const
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    return buildReply(typeName, error);
}

void Peer::after(const std::string& key, int ms, std::function<void(Peer&)> action)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    // A key holds one action: scheduling it again replaces the action and its due time. A negative
    // delay counts as 0.
    m_timedActions[key] = {m_clock.now() + std::chrono::milliseconds(std::max(0, ms)), std::move(action)};
    // The loop may be sleeping towards a later time and has to work out its timeout again.
    wake();
}

bool Peer::cancel(const std::string& key)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    return m_timedActions.erase(key) > 0;
}

// Gives -1 for an unknown key and 0 for an action that is due but has not run. Parts of a
// millisecond are dropped, so 0.9 ms left also reads as 0.
int Peer::dueIn(const std::string& key) const
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    auto found = m_timedActions.find(key);
    if (found == m_timedActions.end()) return -1;
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(found->second.due - m_clock.now());
    return static_cast<int>(std::max<long long>(0, left.count()));
}

int Peer::msToNextAction(int fallback) const
{
    const auto now = m_clock.now();
    // The fallback is an upper limit: with 500 and actions due in 80 and 900 ms the result is 80.
    // An overdue action gives 0, so poll() returns at once.
    long long next = fallback;
    for (const auto& entry : m_timedActions) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(entry.second.due - now).count();
        next = std::min(next, std::max<long long>(0, left));
    }
    return static_cast<int>(next);
}

void Peer::runDueActions()
{
    const auto now = m_clock.now();
    // Keys are gathered first because an action may call after() or cancel(), which would upset an
    // iteration over the map. A key that an action newly adds is not in this list and waits for
    // the next call.
    std::vector<std::string> due;
    for (const auto& entry : m_timedActions)
        if (entry.second.due <= now) due.push_back(entry.first);
    for (const std::string& key : due) {
        auto found = m_timedActions.find(key);
        // An action run before may have dropped or replaced this one.
        if (found == m_timedActions.end() || found->second.due > now) continue;
        // Moved out and erased before the call, so the action can schedule itself again under the
        // same key without losing the new entry.
        std::function<void(Peer&)> action = std::move(found->second.action);
        m_timedActions.erase(found);
        logLine("qvpeer timed " + key);
        action(*this);
    }
}

void Peer::runDueWork()
{
    sendDueBattleSteps();
    runDueActions();
}

void Peer::useTestClock()
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    m_clock.useSteps();
}

// Runs what has become due on the caller's thread instead of leaving it to the peer's, so the due
// pushes are already queued and offered to their sockets on return.
void Peer::advanceClock(double seconds)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    // The clock counts in nanoseconds, so 0.5 seconds becomes 500000000.
    m_clock.advance(std::chrono::nanoseconds(static_cast<long long>(seconds * 1e9)));
    runDueWork();
    for (auto& conn : m_connections) {
        if (!conn->closing) flush(*conn);
    }
    // The peer's thread still has to adjust its timeout and remove connections that a failed flush
    // marked as closing.
    wake();
}

// True when nothing is moving between the peer and its clients at this moment. Timed actions and
// battle steps that are still to come do not count.
bool Peer::settled() const
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    // A stopped peer has nothing left to deliver.
    if (!m_running) return true;
    std::vector<pollfd> fds;
    for (int fd : m_listeners) {
        if (fd >= 0) fds.push_back({fd, POLLIN, 0});
    }
    for (const auto& conn : m_connections) {
        if (conn->closing || !conn->out.empty()) return false;
        // Sent but not yet acknowledged: still on its way into the client's socket.
        int unacknowledged = 0;
        if (::ioctl(conn->fd, SIOCOUTQ, &unacknowledged) == 0 && unacknowledged > 0) return false;
        fds.push_back({conn->fd, POLLIN, 0});
    }
    // A zero timeout asks without waiting. Any ready descriptor is a connection not yet accepted
    // or data not yet read, so the peer still has work.
    return ::poll(fds.data(), fds.size(), 0) == 0;
}

bool Peer::setBattleScript(const std::string& script, std::string* error)
{
    // Parsed into a local list first, so a bad script leaves the old steps in place. m_battleNext
    // is not touched: a battle under way goes on at the same index in the new steps.
    std::vector<PeerBattleStep> steps;
    if (!parseBattleScript(script, &steps, error)) return false;
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    m_battle = std::move(steps);
    return true;
}

void Peer::setBattleAutoPlay(bool autoPlay)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    m_battleAutoPlay = autoPlay;
}

bool Peer::battleAutoPlay() const
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    return m_battleAutoPlay;
}

void Peer::playBattle(int userId)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    // The variables are set before any step is expanded, because the step texts may refer to them.
    m_script.setVar("userid", std::to_string(userId));
    std::string seconds;
    if (!m_script.expand("${battle_seconds}", &seconds, nullptr)) seconds = "60";
    // With a server time of 1000 and 60 battle seconds, endtime is 1060. Text that is not a number
    // counts as 0 seconds.
    m_script.setVar("endtime", std::to_string(serverTimeNow() + std::atoi(seconds.c_str())));
    m_battleRunning = true;
    m_battleNext = 0;
    // The atMs of each step is measured from here. Calling this during a battle starts again from
    // the first step.
    m_battleStart = m_clock.now();
    logLine("qvpeer battle started for user " + std::to_string(userId) + ": " + std::to_string(m_battle.size()) +
            " steps");
    wake();
}

int Peer::battleStepsSent() const
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    // Counts the steps taken, including those that failed to expand or found no connection.
    return m_battleRunning ? static_cast<int>(m_battleNext) : 0;
}

bool Peer::battleDone() const
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    return m_battleRunning && m_battleNext >= m_battle.size();
}

// Narrows the fallback twice: with 500, a front entry due in 200 ms and a battle step due in 80
// ms, the result is 80. Only the front of m_timed is looked at, so the entry due first must stand
// there.
int Peer::msToNextBattleStep(int fallback) const
{
    if (!m_timed.empty()) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(m_timed.front().due - m_clock.now());
        fallback = static_cast<int>(std::max<long long>(0, std::min<long long>(fallback, left.count())));
    }
    if (!m_battleRunning || m_battleNext >= m_battle.size()) return fallback;
    const auto due = m_battleStart + std::chrono::milliseconds(m_battle[m_battleNext].atMs);
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(due - m_clock.now());
    return static_cast<int>(std::max<long long>(0, std::min<long long>(fallback, left.count())));
}

void Peer::sendDueBattleSteps()
{
    sendDuePushes();
    while (m_battleRunning && m_battleNext < m_battle.size()) {
        const PeerBattleStep& step = m_battle[m_battleNext];
        // Stops at the first step that is not due, so a step placed after it waits even if its own
        // time is earlier.
        if (m_clock.now() < m_battleStart + std::chrono::milliseconds(step.atMs)) return;
        // Moves on before the step is tried, so one that fails is reported once and not repeated
        // in every round.
        ++m_battleNext;
        std::string text, error;
        // An empty step text is passed on as it is, and push() then takes the scripted reply for
        // the type.
        if (!step.text.empty() && !m_script.expand(step.text, &text, &error)) {
            addProblem("battle step " + step.typeName + ": " + error);
            continue;
        }
        // A battle whose player has gone sends into nothing, as a server would.
        if (!push(Role::Game, step.typeName, text))
            logLine("qvpeer battle step " + step.typeName + ": no game connection");
    }
}

// Only marks the connections. The peer's thread offers their queued bytes to the sockets once more
// and then closes them.
void Peer::dropConnections(Role role)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    for (auto& conn : m_connections) {
        if (conn->role == role) conn->closing = true;
    }
    wake();
}

std::vector<FrameRecord> Peer::frames() const
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    return m_records;
}

std::vector<FrameRecord> Peer::requests(const std::string& typeName) const
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    std::vector<FrameRecord> out;
    for (const FrameRecord& record : m_records) {
        // An empty name selects every client frame, including those with a problem or an unknown
        // message id.
        if (record.fromClient && (typeName.empty() || record.typeName == typeName)) out.push_back(record);
    }
    return out;
}

std::vector<std::string> Peer::problems() const
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    return m_problems;
}

std::vector<std::string> Peer::logLines() const
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    return m_log;
}

std::string Peer::sessionKey() const
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    return m_sessionKey;
}

int Peer::connectionCount(Role role) const
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    // Counts connections ever accepted for the role, closed ones included, so a reconnect raises
    // it.
    return m_accepted[static_cast<int>(role)];
}

void Peer::wake()
{
    // A failed write is ignored: if the pipe is full, the bytes already in it will wake the loop
    // anyway.
    if (m_wake[1] >= 0) {
        const char byte = 1;
        (void)!::write(m_wake[1], &byte, 1);
    }
}

void Peer::logLine(const std::string& line)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    m_log.push_back(line);
    // The sink runs with the mutex held, so it must not wait for another thread that needs the
    // peer.
    if (m_options.logSink) m_options.logSink(line);
}

// Takes no lock, unlike logLine(), so the caller must hold the mutex.
void Peer::addProblem(const std::string& problem)
{
    m_problems.push_back(problem);
}

int Peer::serverTimeNow() const
{
    // Whole seconds on m_clock, so stepping the test clock moves the server time too. A base of
    // 1000 and 2.9 seconds give 1002.
    const auto elapsed = std::chrono::duration_cast<std::chrono::seconds>(m_clock.now() - m_started);
    return m_options.serverTime + static_cast<int>(elapsed.count());
}

// Each round builds the poll list under the mutex, sleeps without it, then takes it again for all
// the work. Other threads can queue messages during the sleep and use wake() to end it.
void Peer::loop()
{
    std::vector<pollfd> fds;
    std::vector<Connection*> polled;
    while (m_running) {
        fds.clear();
        polled.clear();
        {
            std::lock_guard<std::recursive_mutex> lock(m_mutex);
            // The order is fixed: the wake pipe at 0, the three listeners at 1 to 3, the
            // connections from 4 on. The indexing after poll() depends on it.
            fds.push_back({m_wake[0], POLLIN, 0});
            for (int fd : m_listeners) fds.push_back({fd, POLLIN, 0});
            for (auto& conn : m_connections) {
                // Asking for POLLOUT with nothing to send would make poll() return at once every
                // time, as an idle socket is writable.
                const short events = static_cast<short>(POLLIN | (conn->out.empty() ? 0 : POLLOUT));
                fds.push_back({conn->fd, events, 0});
                polled.push_back(conn.get());
            }
        }
        int timeout = 500;
        {
            std::lock_guard<std::recursive_mutex> lock(m_mutex);
            // The battle result becomes the limit for the timed actions, so the sleep ends at
            // whichever comes first, after 500 ms at the latest.
            timeout = msToNextAction(msToNextBattleStep(timeout));
        }
        if (::poll(fds.data(), fds.size(), timeout) < 0 && errno != EINTR) break;
        // stop() clears the flag before it wakes the pipe, so this ends the thread without another
        // round of work.
        if (!m_running) break;

        std::lock_guard<std::recursive_mutex> lock(m_mutex);
        runDueWork();
        if (fds[0].revents & POLLIN) {
            char drain[64];
            // Several wakes collapse into one round. No work is lost by emptying the pipe, since
            // the next round reads the queues and due times afresh.
            while (::read(m_wake[0], drain, sizeof(drain)) > 0) {}
        }
        for (int i = 0; i < 3; ++i) {
            if (fds[1 + i].revents & POLLIN) acceptOn(static_cast<Role>(i));
        }
        for (size_t i = 0; i < polled.size(); ++i) {
            // The pointer is still good: connections are erased further down on this same thread,
            // and accepting new ones moves the owning pointers but not the objects.
            Connection& conn = *polled[i];
            // The offset 4 skips the wake pipe and the three listeners.
            const short revents = fds[4 + i].revents;
            // Hang-up and error events go through a read as well, so frames that arrived before
            // the end are still handled.
            if (!conn.closing && (revents & (POLLIN | POLLHUP | POLLERR)) && !readFrom(conn)) conn.closing = true;
            if (!conn.closing && (revents & POLLOUT)) flush(conn);
        }
        // Connections opened or closed in this round are polled from the next one.
        for (auto it = m_connections.begin(); it != m_connections.end();) {
            Connection& conn = **it;
            if (conn.closing) {
                // Last chance for queued answers, for example to a client that has shut down its
                // sending side. What the socket won't take now is lost.
                if (!conn.out.empty()) flush(conn);
                logLine(std::string("qvpeer ") + roleName(conn.role) + " #" + std::to_string(conn.number) + " closed");
                ::close(conn.fd);
                it = m_connections.erase(it);
            } else {
                // Sends what this round queued without waiting for POLLOUT. If the socket fills
                // up, the rest goes when a later round reports it writable.
                if (!conn.out.empty()) flush(conn);
                ++it;
            }
        }
    }
}

// Takes every waiting connection until accept4() fails. The listener must be non-blocking, or the
// last call would hang with the mutex held.
void Peer::acceptOn(Role role)
{
    const int index = static_cast<int>(role);
    while (true) {
        const int fd = ::accept4(m_listeners[index], nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (fd < 0) return;
        auto conn = std::make_unique<Connection>();
        conn->fd = fd;
        conn->role = role;
        conn->number = m_nextConnection++;
        ++m_accepted[index];
        logLine(std::string("qvpeer ") + roleName(role) + " #" + std::to_string(conn->number) + " accepted");
        m_connections.push_back(std::move(conn));
    }
}

// Reads all the socket has, then cuts whole frames off the front of conn.in. False tells the
// caller to close the connection, either at the end of the stream or after a length that can't be
// right.
bool Peer::readFrom(Connection& conn)
{
    char chunk[16384];
    bool open = true;
    while (true) {
        const ssize_t n = ::recv(conn.fd, chunk, sizeof(chunk), 0);
        if (n > 0) {
            conn.in.append(chunk, static_cast<size_t>(n));
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        // 0 bytes: the client closed its side; what it sent before still counts.
        if (n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK)) open = false;
        break;
    }
    const std::string who = std::string(roleName(conn.role)) + " #" + std::to_string(conn.number);
    while (conn.in.size() >= static_cast<size_t>(kHeaderSize)) {
        const FrameHeader header = readHeader(conn.in.data());
        // Checked before waiting for the body. The total includes the header; a total of 0 would
        // take nothing from the buffer and repeat forever, and an oversized one would make the
        // buffer grow without a useful end.
        if (header.total < static_cast<uint32_t>(kHeaderSize) || header.total > kMaxFrame) {
            addProblem(who + ": broken stream, total length " + std::to_string(header.total));
            logLine("qvpeer " + who + " broken stream (total length " + std::to_string(header.total) + ")");
            return false;
        }
        // The beginning of a frame stays in conn.in until later reads complete it.
        if (conn.in.size() < header.total) break;
        // A separate copy, so the buffer can move on before the frame is handled.
        const std::string frame = conn.in.substr(0, header.total);
        conn.in.erase(0, header.total);
        handleFrame(conn, frame);
    }
    return open;
}

void Peer::handleFrame(Connection& conn, const std::string& frame)
{
    FrameCheck check = checkFrame(frame, m_sessionKey);
    FrameRecord record;
    record.role = conn.role;
    record.connection = conn.number;
    record.fromClient = true;
    record.header = check.header;
    const char* name = QuorProtoMgr::getProtoName(check.header.messageId);
    record.typeName = name ? name : "";
    std::string problem = check.problem;
    std::unique_ptr<google::protobuf::Message> request;
    if (!name) {
        joinProblem(problem, "message id " + std::to_string(check.header.messageId) + " names no type");
    } else {
        const int expected = framesOwnKey(record.typeName) ? 1 : 2;
        if (check.header.cipherMode != expected) {
            joinProblem(problem, "cipher mode " + std::to_string(check.header.cipherMode) + " where " +
                                     record.typeName + " takes " + std::to_string(expected));
        }
        // A frame that failed its check is still parsed if a payload came out of it, which adds
        // detail to the report. An empty payload is parsed when the check passed, as a message may
        // have no fields set.
        if (check.problem.empty() || !check.payload.empty()) {
            std::string why;
            request = m_schema.parse(record.typeName, check.payload, &why);
            joinProblem(problem, why);
        }
    }
    record.payload = check.payload;
    record.problem = problem;
    const std::string who = std::string(roleName(conn.role)) + " #" + std::to_string(conn.number);
    const FrameHeader& h = check.header;
    logLine("qvpeer " + who + " <- " + (name ? name : "?") + " id=" + std::to_string(h.messageId) +
            " mode=" + std::to_string(h.cipherMode) + " user=" + std::to_string(h.userId) +
            " target=" + std::to_string(h.targetServerId) + " selected=" + std::to_string(h.selectedServer) +
            " seq=" + std::to_string(h.sequence) + " len=" + std::to_string(frame.size()) +
            (problem.empty() ? ": ok" : ": FAILED " + problem));
    // Recorded before the handler runs, so in m_records a request stands ahead of its answers.
    m_records.push_back(record);
    if (!problem.empty()) addProblem(who + " " + record.typeName + ": " + problem);
    // A problem alone does not stop the answer: a request with the wrong cipher mode is still
    // handled as long as it parsed.
    if (!request) return;

    PeerHandler handler;
    // The choice goes from special to general: a registered handler, then the scripted reply, then
    // a refusal, then no answer at all.
    auto found = m_handlers.find(record.typeName);
    const std::string replyType = defaultReplyType(record.typeName);
    if (found != m_handlers.end()) {
        // A copy, so a handler that replaces or removes itself through the peer does not destroy
        // the function being run.
        handler = found->second;
    } else if (!replyType.empty() && m_script.has(replyType)) {
        handler = answerWith(replyType);
    } else if (!replyType.empty() && m_schema.find(replyType)) {
        // As a server answers what it will not do, so that the client's waiting ends.
        logLine("qvpeer " + who + " no reply scripted for " + record.typeName + ": refused");
        handler = [this, replyType](PeerExchange& exchange) {
            std::string why;
            auto refusal = buildRefusal(m_schema, replyType, static_cast<int>(exchange.header().userId), &why);
            if (refusal)
                exchange.answer().push_back(std::move(refusal));
            else
                exchange.problem() = why;
        };
    }
    if (!handler) {
        logLine("qvpeer " + who + " no reply scripted for " + record.typeName);
        return;
    }
    PeerExchange exchange(*this, conn.role, h, *request);
    handler(exchange);
    if (!exchange.problem().empty()) addProblem(who + " " + record.typeName + " answer: " + exchange.problem());
    // Answers go out in the order the handler added them, and also when it reported a problem.
    for (auto& msg : exchange.answer()) sendMessage(conn, h, *msg);
}

void Peer::sendMessage(Connection& conn, const FrameHeader& request, const google::protobuf::Message& msg)
{
    const std::string typeName = msg.GetDescriptor()->full_name();
    const int id = QuorProtoMgr::getProtoIndex(typeName.c_str());
    // Starting from the request's header hands values such as its user id and sequence to
    // buildFrame(); the server time and message id are then set for this message.
    FrameHeader fields = request;
    fields.serverTime = serverTimeNow();
    // A type without an index goes out with id 65535 instead of being dropped.
    fields.messageId = id < 0 ? 65535 : static_cast<uint16_t>(id);
    std::string payload;
    // The partial form also writes a message whose required fields are unset, where the plain one
    // would refuse.
    msg.SerializePartialToString(&payload);
    const std::string frame = buildFrame(fields, payload);
    conn.out += frame;

    FrameRecord record;
    record.role = conn.role;
    record.connection = conn.number;
    record.fromClient = false;
    // Read back from the finished frame, so the record holds the header as it is sent.
    record.header = readHeader(frame.data());
    record.typeName = typeName;
    record.payload = payload;
    m_records.push_back(record);
    logLine("qvpeer " + std::string(roleName(conn.role)) + " #" + std::to_string(conn.number) + " -> " + typeName +
            " id=" + std::to_string(fields.messageId) + " len=" + std::to_string(frame.size()));
}

// A send may take just part: of 100 bytes the socket may accept 60, and the other 40 stay at the
// front for the next try.
void Peer::flush(Connection& conn)
{
    while (!conn.out.empty()) {
        // Without MSG_NOSIGNAL, writing to a client that has gone would raise SIGPIPE and by
        // default end the whole process.
        const ssize_t n = ::send(conn.fd, conn.out.data(), conn.out.size(), MSG_NOSIGNAL);
        if (n > 0) {
            conn.out.erase(0, static_cast<size_t>(n));
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        // The socket is full; the rest stays queued, and loop() asks for POLLOUT because conn.out
        // is not empty.
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return;
        // Any other error ends the connection. Its queue is emptied so that no later flush tries
        // again, and the removal is left to loop(), since callers may be walking m_connections.
        conn.out.clear();
        conn.closing = true;
        return;
    }
}

}  // namespace qvpeer
