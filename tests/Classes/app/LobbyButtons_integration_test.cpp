// The lobby as a person uses it, over the loopback peer: every button a player can see is pressed
// where it is drawn, each press answers (a request the peer replies to, or a log line for a screen
// this build lacks), and no waiting overlay is left up to swallow the next click; a locked mode
// button is drawn with its disabled picture until a level-up unlocks it.
#include "tests/Classes/app/LobbyRoadFixture.h"

#include "app/GameApplication.h"
#include "core/GameComm.h"
#include "dialog/LobbyIds.h"
#include "engine/input/EventDispatcher.h"
#include "engine/render/GLHeaders.h"
#include "engine/render/Image.h"
#include "engine/render/Label.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItem.h"
#include "scene/HeadItem.h"
#include "scene/SceneMain.h"
#include "scene/SceneUtil.h"
#include "support/LogCapture.h"
#include "support/OffscreenView.h"
#include "support/ScreenCheck.h"
#include "tests/peer/Peer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

namespace {

using qvpeer::Role;

class LobbyButtonsTest : public LobbyRoadTest {
protected:
    void SetUp() override
    {
        LobbyRoadTest::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_TRUE(useSampleResources());
        view = useOffscreenView("lobby-test");
        ASSERT_TRUE(enterLobby(kNewPlayerLoginWithoutNotice));
    }

    // A point of `item` (world space) where a touch reaches it: its centre, or else a point of a
    // coarse grid over it that no sibling drawn in front covers. False when it is covered whole.
    static bool reachablePoint(engine::MenuItem* item, engine::Vec2* out)
    {
        engine::Node* menu = item->getParent();
        const auto& siblings = menu->getChildren();
        auto covered = [&](const engine::Vec2& world) {
            bool after = false;
            for (engine::Node* other : siblings) {
                if (other == item) {
                    after = true;
                    continue;
                }
                auto* front = dynamic_cast<engine::MenuItem*>(other);
                if (!after || !front || !front->isVisible() || !front->isEnabled()) continue;
                engine::Vec2 local = front->convertToNodeSpace(world);
                engine::Size s = front->getContentSize();
                if (engine::Rect(0, 0, s.width, s.height).containsPoint(local)) return true;
            }
            return false;
        };
        engine::Size s = item->getContentSize();
        for (float fy : {0.5f, 0.2f, 0.8f}) {
            for (float fx : {0.5f, 0.2f, 0.8f}) {
                engine::Vec2 world = item->convertToWorldSpace(engine::Vec2(s.width * fx, s.height * fy));
                if (!covered(world)) {
                    *out = world;
                    return true;
                }
            }
        }
        return false;
    }

    static void tap(const engine::Vec2& at)
    {
        engine::EventDispatcher* dispatcher = director()->getEventDispatcher();
        dispatcher->handleTouch(engine::EventTouch::EventCode::Began, 0, at);
        dispatcher->handleTouch(engine::EventTouch::EventCode::Ended, 0, at);
    }

    // Whatever a press opened is closed again, so that the next button is pressed on the bare lobby.
    void closeOpenedScreens()
    {
        lobby->getDialogLayer()->removeAllChildren();
        runFor(0.05);
    }

    engine::GLViewOffscreen* view = nullptr;
};

TEST_F(LobbyButtonsTest, EveryButtonAnswersAndNoWaitingOverlayStaysUp)
{
    struct Button {
        std::string name;
        engine::Node* node;
    };
    std::vector<Button> buttons;
    for (engine::Node* child : lobby->getLobbyMenu()->getChildren())
        if (child->isVisible() && dynamic_cast<engine::MenuItem*>(child))
            buttons.push_back({"button " + std::to_string(child->getTag()), child});
    engine::Node* chatStrip = nullptr;
    for (engine::Node* child : lobby->getChildren())
        if (auto* menu = dynamic_cast<engine::Menu*>(child))
            if (engine::Node* strip = menu->getChildByTag(BTN_CHAT_STRIP)) chatStrip = strip;
    ASSERT_NE(chatStrip, nullptr);
    buttons.push_back({"chat strip", chatStrip});
    buttons.push_back({"badge", lobby->getHeadItem()});
    ASSERT_GT(buttons.size(), 15u);

    testsupport::LogCapture log;
    for (const Button& b : buttons) {
        SCOPED_TRACE(b.name);
        const size_t requestsBefore = peer.requests().size();
        log.clear();
        auto* item = dynamic_cast<engine::MenuItem*>(b.node);
        const bool locked = item && !item->isEnabled();
        engine::Vec2 at;
        if (!item) {
            engine::Size s = b.node->getContentSize();
            at = b.node->convertToWorldSpace(engine::Vec2(s.width / 2, s.height / 2));
            tap(at);
        } else if (reachablePoint(item, &at)) {
            tap(at);
        } else {
            // Covered whole by a sibling's placeholder picture: pressed as its callback would be.
            item->activate();
        }
        runFor(0.1);
        EXPECT_TRUE(runUntil([] { return !GameComm::isExistWaitDialog(); }, 5)) << "the waiting overlay stays up";

        // A press sends a request, opens something or says in the log why it cannot; a locked
        // button does nothing at all.
        const bool sent = peer.requests().size() > requestsBefore;
        const bool opened = lobby->getDialogLayer()->getChildrenCount() > 0;
        const bool logged = log.count("lobby:") > 0;
        if (locked)
            EXPECT_FALSE(sent || opened || logged);
        else
            EXPECT_TRUE(sent || opened || logged) << "the press did nothing";
        closeOpenedScreens();
    }

    // The team-room buttons' request is answered by the peer's rooms, one reply each.
    ASSERT_FALSE(peer.requests("qv.req_opt_teamroom").empty());
    int replies = 0;
    for (const qvpeer::FrameRecord& f : peer.frames())
        if (!f.fromClient && f.typeName == "qv.rsp_opt_teamroom") ++replies;
    EXPECT_EQ(replies, static_cast<int>(peer.requests("qv.req_opt_teamroom").size()));
    EXPECT_EQ(peer.problems(), std::vector<std::string>{});
}

TEST_F(LobbyButtonsTest, ATapOnTheChatStripPressesItADragOfItsLinesDoesNot)
{
    engine::Node* strip = nullptr;
    for (engine::Node* child : lobby->getChildren())
        if (auto* menu = dynamic_cast<engine::Menu*>(child))
            if (engine::Node* found = menu->getChildByTag(BTN_CHAT_STRIP)) strip = found;
    ASSERT_NE(strip, nullptr);
    engine::Size s = strip->getContentSize();
    const engine::Vec2 centre = strip->convertToWorldSpace(engine::Vec2(s.width / 2, s.height / 2));
    struct Case {
        const char* name;
        engine::Vec2 move;  // from the centre before the finger lifts
        bool pressed;
    };
    const Case cases[] = {
        {"tap", {0, 0}, true},
        {"small wobble", {0, 3}, true},
        {"drag of the lines", {0, 40}, false},
    };
    testsupport::LogCapture log;
    engine::EventDispatcher* dispatcher = director()->getEventDispatcher();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log.clear();
        dispatcher->handleTouch(engine::EventTouch::EventCode::Began, 0, centre);
        testClock.step(1.0f / 60);
        for (int i = 1; i <= 4; ++i) {
            dispatcher->handleTouch(engine::EventTouch::EventCode::Moved, 0, centre + c.move * (i / 4.0f));
            testClock.step(1.0f / 60);
        }
        dispatcher->handleTouch(engine::EventTouch::EventCode::Ended, 0, centre + c.move);
        runFor(0.1);
        EXPECT_EQ(lobby->getDialogLayer()->getChildByTag(TAG_DIALOG_WORLD_MSG) != nullptr, c.pressed);
        closeOpenedScreens();
    }
}

// Reads the pixel of the frame buffer at window pixel (x, y) measured from the bottom left.
engine::Color4B pixelAt(int x, int y)
{
    unsigned char px[4] = {};
    glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, px);
    return engine::Color4B(px[0], px[1], px[2], px[3]);
}

// The colour of the sheet picture of frame `name` at `offset` (points from its bottom left).
engine::Color4B framePixel(const std::string& sheetFile, const std::string& name, const engine::Vec2& offset)
{
    engine::SpriteFrame* frame = engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
    engine::Image sheet;
    if (!frame || !sheet.initWithImageFile(sheetFile)) return engine::Color4B();
    engine::Rect r = frame->getRect();
    int x = static_cast<int>(r.origin.x + offset.x);
    int y = static_cast<int>(r.origin.y + r.size.height - 1 - offset.y);  // image rows run top-down
    size_t pixel = sheet.getData().size() / (static_cast<size_t>(sheet.getWidth()) * sheet.getHeight());
    const unsigned char* p = sheet.getData().data() + (static_cast<size_t>(y) * sheet.getWidth() + x) * pixel;
    return engine::Color4B(p[0], p[1], p[2], pixel > 3 ? p[3] : 255);
}

TEST_F(LobbyButtonsTest, ALockedModeButtonShowsItsDisabledPictureUntilALevelUpUnlocksIt)
{
    if (!view) GTEST_SKIP() << "no offscreen GL context";
    // The peer's player is level 3; the 51 mode needs level 5.
    auto* button = static_cast<engine::MenuItem*>(lobby->getLobbyMenu()->getChildByTag(101004));
    ASSERT_NE(button, nullptr);
    ASSERT_FALSE(button->isEnabled());
    // A point inside the picture's border, clear of the lock label in the middle.
    const engine::Vec2 inside(6, 6);
    engine::Vec2 world = button->convertToWorldSpace(inside);
    const std::string sheet = dir.file("res/res/main_res.png");
    auto drawn = [&] {
        testClock.step(1.0f / 60);
        return pixelAt(static_cast<int>(world.x), static_cast<int>(world.y));
    };
    auto same = [](const engine::Color4B& a, const engine::Color4B& b) {
        return std::abs(a.r - b.r) <= 2 && std::abs(a.g - b.g) <= 2 && std::abs(a.b - b.b) <= 2;
    };
    const engine::Color4B normal = framePixel(sheet, "main_img_35.png", inside);
    const engine::Color4B disabled = framePixel(sheet, "main_img_35_un.png", inside);
    ASSERT_FALSE(same(normal, disabled)) << "the placeholder pictures must differ";
    engine::Color4B locked = drawn();
    EXPECT_TRUE(same(locked, disabled)) << "locked: drawn (" << int(locked.r) << "," << int(locked.g) << ","
                                        << int(locked.b) << ")";

    ASSERT_TRUE(peer.push(Role::Game, "qv.obj_user", "userid: 10001 level: 5"));
    ASSERT_TRUE(runUntil([&] { return button->isEnabled(); }, 5)) << "the level-up did not unlock the button";
    engine::Color4B unlocked = drawn();
    EXPECT_TRUE(same(unlocked, normal)) << "unlocked: drawn (" << int(unlocked.r) << "," << int(unlocked.g) << ","
                                        << int(unlocked.b) << ")";
    EXPECT_EQ(button->getChildByName("LV"), nullptr);
}

TEST_F(LobbyButtonsTest, EveryProfilePushMovesTheGoldAndDiamondCounters)
{
    auto counter = [&](int tag) { return dynamic_cast<engine::Label*>(lobby->getChildByTag(tag)); };
    engine::Label* gold = counter(SceneMain::TAG_GOLD_LABEL);
    engine::Label* diamonds = counter(SceneMain::TAG_DIAMOND_LABEL);
    ASSERT_NE(gold, nullptr);
    ASSERT_NE(diamonds, nullptr);
    struct Push {
        const char* fields;
        const char* gold;
        const char* diamonds;
    };
    // The profile is already updated when the lobby hears the push; a push without a currency keeps
    // its counter.
    const Push pushes[] = {
        {"gold: 4321 money: 87", "4321", "87"},
        {"gold: 50", "50", "87"},
        {"money: 0", "50", "0"},
        {"level: 4", "50", "0"},
    };
    for (const Push& p : pushes) {
        SCOPED_TRACE(p.fields);
        ASSERT_TRUE(peer.push(Role::Game, "qv.obj_user", std::string("userid: 10001 ") + p.fields));
        EXPECT_TRUE(runUntil([&] { return gold->getString() == p.gold && diamonds->getString() == p.diamonds; }, 5))
            << "gold " << gold->getString() << ", diamonds " << diamonds->getString();
    }
    EXPECT_EQ(testsupport::ScreenCheck::whyNotDrawn(gold), "") << "the gold counter is drawn";
    EXPECT_EQ(testsupport::ScreenCheck::whyNotDrawn(diamonds), "") << "the diamond counter is drawn";
}

TEST_F(LobbyButtonsTest, TheSevenDayButtonHangsUnderTheTopUpButtonsOnTheLeft)
{
    engine::Menu* menu = lobby->getLobbyMenu();
    // The top-up button, not the currency strip's "+" that opens the same screen.
    engine::Node* charge = nullptr;
    for (engine::Node* child : menu->getChildren())
        if (child->getTag() == BTN_CHARGE && child->getScale() == 0.7f) charge = child;
    engine::Node* first = menu->getChildByTag(BTN_FIRST_CHARGE);
    engine::Node* seven = menu->getChildByTag(BTN_SEVEN_DAY);
    ASSERT_NE(charge, nullptr);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(seven, nullptr);
    const engine::Node* above = first->isVisible() ? first : charge;
    const engine::Rect box = seven->getBoundingBox();
    EXPECT_FLOAT_EQ(box.getMinX(), charge->getBoundingBox().getMinX() - 37);
    EXPECT_FLOAT_EQ(box.getMaxY(), above->getBoundingBox().getMinY() + 15) << "overlapping the button above by 15";
    EXPECT_LT(box.getMaxX(), director()->getWinSize().width / 2) << "on the left, under the badge";
}

}  // namespace
