// The application flow's calls into services that sit behind one small function each: the sound,
// sprite-sheet and particle caches, the login, hall and feature managers, the break watcher and the
// shared message box. Screens call these instead of the services, so each is wired in one place.
#pragma once

#include "core/GameDelegateFor.h"

#include <functional>
#include <string>

class GameDelegateBase;

namespace qv {
class rsp_hall;
class rsp_login;
class rsp_presence_hall;
class rsp_register;
}  // namespace qv
namespace engine {
class Node;
}

class GameFlowLinks {
public:
    // --- Application ------------------------------------------------------------------------------
    // Ends the engine's frame loop.
    static void exitApp();
    // The network-break watcher: created once, kept for the run; activation is safe on any thread.
    static void createBreakWatcher();
    static void destroyBreakWatcher();
    static void activateBreakWatcher();
    // Break-dialog requests so far in this run.
    static int getBreakWatcherActivations();
    // The game connection closed outside a login or update: the lobby's connection-closed road.
    static void onGameSocketClose();

    // --- Sound -------------------------------------------------------------------------------------
    static void pauseMusic();
    static void resumeMusic();
    static void stopAllEffects();
    static void playEffect(int soundId);
    static void playMusic(int soundId, float volume);
    static void preloadEffects();

    // --- Sheets and particles ---------------------------------------------------------------------
    // Loads a sheet once and keeps its frames for the run (plist and png named by `base`).
    static void addKeptSheet(const std::string& base);
    // The same with the picture decoded off the main thread and uploaded in a later frame; a sheet
    // asked for at once before then (addKeptSheet) loads at once.
    static void addKeptSheetAsync(const std::string& base);
    static void destroySpriteFrameKeeper();
    static void readParticlePreload();
    // false: loads one pending particle effect; true: all of them.
    static void preloadParticles(bool all);

    // --- Servers and files ------------------------------------------------------------------------
    // The login and update server addresses (settings of the program that starts the application).
    static void setServerAddresses(const std::string& loginServer, const std::string& updateServer);
    // The login port override ("loginport" of "data/server.dat" otherwise decides); 0 clears it.
    static void setLoginPortOverride(int port);
    static void setUpdatePortOverride(int port);
    static std::string getLoginServer();
    static int getLoginPort(bool testServer);
    static std::string getUpdateServer();
    static int getUpdatePort();
    // The writable path, the decimal application version, "/data/", then `name`.
    static std::string getDBFilePath(const std::string& name);
    // Copies the packaged file to `dest` when `dest` does not exist yet.
    static void saveToWriteFile(const std::string& packaged, const std::string& dest);

    // --- Account and hall -------------------------------------------------------------------------
    // Sends req_login on the login connection; `callback` (owned) hears the rsp_login. False when
    // the request could not be sent (the callback is then deleted).
    static bool login(GameDelegateFor<const qv::rsp_login&>* callback, const std::string& name,
                      const std::string& password, int loginSdk, int realSdk);
    // Sends req_register; `callback` (owned) hears the rsp_register.
    static bool registerUser(GameDelegateFor<const qv::rsp_register&>* callback);
    // Enters or leaves the hall; `callback` (owned, may be null) hears rsp_presence_hall.
    static bool presenceHall(bool enter, GameDelegateFor<const qv::rsp_presence_hall&>* callback);
    // Sends req_hall; `callback` (owned) hears rsp_hall.
    static bool requestHall(GameDelegateFor<const qv::rsp_hall&>* callback);
    // Deletes the callbacks whose receiver is `receiver` that the hub, the player record or the hall
    // manager hold: a screen that goes away calls it.
    static void dropCallbacksOf(const void* receiver);
    // Loads the local tables of "localdata.db" and resets the common-notice manager.
    static void resetHallEntryManagers();
    // One load of hall entry: what starts it and when it is complete.
    struct HallEntryLoad {
        void (*start)();
        bool (*isDone)();
    };
    // The 19 loads in their order (the count in `count`): each starts once the one before is done.
    static const HallEntryLoad* hallEntryLoads(int* count);
    // Empties the data and player managers (the lobby's teardown).
    static void clearAllData();
    static void requestLevelAward();

    // --- Dialogs ----------------------------------------------------------------------------------
    // Opens the lobby screen behind a button tag (100001: the profile); false when this build has no
    // such screen (one log line).
    static bool openLobbyScreen(int buttonTag);
};
