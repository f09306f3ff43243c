// The real lobby going away over the loopback peer: it leaves the hall, empties the data managers and
// stops being the main layer and the current lobby; a lobby that goes after a newer one registered
// leaves the newer one in place.
#include "tests/Classes/app/LobbyRoadFixture.h"

#include "app/GameApplication.h"
#include "core/GameLobbyLink.h"
#include "data/GameArticleManager.h"
#include "data/GameFightManager.h"
#include "data/PlayerChatManager.h"
#include "data/PlayerFriendManager.h"
#include "data/PlayerTaskManager.h"
#include "scene/SceneMain.h"
#include "scene/SceneUtil.h"
#include "tests/peer/Peer.h"

#include <gtest/gtest.h>

#include "msg_quorhall.pb.h"

#include <chrono>
#include <string>
#include <thread>

namespace {

class LobbyTearDownTest : public LobbyRoadTest {
protected:
    void SetUp() override
    {
        LobbyRoadTest::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_TRUE(enterLobby(kNewPlayerLoginWithoutNotice));
    }

    // The hall-leave requests the peer has seen (req_presence_hall with ACT_HALL_OUT).
    int hallLeaves() const
    {
        int count = 0;
        for (const qvpeer::FrameRecord& frame : peer.requests("qv.req_presence_hall")) {
            qv::req_presence_hall request;
            if (request.ParseFromString(frame.payload) && request.action() == qv::req_presence_hall::ACT_HALL_OUT)
                ++count;
        }
        return count;
    }
    // True when none of the lobby's data managers is left.
    static bool dataCleared()
    {
        return !GameArticleManager::hasInstance() && !GameFightManager::hasInstance() &&
               !PlayerFriendManager::hasInstance() && !PlayerChatManager::hasInstance() &&
               !PlayerTaskManager::hasInstance();
    }
};

}  // namespace

TEST_F(LobbyTearDownTest, TheLobbyLeavesTheHallEmptiesTheManagersAndStopsBeingTheMainLayer)
{
    ASSERT_EQ(app->getMainLayer(), lobby);
    ASSERT_EQ(GameLobbyLink::getCurrent(), lobby);
    ASSERT_TRUE(PlayerFriendManager::hasInstance()) << "the hall entry filled the managers";
    EXPECT_EQ(hallLeaves(), 0);

    runSceneWithRootLayer();  // the lobby scene is replaced and destroyed
    lobby = nullptr;
    EXPECT_EQ(app->getMainLayer(), nullptr);
    EXPECT_EQ(GameLobbyLink::getCurrent(), nullptr);
    EXPECT_TRUE(dataCleared());
    ASSERT_TRUE(runUntil([&] { return hallLeaves() == 1; }, 5)) << "no hall-leave request reached the peer";
    EXPECT_TRUE(peer.problems().empty());
}

TEST_F(LobbyTearDownTest, AnOlderLobbyGoingLastLeavesTheNewerOneInPlace)
{
    SceneMain* newer = SceneMain::create();
    ASSERT_NE(newer, nullptr);
    newer->retain();
    ASSERT_EQ(app->getMainLayer(), newer);
    ASSERT_EQ(GameLobbyLink::getCurrent(), newer);

    runSceneWithRootLayer();  // the older lobby goes
    lobby = nullptr;
    EXPECT_EQ(app->getMainLayer(), newer);
    EXPECT_EQ(GameLobbyLink::getCurrent(), newer);
    ASSERT_TRUE(runUntil([&] { return hallLeaves() == 1; }, 5));

    newer->release();
    EXPECT_EQ(app->getMainLayer(), nullptr);
    EXPECT_EQ(GameLobbyLink::getCurrent(), nullptr);
    EXPECT_TRUE(dataCleared());
}
