// The common scene-dialog frame: its counters follow the profile push, its back key waits while the
// matchmaking overlay is open.
#include "dialog/common/SceneDialogComm.h"

#include "tests/Classes/dialog/DialogTestFixture.h"

#include "data/GameHallManager.h"
#include "engine/render/Label.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItem.h"

namespace {

// Opens the common frame on the dialog layer and feeds it profile pushes through GameHallManager,
// reading the counters back from its labels by tag. The other tests cover the two ways out: the
// back key, which clicks and is held back by the matchmaking overlay, and the back button, which
// is silent. A closed frame must no longer be reached by a push.
class SceneDialogCommTest : public DialogTest {
protected:
    SceneDialogComm* open()
    {
        SceneDialogComm* frame = SceneDialogComm::create("help_img_0.png");
        EXPECT_NE(frame, nullptr);
        GameComm::addDialogSceneToMainLayer(frame);
        return frame;
    }
    static std::string labelOf(engine::Node* frame, int tag)
    {
        auto* label = dynamic_cast<engine::Label*>(frame->getChildByTag(tag));
        return label ? label->getString() : "<none>";
    }
};

TEST_F(SceneDialogCommTest, GoldOnlyPushChangesOnlyTheGoldCounter)
{
    seedProfile(100, 200);
    SceneDialogComm* frame = open();
    EXPECT_EQ(labelOf(frame, SceneDialogComm::TAG_GOLD_LABEL), "100");
    EXPECT_EQ(labelOf(frame, SceneDialogComm::TAG_MONEY_LABEL), "200");
    // Writing 200 again over 200 would go unnoticed, so the label gets a text that no push could
    // produce. If it survives the gold push, the money counter was not touched.
    static_cast<engine::Label*>(frame->getChildByTag(SceneDialogComm::TAG_MONEY_LABEL))->setString("untouched");
    qv::obj_user push;
    push.set_userid(10001);
    push.set_gold(130);
    GameHallManager::getInstance()->onRspObjUser(push);
    EXPECT_EQ(labelOf(frame, SceneDialogComm::TAG_GOLD_LABEL), "130");
    EXPECT_EQ(labelOf(frame, SceneDialogComm::TAG_MONEY_LABEL), "untouched");
    // Clearing gold makes this push carry money alone, the mirror image of the push before it.
    push.clear_gold();
    push.set_money(250);
    GameHallManager::getInstance()->onRspObjUser(push);
    EXPECT_EQ(labelOf(frame, SceneDialogComm::TAG_MONEY_LABEL), "250");
}

TEST_F(SceneDialogCommTest, BackKeyWaitsWhileTheMatchmakingOverlayIsOpen)
{
    SceneDialogComm* frame = open();
    engine::Node* match = engine::Node::create();
    // An empty node is enough, because the frame recognises the overlay by its tag on the dialog
    // layer. While it is there the back key has no effect and makes no sound; once it is removed,
    // the same key closes the frame.
    dialogLayer()->addChild(match, 100, TAG_DIALOG_MATCH);
    backKey();
    EXPECT_EQ(frame->getParent(), dialogLayer());
    EXPECT_TRUE(takeSounds().empty());
    match->removeFromParent();
    backKey();
    EXPECT_EQ(frame->getParent(), nullptr);
    EXPECT_EQ(takeSounds(), std::vector<int>{SOUND_CLICK});
}

TEST_F(SceneDialogCommTest, BackButtonClosesSilentlyAndThePushesStopReachingIt)
{
    seedProfile(100, 200);
    SceneDialogComm* frame = open();
    // The extra reference keeps the frame readable after it has left its parent. It is given back
    // before the last push, so that the frame can really be gone when the push arrives.
    frame->retain();
    static_cast<engine::MenuItem*>(frame->getMenu()->getChildByTag(SceneDialogComm::TAG_BACK))->activate();
    EXPECT_EQ(frame->getParent(), nullptr);
    EXPECT_TRUE(takeSounds().empty());
    frame->release();
    settle();
    qv::obj_user push;
    push.set_userid(10001);
    push.set_gold(1);
    GameHallManager::getInstance()->onRspObjUser(push);  // reaches nothing (checked under the sanitizers)
}

}  // namespace
