// Points every per-user folder (data, configuration, home) of a test program at a
// private temporary folder, so tests never read or write the real user's files.
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

std::string g_home;

void removeHome()
{
    std::error_code ec;
    if (!g_home.empty()) std::filesystem::remove_all(g_home, ec);
}

const bool g_isolated = [] {
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/qvhome-XXXXXX";
    if (!mkdtemp(pattern.data())) return false;
    g_home = pattern;
    setenv("HOME", g_home.c_str(), 1);
    setenv("XDG_DATA_HOME", (g_home + "/data").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (g_home + "/config").c_str(), 1);
    std::atexit(removeHome);
    return true;
}();

}  // namespace
