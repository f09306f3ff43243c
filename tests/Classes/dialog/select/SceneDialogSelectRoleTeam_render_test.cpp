// The team sprite choice: seat cards by mode and seat id, the cards following the members' reported
// picks, lock and unlock, the start announcement with its countdown and ticks.
#include "tests/Classes/dialog/select/SelectRoleFixture.h"

#include "Widget/WidgetTimeDown.h"
#include "data/QuorGameObjTeamChoseInfo.h"
#include "dialog/select/SceneDialogSelectRoleTeam.h"
#include "dialog/select/SelectRoleCard.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/ui/MenuItemSprite.h"

#include <gtest/gtest.h>

namespace {

using selectseed::kOwnId;

class SelectRoleTeamTest : public SelectRoleTest {
protected:
    // Mode 61's room: the player in seat 0, a mate with a sprite in seat 1, one without in seat 2.
    // Unless a test seeded its own, two owned sprites, a free one and one neither.
    SceneDialogSelectRoleTeam* openRoom(int mode = 61)
    {
        if (!seeded) selectseed::sprites({1001, 1002, 1003, 1004}, {{1001, 1, 10}, {1002, 2, 20}}, {1003});
        seeded = true;
        selectseed::room(mode, {{0, kOwnId, "Swift Fox", 0}, {1, 20002, "Calm Owl", 1003}, {2, 20003, "Bold Hare", 0}});
        return open(SceneDialogSelectRoleTeam::create());
    }
    static int shownSprite(engine::MenuItem* card)
    {
        engine::Sprite* head = SelectRoleCard::head(card);
        for (int id = 1001; id <= 1005 && head; ++id) {
            engine::SpriteFrame* frame =
                engine::SpriteFrameCache::getInstance()->getSpriteFrameByName("role" + std::to_string(id) + ".png");
            if (frame && head->isFrameDisplayed(frame)) return id;
        }
        return 0;
    }
    bool seeded = false;
    static void pick(int user, int sprite)
    {
        qv::rsp_chose_spirite rsp;
        rsp.set_result(true);
        rsp.set_choseuserid(user);
        rsp.set_spiriteid(sprite);
        GamePresenceManager::getInstance()->onRspChoseSprite(rsp);
    }
    static void announce(SceneDialogSelectRoleTeam* dialog, int waitMs)
    {
        qv::rsp_wait_goto_battle rsp;
        rsp.set_info(0);
        rsp.set_waittime(waitMs);
        // As the hub hands it over: the screen registered its own handler.
        GameManager::getInstance()->dispatch(&rsp);
        (void)dialog;
    }
};

TEST_F(SelectRoleTeamTest, SeatCardsAndTitleByMode)
{
    const struct {
        int mode, seats, text;
    } cases[] = {{51, 3, 368},  {61, 5, 369},  {81, 3, 370}, {91, 5, 371}, {101, 3, 372},
                 {111, 5, 373}, {121, 5, 394}, {41, 5, 347}, {0, 5, 347}};
    for (const auto& c : cases) {
        EXPECT_EQ(SceneDialogSelectRoleTeam::seatCount(c.mode), c.seats) << c.mode;
        EXPECT_EQ(SceneDialogSelectRoleTeam::titleTextId(c.mode), c.text) << c.mode;
    }
    for (int mode : {81, 61}) {
        SceneDialogSelectRoleTeam* dialog = openRoom(mode);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->getTag(), TAG_DIALOG_SELECT_ROLE_TEAM);
        const int seats = SceneDialogSelectRoleTeam::seatCount(mode);
        for (int i = 0; i < SceneDialogSelectRoleTeam::MAX_SEATS; ++i)
            EXPECT_EQ(dialog->getSeatCard(i) != nullptr, i < seats) << "mode " << mode << " seat " << i;
        dialog->removeFromParent();
        settle();
    }
}

TEST_F(SelectRoleTeamTest, CardsShowTheSeatsByIdAndFollowReportedPicks)
{
    SceneDialogSelectRoleTeam* dialog = openRoom();
    // Seat 0 is the player's own, highlighted; seat 3 and 4 have no record and stay empty.
    EXPECT_EQ(dialog->getSeatRecord(0)->userid, kOwnId);
    EXPECT_NE(dialog->getSeatCard(0)->getChildByName("light"), nullptr);
    EXPECT_EQ(dialog->getSeatCard(1)->getChildByName("light"), nullptr);
    EXPECT_EQ(dialog->getSeatRecord(3), nullptr);
    EXPECT_EQ(dialog->getSeatCard(3)->getChildByName("name"), nullptr);
    EXPECT_EQ(shownSprite(dialog->getSeatCard(1)), 1003) << "the room notice's sprite";
    EXPECT_EQ(shownSprite(dialog->getSeatCard(2)), 0);

    // The automatic first pick does not touch the own card: the server's report does.
    EXPECT_EQ(dialog->getSelectedSpriteId(), 1001);
    EXPECT_EQ(shownSprite(dialog->getSeatCard(0)), 0);
    pick(kOwnId, 1001);
    EXPECT_EQ(shownSprite(dialog->getSeatCard(0)), 1001);
    // Another member's report changes only that member's card; a stranger's changes nothing.
    pick(20003, 1004);
    EXPECT_EQ(shownSprite(dialog->getSeatCard(2)), 1004);
    EXPECT_EQ(shownSprite(dialog->getSeatCard(0)), 1001);
    EXPECT_EQ(shownSprite(dialog->getSeatCard(1)), 1003);
    pick(99999, 1002);
    for (int seat : {0, 1, 2}) EXPECT_NE(shownSprite(dialog->getSeatCard(seat)), 1002);

    // All picks at once: entries go with the cards by position, only where the user matches.
    qv::rsp_chose_info all;
    all.set_userid(kOwnId);
    auto entry = [&](int user, int sprite) {
        qv::obj_chose_info* info = all.add_info();
        info->set_choseuserid(user);
        info->set_spiriteid(sprite);
    };
    entry(kOwnId, 1002);
    entry(20003, 1002);  // seat 2's user in position 1: the record changes, the card does not
    entry(20003, 1005);
    GamePresenceManager::getInstance()->onRspChoseInfo(all);
    EXPECT_EQ(shownSprite(dialog->getSeatCard(0)), 1002);
    EXPECT_EQ(shownSprite(dialog->getSeatCard(1)), 1003);
    EXPECT_EQ(shownSprite(dialog->getSeatCard(2)), 1005);
}

TEST_F(SelectRoleTeamTest, LockAndUnlockSwapTheButtons)
{
    SceneDialogSelectRoleTeam* dialog = openRoom();
    engine::MenuItem* lock = dialog->getLockButton();
    engine::MenuItem* unlock = dialog->getUnlockButton();
    EXPECT_TRUE(lock->isVisible());
    EXPECT_FALSE(unlock->isVisible());
    EXPECT_EQ(lock->getPosition(), unlock->getPosition());
    lock->activate();
    EXPECT_FALSE(lock->isVisible());
    EXPECT_TRUE(unlock->isVisible());
    unlock->activate();
    EXPECT_TRUE(lock->isVisible());
    EXPECT_FALSE(unlock->isVisible());
    EXPECT_EQ(takeSounds(), (std::vector<int>{SOUND_CLICK, SOUND_CLICK}));
}

TEST_F(SelectRoleTeamTest, LockWithoutAUsablePickToastsAndStaysUnlocked)
{
    selectseed::sprites({1004, 1005}, {}, {});
    seeded = true;
    SceneDialogSelectRoleTeam* dialog = openRoom();
    EXPECT_EQ(dialog->getSelectedSpriteId(), -1);
    dialog->getLockButton()->activate();
    EXPECT_EQ(lastToast(), "Pick a sprite you own or may use free");
    EXPECT_TRUE(dialog->getLockButton()->isVisible()) << "nothing was locked";
    EXPECT_FALSE(dialog->getUnlockButton()->isVisible());
}

TEST_F(SelectRoleTeamTest, StartAnnouncementLocksTheChoiceAndTicksEverySecond)
{
    SceneDialogSelectRoleTeam* dialog = openRoom();
    takeSounds();
    announce(dialog, 3500);
    EXPECT_TRUE(dialog->isChoiceLocked());
    EXPECT_FALSE(dialog->getLockButton()->isVisible());
    EXPECT_FALSE(dialog->getUnlockButton()->isVisible());
    ASSERT_NE(dialog->getBattleTimeDown(), nullptr);
    EXPECT_EQ(dialog->getBattleTimeDown()->getValue(), 3);
    EXPECT_EQ(takeSounds(), std::vector<int>{SceneDialogSelectRoleTeam::SOUND_START});

    // Picks and the lock are ignored from now on.
    dialog->getListItem(1)->activate();
    EXPECT_EQ(dialog->getSelectedSpriteId(), 1001);
    dialog->onClickLock(dialog->getLockButton());
    EXPECT_FALSE(dialog->getUnlockButton()->isVisible());
    takeSounds();

    stepFrames(62);
    EXPECT_EQ(takeSounds(), std::vector<int>{SceneDialogSelectRoleTeam::SOUND_TICK});
    stepFrames(60);
    EXPECT_EQ(takeSounds(), std::vector<int>{SceneDialogSelectRoleTeam::SOUND_TICK});

    // A second announcement replaces the countdown and restarts the ticks (one chain of them).
    WidgetTimeDown* first = dialog->getBattleTimeDown();
    announce(dialog, 400);
    EXPECT_NE(dialog->getBattleTimeDown(), first);
    EXPECT_EQ(dialog->getBattleTimeDown()->getValue(), 1) << "a wait under a second still counts 1";
    EXPECT_EQ(takeSounds(), std::vector<int>{SceneDialogSelectRoleTeam::SOUND_START});
    stepFrames(62);
    EXPECT_EQ(takeSounds(), std::vector<int>{SceneDialogSelectRoleTeam::SOUND_TICK});
    int countdowns = 0;
    for (engine::Node* child : dialog->getChildren())
        if (dynamic_cast<WidgetTimeDown*>(child)) ++countdowns;
    EXPECT_EQ(countdowns, 1);
}

TEST_F(SelectRoleTeamTest, ClosingTakesBackEveryCallback)
{
    SceneDialogSelectRoleTeam* dialog = openRoom();
    dialog->removeFromParent();
    settle();
    // The handler is gone: a later announcement reaches nobody.
    qv::rsp_wait_goto_battle rsp;
    rsp.set_info(0);
    rsp.set_waittime(1000);
    EXPECT_FALSE(GameManager::getInstance()->dispatch(&rsp));
    pick(kOwnId, 1002);  // no callback left to reach the closed screen
}

}  // namespace
