// The lobby frame: its currency strip follows the pushes while on stage and lets go when it leaves.
#include "dialog/LobbyFrame.h"

#include "tests/Classes/dialog/DialogTestFixture.h"

#include "data/GameHallManager.h"
#include "dialog/ModalLayer.h"
#include "engine/render/Label.h"
#include "engine/ui/MenuItem.h"

namespace {

// Puts a lobby frame on a modal screen and drives it from outside: server pushes go in through the
// data managers, closing goes through the back key or the back button. The tests then read the
// labels, the screen's parent and the sounds played. The profile has to be seeded before a screen
// whose labels are read is made, because the labels start from it.
class FramedScreen : public ModalLayer {
public:
    static FramedScreen* make()
    {
        auto* s = new FramedScreen();
        s->initModal(-1, BackKey::CloseWithClick);
        s->frame = LobbyFrame::create(LobbyFrameSpec());
        s->addChild(s->frame);
        s->autorelease();
        return s;
    }
    LobbyFrame* frame = nullptr;
};

class LobbyFrameTest : public DialogTest {
protected:
    // Sets gold and leaves money absent, so the push carries news about one of the two currencies.
    static void pushGold(int gold)
    {
        qv::obj_user push;
        push.set_userid(10001);
        push.set_gold(gold);
        GameHallManager::getInstance()->onRspObjUser(push);
    }
};

TEST_F(LobbyFrameTest, GoldOnlyPushChangesOnlyTheGoldLabel)
{
    seedProfile(100, 200);
    FramedScreen* screen = FramedScreen::make();
    dialogLayer()->addChild(screen);
    LobbyFrame* frame = screen->frame;
    ASSERT_NE(frame->getGoldLabel(), nullptr);
    ASSERT_NE(frame->getMoneyLabel(), nullptr);
    EXPECT_EQ(frame->getGoldLabel()->getString(), "100");
    // A text no update would write: if the gold push rewrote the money label too, this marker
    // would be gone.
    frame->getMoneyLabel()->setString("untouched");
    pushGold(150);
    EXPECT_EQ(frame->getGoldLabel()->getString(), "150");
    EXPECT_EQ(frame->getMoneyLabel()->getString(), "untouched");

    qv::rsp_my_articles stones;
    stones.set_userid(10001);
    qv::obj_my_article* entry = stones.add_articles();
    entry->set_itemid(GameComm::ARTICLE_STAR_STONE);
    entry->set_index(1);
    entry->set_itemcount(7);
    // Stones arrive as an owned article through the article manager, a different route from the
    // gold push.
    GameArticleManager::getInstance()->onRspMyArticles(stones);
    EXPECT_EQ(frame->getStoneLabel()->getString(), "7");
}

TEST_F(LobbyFrameTest, StripDetachesWhenItsScreenCloses)
{
    seedProfile(100, 200);
    FramedScreen* screen = FramedScreen::make();
    dialogLayer()->addChild(screen);
    LobbyFrame* frame = screen->frame;
    frame->retain();  // kept past the close, to see that no push reaches it any more
    backKey();
    ASSERT_EQ(screen->getParent(), nullptr);
    // The back key closes with the click sound, as initModal was told; the back button below gives
    // the close sound.
    EXPECT_EQ(takeSounds(), std::vector<int>{SOUND_CLICK});
    pushGold(999);
    EXPECT_EQ(frame->getGoldLabel()->getString(), "100");
    frame->release();
    settle();
    // The test's own reference is returned and the frame has ended, so a listener left behind
    // would now be called on a destroyed strip.
    pushGold(5);
}

TEST_F(LobbyFrameTest, BackButtonPlaysTheCloseSoundAndClosesTheScreen)
{
    FramedScreen* screen = FramedScreen::make();
    dialogLayer()->addChild(screen);
    engine::MenuItem* back = screen->frame->getBackButton();
    const engine::Size win = director()->getWinSize();
    const engine::Size b = back->getContentSize();
    // Positions are centres, so half the button is added to the margins of 25 from the right and 5
    // from the top.
    EXPECT_FLOAT_EQ(back->getPositionX(), win.width - 25 - b.width / 2);
    EXPECT_FLOAT_EQ(back->getPositionY(), win.height - 5 - b.height / 2);
    back->activate();
    EXPECT_EQ(screen->getParent(), nullptr);
    EXPECT_EQ(takeSounds(), std::vector<int>{SOUND_CLOSE});
}

}  // namespace
