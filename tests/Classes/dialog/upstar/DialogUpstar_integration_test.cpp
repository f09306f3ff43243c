// The star upgrade road over the loopback peer: from the lobby's star button to the list, a card's
// button to the pop-up, an upgrade the player can pay for, and one the player cannot.
#include "tests/Classes/app/LobbyRoadFixture.h"

#include "app/GameApplication.h"
#include "data/GameRoleManager.h"
#include "data/QuorGameObjMySprite.h"
#include "dialog/LobbyIds.h"
#include "dialog/LobbyScreenTable.h"
#include "dialog/upstar/DialogUpstar.h"
#include "dialog/upstar/SceneDialogUpStar.h"
#include "engine/input/EventDispatcher.h"
#include "engine/render/Label.h"
#include "engine/ui/MenuItem.h"
#include "engine/ui/TableView.h"
#include "scene/SceneMain.h"
#include "scene/SceneUtil.h"
#include "support/ScreenCheck.h"
#include "tests/Classes/dialog/upstar/UpstarSeed.h"
#include "tests/peer/Peer.h"

#include <chrono>
#include <thread>

namespace {

// Sprite 1001 at star 2; stars 3 and 4 cost 30 and 40 stones; the player holds 50.
const char* kOwned = "userid: 10001 spirites { spiriteid: 1001 star: 2 }";
// The itemcount of a row is the price of reaching its starlevel. At star 2 the row for star 3
// applies, so the button shows 30, and after the upgrade the row for star 4 makes it 40.
const char* kLevels = R"(userid: 10001 updatetime: 1700000001
obj { spiritid: 1001 starlevel: 1 span: 2 value: 10 items { itemid: 840001 itemcount: 10 } }
obj { spiritid: 1001 starlevel: 2 span: 2 value: 10 items { itemid: 840001 itemcount: 20 } }
obj { spiritid: 1001 starlevel: 3 span: 1 value: 500 valuetype: 1 items { itemid: 840001 itemcount: 30 } }
obj { spiritid: 1001 starlevel: 4 span: 1 value: 500 valuetype: 1 items { itemid: 840001 itemcount: 40 } }
)";
// Enough for one upgrade and not for two: 50 - 30 leaves 20, short of the 40 for the next star.
const char* kStones = "userid: 10001 articles { index: 7 itemid: 840001 itemcount: 50 }";

class UpstarRoadTest : public LobbyRoadTest {
protected:
    void SetUp() override
    {
        LobbyRoadTest::SetUp();
        // A fatal assertion in the base SetUp only returns from that function, so without this
        // check the set-up would carry on from a failed start.
        if (HasFatalFailure()) return;
        ASSERT_TRUE(screen.attach()) << "no offscreen GL context";
        // The replies are in place before the lobby is entered, so its requests are answered with
        // this data and star() can find sprite 1001 from the first line of the test.
        peer.setReply("qv.rsp_my_spirite", kOwned);
        peer.setReply("qv.rsp_upstar_conf", kLevels);
        peer.setReply("qv.rsp_my_articles", kStones);
        ASSERT_TRUE(enterLobby(kReturningLoginWithoutNotice));
    }

    static void tap(engine::Node* node) { tapCentre(node); }
    static engine::Node* findTag(engine::Node* node, int tag) { return testsupport::ScreenCheck::byTag(tag, node); }
    // Reads through the sprite's record, so it needs the owned sprites to have arrived.
    static int star() { return GameRoleManager::getInstance()->getMySpriteById(1001)->star; }

    testsupport::ScreenCheck screen;
};

TEST_F(UpstarRoadTest, UpgradeOnceThenRefusedForWantOfStones)
{
    ASSERT_EQ(star(), 2);
    ASSERT_TRUE(LobbyScreenTable::open(BTN_UPSTAR));
    // A newly opened dialog is the last child of the dialog layer, here and for the pop-up below.
    auto* list = dynamic_cast<SceneDialogUpStar*>(lobby->getDialogLayer()->getChildren().back());
    ASSERT_NE(list, nullptr);
    // The condition is never true, so this simply runs the application for 0.1 seconds before the
    // table is searched for a card.
    runUntil([] { return false; }, 0.1);
    engine::Node* card = findTag(list->getTable(), SceneDialogUpStar::TAG_CARD_BUTTON);
    ASSERT_NE(card, nullptr);
    EXPECT_NE(card->getChildByTag(555555), nullptr) << "50 stones pay for the third star";
    tap(card);
    auto* popup = dynamic_cast<DialogUpstar*>(lobby->getDialogLayer()->getChildren().back());
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(upstarseed::showsText(popup->getButton(), "30"));

    tap(popup->getButton());
    // Waits for both signs, since the new star may arrive before the pop-up has rebuilt. The
    // button is fetched anew on each check because a rebuild may replace it.
    ASSERT_TRUE(runUntil([&] { return star() == 3 && upstarseed::showsText(popup->getButton(), "40"); }, 5))
        << "the pop-up rebuilds at the new star";
    // The spaces around the number keep a 20 inside a longer number, such as 120, from matching.
    EXPECT_NE(popup->getStoneLabel()->getString().find(" 20 "), std::string::npos)
        << popup->getStoneLabel()->getString();
    ASSERT_EQ(list->getShownList().size(), 1u);
    EXPECT_EQ(list->getShownList()[0].star, 3) << "the list follows the owned-sprites push";

    tap(popup->getButton());
    // The first upgrade made one request, so two means that the second tap has reached the peer as
    // well.
    ASSERT_TRUE(runUntil([&] { return peer.requests("qv.req_spirite_upstar").size() == 2; }, 5));
    // A refusal changes nothing that could be waited for, so the test gives the answer half a
    // second to arrive and then checks that star, price and pop-up are as before.
    runUntil([] { return false; }, 0.5);
    EXPECT_EQ(star(), 3) << "20 stones do not pay for the fourth star";
    EXPECT_TRUE(upstarseed::showsText(popup->getButton(), "40"));
    EXPECT_EQ(popup->getParent(), lobby->getDialogLayer());
    EXPECT_EQ(peer.problems(), std::vector<std::string>{});
}

}  // namespace
