// Resource version and login-port override, read once per object from the versioned data folder.
#include "core/GameVersion.h"

#include "engine/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Plist.h"

#include "core/NbxPhoneUtils.h"

#include <string>

GameVersion* GameVersion::s_instance = nullptr;

namespace {

// Lies below the whole port range 0..65535, so it cannot be mistaken for a configured port;
// m_loginPort starts with the same value.
const int kNoOverride = -1;
const int kTestLoginPort = 1001;
const int kLoginPort = 11001;

// The writable folder, the application version and "/", then "data/".
std::string dataFolder()
{
    // With application version 1001 the path ends in "1001/data/". Each version therefore has its
    // own folder and does not see the files of another.
    return engine::FileUtils::getInstance()->getWritablePath() + std::to_string(NbxPhoneUtils::getApkVersion()) +
           "/data/";
}

std::string trimmed(const std::string& text)
{
    const char* blanks = " \t\r\n";
    size_t first = text.find_first_not_of(blanks);
    // Text made only of blanks has no first character to keep. After this check the search from
    // the end must succeed, so the length is valid: for " 8080\n" first is 1, last is 4, and 4
    // characters are taken.
    if (first == std::string::npos) return std::string();
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

// A port number in decimal digits only, 0..65535; -1 for anything else.
int portNumber(const std::string& text)
{
    // Five digits are enough for 65535, and the cap keeps the sum below at 99999 or less, so the
    // int cannot overflow. "70000" passes here and is refused by the range check at the end.
    if (text.empty() || text.size() > 5) return -1;
    int port = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return -1;
        port = port * 10 + (c - '0');
    }
    return port <= 65535 ? port : -1;
}

}  // namespace

GameVersion* GameVersion::getInstance()
{
    if (!s_instance) {
        s_instance = new GameVersion();
        // A process that died mid-write left its temporary file behind.
        engine::FileUtils::getInstance()->removeStaleTemporaries(dataFolder() + "version.dat");
        // The version file is loaded after stale temporaries are cleared, and both loads finish
        // before the object is first handed out.
        s_instance->load(engine::FileUtils::getInstance()->isFileExist(dataFolder() + "version.dat"));
        s_instance->loadServer();
    }
    return s_instance;
}

// Values changed through setValue and not yet saved with write() are lost here.
void GameVersion::removeSelf()
{
    delete s_instance;
    s_instance = nullptr;
}

void GameVersion::load(bool exists)
{
    // The whole dictionary is replaced, so unsaved values do not survive a reload.
    m_values = exists ? engine::Plist::readDictionary(dataFolder() + "version.dat") : engine::ValueMap();
}

void GameVersion::loadServer()
{
    const std::string path = dataFolder() + "server.dat";
    if (!engine::FileUtils::getInstance()->isFileExist(path)) return;
    engine::ValueMap server = engine::Plist::readDictionary(path);
    auto it = server.find("loginport");
    if (it == server.end()) return;
    std::string text = trimmed(it->second.asString());
    if (text.empty()) return;
    // A value that is no port would send the login to port 0 or a truncated number.
    int port = portNumber(text);
    // Returning before the assignment leaves m_loginPort as it was, so getLoginPort goes on
    // choosing between the two defaults.
    if (port < 0) {
        engine::log("GameVersion: \"loginport\" in server.dat is not a port number; keeping the default ports");
        return;
    }
    m_loginPort = port;
}

int GameVersion::getValue(const char* key) const
{
    if (!key) return 0;
    auto it = m_values.find(key);
    return it == m_values.end() ? 0 : it->second.asInt();
}

std::string GameVersion::getStringValue(const char* key) const
{
    if (!key) return std::string();
    auto it = m_values.find(key);
    return it == m_values.end() ? std::string() : it->second.asString();
}

void GameVersion::setValue(int key, const char* text)
{
    // The number becomes its decimal text, the form the getters look up: after setValue(7, "12"),
    // getValue("7") gives 12.
    m_values[std::to_string(key)] = engine::Value(text ? text : "");
}

int GameVersion::getLoginPort(bool testServer) const
{
    // An override wins for both kinds of server; testServer matters only without one.
    if (m_loginPort > kNoOverride) return m_loginPort;
    return testServer ? kTestLoginPort : kLoginPort;
}

bool GameVersion::write() const
{
    const std::string folder = dataFolder();
    const std::string path = folder + "version.dat";
    // The folder must exist before the file can be written; when it cannot be created, the ||
    // skips the write and the failure is logged once.
    if (!engine::FileUtils::getInstance()->createDirectory(folder, 0700) ||
        !engine::Plist::writeDictionary(m_values, path)) {
        engine::log("GameVersion: could not write %s", path.c_str());
        return false;
    }
    return true;
}
