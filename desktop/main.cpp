// The desktop client: plays the Java side (desktop host, credential storage, start hook), starts the
// application and runs its frame loop in a window, or offscreen with --headless or without a display.
#include "engine/Log.h"
#include "engine/base/Application.h"
#include "engine/base/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/GLView.h"
#include "host/CredentialStore.h"
#include "host/DesktopHost.h"
#include "host/FileCredentialStore.h"
#include "host/HostSettings.h"

#include "app/AppStartHook.h"
#include "app/GameFlowLinks.h"
#include "core/GameAssetsManager.h"
#include "desktop/DesktopOptions.h"
#include "desktop/DesktopRunner.h"
#include "fight/FightKeys.h"

#include <sys/stat.h>

#include <cstdio>
#include <memory>
#include <string>

namespace {

// The servers the application talks to, from the host settings (the phone build has them built in).
void applyServerSettings(const host::HostSettings& settings)
{
    GameFlowLinks::setServerAddresses(settings.get("login_server", "127.0.0.1"),
                                      settings.get("update_server", settings.get("login_server", "127.0.0.1")));
    GameFlowLinks::setLoginPortOverride(settings.getInt("login_port", 0));
    GameFlowLinks::setUpdatePortOverride(settings.getInt("update_port", 0));
    // Packages come over HTTPS only; a download host that speaks nothing but plain HTTP needs this.
    GameAssetsManager::setDefaultPlainHttpAllowed(settings.getInt("update_allow_http", 0) != 0);
    GameAssetsManager::setDefaultCaFile(settings.get("update_ca_file"));
}

}  // namespace

int main(int argc, char** argv)
{
    DesktopOptions options;
    std::string error;
    if (!options.parse(argc, argv, &error)) {
        std::fprintf(stderr, "qvclient: %s\n%s", error.c_str(), DesktopOptions::usage());
        return 2;
    }
    if (options.help) {
        std::fputs(DesktopOptions::usage(), stdout);
        return 0;
    }

    host::HostSettings settings;
    std::string settingsPath = options.settingsPath.empty() ? host::HostSettings::defaultPath() : options.settingsPath;
    if (!settings.load(settingsPath) && !options.settingsPath.empty()) {
        std::fprintf(stderr, "qvclient: cannot read settings %s\n", settingsPath.c_str());
        return 2;
    }
    host::DesktopHost desktopHost(settings);
    desktopHost.install();
    host::CredentialStore::setShared(std::make_shared<host::FileCredentialStore>(
        options.credentialPath.empty() ? host::FileCredentialStore::defaultPath() : options.credentialPath));
    applyServerSettings(desktopHost.settings());

    engine::FileUtils* files = engine::FileUtils::getInstance();
    if (!options.resourceDir.empty()) {
        struct stat st {};
        if (::stat(options.resourceDir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
            std::fprintf(stderr,
                         "qvclient: resources folder %s does not exist; pictures, texts and sounds will be missing\n",
                         options.resourceDir.c_str());
        files->setResourceRoot(options.resourceDir);
    }
    if (!options.writableDir.empty()) {
        files->createDirectory(options.writableDir, 0700);
        files->setWritablePath(options.writableDir);
    }

    // A person at a desktop plays the battle with keys too.
    FightKeys::setEnabled(true);
    DesktopRunner runner(options);
    if (!runner.prepareInput(&error)) {
        std::fprintf(stderr, "qvclient: %s\n", error.c_str());
        return 2;
    }
    engine::GLView* view = runner.createView();
    if (!view) {
        std::fprintf(stderr, "qvclient: no window and no offscreen GL context could be created\n");
        return 1;
    }

    auto* app = static_cast<engine::Application*>(qv_native_start());
    if (!app || !app->applicationDidFinishLaunching()) {
        std::fprintf(stderr, "qvclient: the application did not start\n");
        qv_native_stop();
        return 1;
    }
    int frames = runner.run(view);
    engine::log("qvclient: %d frames", frames);

    engine::Director::destroyInstance();
    qv_native_stop();
    return 0;
}
