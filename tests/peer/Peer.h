// The loopback peer: plays the login, game and update servers on 127.0.0.1, one listening port each.
// Every request frame is checked on its own (framing, cipher, the message its id names), recorded,
// logged in one line, and answered by the handler registered for its type name from scripted data.
#pragma once

#include "tests/peer/PeerBattle.h"
#include "tests/peer/PeerClock.h"
#include "tests/peer/PeerFrame.h"
#include "tests/peer/PeerSchema.h"
#include "tests/peer/PeerScript.h"

#include <google/protobuf/message.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace qvpeer {

enum class Role { Login = 0, Game = 1, Update = 2 };
// "login", "game" or "update".
const char* roleName(Role role);

// One frame the peer received or sent.
struct FrameRecord {
    Role role = Role::Login;
    int connection = 0;      // connections are numbered from 1 in the order they were accepted
    bool fromClient = true;  // a request, or a frame the peer sent
    FrameHeader header;
    std::string typeName;  // empty when the id names no type
    std::string payload;   // the plain message bytes
    std::string problem;   // empty when every check passed (requests only)
};

class Peer;

// What a handler sees of one request, and the answer it builds.
class PeerExchange {
public:
    Role role() const { return m_role; }
    const FrameHeader& header() const { return m_header; }
    const google::protobuf::Message& request() const { return m_request; }
    Peer& peer() const { return m_peer; }

    // Appends the scripted message `typeName` to the answer and returns it for changes (owned by the
    // exchange); null, noted as a problem of the request, when it has no usable script.
    google::protobuf::Message* reply(const std::string& typeName);
    // Appends an empty message of `typeName`; null for an unknown type.
    google::protobuf::Message* add(const std::string& typeName);
    // Hands out `key` (its first 8 bytes, zero-filled when shorter) as the session key of cipher mode 2.
    void handOutSessionKey(const std::string& key);

    PeerExchange(Peer& peer, Role role, const FrameHeader& header, const google::protobuf::Message& request)
        : m_peer(peer), m_role(role), m_header(header), m_request(request)
    {
    }
    std::vector<std::unique_ptr<google::protobuf::Message>>& answer() { return m_answer; }
    std::string& problem() { return m_problem; }

private:
    Peer& m_peer;
    Role m_role;
    const FrameHeader& m_header;
    const google::protobuf::Message& m_request;
    std::vector<std::unique_ptr<google::protobuf::Message>> m_answer;
    std::string m_problem;
};

// A request's handler; it runs on the peer's thread and answers through the exchange.
using PeerHandler = std::function<void(PeerExchange&)>;

class Peer {
public:
    struct Options {
        std::string host = "127.0.0.1";
        // 0 picks a free port; port() tells which.
        int loginPort = 0;
        int gamePort = 0;
        int updatePort = 0;
        std::string dataDir = QVPEER_DATA_DIR;
        std::string descriptors = QVPEER_DESCRIPTORS;
        // The server time of the first reply; it then follows the peer's clock.
        int serverTime = 1700000000;
        // Where each log line goes besides logLines(); none by default.
        std::function<void(const std::string&)> logSink;
    };

    Peer();
    explicit Peer(Options options);
    // Stops the thread and closes every socket.
    ~Peer();
    Peer(const Peer&) = delete;
    Peer& operator=(const Peer&) = delete;

    // Loads the schema, binds the three ports and starts serving on a thread of its own; false with
    // `error` set when something failed.
    bool start(std::string* error = nullptr);
    // Stops serving; recorded frames stay.
    void stop();
    int port(Role role) const;
    const std::string& host() const { return m_options.host; }

    // Registers `handler` for requests of `requestType`, replacing the built-in one; an empty handler
    // leaves such requests unanswered.
    void setHandler(const std::string& requestType, PeerHandler handler);
    // Drops the handler of `requestType`, built-in or set, so that its script or the refusal answers.
    void removeHandler(const std::string& requestType);
    // Replaces the scripted text of reply `typeName` for the rest of the run (see PeerScript).
    void setReply(const std::string& typeName, const std::string& text);
    // Sets the ${name} placeholder of the scripts.
    void setVar(const std::string& name, const std::string& value);

    // Sends the scripted (or given, when `text` is not empty) message `typeName` to the newest open
    // connection of `role`, unasked; false when there is none or the message cannot be built.
    bool push(Role role, const std::string& typeName, const std::string& text = std::string());
    // Sends `msg` the same way.
    bool push(Role role, const google::protobuf::Message& msg);
    // The scripted message of reply `typeName` (placeholders filled); null with `error` when it has none.
    std::unique_ptr<google::protobuf::Message> scripted(const std::string& typeName, std::string* error) const;

    // Timed work of the handlers (a room's countdown, a start after its wait): `action` runs on the
    // peer's thread, under its lock, `ms` from now; a pending action of the same `key` is replaced.
    void after(const std::string& key, int ms, std::function<void(Peer&)> action);
    // Drops the pending action of `key`; false when there was none.
    bool cancel(const std::string& key);
    // Milliseconds until the action of `key` runs; -1 when none is pending.
    int dueIn(const std::string& key) const;
    // Closes every open connection of `role`.
    void dropConnections(Role role);

    // Scripted time (timed actions, battle steps, skill answers, the server time) follows the test's
    // clock from now on: it moves only by advanceClock(), as the client's stepped frames do.
    void useTestClock();
    // Moves the test clock on by `seconds` and sends what fell due, on the caller's thread.
    void advanceClock(double seconds);
    // True when nothing is in flight at the peer: no connection waiting to be accepted, no request
    // bytes unread or unanswered, no answer bytes queued or unacknowledged by the client's side.
    bool settled() const;

    // The battle (see PeerBattle.h). A final sprite pick starts it unless auto-play is off; the steps
    // go to the newest game connection at their times. Replacing the script (text, not a file name)
    // affects the next start; false with `error` when it does not read.
    bool setBattleScript(const std::string& script, std::string* error = nullptr);
    void setBattleAutoPlay(bool autoPlay);
    bool battleAutoPlay() const;
    // Starts (or restarts) the battle now for `userId`.
    void playBattle(int userId);
    // Steps sent since the last start, and whether every step went.
    int battleStepsSent() const;
    bool battleDone() const;
    // The answer to each of the player's skill requests while a battle runs: steps as in a battle
    // script, timed from the request ("data/battle_skill_answer.txt" by default), where ${skillid},
    // ${direction} and ${action} come from the request and ${effectindex} is new for each request.
    // Replacing it (text) affects later requests; false with `error` when it does not read.
    bool setSkillAnswer(const std::string& script, std::string* error = nullptr);
    // The result the battle ends with: "" for the scripted one ("rsp_fight_result.txt", a promotion),
    // else the script "rsp_fight_result_<name>.txt" ("demotion", "unchanged"); false with `error`
    // when there is no such script.
    bool setBattleResult(const std::string& name, std::string* error = nullptr);
    // Schedules the skill answer for `request` (a qv.req_skill); the request's handler.
    void answerSkill(const google::protobuf::Message& request);
    // Skill requests answered since the peer started.
    int skillsAnswered() const;

    // What the peer saw and sent, in order.
    std::vector<FrameRecord> frames() const;
    // The requests received, optionally only those of one type.
    std::vector<FrameRecord> requests(const std::string& typeName = std::string()) const;
    // "<role> #<connection> <type>: <problem>" for every request that failed a check, and every
    // failure outside a frame (broken stream, unscripted reply).
    std::vector<std::string> problems() const;
    std::vector<std::string> logLines() const;
    // The session key handed out by the last login reply; empty before.
    std::string sessionKey() const;
    // Connections accepted so far on `role`.
    int connectionCount(Role role) const;

    // The schema the peer reads messages with.
    const PeerSchema& schema() const { return m_schema; }

private:
    friend class PeerExchange;
    struct Connection;

    void loop();
    void acceptOn(Role role);
    // The newest open connection of `role` (accepting a waiting one first), or null.
    Connection* newestConnection(Role role);
    bool readFrom(Connection& conn);
    void handleFrame(Connection& conn, const std::string& frame);
    void sendMessage(Connection& conn, const FrameHeader& request, const google::protobuf::Message& msg);
    void flush(Connection& conn);
    void wake();
    void logLine(const std::string& line);
    void addProblem(const std::string& problem);
    int serverTimeNow() const;
    // Sends the battle steps, skill answers and timed actions that are due.
    void runDueWork();
    std::unique_ptr<google::protobuf::Message> buildReply(const std::string& typeName, std::string* error) const;

    Options m_options;
    PeerSchema m_schema;
    PeerScript m_script;
    std::map<std::string, PeerHandler> m_handlers;

    mutable std::recursive_mutex m_mutex;
    int m_listeners[3] = {-1, -1, -1};
    int m_ports[3] = {0, 0, 0};
    int m_accepted[3] = {0, 0, 0};
    int m_wake[2] = {-1, -1};
    std::vector<std::unique_ptr<Connection>> m_connections;
    int m_nextConnection = 1;
    std::string m_sessionKey;
    std::vector<FrameRecord> m_records;
    std::vector<std::string> m_problems;
    std::vector<std::string> m_log;
    PeerClock m_clock;
    PeerClock::TimePoint m_started;

    void sendDueBattleSteps();
    // Milliseconds until the next battle step is due (`fallback` when none is pending).
    int msToNextBattleStep(int fallback) const;

    struct TimedAction {
        PeerClock::TimePoint due;
        std::function<void(Peer&)> action;
    };
    // Runs the timed actions that are due, each once.
    void runDueActions();
    int msToNextAction(int fallback) const;
    std::map<std::string, TimedAction> m_timedActions;
    // A push due at a time of its own (the steps of skill answers).
    struct TimedPush {
        PeerClock::TimePoint due;
        std::string typeName;
        std::string text;
    };
    void sendDuePushes();

    std::vector<PeerBattleStep> m_battle;
    std::vector<PeerBattleStep> m_skillAnswer;
    std::vector<TimedPush> m_timed;  // in order of time
    int m_skillsAnswered = 0;
    bool m_battleAutoPlay = true;
    bool m_battleRunning = false;
    size_t m_battleNext = 0;
    PeerClock::TimePoint m_battleStart;

    std::atomic<bool> m_running{false};
    std::thread m_thread;
};

}  // namespace qvpeer
