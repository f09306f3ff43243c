// The desktop program itself, as scripts/run starts it: headless against the loopback peer, with
// placeholder resources, it runs its frame limit, writes a PNG of each new scene and exits 0.
#include <gtest/gtest.h>

#include "support/TempDir.h"
#include "tests/peer/Peer.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

bool exists(const std::string& path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0;
}

// Runs `argv` to its end (its output to `output` when given, in an environment without a display);
// its exit status, or -1 when it could not start or did not exit normally.
int run(const std::vector<std::string>& args, const std::string& output = std::string())
{
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        std::string entry = *e;
        if (entry.rfind("DISPLAY=", 0) != 0 && entry.rfind("WAYLAND_DISPLAY=", 0) != 0) env.push_back(entry);
    }
    std::vector<char*> envp;
    for (const std::string& e : env) envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (!output.empty()) {
        posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
    }
    pid_t pid = 0;
    int spawned = ::posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return -1;
    int status = 0;
    if (::waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

TEST(QvclientProgram, HeadlessRunReachesTheLobbyAndPhotographsEachScene)
{
    const std::string client = std::string(QV_BINARY_DIR) + "/desktop/qvclient";
    if (!exists(client)) GTEST_SKIP() << "qvclient is not built";
    testsupport::TempDir dir;
    ASSERT_EQ(std::system(("python3 " + std::string(QV_SOURCE_DIR) + "/scripts/make_sample_resources " +
                           dir.file("res") + " > /dev/null")
                              .c_str()),
              0);

    qvpeer::Peer peer;
    std::string error;
    ASSERT_TRUE(peer.start(&error)) << error;
    // The login reply without its announcement, so that nothing waits for a press.
    peer.setReply("qv.rsp_login", R"(result: 0
userid: 10001
username: "guest10001"
pwd: "p4ss-10001"
servertime: 1700000000
logininf {
  sessionkey: "Kq7#e2Lz"
  recommandserver: 12
  tztime: 28800
  enterservers { entersrvid: 12 enterip: "${host}" enterport: ${game_port} servername: "Loopback" }
}
)");
    {
        std::ofstream conf(dir.file("host.conf"));
        conf << "login_server = 127.0.0.1\nlogin_port = " << peer.port(qvpeer::Role::Login)
             << "\nupdate_server = 127.0.0.1\nupdate_port = " << peer.port(qvpeer::Role::Update) << "\n";
    }
    int status = run({client, "--headless", "--frames", "600", "--settings", dir.file("host.conf"), "--resources",
                      dir.file("res"), "--writable", dir.file("data/"), "--credentials", dir.file("credentials"),
                      "--screenshots", dir.file("shots")});
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(exists(dir.file("shots/scene-01-9100019.png"))) << "welcome";
    EXPECT_TRUE(exists(dir.file("shots/scene-02-9100020.png"))) << "login";
    EXPECT_TRUE(exists(dir.file("shots/scene-03-9100021.png"))) << "lobby";
    EXPECT_TRUE(exists(dir.file("shots/last.png")));
    EXPECT_FALSE(peer.requests("qv.req_hall").empty());
    // The registered account was kept in the credential file, owner-only.
    struct stat st {};
    ASSERT_EQ(::stat(dir.file("credentials").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 077, 0u);
    EXPECT_EQ(run({client, "--bogus"}), 2);
}

std::string readAll(const std::string& path)
{
    std::ifstream in(path);
    std::stringstream all;
    all << in.rdbuf();
    return all.str();
}

// The documented headless run: the peer's own login reply brings an announcement, and the replayed
// script presses the board's button, so the run reaches the lobby within its frame limit. Without a
// display and without --headless the program says once that it runs offscreen.
TEST(QvclientProgram, ReplayedRunPressesTheAnnouncementAndReachesTheLobby)
{
    const std::string client = std::string(QV_BINARY_DIR) + "/desktop/qvclient";
    if (!exists(client)) GTEST_SKIP() << "qvclient is not built";
    testsupport::TempDir dir;
    ASSERT_EQ(std::system(("python3 " + std::string(QV_SOURCE_DIR) + "/scripts/make_sample_resources " +
                           dir.file("res") + " > /dev/null")
                              .c_str()),
              0);
    qvpeer::Peer peer;
    std::string error;
    ASSERT_TRUE(peer.start(&error)) << error;
    {
        std::ofstream conf(dir.file("host.conf"));
        conf << "login_server = 127.0.0.1\nlogin_port = " << peer.port(qvpeer::Role::Login)
             << "\nupdate_server = 127.0.0.1\nupdate_port = " << peer.port(qvpeer::Role::Update) << "\n";
    }
    const std::string script = std::string(QV_SOURCE_DIR) + "/scripts/replays/enter-lobby.txt";
    int status = run({client, "--frames", "900", "--settings", dir.file("host.conf"), "--resources", dir.file("res"),
                      "--writable", dir.file("data/"), "--credentials", dir.file("credentials"), "--screenshots",
                      dir.file("shots"), "--replay", script},
                     dir.file("out.txt"));
    const std::string out = readAll(dir.file("out.txt"));
    EXPECT_EQ(status, 0) << out;
    EXPECT_TRUE(exists(dir.file("shots/scene-03-9100021.png"))) << "lobby not reached\n" << out;
    EXPECT_NE(out.find("replay: done"), std::string::npos);
    EXPECT_NE(out.find("no display; running offscreen"), std::string::npos) << out;
    EXPECT_EQ(out.find("ALSA lib"), std::string::npos) << "the sound library's own noise";

    // A replay file that cannot be read stops the program at start, saying why.
    EXPECT_EQ(run({client, "--headless", "--replay", dir.file("missing.txt")}, dir.file("bad.txt")), 2);
    EXPECT_NE(readAll(dir.file("bad.txt")).find("missing.txt"), std::string::npos);
}

}  // namespace
