/*
 * Drives toasts through frames of fixed length and compares their number, height and lifetime with
 * exact values. A test starts a scene with a tagged main layer, adds texts through the shared
 * DialogTip and finds the resulting nodes again by their tag. Time moves only through
 * stepFrames(), so a new toast stays at its starting height until frames run. A null layer
 * argument sends the toast to the running scene's main layer, while a given layer takes it
 * instead. The last test builds TipItem directly, because it checks layout and needs no animation.
 */
#include "Widget/DialogTip.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/Widget/WidgetTestFixture.h"
#include "Widget/TipItem.h"
#include "engine/render/Label.h"
#include "engine/render/NineSliceSprite.h"
#include "support/LogCapture.h"

namespace {

class DialogTipTest : public WidgetTest {
protected:
    // The list runs from oldest to newest, so index 0 is the toast that goes first.
    static std::vector<engine::Node*> tips(engine::Node* layer) { return widgettest::toastsOn(layer); }
};

}  // namespace

TEST_F(DialogTipTest, AToastRisesFortyPointsInHalfASecondAndGoesAfterOneAndAHalf)
{
    engine::Layer* layer = runSceneWithMainLayer();
    testsupport::LogCapture log;
    DialogTip::getInstance()->addTip("saved", nullptr);
    ASSERT_EQ(tips(layer).size(), 1u);
    engine::Node* tip = tips(layer)[0];
    EXPECT_EQ(tip->getLocalZOrder(), 10000);
    // Half of the 960-point width, and three quarters of the 640-point height.
    EXPECT_EQ(tip->getPosition(), engine::Vec2(480, 480));
    stepFrames(1, 0.0f);  // actions take their first step, at 0 s, on the next frame
    stepFrames(1, 0.25f);
    // Half of the half-second rise is over: 480 + 40 * 0.25 / 0.5 = 500.
    EXPECT_FLOAT_EQ(tip->getPositionY(), 500);
    stepFrames(1, 0.25f);
    EXPECT_FLOAT_EQ(tip->getPositionY(), 520);
    // Five steps of 0.25 s have now run, 1.25 s in all, and the toast has rested at 520 since 0.5
    // s. The sixth step reaches 1.5 s, after which the pointer must not be used.
    stepFrames(3, 0.25f);
    EXPECT_EQ(tips(layer).size(), 1u) << "still there at 1.25 s";
    EXPECT_FLOAT_EQ(tip->getPositionY(), 520);
    stepFrames(1, 0.25f);
    EXPECT_TRUE(tips(layer).empty()) << "gone at 1.5 s";
    stepFrames(1, 0.0f);  // the released toast is deleted with the frame's pool
    stepFrames(1, 0.0f);
    EXPECT_EQ(log.count("Dialog TipItem Remove"), 1);
}

TEST_F(DialogTipTest, AtMostFourToastsAndEachNewOneLiftsTheOthers)
{
    engine::Layer* layer = runSceneWithMainLayer();
    DialogTip* dialog = DialogTip::getInstance();
    dialog->addTip("first", nullptr);
    engine::Node* first = tips(layer)[0];
    // The extra reference keeps the toast alive after the fifth one pushes it out, so that its
    // parent and actions can still be read. The release() at the end balances it.
    first->retain();
    dialog->addTip("second", nullptr);
    stepFrames(1, 0.0f);
    stepFrames(2, 0.25f);
    // The first rose twice (once on its own, once to make room), the second once.
    EXPECT_FLOAT_EQ(first->getPositionY(), 560);
    // 480 + 40 = 520 for one rise; the first toast stands at 480 + 2 * 40 = 560.
    EXPECT_FLOAT_EQ(tips(layer)[1]->getPositionY(), 520);

    dialog->addTip("third", nullptr);
    dialog->addTip("fourth", nullptr);
    EXPECT_EQ(tips(layer).size(), 4u);
    EXPECT_EQ(first->getParent(), layer);
    // Five would exceed the limit of four, so the first is detached during this call, without
    // waiting for a frame or for its 1.5 s.
    dialog->addTip("fifth", nullptr);
    std::vector<engine::Node*> now = tips(layer);
    EXPECT_EQ(now.size(), 4u);
    EXPECT_EQ(first->getParent(), nullptr) << "the oldest goes when the fifth arrives";
    // Removal also stops the toast's actions, although the test still holds the node.
    EXPECT_EQ(first->getNumberOfRunningActions(), 0u);
    first->release();
}

TEST_F(DialogTipTest, EmptyTextOrNoLayerShowsNothing)
{
    DialogTip::getInstance()->addTip("no scene yet", nullptr);  // must not crash
    engine::Layer* layer = runSceneWithMainLayer();
    DialogTip::getInstance()->addTip("", nullptr);
    EXPECT_TRUE(tips(layer).empty());

    engine::Layer* other = engine::Layer::create();
    layer->addChild(other);
    DialogTip::getInstance()->addTip("here", other);
    EXPECT_EQ(tips(other).size(), 1u);
    EXPECT_TRUE(tips(layer).empty());
    // Clears the given layer at once; no frame has to run.
    DialogTip::getInstance()->removeAllTip(other);
    EXPECT_TRUE(tips(other).empty());
}

TEST_F(DialogTipTest, ALongTextWrapsAndTheBackgroundGrowsWithIt)
{
    runSceneWithMainLayer();
    TipItem* shortTip = TipItem::create("short");
    // The 400 letters have no space between them, so the label can keep its line width only by
    // breaking inside the run.
    TipItem* longTip = TipItem::create(std::string(400, 'w') + " end");
    ASSERT_TRUE(shortTip && longTip);
    for (TipItem* tip : {shortTip, longTip}) {
        engine::Label* label = nullptr;
        engine::NineSliceSprite* background = nullptr;
        // The parts are found by type and not by position, so the order in which TipItem adds them
        // does not matter.
        for (engine::Node* child : tip->getChildren()) {
            if (auto* l = dynamic_cast<engine::Label*>(child)) label = l;
            if (auto* b = dynamic_cast<engine::NineSliceSprite*>(child)) background = b;
        }
        ASSERT_TRUE(label && background);
        EXPECT_FLOAT_EQ(label->getMaxLineWidth(), 960 - 100);
        EXPECT_EQ(background->getContentSize(), label->getContentSize() + engine::Size(16, 10));
        EXPECT_EQ(tip->getContentSize(), background->getContentSize());
        EXPECT_EQ(label->getPosition(), background->getPosition());
    }
    // The widest background is the 860-point text line plus 16 points of padding, 876 in all.
    // Longer text adds height instead.
    EXPECT_LE(longTip->getContentSize().width, 960 - 100 + 16);
    EXPECT_GT(longTip->getContentSize().height, shortTip->getContentSize().height);
}
