/*
 * Checks which taps the tutorial mask reports, which it blocks or lets through, and what it shows
 * around its target. Taps go in through the fixture's touch helpers, and a probe delegate writes
 * the reported pointer into `calls` and its own destruction into `delegateDeleted`. A mask starts
 * with or without a target, and a tap that hits the target uses it up, so the order of taps within
 * a test matters. Removing the mask is left to the delegate's owner unless the mask has no
 * delegate or is not modal.
 */
#include "Widget/DialogGuideLayer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "MenuTestSupport.h"
#include "Widget/GuideNode.h"
#include "Widget/GuideTip.h"
#include "Widget/WidgetRichText.h"
#include "data/QuorGameObjGuideItem.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/ClippingNode.h"
#include "engine/ui/Menu.h"
#include "support/TempDir.h"

namespace {

using engine::Size;
using engine::Vec2;

// The target: bottom-left (100, 100), 80 x 40, so its box is x 100..180, y 100..140.
const Vec2 kCorner(100, 100);
const Size kSize(80, 40);

class DialogGuideLayerTest : public menutest::MenuTestBase {
protected:
    void SetUp() override
    {
        MenuTestBase::SetUp();
        layer = runSceneWithMainLayer();
    }

    // Creates a mask and puts it on the layer at order 100, above the buttons a test adds. The
    // delegate is made with `new` and handed to the mask, which deletes it when it goes. Returns
    // null when creation fails.
    DialogGuideLayer* addMask(Vec2 pos, Size size, QuorGameObjGuideItem* item = nullptr, bool withDelegate = true)
    {
        DialogGuideLayer* mask = DialogGuideLayer::create(
            pos, size, item, withDelegate ? new menutest::ProbeDelegate(&calls, &delegateDeleted) : nullptr);
        if (!mask) return nullptr;
        layer->addChild(mask, 100);
        return mask;
    }
    // The children of `parent` that `is` picks.
    static std::vector<engine::Node*> childrenOfType(engine::Node* parent, bool (*is)(engine::Node*))
    {
        // Looks at direct children only and keeps their order.
        std::vector<engine::Node*> found;
        for (engine::Node* child : parent->getChildren()) {
            if (is(child)) found.push_back(child);
        }
        return found;
    }
    static bool isTip(engine::Node* n) { return dynamic_cast<GuideTip*>(n) != nullptr; }
    static bool isMarks(engine::Node* n) { return dynamic_cast<GuideNode*>(n) != nullptr; }

    engine::Layer* layer = nullptr;
    std::vector<void*> calls;
    bool delegateDeleted = false;
};

TEST_F(DialogGuideLayerTest, OnlyATapEndingInsideTheTargetReachesTheOwnerThenAnyTapDoes)
{
    DialogGuideLayer* mask = addMask(kCorner, kSize);
    ASSERT_NE(mask, nullptr);
    ASSERT_NE(mask->getTarget(), nullptr);
    // The mask is given the target's bottom-left corner but places the marks by their centre: (100
    // + 80 / 2, 100 + 40 / 2).
    EXPECT_EQ(mask->getTarget()->getPosition(), Vec2(140, 120)) << "centred on the target";
    ASSERT_NE(mask->getCover(), nullptr);
    EXPECT_TRUE(mask->getCover()->isInverted());

    tap(90, 120);   // left of it
    tap(140, 141);  // just above it
    began(140, 120);
    // The release point decides, so a press inside does not help here.
    ended(300, 300);  // pressed inside, released outside
    EXPECT_TRUE(calls.empty());

    began(20, 20);
    // The reverse of the case above: pressed outside, released exactly on the top-left corner. The
    // bounds are inclusive.
    ended(100, 140);  // the box's corner counts
    ASSERT_EQ(calls, std::vector<void*>{mask});
    EXPECT_FALSE(mask->endedWithoutTarget);
    // The hit has used up the target. From here on the mask behaves as one without a target, and
    // the next tap is reported wherever it lands.
    EXPECT_EQ(mask->getTarget(), nullptr);
    EXPECT_NE(mask->getMarks(), nullptr) << "the marks stay on screen";
    EXPECT_EQ(mask->getMarks()->getParent(), mask);

    tap(5, 5);
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_TRUE(mask->endedWithoutTarget);
    EXPECT_EQ(mask->getParent(), layer) << "removing is the owner's business";
}

TEST_F(DialogGuideLayerTest, MaskWithoutTargetBlocksTouchesAndReportsTheFirstTap)
{
    engine::Menu* beneath = engine::Menu::create();
    beneath->setPosition(0, 0);
    beneath->addChild(countingItem(140, 120));
    layer->addChild(beneath);
    // Position and size are both zero, which stands for "no target".
    DialogGuideLayer* mask = addMask(Vec2::ZERO, Size());
    ASSERT_NE(mask, nullptr);
    EXPECT_EQ(mask->getTarget(), nullptr);
    EXPECT_EQ(mask->getMarks(), nullptr);
    EXPECT_EQ(mask->getCover(), nullptr) << "no cover without a target";

    // Lands on the button beneath, so the empty activations show that the mask took the touch.
    tap(140, 120);
    EXPECT_EQ(calls, std::vector<void*>{mask});
    EXPECT_TRUE(mask->endedWithoutTarget);
    EXPECT_TRUE(activations.empty()) << "the button beneath never saw the touch";

    mask->addTip("never shown", Vec2(1, 0));
    EXPECT_TRUE(childrenOfType(mask, isTip).empty()) << "a bubble needs a target";
}

TEST_F(DialogGuideLayerTest, TheWholeTargetCountsWhileTheMarksPulse)
{
    DialogGuideLayer* mask = addMask(kCorner, kSize);
    director()->step(0.0f);
    director()->step(0.5f);  // the marks have shrunk to 0.9
    // Guards the premise: at full size the marks would start at x 100 and contain the tap at 102
    // as well, and the tap would prove nothing.
    ASSERT_NEAR(mask->getTarget()->getScale(), 0.9f, 0.001f);
    tap(102, 120);  // inside the button; the shrunk marks, measured from their own corner, start at x 104
    EXPECT_EQ(calls.size(), 1u);
}

TEST_F(DialogGuideLayerTest, OnlyPositionAndSizeBothZeroMeanNoTarget)
{
    // A zero position with a real size is still a target, here the box 0..50 in both directions.
    DialogGuideLayer* atOrigin = addMask(Vec2::ZERO, Size(50, 50));
    ASSERT_NE(atOrigin, nullptr);
    EXPECT_NE(atOrigin->getTarget(), nullptr);
    tap(25, 25);
    EXPECT_EQ(calls.size(), 1u);
    EXPECT_FALSE(atOrigin->endedWithoutTarget);
}

TEST_F(DialogGuideLayerTest, NonModalMaskGoesAtTheFirstTouchAndLetsItThrough)
{
    engine::Menu* beneath = engine::Menu::create();
    beneath->setPosition(0, 0);
    beneath->addChild(countingItem(140, 120));
    layer->addChild(beneath);
    DialogGuideLayer* mask = addMask(kCorner, kSize);
    // Read when a touch arrives, so it can be changed after creation. A mask is modal unless told
    // otherwise.
    mask->modal = false;

    tap(140, 120);
    EXPECT_EQ(mask->getParent(), nullptr);
    EXPECT_EQ(activations.size(), 1u) << "the button beneath got the tap";
    EXPECT_TRUE(calls.empty());
    // Lets a frame pass so that the removed mask is released before the flag is read.
    director()->step(0);
    EXPECT_TRUE(delegateDeleted) << "the layer went, and its delegate with it";
}

TEST_F(DialogGuideLayerTest, MaskWithoutDelegateRemovesItselfOnAQualifyingTap)
{
    DialogGuideLayer* mask = addMask(kCorner, kSize, nullptr, false);
    tap(10, 10);
    EXPECT_EQ(mask->getParent(), layer);
    // Inside the box of x 100..180 and y 100..140; the tap at (10, 10) before it was not, and left
    // the mask in place.
    tap(150, 110);
    EXPECT_EQ(mask->getParent(), nullptr);
}

TEST_F(DialogGuideLayerTest, RecordKindPicksTheBubbleText)
{
    testsupport::TempDir dir;
    std::filesystem::create_directories(dir.file("chs/str"));
    {
        std::ofstream table(dir.file("chs/str/comm_str.txt"));
        // The line with key i + 1 holds text i, so "text 108" stands under key 109, and 110 lines
        // just reach "text 109".
        for (int i = 0; i < 110; ++i) table << i + 1 << ":text " << i << ";\n";
    }
    engine::FileUtils::getInstance()->setSearchPaths({dir.path()});

    for (int kind : {0, 1, 2}) {
        SCOPED_TRACE(kind);
        QuorGameObjGuideItem item;
        item.type = kind;
        DialogGuideLayer* mask = addMask(kCorner, kSize, &item);
        ASSERT_NE(mask, nullptr);
        // Masks from earlier rounds stay on the layer, so only this mask's own children are
        // searched.
        std::vector<engine::Node*> tips = childrenOfType(mask, isTip);
        if (kind == 2) {
            EXPECT_TRUE(tips.empty());
            continue;
        }
        ASSERT_EQ(tips.size(), 1u);
        // The text is the first child of the bubble's background, which is itself the bubble's
        // first child.
        auto* text = dynamic_cast<WidgetRichText*>(tips[0]->getChildren().front()->getChildren().front());
        ASSERT_NE(text, nullptr);
        // Kind 0 shows text 108 and kind 1 text 109; kind 2 has left the loop round above without
        // a bubble.
        EXPECT_EQ(text->getText(), kind == 0 ? "text 108" : "text 109");
        EXPECT_EQ(tips[0]->getAnchorPoint(), Vec2(0, 0.5f)) << "to the right of the target";
    }
}

TEST_F(DialogGuideLayerTest, NewTargetReplacesTheMarksAndTheCover)
{
    DialogGuideLayer* mask = addMask(kCorner, kSize);
    tap(140, 120);  // the first target is tapped; its marks stay
    // Unlike create, which takes the bottom-left corner, this takes the target's centre, so the
    // new marks stand at (300, 300) and not at (310, 310).
    mask->onReceiveClickPosition(Vec2(300, 300), Size(20, 20), false);
    EXPECT_EQ(childrenOfType(mask, isMarks).size(), 1u);
    ASSERT_NE(mask->getTarget(), nullptr);
    EXPECT_EQ(mask->getTarget()->getPosition(), Vec2(300, 300)) << "centred at the point given";
    int covers = 0;
    // Counts the clipping nodes, which are the covers; a second one would mean that the old cover
    // was left in place.
    for (engine::Node* child : mask->getChildren()) covers += dynamic_cast<engine::ClippingNode*>(child) ? 1 : 0;
    EXPECT_EQ(covers, 1);
}

}  // namespace
