// The lobby's data clean-up against the loopback peer: every data and player manager goes, the hall
// and the user stay, and replies or pushes of every type arriving afterwards reach no removed manager.
#include "core/GameComm.h"

#include "Widget/DialogTip.h"
#include "Widget/DialogWaiting.h"
#include "core/CommStr.h"
#include "core/GameDelegate.h"
#include "core/GameManager.h"
#include "core/GameMessagePool.h"
#include "core/GameSetConf.h"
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
#include "engine/base/Clock.h"
#include "engine/base/Director.h"
#include "engine/base/ManualClock.h"
#include "engine/nodes/Layer.h"
#include "engine/nodes/Scene.h"
#include "engine/platform/FileUtils.h"
#include "net/GameSocketNotifyParam.h"
#include "net/SocketNetwork.h"
#include "proto/QuorProtoMgr.h"

#include <google/protobuf/descriptor.h>
#include <google/protobuf/message.h>
#include <google/protobuf/text_format.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "support/TempDir.h"
#include "support/TestClock.h"
#include "tests/peer/Peer.h"

using google::protobuf::FieldDescriptor;
using qvpeer::Role;

namespace {

constexpr int kOwnUserId = 4242;
constexpr const char* kMarker = "qv.rsp_commtip";

// Sets every field of `msg`: scalars to small values, one element per repeated field, records filled
// the same way down to `depth` levels (required records always, so the message stays whole).
void fill(google::protobuf::Message* msg, int depth)
{
    const google::protobuf::Descriptor* type = msg->GetDescriptor();
    const google::protobuf::Reflection* r = msg->GetReflection();
    for (int i = 0; i < type->field_count(); ++i) {
        const FieldDescriptor* f = type->field(i);
        const bool repeated = f->is_repeated();
        if (f->cpp_type() == FieldDescriptor::CPPTYPE_MESSAGE) {
            if (depth <= 0 && !f->is_required()) continue;
            fill(repeated ? r->AddMessage(msg, f) : r->MutableMessage(msg, f), depth - 1);
            continue;
        }
        switch (f->cpp_type()) {
        case FieldDescriptor::CPPTYPE_INT32:
            repeated ? r->AddInt32(msg, f, 1) : r->SetInt32(msg, f, 1);
            break;
        case FieldDescriptor::CPPTYPE_INT64:
            repeated ? r->AddInt64(msg, f, 1) : r->SetInt64(msg, f, 1);
            break;
        case FieldDescriptor::CPPTYPE_UINT32:
            repeated ? r->AddUInt32(msg, f, 1) : r->SetUInt32(msg, f, 1);
            break;
        case FieldDescriptor::CPPTYPE_UINT64:
            repeated ? r->AddUInt64(msg, f, 1) : r->SetUInt64(msg, f, 1);
            break;
        case FieldDescriptor::CPPTYPE_DOUBLE:
            repeated ? r->AddDouble(msg, f, 1) : r->SetDouble(msg, f, 1);
            break;
        case FieldDescriptor::CPPTYPE_FLOAT:
            repeated ? r->AddFloat(msg, f, 1) : r->SetFloat(msg, f, 1);
            break;
        case FieldDescriptor::CPPTYPE_BOOL:
            repeated ? r->AddBool(msg, f, true) : r->SetBool(msg, f, true);
            break;
        case FieldDescriptor::CPPTYPE_ENUM:
            repeated ? r->AddEnum(msg, f, f->enum_type()->value(0)) : r->SetEnum(msg, f, f->enum_type()->value(0));
            break;
        case FieldDescriptor::CPPTYPE_STRING:
            // Bytes fields may be stored records (BLOBs): an empty text parses as an empty record.
            repeated ? r->AddString(msg, f, f->type() == FieldDescriptor::TYPE_BYTES ? "" : "late")
                     : r->SetString(msg, f, f->type() == FieldDescriptor::TYPE_BYTES ? "" : "late");
            break;
        default:
            break;
        }
    }
}

class ClearAllDataTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        engine::setClock(&clock);
        engine::FileUtils::getInstance()->setWritablePath(dir.file("writable/"));
        engine::FileUtils::getInstance()->createDirectory(dir.file("writable"));
        engine::FileUtils::getInstance()->setSearchPaths({dir.path()});
        engine::Director::getInstance()->setFrameSize(engine::Size(1334, 750));
        engine::Scene* scene = engine::Scene::create();
        scene->addChild(engine::Layer::create(), 0, DialogTip::TAG_SCENE_MAIN_LAYER);
        engine::Director::getInstance()->runWithScene(scene);
        engine::Director::getInstance()->step(0.0f);

        std::string error;
        ASSERT_TRUE(peer.start(&error)) << error;
        testsupport::keepTimeWith(testClock, peer);
        hub = GameManager::getInstance();
        hub->init();
        hub->getGameUser()->setUserId(kOwnUserId);
        ASSERT_TRUE(hub->connectGameServer("127.0.0.1", peer.port(Role::Game),
                                           MakeDelegate(this, &ClearAllDataTest::onConnect)));
        ASSERT_TRUE(stepUntil([&] { return connected; }));
    }
    void TearDown() override
    {
        GameComm::clearAllData();
        GameHallManager::removeSelf();
        GamePresenceManager::removeSelf();
        GameManager::destroyInstance();
        SocketNetwork::destroySharedNetwork();
        peer.stop();
        DialogWaiting::destroyInstance();
        DialogTip::removeSelf();
        CommStr::removeCommStr();
        engine::Director::destroyInstance();
        engine::FileUtils::destroyInstance();
        engine::setClock(nullptr);
    }

    bool onConnect(void* param)
    {
        connected = static_cast<GameSocketNotifyParam*>(param)->event == GAME_CONNECT_SUCCESS;
        return true;
    }
    bool onMarker(void*)
    {
        ++markers;
        return true;
    }

    bool stepUntil(const std::function<bool()>& done, int timeoutMs = 5000)
    {
        return testClock.runUntil(done, timeoutMs / 1000.0, 0.016f);
    }

    // Every type the client can receive, but the marker.
    static std::vector<std::string> receivableTypes()
    {
        std::vector<std::string> out;
        for (int id = 0; id < QuorProtoMgr::kProtoCount; ++id) {
            const char* name = QuorProtoMgr::getProtoName(id);
            if (!name || std::string(name) == kMarker) continue;
            std::unique_ptr<google::protobuf::MessageLite> probe(
                GameMessagePool::getInstance()->CreateMessageLite(name));
            if (probe) out.push_back(name);
        }
        return out;
    }

    // Sends one filled message of every receivable type from the game server, then the marker, and
    // steps until the marker has been dispatched: everything before it has been too.
    void sendEveryType()
    {
        for (const std::string& type : receivableTypes()) {
            std::string error;
            std::unique_ptr<google::protobuf::Message> msg = peer.schema().create(type, &error);
            ASSERT_TRUE(msg) << type << ": " << error;
            fill(msg.get(), 2);
            std::string text;
            google::protobuf::TextFormat::PrintToString(*msg, &text);
            ASSERT_TRUE(peer.push(Role::Game, type, text.empty() ? " " : text)) << type;
        }
        waitForDispatch();
    }

    // Sends the marker and steps until it has been dispatched, with everything the peer sent before it.
    void waitForDispatch()
    {
        hub->regMsgHandler(kMarker, MakeDelegate(this, &ClearAllDataTest::onMarker));
        const int before = markers;
        ASSERT_TRUE(peer.push(Role::Game, kMarker, "tip: \"marker\""));
        ASSERT_TRUE(stepUntil([&] { return markers > before; }));
    }

    // Every manager of the clean-up, with its permanent handlers and, where it has them, the one-shot
    // requests of the lobby's start-up pending.
    static void buildManagersWithPendingRequests()
    {
        GameArticleManager::getInstance()->initDafult();
        GameNpcManager::getInstance()->initDafult();
        GameRoleManager::getInstance()->initDafult();
        GameSkillManager::getInstance()->initDafult();
        GameUpstarManager::getInstance()->initDafult();
        GameGradingManager::getInstance()->initDafult();
        GameHeadManager::getInstance()->initDafult();
        GameFightManager::getInstance();
        GameShopManager::getInstance()->onReqShop();
        PlayerFriendManager::getInstance()->onReqMyFriend();
        PlayerInviteManager::getInstance();
        PlayerChatManager::getInstance()->onReqChatContent();
        PlayerMailManager::getInstance()->onReqMail();
        PlayerRankManager::getInstance()->onReqRanK();
        PlayerLoginPrizeManager::getInstance()->onReqLoginPrize();
        PlayerChargeManager::getInstance()->onReqChargeList();
        PlayerCheckInManager::getInstance()->onReqMyCheckin();
        PlayerGuideManager::getInstance()->onReqMyGuideList();
        PlayerSeasonManager::getInstance();
        PlayerLocalDataManager::getInstance()->initDefault();
        GameSetConf::getInstance();
        PlayerCommManager::getInstance()->initDefault();
        PlayerSevenDayManager::getInstance()->onReqMySeven();
        PlayerTaskManager::getInstance()->onReqMyTask();
    }

    // The managers the clean-up removes that still exist, by name.
    static std::vector<std::string> liveManagers()
    {
        std::vector<std::string> out;
        auto check = [&out](bool live, const char* name) {
            if (live) out.push_back(name);
        };
        check(GameArticleManager::hasInstance(), "GameArticleManager");
        check(GameNpcManager::hasInstance(), "GameNpcManager");
        check(GameRoleManager::hasInstance(), "GameRoleManager");
        check(GameSkillManager::hasInstance(), "GameSkillManager");
        check(GameUpstarManager::hasInstance(), "GameUpstarManager");
        check(GameGradingManager::hasInstance(), "GameGradingManager");
        check(GameHeadManager::hasInstance(), "GameHeadManager");
        check(GameFightManager::hasInstance(), "GameFightManager");
        check(GameShopManager::hasInstance(), "GameShopManager");
        check(PlayerFriendManager::hasInstance(), "PlayerFriendManager");
        check(PlayerInviteManager::hasInstance(), "PlayerInviteManager");
        check(PlayerChatManager::hasInstance(), "PlayerChatManager");
        check(PlayerMailManager::hasInstance(), "PlayerMailManager");
        check(PlayerRankManager::hasInstance(), "PlayerRankManager");
        check(PlayerLoginPrizeManager::hasInstance(), "PlayerLoginPrizeManager");
        check(PlayerChargeManager::hasInstance(), "PlayerChargeManager");
        check(PlayerCheckInManager::hasInstance(), "PlayerCheckInManager");
        check(PlayerGuideManager::hasInstance(), "PlayerGuideManager");
        check(PlayerSeasonManager::hasInstance(), "PlayerSeasonManager");
        check(PlayerLocalDataManager::hasInstance(), "PlayerLocalDataManager");
        check(PlayerCommManager::hasInstance(), "PlayerCommManager");
        check(PlayerSevenDayManager::hasInstance(), "PlayerSevenDayManager");
        check(PlayerTaskManager::hasInstance(), "PlayerTaskManager");
        return out;
    }

    testsupport::TempDir dir;
    engine::ManualClock clock{1000.0, 1700000000000};
    testsupport::TestClock testClock;
    qvpeer::Peer peer;
    GameManager* hub = nullptr;
    bool connected = false;
    int markers = 0;
};

}  // namespace

TEST_F(ClearAllDataTest, LateRepliesOfEveryTypeReachNoRemovedManager)
{
    ASSERT_GT(receivableTypes().size(), 80u);
    buildManagersWithPendingRequests();
    GameHallManager* hall = GameHallManager::getInstance();
    GamePresenceManager* presence = GamePresenceManager::getInstance();
    // The filled messages are whole and reach the managers while they live.
    sendEveryType();
    ASSERT_GT(GameArticleManager::getInstance()->getMyArticlesCount(), 0);
    ASSERT_NE(hub->getGameUser()->getGameUserdata(), nullptr);
    // Requests still unanswered when the lobby goes.
    buildManagersWithPendingRequests();

    GameComm::clearAllData();
    EXPECT_EQ(liveManagers(), std::vector<std::string>{});
    // The hall, the presence and the user outlive the lobby.
    EXPECT_TRUE(GameHallManager::hasInstance());
    EXPECT_EQ(GameHallManager::getInstance(), hall);
    EXPECT_EQ(GamePresenceManager::getInstance(), presence);
    EXPECT_EQ(hub->getGameUser()->getUserId(), kOwnUserId);

    // Under the sanitizers a handler reaching a removed manager fails here. Only the presence manager's
    // battle start, which outlives the lobby, builds a fresh battle state.
    sendEveryType();
    EXPECT_EQ(liveManagers(), std::vector<std::string>{"GameFightManager"});

    // A manager asked for again starts empty.
    EXPECT_EQ(GameArticleManager::getInstance()->getMyArticlesCount(), 0);
    GameComm::clearAllData();
    GameComm::clearAllData();
    EXPECT_EQ(liveManagers(), std::vector<std::string>{});
}

TEST_F(ClearAllDataTest, AListenerMayLeaveTheLobbyFromInsideAReply)
{
    // A screen that leaves the lobby (and so clears the data) while the owned-article reply is told.
    int heard = 0;
    struct Leaver {
        int* heard;
        bool onArticles(void*)
        {
            ++*heard;
            GameComm::clearAllData();
            return true;
        }
    } leaver{&heard};
    GameArticleManager::getInstance()->appendDelegate(MakeDelegate(&leaver, &Leaver::onArticles));
    GameArticleManager::getInstance()->appendDelegate(MakeDelegate(&leaver, &Leaver::onArticles));
    PlayerTaskManager::getInstance();

    ASSERT_TRUE(
        peer.push(Role::Game, "qv.rsp_my_articles", "userid: 4242 articles { index: 1 itemid: 840001 itemcount: 3 }"));
    waitForDispatch();
    // The second listener went with its manager before its turn.
    EXPECT_EQ(heard, 1);
    EXPECT_EQ(liveManagers(), std::vector<std::string>{});
}
