// The matchmaking overlay: its matched heads, the match-time figure, cancelling, the road on from a
// found match and the tutorial variant's five seconds.
#include "dialog/match/DialogMatchGame.h"

#include "tests/Classes/Widget/MainLayerScene.h"
#include "tests/Classes/dialog/DialogTestFixture.h"

#include "Widget/WidgetTimeDown.h"
#include "data/GamePresenceManager.h"
#include "dialog/match/MatchHeadLayout.h"
#include "dialog/select/SceneDialogSelectRoleSingle.h"
#include "engine/render/Sprite.h"
#include "engine/ui/MenuItem.h"
#include "msg_presentgame.pb.h"

#include <fstream>

namespace {

// Exercises the matchmaking overlay from opening to its three ways out: a cancel, a refusal or a
// found room. Match replies go straight to the overlay's onRspMatch(), while cancel and room
// replies enter through GamePresenceManager, which reaches the overlay as its registered delegate.
// That registration, the user's target server and the chosen mode are shared state, so the tests
// also check what closing leaves behind. The tutorial variant needs no reply and moves on by
// elapsed time, which the last test feeds in whole seconds.
class DialogMatchGameTest : public DialogTest {
protected:
    void SetUp() override
    {
        DialogTest::SetUp();
        writeNumberedTexts();
    }
    DialogMatchGame* open(int modeId = 41)
    {
        DialogMatchGame* overlay = DialogMatchGame::create(modeId);
        EXPECT_NE(overlay, nullptr);
        GameComm::addDialogSceneToMainLayer(overlay);
        return overlay;
    }
    // Builds an accepted reply with one member per id. A negative matchTime leaves the field
    // unset, so a reply without a time differs from one that carries 0.
    static qv::rsp_match_game reply(const std::vector<int>& members, int matchTime = -1)
    {
        qv::rsp_match_game match;
        match.set_result(true);
        for (int id : members) {
            qv::obj_match_member* member = match.add_members();
            member->set_userid(id);
            member->set_nick("player " + std::to_string(id));
            member->set_icon(1);
        }
        if (matchTime >= 0) match.set_matchtime(matchTime);
        return match;
    }
    // Finds the overlay by tag among the dialog layer's children, so it gives null as soon as the
    // overlay is detached, even before settle(). The tutorial overlay has no tag and can't be
    // found this way.
    engine::Node* matchOverlay() const { return dialogLayer()->getChildByTag(TAG_DIALOG_MATCH); }
};

TEST_F(DialogMatchGameTest, HeadsAreLaidOutOnlyWhenTheSetChanges)
{
    DialogMatchGame* overlay = open();
    engine::Node* row = overlay->getHeadRow();
    const float W = row->getContentSize().width;

    overlay->onRspMatch(reply({1, 2, 3, 4, 5}));
    ASSERT_EQ(row->getChildrenCount(), 5u);
    EXPECT_EQ(overlay->getLayoutCount(), 1);
    for (int i = 0; i < 5; ++i) {
        engine::Node* frame = row->getChildren()[static_cast<size_t>(i)];
        SCOPED_TRACE(i);
        // Frames are tagged with the member's user id, here 1 to 5 in the order of the reply.
        EXPECT_EQ(frame->getTag(), i + 1);
        EXPECT_FLOAT_EQ(frame->getScale(), DialogMatchGame::NEW_HEAD_SCALE);
        // The bounding box includes the scale, so the expected place is worked out from the head's
        // reduced height, not its full one.
        EXPECT_EQ(frame->getPosition(), MatchHeadLayout::place(i, 5, W, frame->getBoundingBox().size.height));
    }

    overlay->onRspMatch(reply({1, 2, 3, 4, 5}));
    EXPECT_EQ(overlay->getLayoutCount(), 1) << "the same members: no new layout";

    // Members 2 and 4 were already in the row, so the new layout shows them at full size and not
    // at NEW_HEAD_SCALE. The row is placed anew for two heads, closing the gaps left by 1, 3 and
    // 5.
    overlay->onRspMatch(reply({2, 4}));
    ASSERT_EQ(row->getChildrenCount(), 2u);
    EXPECT_EQ(overlay->getLayoutCount(), 2);
    for (int i = 0; i < 2; ++i) {
        engine::Node* frame = row->getChildren()[static_cast<size_t>(i)];
        EXPECT_FLOAT_EQ(frame->getScale(), 1.0f);
        EXPECT_EQ(frame->getPosition(), MatchHeadLayout::place(i, 2, W, frame->getBoundingBox().size.height));
    }
    EXPECT_NE(row->getChildByTag(2), nullptr);
    EXPECT_NE(row->getChildByTag(4), nullptr);
}

TEST_F(DialogMatchGameTest, MatchTimeFigureAppearsWithTheFirstReplyCarryingItAndFollows)
{
    DialogMatchGame* overlay = open();
    overlay->onRspMatch(reply({1}));
    EXPECT_EQ(overlay->getMatchTimeLabel(), nullptr);
    overlay->onRspMatch(reply({1}, 5));
    ASSERT_NE(overlay->getMatchTimeLabel(), nullptr);
    // Reads as "text 322", then the figure 5, then "text 323"; with 12 the same pattern gives
    // "text 32212text 323".
    EXPECT_EQ(overlay->getMatchTimeLabel()->getString(), "text 3225text 323");
    EXPECT_EQ(overlay->getMatchTimeLabel()->getParent(), overlay->getPanel());
    overlay->onRspMatch(reply({1}, 12));
    EXPECT_EQ(overlay->getMatchTimeLabel()->getString(), "text 32212text 323");
    // The label keeps the current figure as its tag besides showing it.
    EXPECT_EQ(overlay->getMatchTimeLabel()->getTag(), 12);
}

TEST_F(DialogMatchGameTest, ModeImageByMode)
{
    // Modes 71 and 11 have no picture: modeFrameFor() gives null and the overlay opens without a
    // mode image.
    const std::pair<int, const char*> cases[] = {
        {41, "main_img_70.png"}, {91, "main_img_71.png"}, {121, "main_modleimg_2.png"}, {71, nullptr}, {11, nullptr}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first);
        const char* frame = DialogMatchGame::modeFrameFor(c.first);
        if (c.second)
            EXPECT_STREQ(frame, c.second);
        else
            EXPECT_EQ(frame, nullptr);
        DialogMatchGame* overlay = open(c.first);
        EXPECT_EQ(overlay->getModeImage() != nullptr, c.second != nullptr);
        EXPECT_EQ(overlay->getTag(), TAG_DIALOG_MATCH);
        overlay->removeFromParent();
        settle();
    }
}

TEST_F(DialogMatchGameTest, CancelReplyClosesOnlyWhenAccepted)
{
    GameUser* user = GameManager::getInstance()->getGameUser();
    // Any server other than the hall will do; it makes the reset on opening visible.
    user->targetServerId = 9412;
    DialogMatchGame* overlay = open();
    EXPECT_EQ(user->targetServerId, user->hallServerId) << "opening points back at the hall";
    GamePresenceManager* presence = GamePresenceManager::getInstance();
    presence->modelId = 41;
    // Set again because opening has just pointed it at the hall. Without this the refused case
    // could not show that the target is left alone.
    user->targetServerId = 9412;

    qv::rsp_cancel_match refused;
    // Here 0 accepts and another value refuses, unlike rsp_match_game, whose result is true on
    // success.
    refused.set_result(1);
    presence->onRsqCancelMatch(refused);
    settle();
    EXPECT_EQ(matchOverlay(), overlay) << "a refused cancel keeps matching";
    EXPECT_EQ(user->targetServerId, 9412);

    qv::rsp_cancel_match accepted;
    accepted.set_result(0);
    presence->onRsqCancelMatch(accepted);
    // Checked before settle(): the overlay must leave the layer within the reply itself, not some
    // frames later.
    EXPECT_EQ(matchOverlay(), nullptr);
    EXPECT_EQ(user->targetServerId, user->hallServerId);
    EXPECT_EQ(presence->modelId, 0);
    settle();
    EXPECT_EQ(presence->getChoseRoomDelegate(), nullptr) << "the overlay gave its callbacks back";
}

TEST_F(DialogMatchGameTest, RefusedReplyClosesAndARoomReplacesTheOverlayAndTheTeamRoom)
{
    DialogMatchGame* overlay = open();
    qv::rsp_match_game refused;
    refused.set_result(false);
    overlay->onRspMatch(refused);
    EXPECT_EQ(matchOverlay(), nullptr);
    settle();

    open(61);
    // A plain node is enough, since the team room is looked up by its tag and not by its type.
    engine::Node* teamRoom = engine::Node::create();
    dialogLayer()->addChild(teamRoom, 0, TAG_DIALOG_TEAM);
    qv::rsp_chose_room room;
    room.set_userid(10001);
    room.set_modelid(41);
    room.set_roomid(51);
    room.set_remaintime(15);
    // Goes through the manager, so the room arrives only if the overlay opened above registered
    // itself as the delegate. One reply must remove both the overlay and the team room and put the
    // sprite choice in their place.
    GamePresenceManager::getInstance()->onRspChoseRoom(room);
    EXPECT_EQ(matchOverlay(), nullptr);
    EXPECT_EQ(dialogLayer()->getChildByTag(TAG_DIALOG_TEAM), nullptr);
    EXPECT_NE(dialogLayer()->getChildByTag(TAG_DIALOG_SELECT_ROLE_SINGLE), nullptr) << "the sprite choice";
    settle();
    EXPECT_EQ(GamePresenceManager::getInstance()->getChoseRoomDelegate(), nullptr);
}

TEST_F(DialogMatchGameTest, TutorialOpensItsSpriteChoiceAfterFiveSecondsAndCannotBeCancelled)
{
    DialogMatchGame* overlay = DialogMatchGame::createForGuide();
    ASSERT_NE(overlay, nullptr);
    GameComm::addDialogSceneToMainLayer(overlay);
    EXPECT_EQ(overlay->getTag(), engine::Node::INVALID_TAG);
    EXPECT_EQ(overlay->getCancelButton(), nullptr);
    // The single head is there from the start, without any match reply.
    EXPECT_EQ(overlay->getHeadRow()->getChildrenCount(), 1u);
    stepFrames(4, 1.0f);
    EXPECT_EQ(overlay->getParent(), dialogLayer()) << "still counting after four seconds";
    // Brings the total to six seconds. Stepping past five, rather than exactly onto it, keeps the
    // test independent of how the last tick is rounded. The overlay pointer must not be used from
    // here on.
    stepFrames(2, 1.0f);
    // The overlay is gone (released with the frame); only the choice is left.
    ASSERT_EQ(dialogLayer()->getChildrenCount(), 1u);
    auto* choice =
        dynamic_cast<SceneDialogSelectRoleSingle*>(dialogLayer()->getChildByTag(TAG_DIALOG_SELECT_ROLE_SINGLE));
    ASSERT_NE(choice, nullptr) << "the tutorial sprite choice";
    EXPECT_TRUE(choice->isGuide());
}

}  // namespace
