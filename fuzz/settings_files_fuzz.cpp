// Feeds arbitrary bytes as one of the client's stored files, then loads it as the client does at
// start and reads every key it uses: "setconf.dat", "data/version.dat", "data/server.dat",
// "data/updatetime.dat" and the engine's stored settings with the account. Whatever a file holds,
// loading survives, the values read are the ones the file gives or the defaults, and what is
// written back reads back the same.
#include "core/GameManager.h"
#include "core/GameSetConf.h"
#include "core/GameUpdateTime.h"
#include "core/GameVersion.h"
#include "core/NbxPhoneUtils.h"
#include "data/GameUser.h"
#include "engine/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/StoredSettings.h"
#include "host/CredentialStore.h"
#include "host/DesktopHost.h"
#include "host/MemoryCredentialStore.h"

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace {

// Stores the input as one settings file, picked by its first byte, and has the class that owns it
// load and read it. The checks of the configuration, version and update times also write the
// values back, reload them and abort on a difference, while the stored-settings check only reads.
// The loaders are singletons, so each check drops the instance first to force a fresh load and
// again at the end, so that the next input does not meet old values. The Folder made on the first
// run sets up the host and the directories that later runs share.
const char* const kSetConfKeys[] = {
    "set_music",      "set_soundEffect", "set_effect_quality", "set_attack_direction", "set_show_prop0",
    "set_show_prop5", "set_old_version", "set_is_newversion",  "set_is_updatafinish",  "set_is_uncompressfinish"};

struct Folder {
    std::string root;
    std::string data;
    Folder()
    {
        engine::setLogSink([](const std::string&) {});
        const char* base = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
        // The process id keeps fuzzers that run side by side out of each other's files.
        root = std::string(base) + "/qvfuzz-settings-" + std::to_string(getpid()) + "/";
        // The exit handler captures nothing, so it needs a static copy of root. The copy is built
        // before atexit registers the handler, which therefore runs before the copy is destroyed.
        static std::string made = root;
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(made, ec);
        });
        // Never destroyed: the bridge it fills is a static that may go first at exit.
        static host::DesktopHost* desktop = new host::DesktopHost();
        desktop->install();
        host::CredentialStore::setShared(std::make_shared<host::MemoryCredentialStore>());
        engine::FileUtils::getInstance()->setWritablePath(root);
        // The data folder sits under a folder named by the client version: version 7 would give
        // root + "7/data/".
        data = root + std::to_string(NbxPhoneUtils::getApkVersion()) + "/data/";
        // put() opens files but creates no directories, so both levels must exist before the first
        // input is written.
        std::filesystem::create_directories(data);
    }
};

void put(const std::string& path, const uint8_t* data, size_t size)
{
    // The temporary stream closes at the end of this statement, so the bytes are in the file
    // before a loader opens it.
    std::ofstream(path, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data), size);
}

void checkSetConf()
{
    GameSetConf::removeSelf();
    GameSetConf* conf = GameSetConf::getInstance();
    int before[sizeof(kSetConfKeys) / sizeof(kSetConfKeys[0])];
    // The values are not judged here, since the file may hold any number; they are the reference
    // for the second load.
    for (size_t i = 0; i < sizeof(kSetConfKeys) / sizeof(kSetConfKeys[0]); ++i)
        before[i] = conf->getSetConf(kSetConfKeys[i]);
    conf->write();
    GameSetConf::removeSelf();
    conf = GameSetConf::getInstance();
    for (size_t i = 0; i < sizeof(kSetConfKeys) / sizeof(kSetConfKeys[0]); ++i)
        if (conf->getSetConf(kSetConfKeys[i]) != before[i]) std::abort();
    GameSetConf::removeSelf();
}

void checkVersion()
{
    GameVersion::removeSelf();
    GameVersion* version = GameVersion::getInstance();
    version->loadServer();
    const int resources = version->getValue("res-version");
    const std::string text = version->getStringValue("res-version");
    for (bool test : {false, true}) {
        const int port = version->getLoginPort(test);
        // Whatever the files say, the login port must be one that can be connected to, 1 to 65535,
        // with the test flag off and on.
        if (port <= 0 || port > 65535) std::abort();
    }
    // Only a write that reports success promises a file to read back, so a failed one skips the
    // comparison.
    if (version->write()) {
        GameVersion::removeSelf();
        if (GameVersion::getInstance()->getValue("res-version") != resources) std::abort();
    }
    (void)text;
    GameVersion::removeSelf();
}

void checkUpdateTime()
{
    GameUpdateTime::removeSelf();
    GameUpdateTime* times = GameUpdateTime::getInstance();
    const char* const keys[] = {"qv.rsp_articles", "qv.rsp_spirit", "qv.rsp_npc", "qv.rsp_active_skill", ""};
    int before[5];
    for (int i = 0; i < 5; ++i) before[i] = times->getUpdateTime(keys[i]);
    if (times->write()) {
        GameUpdateTime::removeSelf();
        times = GameUpdateTime::getInstance();
        for (int i = 0; i < 5; ++i)
            if (times->getUpdateTime(keys[i]) != before[i]) std::abort();
    }
    GameUpdateTime::removeSelf();
}

void checkStoredSettings()
{
    engine::StoredSettings::destroyInstance();
    GameUser* user = GameManager::getInstance()->getGameUser();
    user->loadUserDefault();
    (void)user->getUserName();
    (void)user->getPassWord();
    // The user pointer came from this manager, so it is not touched after this line.
    GameManager::destroyInstance();
    engine::StoredSettings::destroyInstance();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static Folder folder;
    if (size < 1) return 0;
    const uint8_t* body = data + 1;
    const size_t length = size - 1;
    // Byte 7 gives 7 % 5 = 2 and so "server.dat"; a one-byte input stores an empty file.
    switch (data[0] % 5) {
    case 0:
        put(folder.root + "setconf.dat", body, length);
        checkSetConf();
        std::filesystem::remove(folder.root + "setconf.dat");
        break;
    case 1:
        put(folder.data + "version.dat", body, length);
        checkVersion();
        std::filesystem::remove(folder.data + "version.dat");
        break;
    case 2:
        put(folder.data + "server.dat", body, length);
        checkVersion();
        std::filesystem::remove(folder.data + "server.dat");
        break;
    case 3:
        put(folder.data + "updatetime.dat", body, length);
        checkUpdateTime();
        std::filesystem::remove(folder.data + "updatetime.dat");
        break;
    default:
        put(folder.root + "settings.plist", body, length);
        checkStoredSettings();
        std::filesystem::remove(folder.root + "settings.plist");
        break;
    }
    return 0;
}
