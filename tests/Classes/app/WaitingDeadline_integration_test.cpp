// A request the server never answers, over the loopback peer: the waiting overlay ends by itself
// after its deadline with a toast, names the request in the log, and the lobby answers taps again; a
// late answer is handled as usual, and one for a screen closed meanwhile reaches nothing.
#include "tests/Classes/Widget/MainLayerScene.h"
#include "tests/Classes/app/LobbyRoadFixture.h"

#include "Widget/DialogWaiting.h"
#include "core/GameComm.h"
#include "dialog/LobbyIds.h"
#include "dialog/match/DialogMatchGame.h"
#include "dialog/rank/SceneDialogRank.h"
#include "engine/ui/Menu.h"
#include "support/LogCapture.h"
#include "tests/peer/PeerFields.h"

#include <string>
#include <vector>

namespace {

using qvpeer::Role;

const char* const kSoloHall = R"(model {
  modeltype: 1
  obj { modelid: 41 status: 1 seq: 1 name: "Solo" maxplayer: 8 teammember: 1 playtime: 180 hasfog: false gradeid: 1 }
})";

class WaitingDeadlineTest : public LobbyRoadTest {
protected:
    void SetUp() override
    {
        LobbyRoadTest::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_TRUE(useSampleResources());
        peer.setReply("qv.rsp_hall", kSoloHall);
        ASSERT_TRUE(enterLobby(kReturningLoginWithoutNotice));
    }
    static bool waiting() { return GameComm::isExistWaitDialog(); }
    // Steps the frame loop for `seconds` of engine time in frames of a tenth of a second, whatever the
    // wall clock does.
    static void stepEngineTime(float seconds)
    {
        for (int frames = static_cast<int>(seconds * 10 + 0.5f); frames > 0; --frames) director()->step(0.1f);
    }
    engine::Node* dialog(int tag) const { return lobby->getDialogLayer()->getChildByTag(tag); }
    void tapButton(int tag)
    {
        tapCentre(lobby->getLobbyMenu()->getChildByTag(tag));
        runFor(0.05);
    }
};

TEST_F(WaitingDeadlineTest, AnUnansweredMatchEndsTheOverlayAfterTheDeadlineAndTheLobbyAnswersTapsAgain)
{
    peer.setHandler("qv.req_match_game", {});
    testsupport::LogCapture log;
    tapButton(BTN_MATCH_41);
    ASSERT_TRUE(runUntil([&] { return !peer.requests("qv.req_match_game").empty(); }, 5));
    ASSERT_TRUE(waiting());

    // Just before the deadline the overlay still takes every tap.
    stepEngineTime(DialogWaiting::DEADLINE - 1);
    ASSERT_TRUE(waiting());
    tapButton(BTN_RANK);
    EXPECT_EQ(dialog(TAG_DIALOG_RANK), nullptr) << "taps are taken while the overlay waits";

    stepEngineTime(1.5f);
    EXPECT_FALSE(waiting()) << "the overlay ended by itself";
    const std::vector<std::string> toasts = widgettest::toastTextsOn(lobby);
    ASSERT_FALSE(toasts.empty());
    EXPECT_EQ(toasts.back(), DialogWaiting::NO_ANSWER_TEXT);
    EXPECT_EQ(log.count("waiting overlay: no answer to qv.req_match_game within 20 s"), 1);

    // The late answer is handled as any answer: matching begins.
    ASSERT_TRUE(peer.push(Role::Game, "qv.rsp_match_game", "result: true"));
    EXPECT_TRUE(runUntil([&] { return dialog(TAG_DIALOG_MATCH) != nullptr; }, 5)) << "the matchmaking overlay";
}

TEST_F(WaitingDeadlineTest, ALateAnswerForAScreenClosedMeanwhileReachesNothing)
{
    peer.setHandler("qv.req_rank", {});
    tapButton(BTN_RANK);
    auto* ranks = dynamic_cast<SceneDialogRank*>(dialog(TAG_DIALOG_RANK));
    ASSERT_NE(ranks, nullptr);
    ASSERT_TRUE(runUntil([&] { return !peer.requests("qv.req_rank").empty(); }, 5));
    stepEngineTime(DialogWaiting::DEADLINE + 0.5f);
    ASSERT_FALSE(waiting());

    // The player closes the rankings; the answer then comes: nothing reads the closed screen.
    ranks->removeFromParent();
    runFor(0.1);
    ASSERT_TRUE(peer.push(Role::Game, "qv.rsp_rank"));
    runFor(0.3);
    EXPECT_EQ(dialog(TAG_DIALOG_RANK), nullptr);
    tapButton(BTN_RANK);
    EXPECT_NE(dialog(TAG_DIALOG_RANK), nullptr) << "the lobby answers taps";
}

}  // namespace
