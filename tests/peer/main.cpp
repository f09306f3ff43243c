// qvpeer: the loopback peer as a program, so that the client has servers to talk to on a machine
// without any. Serves until interrupted, logging one line per frame to standard output.
#include "tests/peer/Peer.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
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
                         "              [--battle-result promotion|demotion|unchanged]\n"
                         "Ports default to 0 (any free port); the ports in use are printed at start.\n");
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

}  // namespace

int main(int argc, char** argv)
{
    qvpeer::Peer::Options options;
    std::string battleResult;
    for (int i = 1; i < argc; ++i) {
        const std::string flag = argv[i];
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
    if (!peer.start(&error) || !peer.setBattleResult(battleResult, &error)) {
        std::fprintf(stderr, "qvpeer: %s\n", error.c_str());
        return 1;
    }
    while (!g_stop) ::usleep(100 * 1000);
    peer.stop();
    return 0;
}
