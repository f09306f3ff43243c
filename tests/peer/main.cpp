// qvpeer: the loopback peer as a program, so that the client has servers to talk to on a machine
// without any. Serves until interrupted, logging one line per frame to standard output. Its battle is
// the long one of data/battle_world.txt; "qvpeer listening: ..." tells that its ports are open.
#include "tests/peer/Peer.h"
#include "tests/peer/PeerWorldBattle.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

namespace {

volatile std::sig_atomic_t g_stop = 0;

void onSignal(int)
{
    g_stop = 1;
}

int usage()
{
    std::fprintf(stderr, "usage: qvpeer [--host ADDR] [--login-port N] [--game-port N] [--update-port N]\n"
                         "              [--data DIR] [--descriptors FILE] [--server-time SECONDS]\n"
                         "              [--battle-result promotion|demotion|unchanged] [--battle-seconds N]\n"
                         "              [--season-award]\n"
                         "Ports default to 0 (any free port); the ports in use are printed at start.\n"
                         "A battle lasts 90 seconds unless --battle-seconds says otherwise (10 to 3600);\n"
                         "--season-award pushes a season's end once the lobby has loaded.\n");
    return 2;
}

bool number(const char* text, int* out)
{
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    if (!*text || *end || value < 0 || value > 2147483647L) return false;
    *out = static_cast<int>(value);
    return true;
}

// The world battle of `dataDir` for a battle of `seconds`, set as the peer's battle.
bool setWorldBattle(qvpeer::Peer& peer, const std::string& dataDir, int seconds, std::string* error)
{
    std::ifstream in(dataDir + "/battle_world.txt");
    if (!in) {
        *error = "cannot read " + dataDir + "/battle_world.txt";
        return false;
    }
    std::ostringstream world;
    world << in.rdbuf();
    std::string script;
    peer.setVar("battle_seconds", std::to_string(seconds));
    return qvpeer::composeWorldBattle(world.str(), seconds, &script, error) && peer.setBattleScript(script, error);
}

// The season's end follows the last load of the hall entry (the task list), as a server sends it
// when the player first comes back after a season.
void pushSeasonAfterHallEntry(qvpeer::Peer& peer)
{
    peer.setHandler("qv.req_my_task", [](qvpeer::PeerExchange& exchange) {
        exchange.reply("qv.rsp_my_task");
        exchange.reply("qv.rsp_season_award");
    });
}

}  // namespace

int main(int argc, char** argv)
{
    qvpeer::Peer::Options options;
    std::string battleResult;
    int battleSeconds = 90;
    bool seasonAward = false;
    for (int i = 1; i < argc; ++i) {
        const std::string flag = argv[i];
        if (flag == "--season-award") {
            seasonAward = true;
            continue;
        }
        if (i + 1 >= argc) return usage();
        const char* value = argv[++i];
        bool ok = true;
        if (flag == "--host") {
            options.host = value;
        } else if (flag == "--login-port") {
            ok = number(value, &options.loginPort) && options.loginPort <= 65535;
        } else if (flag == "--game-port") {
            ok = number(value, &options.gamePort) && options.gamePort <= 65535;
        } else if (flag == "--update-port") {
            ok = number(value, &options.updatePort) && options.updatePort <= 65535;
        } else if (flag == "--data") {
            options.dataDir = value;
        } else if (flag == "--descriptors") {
            options.descriptors = value;
        } else if (flag == "--battle-result") {
            battleResult = std::string(value) == "promotion" ? "" : value;
        } else if (flag == "--battle-seconds") {
            ok = number(value, &battleSeconds) && battleSeconds >= 10 && battleSeconds <= 3600;
        } else if (flag == "--server-time") {
            ok = number(value, &options.serverTime);
        } else {
            ok = false;
        }
        if (!ok) return usage();
    }
    options.logSink = [](const std::string& line) {
        std::printf("%s\n", line.c_str());
        std::fflush(stdout);
    };

    std::signal(SIGINT, onSignal);
    std::signal(SIGTERM, onSignal);
    qvpeer::Peer peer(options);
    std::string error;
    if (!peer.start(&error) || !peer.setBattleResult(battleResult, &error) ||
        !setWorldBattle(peer, options.dataDir, battleSeconds, &error)) {
        std::fprintf(stderr, "qvpeer: %s\n", error.c_str());
        return 1;
    }
    if (seasonAward) pushSeasonAfterHallEntry(peer);
    std::printf("qvpeer listening: login %s:%d game %s:%d update %s:%d, battles of %d s\n", options.host.c_str(),
                peer.port(qvpeer::Role::Login), options.host.c_str(), peer.port(qvpeer::Role::Game),
                options.host.c_str(), peer.port(qvpeer::Role::Update), battleSeconds);
    std::fflush(stdout);
    while (!g_stop) ::usleep(100 * 1000);
    peer.stop();
    return 0;
}
