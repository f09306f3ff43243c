// A battle without a connection: a 1334 x 750 director, the sample resources, a logged-in player
// (user id 10001), sprite rows 1001..1005, the hall's modes and a battle start with the own fighter and
// two others, for tests that build the battle scene or its parts headless and step its frames.
#pragma once

#include <gtest/gtest.h>

#include "Widget/DialogTip.h"
#include "Widget/DialogWaiting.h"
#include "core/CommStr.h"
#include "core/GameAudioManager.h"
#include "core/GameComm.h"
#include "core/GameManager.h"
#include "core/GameParticlesManager.h"
#include "core/GameSetConf.h"
#include "data/GameFightManager.h"
#include "data/GameHallManager.h"
#include "data/GamePresenceManager.h"
#include "data/GameRoleManager.h"
#include "data/GameSkillManager.h"
#include "data/GameUser.h"
#include "data/PlayerChatManager.h"
#include "data/PlayerGuideManager.h"
#include "data/PlayerLocalDataManager.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/base/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/nodes/Scene.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "fight/FightMember.h"
#include "fight/SceneFight.h"
#include "net/SocketNetwork.h"
#include "support/StepFrames.h"
#include "support/TempDir.h"
#include "support/VersionedWritablePath.h"
#include "tests/Classes/net/LoopbackPeer.h"

#include "msg_commtip.pb.h"
#include "msg_presentgame.pb.h"
#include "msg_quorhall.pb.h"
#include "msg_spirite.pb.h"
#include "obj_user.pb.h"

#include <cstdlib>
#include <memory>
#include <string>

class FightTest : public ::testing::Test {
protected:
    static constexpr int kMe = 10001;
    static constexpr int kRival = 20002;
    static constexpr int kThird = 30003;
    static constexpr float kDt = 1.0f / 60;

    // The sample resources are written once per program.
    static const std::string& sampleResources()
    {
        static testsupport::TempDir* dir = new testsupport::TempDir();
        static const std::string root = [] {
            const std::string out = dir->file("res");
            const std::string make =
                std::string("python3 ") + QV_SOURCE_DIR + "/scripts/make_sample_resources " + out + " > /dev/null";
            EXPECT_EQ(std::system(make.c_str()), 0);
            return out;
        }();
        return root;
    }

    // Render tests put their GL view on the director here, before any picture is loaded.
    virtual void attachView() {}

    void SetUp() override
    {
        resetShared();
        attachView();
        testsupport::useVersionedWritablePath(dir.path());
        engine::FileUtils* files = engine::FileUtils::getInstance();
        files->createDirectory(dir.path() + "/1203/data/", 0700);
        files->setResourceRoot(sampleResources());
        engine::AudioEngine::getInstance()->setBackend(std::make_shared<engine::SilentAudioBackend>());
        director()->setFrameSize(engine::Size(1334, 750));
        GameUser* me = GameManager::getInstance()->getGameUser();
        me->setUserId(kMe);
        qv::obj_user profile;
        profile.set_userid(kMe);
        profile.set_nickname("Guest");
        me->setGameUserdata(profile);
        // The lobby keeps the fighters' portraits loaded.
        engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("res/role_res.plist", "res/role_res.png");
        loadSprites();
        loadModes(0);
        engine::Scene* lobby = engine::Scene::create();
        lobby->setTag(9100021);
        director()->runWithScene(lobby);
        director()->step(0);
    }
    void TearDown() override
    {
        resetShared();
        testsupport::dropVersionedWritablePath();
    }

    static void resetShared()
    {
        engine::Director::destroyInstance();
        GameFightManager::removeSelf();
        GamePresenceManager::removeSelf();
        GameHallManager::removeSelf();
        GameRoleManager::removeSelf();
        GameSkillManager::removeSelf();
        PlayerChatManager::removeSelf();
        PlayerGuideManager::removeSelf();
        PlayerLocalDataManager::removeSelf();
        GameManager::destroyInstance();
        SocketNetwork::destroySharedNetwork();
        DialogWaiting::destroyInstance();
        DialogTip::removeSelf();
        CommStr::removeCommStr();
        GameAudioManager::removeSelf();
        GameParticlesManager::removeSelf();
        GameSetConf::removeSelf();
        engine::SpriteFrameCache::destroyInstance();
        engine::TextureCache::destroyInstance();
        engine::AudioEngine::destroyInstance();
    }

    static engine::Director* director() { return engine::Director::getInstance(); }
    static GameFightManager* fight() { return GameFightManager::getInstance(); }

    static void loadSprites()
    {
        qv::rsp_spirit table;
        for (int id = 1001; id <= 1005; ++id) {
            qv::obj_spirite* row = table.add_spirites();
            row->set_spiriteid(id);
            row->set_isopen(1);
            row->set_view(300);
            row->set_maxbulletcnt(id == 1005 ? 0 : 3);
        }
        GameRoleManager::getInstance()->onRspSprite(table);
    }

    // Modes 41 (map `mapFor41`), 51 and 61 without a map.
    static void loadModes(int mapFor41)
    {
        qv::rsp_hall hall;
        qv::obj_modelinfo* group = hall.add_model();
        group->set_modeltype(1);
        for (int id : {41, 51, 61}) {
            qv::obj_model* mode = group->add_obj();
            mode->set_modelid(id);
            mode->set_teammember(id == 41 ? 1 : 2);
            if (id == 41) mode->set_mapid(mapFor41);
        }
        GameHallManager::getInstance()->onRspHall(hall);
    }

    static qv::obj_fightuser* addMember(qv::rsp_goto_battle& msg, int userId, int sprite, int x, int y)
    {
        qv::obj_fightuser* member = msg.add_members();
        member->set_userid(userId);
        member->set_opt(0);
        member->set_nickname("P" + std::to_string(userId));
        qv::obj_fight_spirite* s = member->mutable_objspirite();
        s->set_spiriteid(sprite);
        s->set_blood(500);
        s->set_maxblood(500);
        s->set_view(300);
        s->set_bullet(2);
        s->set_ptx(x);
        s->set_pty(y);
        return member;
    }

    // A battle of mode `mode` (map override `mapId`) with the own fighter at (700, 500) and two others;
    // the end time is `secondsLeft` ahead of the server clock.
    static void startBattle(int mode = 41, int mapId = 100, int secondsLeft = 180, bool withMe = true)
    {
        qv::rsp_goto_battle msg;
        msg.set_info(GameComm::makeFightInfo(mode, 3, 1));
        msg.set_endtime(GameManager::getInstance()->getPreciseServerTime() + secondsLeft);
        msg.set_synchtime(0);
        msg.set_flog(0);
        msg.set_mapid(mapId);
        if (withMe) addMember(msg, kMe, 1001, 700, 500);
        addMember(msg, kRival, 1002, 900, 400);
        addMember(msg, kThird, 1003, 300, 300);
        GamePresenceManager::getInstance()->onRspGotoBattle(msg);
    }

    void stepFrames(int count, float dt = kDt)
    {
        for (int i = 0; i < count; ++i) director()->step(dt);
    }

    // Pushes the battle and steps until the loading screen handed over; returns the battle layer.
    SceneFight* enterAndLoad(bool guide = false)
    {
        SceneFight* layer = SceneFight::enterBattle(guide);
        EXPECT_NE(layer, nullptr);
        for (int i = 0; i < 600 && layer && layer->getLoadingScreen(); ++i) director()->step(kDt);
        EXPECT_TRUE(layer && !layer->getLoadingScreen()) << "the loading screen never handed over";
        return layer;
    }

    // A fighter's animated body picture (the part a player sees), or null.
    static engine::Node* bodyPicture(const engine::Node* fighter)
    {
        const engine::Node* holder = fighter ? fighter->getChildByTag(FightMember::TAG_BODY) : nullptr;
        return holder ? holder->getChildByTag(FightMember::TAG_BODY_PICTURE) : nullptr;
    }

    // The opacity a node is drawn with: its own times that of every ancestor that cascades to it.
    static int shownOpacity(const engine::Node* node)
    {
        if (!node) return -1;
        float opacity = node->getOpacity() / 255.0f;
        for (const engine::Node* n = node->getParent(); n; n = n->getParent())
            if (n->isCascadeOpacityEnabled()) opacity *= n->getOpacity() / 255.0f;
        return static_cast<int>(opacity * 255.0f + 0.5f);
    }

    // Gives the hub a game connection to a loopback listener that never answers, for tests of what the
    // battle counts as sent: a request only counts once it was queued on a connection.
    void connectGame()
    {
        gameServer = std::make_unique<nettest::LoopbackPeer>();
        GameManager* hub = GameManager::getInstance();
        ASSERT_TRUE(hub->connectGameServer("127.0.0.1", gameServer->port(), nullptr));
        ASSERT_TRUE(gameServer->accept());
        qv::rsp_commtip probe;
        ASSERT_TRUE(testsupport::stepFramesUntil([&] { return hub->sendMessage(2, false, &probe) == 1; }, 5000));
    }

    void touch(engine::EventTouch::EventCode code, int id, float x, float y)
    {
        director()->getEventDispatcher()->handleTouch(code, id, engine::Vec2(x, y));
    }

    testsupport::TempDir dir;
    std::unique_ptr<nettest::LoopbackPeer> gameServer;  // after connectGame
};
