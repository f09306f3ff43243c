// The dispatch targets' client world.
#include "fuzz/support/DispatchWorld.h"

#include "Widget/DialogTip.h"
#include "Widget/DialogWaiting.h"
#include "app/GameFlowLinks.h"
#include "core/CommStr.h"
#include "core/GameAudioManager.h"
#include "core/GameComm.h"
#include "core/GameManager.h"
#include "core/GameMessagePool.h"
#include "core/GameParticlesManager.h"
#include "core/GameSetConf.h"
#include "core/GameSpriteFrameMgr.h"
#include "data/GameArticleManager.h"
#include "data/GameFightManager.h"
#include "data/GameGradingManager.h"
#include "data/GameHallManager.h"
#include "data/GameHeadManager.h"
#include "data/GameNpcManager.h"
#include "data/GamePresenceManager.h"
#include "data/GameRoleManager.h"
#include "data/GameShopManager.h"
#include "data/GameSkillManager.h"
#include "data/GameUpstarManager.h"
#include "data/GameUser.h"
#include "data/PlayerChargeManager.h"
#include "data/PlayerChatManager.h"
#include "data/PlayerCheckInManager.h"
#include "data/PlayerCommManager.h"
#include "data/PlayerFriendManager.h"
#include "data/PlayerGuideManager.h"
#include "data/PlayerInviteManager.h"
#include "data/PlayerLocalDataManager.h"
#include "data/PlayerLoginPrizeManager.h"
#include "data/PlayerMailManager.h"
#include "data/PlayerRankManager.h"
#include "data/PlayerSeasonManager.h"
#include "data/PlayerSevenDayManager.h"
#include "data/PlayerTaskManager.h"
#include "dialog/LobbyIds.h"
#include "dialog/LobbyScreenTable.h"
#include "engine/Log.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Director.h"
#include "engine/nodes/Layer.h"
#include "engine/nodes/Scene.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/SpriteFrameCache.h"
#include "fight/SceneFight.h"
#include "fuzz/support/FuzzScratch.h"
#include "fuzz/support/OneShotArms.h"
#include "host/CredentialStore.h"
#include "host/DesktopHost.h"
#include "host/MemoryCredentialStore.h"
#include "proto/QuorProtoMgr.h"
#include "scene/SceneMain.h"
#include "scene/SceneUtil.h"

#include "msg_presentgame.pb.h"
#include "msg_quorhall.pb.h"
#include "msg_spirite.pb.h"
#include "obj_user.pb.h"

#include <google/protobuf/message_lite.h>

#include <cstdlib>
#include <cstring>
#include <memory>

namespace fuzzworld {

namespace {

// Sets up a running client in one process and plays received messages into it. The build points
// the network at loopback, installs the host, files and audio, creates the managers, seeds a
// player and then shows either the full lobby with a battle or a bare scene. Each run parses its
// records, hands them to the GameManager's dispatch and steps a frame after each message. The
// state lives in process-wide singletons and carries over between runs, until a periodic tear-down
// and rebuild clears it.
constexpr int kMe = 10001;
// A rebuild every this many runs keeps the piled-up state of one input from steering the next ones
// (the lobby and battle world takes seconds to build, the managers alone a millisecond).
constexpr unsigned kRunsPerWorld[] = {256, 1024};
// More records than this in one input are ignored: a long input should not buy a long run.
constexpr size_t kMaxRecords = 48;

// Every manager with its permanent handlers, as the lobby has them.
void buildManagers()
{
    GameHallManager::getInstance();
    GamePresenceManager::getInstance();
    GameArticleManager::getInstance()->initDafult();
    GameNpcManager::getInstance()->initDafult();
    GameRoleManager::getInstance()->initDafult();
    GameSkillManager::getInstance()->initDafult();
    GameUpstarManager::getInstance()->initDafult();
    GameGradingManager::getInstance()->initDafult();
    GameHeadManager::getInstance()->initDafult();
    GameFightManager::getInstance();
    GameShopManager::getInstance();
    PlayerFriendManager::getInstance();
    PlayerInviteManager::getInstance();
    PlayerChatManager::getInstance();
    PlayerMailManager::getInstance();
    PlayerRankManager::getInstance();
    PlayerLoginPrizeManager::getInstance();
    PlayerChargeManager::getInstance();
    PlayerCheckInManager::getInstance();
    PlayerGuideManager::getInstance();
    PlayerSeasonManager::getInstance();
    PlayerLocalDataManager::getInstance()->initDefault();
    PlayerCommManager::getInstance()->initDefault();
    PlayerSevenDayManager::getInstance();
    PlayerTaskManager::getInstance();
}

// Returns a reference so that build() can fill the pointer. The host is made once and survives
// tearDown(), so a rebuild installs the same object again.
host::DesktopHost*& desktopHost()
{
    static host::DesktopHost* made = nullptr;
    return made;
}

// Gives the managers a player, roles and game modes by calling the handlers for server replies
// directly. The managers must exist by then, so build() calls this after buildManagers().
void seedPlayer()
{
    GameUser* me = GameManager::getInstance()->getGameUser();
    me->setUserId(kMe);
    qv::obj_user profile;
    profile.set_userid(kMe);
    profile.set_nickname("Guest");
    profile.set_level(10);
    profile.set_gold(12500);
    profile.set_money(320);
    me->setGameUserdata(profile);

    qv::rsp_spirit sprites;
    // Five open roles, 1001 to 1005; the battle set up later uses 1001 and 1002 from this range.
    for (int id = 1001; id <= 1005; ++id) {
        qv::obj_spirite* row = sprites.add_spirites();
        row->set_spiriteid(id);
        row->set_isopen(1);
        row->set_view(300);
        row->set_maxbulletcnt(3);
    }
    GameRoleManager::getInstance()->onRspSprite(sprites);

    qv::rsp_hall hall;
    qv::obj_modelinfo* group = hall.add_model();
    group->set_modeltype(1);
    // Mode 41 is played alone and the other two in teams of two; startBattle() uses 41 as well.
    for (int id : {41, 51, 61}) {
        qv::obj_model* mode = group->add_obj();
        mode->set_modelid(id);
        mode->set_teammember(id == 41 ? 1 : 2);
    }
    GameHallManager::getInstance()->onRspHall(hall);
}

}  // namespace

DispatchWorld* DispatchWorld::make(Kind kind)
{
    scratchFolder();
    DispatchWorld* world = new DispatchWorld(kind);
    world->build();
    return world;
}

DispatchWorld::DispatchWorld(Kind kind) : m_kind(kind) {}

// Runs again after each tearDown(), so every step here must work a second time in the same
// process. The order matters: network, host and file paths are set before the managers are built,
// and the managers before the player and the scenes.
void DispatchWorld::build()
{
    // Nothing leaves the machine: servers and downloads point at a loopback port that refuses.
    setenv("http_proxy", "http://127.0.0.1:9", 1);
    setenv("https_proxy", "http://127.0.0.1:9", 1);
    setenv("no_proxy", "", 1);
    GameFlowLinks::setServerAddresses("127.0.0.1", "127.0.0.1");
    GameFlowLinks::setLoginPortOverride(9);
    GameFlowLinks::setUpdatePortOverride(9);
    // A new store for each build keeps credentials saved in an earlier world out of this one.
    host::CredentialStore::setShared(std::make_shared<host::MemoryCredentialStore>());
    if (!desktopHost()) desktopHost() = new host::DesktopHost();
    desktopHost()->install();
    engine::FileUtils* files = engine::FileUtils::getInstance();
    files->setWritablePath(scratchFolder());
    const std::string resources = m_kind == kLobbyAndBattle ? sampleResources() : std::string();
    // The scratch folder stands in when the world has no sample resources, which includes a lobby
    // world whose samples gave an empty path.
    files->setResourceRoot(resources.empty() ? scratchFolder() : resources);
    // tearDown() destroys the audio engine, so the silent backend has to be set on the new one
    // each time.
    engine::AudioEngine::getInstance()->setBackend(std::make_shared<engine::SilentAudioBackend>());
    engine::Director* director = engine::Director::getInstance();
    // Headless where no offscreen context can be made: the world runs without drawing then.
    if (m_kind == kLobbyAndBattle) attachOffscreenView();
    director->setFrameSize(engine::Size(1334, 750));
    GameManager* hub = GameManager::getInstance();
    hub->init();
    GameSetConf::getInstance();
    buildManagers();
    seedPlayer();
    if (m_kind == kLobbyAndBattle) {
        buildLobby();
        openScreens();
        startBattle();
    } else {
        engine::Scene* scene = engine::Scene::create();
        // The bare scene still has a layer under the main-layer tag that DialogTip declares, so a
        // lookup by that tag finds one.
        scene->addChild(engine::Layer::create(), 0, DialogTip::TAG_SCENE_MAIN_LAYER);
        director->runWithScene(scene);
        step(1);
    }
}

// Undoes build() for the singletons: game data and managers first, then dialogs and helpers, and
// the engine's director, frame cache and audio last. The desktop host is kept.
void DispatchWorld::tearDown()
{
    GameFlowLinks::clearAllData();
    GameHallManager::removeSelf();
    GameManager::destroyInstance();
    DialogWaiting::destroyInstance();
    DialogTip::removeSelf();
    CommStr::removeCommStr();
    GameAudioManager::removeSelf();
    GameParticlesManager::removeSelf();
    GameSpriteFrameMgr::destroy();
    GameSetConf::removeSelf();
    engine::Director::destroyInstance();
    engine::SpriteFrameCache::destroyInstance();
    engine::AudioEngine::destroyInstance();
    // Drained last, so that objects handed to the pool during the steps above are let go here and
    // not in the next world.
    engine::AutoreleasePool::getInstance().drain();
}

void DispatchWorld::buildLobby()
{
    // The sheets are loaded before the scene is created, so its sprites can find their frames in
    // the cache.
    SceneUtil::loadStartSheets();
    engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("res/role_res.plist", "res/role_res.png");
    engine::Director::getInstance()->runWithScene(SceneMain::createScene());
    step(2);
}

void DispatchWorld::openScreens()
{
    // Every lobby button's screen, one over the other, as a player could leave them open.
    const int buttons[] = {BTN_PROFILE,  BTN_RANK,       BTN_SHOP,      BTN_UPSTAR,       BTN_FRIEND,      BTN_MAIL,
                           BTN_CHARGE,   BTN_SETTINGS,   BTN_CDKEY,     BTN_FIRST_CHARGE, BTN_SHARE,       BTN_HELP,
                           BTN_CHECK_IN, BTN_CHAT_STRIP, BTN_SEVEN_DAY, BTN_TASK,         BTN_MODEL_CHOSE, BTN_TEAM_51};
    for (int tag : buttons) {
        LobbyScreenTable::open(tag);
        // A frame after each screen lets it settle before the next one opens on top.
        step(1);
    }
}

// Puts the player into a battle by making the message a server would send and passing it to the
// presence manager before the scene is entered.
void DispatchWorld::startBattle()
{
    qv::rsp_goto_battle start;
    start.set_info(GameComm::makeFightInfo(41, 3, 1));
    start.set_endtime(GameManager::getInstance()->getPreciseServerTime() + 600);
    start.set_synchtime(0);
    start.set_flog(0);
    start.set_mapid(100);
    // Each row is a user id and a start position x, y. The first is the seeded player, so the
    // battle has a fighter of its own user beside two others.
    const int seats[][3] = {{kMe, 700, 500}, {20002, 900, 400}, {30003, 300, 300}};
    for (const auto& seat : seats) {
        qv::obj_fightuser* member = start.add_members();
        member->set_userid(seat[0]);
        member->set_opt(0);
        member->set_nickname("P" + std::to_string(seat[0]));
        qv::obj_fight_spirite* s = member->mutable_objspirite();
        s->set_spiriteid(seat[0] == kMe ? 1001 : 1002);
        s->set_blood(500);
        s->set_maxblood(500);
        s->set_view(300);
        s->set_bullet(2);
        s->set_ptx(seat[1]);
        s->set_pty(seat[2]);
    }
    GamePresenceManager::getInstance()->onRspGotoBattle(start);
    SceneFight* battle = SceneFight::enterBattle(false);
    // Steps until the loading screen is gone, for at most 600 frames or 10 seconds of game time.
    // The live scene is compared first, so a battle that was replaced while loading is not asked
    // for its loading screen.
    for (int i = 0; i < 600 && battle && SceneFight::getLive() == battle && battle->getLoadingScreen(); ++i) step(1);
}

void DispatchWorld::step(int frames)
{
    engine::Director* director = engine::Director::getInstance();
    for (int i = 0; i < frames; ++i) director->step(1.0f / 60);
    // The pool is drained once after all the frames, so autoreleased objects from the first frame
    // may last until the last.
    engine::AutoreleasePool::getInstance().drain();
}

void DispatchWorld::run(const std::vector<fuzzwire::Record>& records)
{
    // The kind is the index into kRunsPerWorld, so the enum and the table must keep the same
    // order. With a period of 256 the first 256 runs share a world and run 257 starts with a
    // rebuild; m_runs > 0 keeps the first run from rebuilding what make() has just built.
    if (m_runs > 0 && m_runs % kRunsPerWorld[m_kind] == 0) {
        tearDown();
        build();
    }
    ++m_runs;
    GameMessagePool* pool = GameMessagePool::getInstance();
    GameManager* hub = GameManager::getInstance();
    size_t done = 0;
    for (const fuzzwire::Record& record : records) {
        // Records skipped below count as well, so the limit bounds the records looked at and not
        // just those dispatched.
        if (++done > kMaxRecords) break;
        const char* name = QuorProtoMgr::getProtoName(record.id);
        // An id without a name is skipped, and so is any type that is not a reply or push, since
        // the client only receives the ".rsp_" ones.
        if (!name || !std::strstr(name, ".rsp_")) continue;
        std::unique_ptr<google::protobuf::MessageLite> message(pool->CreateMessageLite(name));
        // A payload that does not parse, or lacks a required field, is dropped here, so handlers
        // get complete messages only.
        if (!message || !message->ParseFromArray(record.payload.data(), static_cast<int>(record.payload.size())))
            continue;
        // Arming comes before the dispatch, so that a reply whose handler is registered just for
        // one request finds it in place.
        armOneShot(name);
        hub->dispatch(message.get());
        // The frame runs while the message is still alive; it is freed at the end of this pass of
        // the loop.
        step(1);
    }
    // Toasts, tips and timed work run out before the next input.
    for (int i = 0; i < 2; ++i) engine::Director::getInstance()->step(1.0f);
    engine::AutoreleasePool::getInstance().drain();
}

// Lists the receivable types that have no handler in this world, even once armed. An empty list
// means that each type is either handled or named below as dropped on purpose.
std::vector<std::string> DispatchWorld::unhandledTypes()
{
    // The client takes these and drops them: the heart-beat's answer only keeps the connection alive
    // (every frame header carries the server time), and the configuration string is unused.
    static const char* const kDroppedByDesign[] = {"qv.rsp_heart", "qv.rsp_confstring"};
    std::vector<std::string> missing;
    GameManager* hub = GameManager::getInstance();
    GameMessagePool* pool = GameMessagePool::getInstance();
    for (int id = 0; id < QuorProtoMgr::kProtoCount; ++id) {
        const char* name = QuorProtoMgr::getProtoName(id);
        if (!name || !std::strstr(name, ".rsp_")) continue;
        // Types without a prototype cannot be received: the decoder drops their frames.
        std::unique_ptr<google::protobuf::MessageLite> probe(pool->CreateMessageLite(name));
        if (!probe) continue;
        bool dropped = false;
        for (const char* type : kDroppedByDesign) dropped = dropped || std::strcmp(type, name) == 0;
        if (dropped) continue;
        // Without this, types handled only while a request is pending would be reported as
        // missing. The arming is not undone afterwards.
        armOneShot(name);
        if (!hub->getMsgHandler(name)) missing.push_back(name);
    }
    return missing;
}

}  // namespace fuzzworld
