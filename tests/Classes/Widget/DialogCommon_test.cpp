/*
 * Checks the message box's layout, its growth with the text, what its buttons report and how it
 * shields the screen beneath. The fixture writes a small string table and registers frames of
 * known sizes before a box is created, so that expected positions can be worked out by hand.
 * Results travel from a click handler through the delegate into m_receiver, where the tests read
 * them. Some tests call the handlers directly; others send touches and keys through the
 * dispatcher, so that the order of listeners counts too.
 */
#include "Widget/DialogCommon.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Classes/Widget/WidgetTestFixture.h"
#include "Widget/WidgetRichText.h"
#include "core/GameDelegate.h"
#include "engine/input/EventListener.h"
#include "engine/render/Label.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItem.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

using Code = engine::EventTouch::EventCode;

namespace {

struct Receiver {
    std::vector<DialogCommonResult> results;
    // When set, the box is taken off its parent while its own click handler is still running.
    DialogCommon* removeOnCall = nullptr;
    bool onResult(void* arg)
    {
        // Copied by value, so the record does not depend on how long the caller's result object
        // lives.
        results.push_back(*static_cast<DialogCommonResult*>(arg));
        if (removeOnCall) removeOnCall->removeFromParentAndCleanup(true);
        return true;
    }
};

bool operator==(const DialogCommonResult& a, const DialogCommonResult& b)
{
    return a.button == b.button && a.userValue1 == b.userValue1 && a.userValue2 == b.userValue2 &&
           a.userValue3 == b.userValue3 && a.userValue4 == b.userValue4;
}

class DialogCommonTest : public WidgetTest {
protected:
    void SetUp() override
    {
        WidgetTest::SetUp();
        engine::FileUtils::getInstance()->setSearchPaths({m_dir.path()});
        std::filesystem::create_directories(m_dir.file("chs/str"));
        // Binary mode keeps the \r\n endings as written. The line for 45 reads "45:text 45;",
        // which is the default title looked for below.
        std::ofstream table(m_dir.file("chs/str/comm_str.txt"), std::ios::binary);
        for (int i = 0; i < 50; ++i) table << i << ":text " << i << ";\r\n";
        table.close();
        // Frames of known sizes on a texture that is never drawn.
        m_texture = new engine::Texture2D();
        // The button pictures: 1 is used for cancel, 2 for OK and 3 for close. Their widths of
        // 100, 120 and 40 enter the expected positions as halves: 50, 60 and 20.
        addFrame("comm_img_1.png", 100, 50);
        addFrame("comm_img_2.png", 120, 50);
        addFrame("comm_img_3.png", 40, 40);
        m_layer = runSceneWithMainLayer();
    }
    void TearDown() override
    {
        WidgetTest::TearDown();
        // The cache goes before the texture its frames were made from; the release then gives up
        // the fixture's own reference from `new`.
        engine::SpriteFrameCache::destroyInstance();
        m_texture->release();
    }
    void addFrame(const char* name, float w, float h)
    {
        engine::SpriteFrameCache::getInstance()->addSpriteFrame(
            engine::SpriteFrame::createWithTexture(m_texture, engine::Rect(0, 0, w, h)), name);
    }

    // Finds the menu among the panel's direct children; null when there is none, which buttonsOf
    // does not expect.
    static engine::Menu* menuOf(DialogCommon* box)
    {
        for (engine::Node* child : box->getPanel()->getChildren()) {
            if (auto* menu = dynamic_cast<engine::Menu*>(child)) return menu;
        }
        return nullptr;
    }
    // The buttons in the order added: close, then cancel, then OK.
    static std::vector<engine::MenuItem*> buttonsOf(DialogCommon* box)
    {
        std::vector<engine::MenuItem*> out;
        // The unchecked cast relies on the menu holding nothing but menu items.
        for (engine::Node* child : menuOf(box)->getChildren()) out.push_back(static_cast<engine::MenuItem*>(child));
        return out;
    }
    static engine::Label* caption(const char* text) { return engine::Label::createWithTTF(text, "fonts/x.ttf", 28); }

    // Builds a box with cancel ("no") and OK ("yes"), wires it to m_receiver and puts it on the
    // layer at order 10, above what a test adds at 0.
    DialogCommon* twoButtons(const char* content = "Sure?")
    {
        DialogCommon* box = DialogCommon::create("comm_img_1.png", caption("no"), "comm_img_2.png", caption("yes"),
                                                 content, engine::Size(500, 350), nullptr);
        box->delegate = MakeDelegate(&m_receiver, &Receiver::onResult);
        m_layer->addChild(box, 10);
        return box;
    }

    testsupport::TempDir m_dir;
    engine::Texture2D* m_texture = nullptr;
    engine::Layer* m_layer = nullptr;
    Receiver m_receiver;
};

}  // namespace

TEST_F(DialogCommonTest, OneButtonSitsCentredUnderTheDefaultTitle)
{
    engine::Label* okCaption = caption("OK");
    // Null for the cancel picture and caption leaves that button out, so the menu holds just close
    // and OK.
    DialogCommon* box =
        DialogCommon::create(nullptr, nullptr, "comm_img_2.png", okCaption, "Hello", engine::Size(500, 350), nullptr);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->getOpacity(), 150);
    EXPECT_EQ(box->getPanel()->getContentSize(), engine::Size(500, 350));
    EXPECT_EQ(box->getPanel()->getPosition(), engine::Vec2(480, 320));
    std::vector<engine::MenuItem*> buttons = buttonsOf(box);
    ASSERT_EQ(buttons.size(), 2u);
    EXPECT_FALSE(buttons[0]->isVisible()) << "the close button is hidden";
    EXPECT_EQ(buttons[1]->getPosition(), engine::Vec2(250, 56));
    EXPECT_EQ(okCaption->getParent(), buttons[1]);
    EXPECT_EQ(okCaption->getPosition(), engine::Vec2(60, 25)) << "the caption sits at the button's centre";
    // Stays false both when no label has the title text and when such a label stands in the wrong
    // place.
    bool titled = false;
    for (engine::Node* child : box->getPanel()->getChildren()) {
        auto* label = dynamic_cast<engine::Label*>(child);
        if (label && label->getString() == "text 45") titled = label->getPosition() == engine::Vec2(250, 319);
    }
    EXPECT_TRUE(titled) << "text 45 of table 0 at (W / 2, H - 31)";
    box->setBlackBg(false);
    EXPECT_EQ(box->getOpacity(), 0);
}

TEST_F(DialogCommonTest, TwoButtonsStand36PointsApartAroundTheCentre)
{
    DialogCommon* box = twoButtons();
    std::vector<engine::MenuItem*> buttons = buttonsOf(box);
    ASSERT_EQ(buttons.size(), 3u);
    engine::MenuItem* cancel = buttons[1];
    engine::MenuItem* ok = buttons[2];
    // Cancel's centre is at x 182 and its right edge at 232; OK's centre is at 328 and its left
    // edge at 268. That leaves the 36 points between them, 18 on each side of the panel's middle
    // at 250.
    EXPECT_EQ(cancel->getPosition(), engine::Vec2(250 - 18 - 50, 56));
    EXPECT_EQ(ok->getPosition(), engine::Vec2(250 + 18 + 60, 56));
    // The right edge of the 40-point close button ends 20 points before the panel's edge: 460 + 20
    // = 480 of 500.
    EXPECT_EQ(buttons[0]->getPosition(), engine::Vec2(500 - 20 - 20, 319));
}

TEST_F(DialogCommonTest, ALongTextGrowsThePanelAndNoTextKeepsIt)
{
    // Nine lines of 28 points with 7 points between: a block 315 high.
    DialogCommon* box = twoButtons("1\n2\n3\n4\n5\n6\n7\n8\n9");
    ASSERT_NE(box->getTextBlock(), nullptr);
    float block = box->getTextBlock()->getContentSize().height;
    // Equals 9 x (28 + 7), so the spacing counts once for each line.
    EXPECT_FLOAT_EQ(block, 315);
    // The frame around the text is 50 points higher than the block (365), and the panel 204 higher
    // than the frame (569). The width stays at 500.
    EXPECT_EQ(box->getPanel()->getContentSize(), engine::Size(500, 315 + 50 + 204));
    engine::Node* frame = box->getTextBlock()->getParent();
    EXPECT_EQ(frame->getContentSize(), engine::Size(450, 365));
    // Works out as 182.5 - 157.5 = 25, half of the 50 points by which the frame exceeds the block.
    EXPECT_FLOAT_EQ(box->getTextBlock()->getPositionY(), 365.0f / 2 - 315.0f / 2);

    DialogCommon* plain =
        DialogCommon::create(nullptr, nullptr, "comm_img_2.png", caption("OK"), "", engine::Size(500, 350), nullptr);
    EXPECT_EQ(plain->getTextBlock(), nullptr);
    EXPECT_EQ(plain->getPanel()->getContentSize(), engine::Size(500, 350));
}

TEST_F(DialogCommonTest, ButtonsHandTheUserValuesToTheDelegateAndClose)
{
    DialogCommon* ok = twoButtons();
    ok->userValue1 = 7;
    ok->userValue2 = 8;
    ok->userValue3 = 9;
    // The handlers are called directly with a null sender, so neither the box's closing nor its
    // result may depend on the sender.
    ok->onMenuOkClick(nullptr);
    EXPECT_EQ(ok->getParent(), nullptr);

    DialogCommon* cancel = twoButtons();
    cancel->userValue1 = 7;
    cancel->userValue2 = 8;
    cancel->userValue3 = 9;
    cancel->onMenuCancelClick(nullptr);
    EXPECT_EQ(cancel->getParent(), nullptr);
    ASSERT_EQ(m_receiver.results.size(), 2u);
    // Button 1 is OK and 2 is cancel. The fourth user value was never set and arrives as -1. The
    // extra parentheses keep the macro from splitting its argument at the commas inside the
    // braces.
    EXPECT_TRUE((m_receiver.results[0] == DialogCommonResult{1, 7, 8, 9, -1}));
    EXPECT_TRUE((m_receiver.results[1] == DialogCommonResult{2, 7, 8, 9, -1}));

    DialogCommon* bare =
        DialogCommon::create(nullptr, nullptr, "comm_img_2.png", caption("OK"), "x", engine::Size(500, 350), nullptr);
    m_layer->addChild(bare);
    bare->onMenuOkClick(nullptr);
    EXPECT_EQ(bare->getParent(), nullptr) << "without a delegate it still closes";
}

TEST_F(DialogCommonTest, ADelegateThatRemovesTheBoxLeavesNothingBehind)
{
    testsupport::LogCapture log;
    DialogCommon* box = twoButtons();
    // The delegate now removes the box before the handler has finished, so the handler's own
    // closing meets a box without a parent.
    m_receiver.removeOnCall = box;
    box->onMenuOkClick(nullptr);
    EXPECT_EQ(m_receiver.results.size(), 1u);
    // Runs two frames without advancing time, so that releases put off to the end of a frame
    // happen before the log is counted. The box must not be used after this.
    stepFrames(2, 0.0f);
    EXPECT_EQ(log.count("destroy DialogCommon~~~~~~~~~~~~~~~~~"), 1) << "no lingering reference";
}

TEST_F(DialogCommonTest, TouchesAndKeysNeverReachTheScreenBeneath)
{
    int touches = 0, keys = 0;
    engine::Node* beneath = engine::Node::create();
    m_layer->addChild(beneath, 0);
    auto* touch = engine::EventListenerTouchOneByOne::create();
    // Counts the touch and then claims it; the comma expression returns true.
    touch->onTouchBegan = [&](engine::Touch*, engine::Event*) { return ++touches, true; };
    dispatcher()->addEventListenerWithSceneGraphPriority(touch, beneath);
    auto* key = engine::EventListenerKeyboard::create();
    key->onKeyReleased = [&](engine::KeyCode, engine::Event*) { ++keys; };
    dispatcher()->addEventListenerWithSceneGraphPriority(key, beneath);

    DialogCommon* box = twoButtons();
    // The 500 x 350 panel about (480, 320) covers x 230..730 and y 145..495, so the first and last
    // points lie outside it and the middle one inside. None hits a button, which would close the
    // box before the key checks.
    for (engine::Vec2 at : {engine::Vec2(5, 5), engine::Vec2(480, 320), engine::Vec2(900, 600)}) {
        dispatcher()->handleTouch(Code::Began, 1, at);
        dispatcher()->handleTouch(Code::Ended, 1, at);
    }
    EXPECT_EQ(touches, 0);
    dispatcher()->handleKey(engine::KeyCode::Menu, true);
    dispatcher()->handleKey(engine::KeyCode::Menu, false);
    EXPECT_EQ(box->getParent(), m_layer) << "only the back key closes it";
    dispatcher()->handleKey(engine::KeyCode::Back, true);
    dispatcher()->handleKey(engine::KeyCode::Back, false);
    // Covers both keys: neither the ignored menu key nor the back key that closes the box was
    // passed on.
    EXPECT_EQ(keys, 0);
    EXPECT_EQ(box->getParent(), nullptr);
    EXPECT_TRUE(m_receiver.results.empty()) << "the back key calls no delegate";
}

TEST_F(DialogCommonTest, TappingTheOkButtonPressesIt)
{
    DialogCommon* box = twoButtons();
    engine::MenuItem* ok = buttonsOf(box)[2];
    // A button's position is in its menu's space while touches are in world space, so the menu
    // does the conversion.
    engine::Vec2 at = ok->getParent()->convertToWorldSpace(ok->getPosition());
    dispatcher()->handleTouch(Code::Began, 1, at);
    dispatcher()->handleTouch(Code::Ended, 1, at);
    ASSERT_EQ(m_receiver.results.size(), 1u);
    EXPECT_EQ(m_receiver.results[0].button, 1);
}
