// The sprite information: the buy area, the gains of the attribute panel, the skill cards, the
// attribute panel's closing tap and buying.
#include "dialog/shop/DialogSpriteInfo.h"

#include "tests/Classes/dialog/shop/ShopTestFixture.h"
#include "tests/Classes/dialog/upstar/UpstarSeed.h"

#include "dialog/charge/DialogFirstCharge.h"
#include "engine/render/Label.h"
#include "engine/ui/MenuItem.h"
#include "fight/SkillDisplayLayer.h"

#include <gtest/gtest.h>

namespace {

// Opens the sprite information over seeded sprites, star levels and balances, and checks what it
// shows and what its handlers do. Ownership and the shop item decide the buy area; the owned star
// and the level table decide the gains beside the attributes. Seeding has to come before open(),
// since the tests read the finished labels without any refresh. The handlers are called directly,
// except where a tap's position is what counts.
class DialogSpriteInfoTest : public ShopTest {
protected:
    // The dialog gets a pointer to a local item, which is gone once this returns. The buy tests
    // click later, so the dialog has to take over what it needs before then.
    DialogSpriteInfo* open(int spriteId, int unit, bool withItem = true)
    {
        QuorGameObjShopItem item;
        item.index = 10;
        item.type = 1;
        item.articlesid = shopseed::kSpriteArticle;
        item.unit = unit;
        item.diamondprice = 300;
        item.goldprice = 9000;
        item.sale = 8000;
        DialogSpriteInfo* info = DialogSpriteInfo::create(spriteId, withItem ? &item : nullptr);
        EXPECT_NE(info, nullptr);
        GameComm::addDialogSceneToMainLayer(info);
        audio->clearCalls();
        return info;
    }
    // The gain label of attribute row `row` (1 to 15), "" when it has none.
    static std::string gainOf(DialogSpriteInfo* info, int row)
    {
        const float height = info->getAttributeRows()->getContentSize().height;
        // Rows are 33 high and row 0 is the top strip, so row 1 is centred 49.5 below the top.
        // Multiples of a half are exact at this size, which lets the loop compare positions with
        // ==.
        const float y = height - 16.5f - 33.0f * static_cast<float>(row);
        std::vector<engine::Label*> onRow;
        for (engine::Node* child : info->getAttributeRows()->getChildren())
            if (child->getPositionY() == y) onRow.push_back(static_cast<engine::Label*>(child));
        // A row with a gain holds three labels, the gain added last; without one it has fewer. The
        // result is also empty for a row that does not exist.
        return onRow.size() == 3 ? onRow[2]->getString() : std::string();
    }
};

TEST_F(DialogSpriteInfoTest, BuyAreaByOwnershipGiftAndUnit)
{
    // Only 1005 is owned. Its case still passes an item sold for both currencies, which shows that
    // ownership outranks the buttons.
    shopseed::sprites({1005});
    struct Case {
        const char* name;
        int sprite, unit;
        bool item;
        bool owned, gift, diamonds, gold;
    } cases[] = {
        {"owned", 1005, 2, true, true, false, false, false},
        {"first top-up gift", 1004, 2, true, false, true, false, false},
        {"both currencies", 1002, 2, true, false, false, true, true},
        {"diamonds", 1002, 0, true, false, false, true, false},
        {"gold", 1002, 1, true, false, false, false, true},
        {"no shop item", 1002, 2, false, false, false, false, false},
    };
    for (const Case& c : cases) {
        DialogSpriteInfo* info = open(c.sprite, c.unit, c.item);
        EXPECT_EQ(info->getOwnedLabel() != nullptr, c.owned) << c.name;
        EXPECT_EQ(info->getFirstChargeButton() != nullptr, c.gift) << c.name;
        EXPECT_EQ(info->getDiamondButton() != nullptr, c.diamonds) << c.name;
        EXPECT_EQ(info->getGoldButton() != nullptr, c.gold) << c.name;
        // Without a shop item the frame is 90 higher.
        EXPECT_EQ(info->getInfoFrame()->getContentSize().height, c.item ? 450 : 540) << c.name;
        if (c.diamonds) {
            // 300 diamonds at sale 8000 are 300 * 8000 / 10000 = 240.
            EXPECT_TRUE(hasText(info->getDiamondButton(), "240")) << c.name << ": the discounted price";
        }
        info->close();
        settle();
    }
}

TEST_F(DialogSpriteInfoTest, GainsBySpan)
{
    struct Case {
        const char* name;
        std::vector<upstarseed::Level> levels;
        int star;  // owned at; -1 not owned
        int row;
        const char* gain;
    };
    // After the sprite id, each level gives its star, its span, the value and the type. The span
    // picks the row, though not by the same number: span 2 lands in row 3, span 4 in row 9 and
    // span 8 in row 11. In the percent case 250 + 250 = 500 hundredths are shown as 5%.
    const Case cases[] = {
        {"span 1 summed, types mixed",
         {{1002, 1, 1, 500, 0, 1}, {1002, 2, 1, 300, 2, 1}, {1002, 3, 1, 200, 2, 1}},
         3,
         1,
         "(+1000)"},
        {"span 2 in hundredths of a percent", {{1002, 1, 2, 250, 1, 1}, {1002, 2, 2, 250, 1, 1}}, 2, 3, "(+5%)"},
        {"span 8 keeps the highest level", {{1002, 1, 8, 40, 0, 1}, {1002, 2, 8, 70, 0, 1}}, 2, 11, "(+70)"},
        {"levels above the star do not count", {{1002, 1, 1, 500, 0, 1}, {1002, 2, 1, 300, 0, 1}}, 1, 1, "(+500)"},
        {"negative", {{1002, 1, 4, -30, 0, 1}}, 1, 9, "(-30)"},
        {"not owned: no gains", {{1002, 1, 1, 500, 0, 1}}, -1, 1, ""},
        {"span outside 1 to 12 ignored", {{1002, 1, 13, 500, 0, 1}}, 1, 1, ""},
    };
    for (const Case& c : cases) {
        // Both managers are dropped before seeding, so that levels and ownership from the previous
        // case cannot add to this one.
        GameUpstarManager::removeSelf();
        GameRoleManager::removeSelf();
        // A star of -1 goes with an empty list of owned sprites, so it is not applied to one.
        shopseed::sprites(c.star < 0 ? std::vector<int>{} : std::vector<int>{1002}, c.star);
        upstarseed::levels(c.levels);
        DialogSpriteInfo* info = open(1002, 2);
        EXPECT_EQ(gainOf(info, c.row), c.gain) << c.name;
        info->close();
        settle();
    }
}

TEST_F(DialogSpriteInfoTest, NegativeGainIsRedAndPositiveYellow)
{
    shopseed::sprites({1002}, 2);
    // The sprite is owned at star 2, so both levels count, each in a row of its own.
    upstarseed::levels({{1002, 1, 4, -30, 0, 1}, {1002, 2, 1, 500, 0, 1}});
    DialogSpriteInfo* info = open(1002, 2);
    // A gain label carries its value as its tag, which is how -30 and 500 are found here.
    auto* red = dynamic_cast<engine::Label*>(info->getAttributeRows()->getChildByTag(-30));
    ASSERT_NE(red, nullptr);
    EXPECT_EQ(red->getTextColor(), engine::Color4B(255, 0, 0, 255));
    EXPECT_EQ(red->getString(), "(-30)");
    auto* yellow = dynamic_cast<engine::Label*>(info->getAttributeRows()->getChildByTag(500));
    ASSERT_NE(yellow, nullptr);
    EXPECT_EQ(yellow->getTextColor(), engine::Color4B(255, 255, 0, 255));
}

TEST_F(DialogSpriteInfoTest, SkillCardsSwitchThePreviewOnlyWhenAnotherIsTapped)
{
    shopseed::sprites();
    DialogSpriteInfo* info = open(1002, 2);
    SkillDisplayLayer* preview = info->getPreview();
    EXPECT_EQ(preview->getSkillId(), 301);
    // The preview's user data holds the card it is playing, so a tap can be compared with it.
    EXPECT_EQ(preview->getUserData(), info->getSkillCard(0));
    info->onMenuCallback(info->getSkillCard(1));
    EXPECT_EQ(preview->getSkillId(), 302);
    EXPECT_EQ(preview->getUserData(), info->getSkillCard(1));
    // Tapping the shown card again does not start it over (a start empties the preview).
    engine::Node* marker = engine::Node::create();
    preview->addChild(marker);
    info->onMenuCallback(info->getSkillCard(1));
    // The marker would have lost its parent if the preview had been started again.
    EXPECT_EQ(marker->getParent(), preview);
}

TEST_F(DialogSpriteInfoTest, AttributePanelStaysOpenForTapsNearItAndClosesForOthers)
{
    shopseed::sprites();
    DialogSpriteInfo* info = open(1002, 2);
    // Opening the panel hides the skill cards and closing it brings them back, so both are checked
    // together.
    info->onClickShuxing(nullptr);
    ASSERT_TRUE(info->isAttributePanelOpen());
    EXPECT_FALSE(info->getSkillCard(0)->isVisible());
    engine::Node* panel = info->getAttributePanel();
    // Taps are given in view coordinates, so the panel's corner is converted first.
    const engine::Vec2 origin = panel->convertToWorldSpace(engine::Vec2(0, 0));
    const engine::Size size = panel->getContentSize();
    tap(origin.x + size.width / 2, origin.y + size.height + 25);
    EXPECT_TRUE(info->isAttributePanelOpen()) << "25 above it";
    tap(origin.x + size.width / 2, origin.y - 25);
    EXPECT_TRUE(info->isAttributePanelOpen()) << "25 below it";
    // The tolerance is only vertical: 25 above or below keeps the panel open, but 10 to the left
    // already closes it.
    tap(origin.x - 10, origin.y + size.height / 2);
    EXPECT_FALSE(info->isAttributePanelOpen()) << "left of it";
    EXPECT_TRUE(info->getSkillCard(0)->isVisible());
    EXPECT_FALSE(info->getAttributePanel()->isVisible());
}

TEST_F(DialogSpriteInfoTest, BuyingChecksTheShownPriceSendsOneAndCloses)
{
    shopseed::sprites();
    // 7000 gold and 240 diamonds: too little for the one price, the exact amount for the other.
    seedProfile(7000, 240);
    DialogSpriteInfo* info = open(1002, 2);
    // 9000 gold at sale 8000 is 7200: 7000 do not pay.
    info->onClickGoldBuy(nullptr);
    EXPECT_EQ(takeSounds(), std::vector<int>{SOUND_BUY});
    EXPECT_EQ(toasts(), std::vector<std::string>{"text 87"});
    // A refused purchase leaves the dialog open, which lets the same one go on to the diamond
    // purchase.
    EXPECT_EQ(info->getParent(), dialogLayer());
    // 300 diamonds at sale 8000 is 240: exactly paid.
    info->onClickDiamondBuy(nullptr);
    settle();
    EXPECT_TRUE(waitingShown());
    EXPECT_EQ(dialogLayer()->getChildrenCount(), 0u);
}

TEST_F(DialogSpriteInfoTest, FirstTopUpLinkOpensThePromotionSilently)
{
    shopseed::sprites();
    // 1004 is the sprite given for the first top-up, so its buy area shows the link instead of
    // prices.
    DialogSpriteInfo* info = open(1004, 0);
    info->onClickToFirstCharge(nullptr);
    settle();
    EXPECT_EQ(takeSounds(), std::vector<int>{});
    // One child means that the information closed itself when the promotion opened.
    ASSERT_EQ(dialogLayer()->getChildrenCount(), 1u);
    EXPECT_NE(topDialog<DialogFirstCharge>(), nullptr);
}

}  // namespace
