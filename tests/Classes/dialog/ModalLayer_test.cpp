// The modal layer: back-key policies, closing on a tap outside, and the top-most layer taking each touch.
#include "dialog/ModalLayer.h"

#include "tests/Classes/dialog/DialogTestFixture.h"

#include "engine/input/EventListener.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItem.h"

namespace {

// Puts a bare modal layer over the test's lobby, drives it with back keys and touches, and judges
// the result by whether it still has a parent, by the sounds played and by its touch counters. The
// probe adds only those counters to the base class, so the behaviour seen is ModalLayer's own.
// Where a test sends input, the modal has to be on a layer first.
class ProbeModal : public ModalLayer {
public:
    // Until autorelease the layer belongs to this function, hence the delete when initModal fails;
    // after it, the caller gets a pointer it does not own.
    static ProbeModal* make(int alpha, BackKey policy)
    {
        auto* layer = new ProbeModal();
        if (!layer->initModal(alpha, policy)) {
            delete layer;
            return nullptr;
        }
        layer->autorelease();
        return layer;
    }
    int touchesBegan = 0;
    int touchesEnded = 0;

protected:
    void onModalTouchBegan(engine::Touch*) override { ++touchesBegan; }
    void onModalTouchEnded(engine::Touch*) override { ++touchesEnded; }
};

class ModalLayerTest : public DialogTest {};

TEST_F(ModalLayerTest, BackKeyPolicies)
{
    struct Case {
        ModalLayer::BackKey policy;
        bool closes;
        std::vector<int> sounds;
        bool keyReachesLobby;
    };
    const Case cases[] = {
        {ModalLayer::BackKey::PassThrough, false, {}, true},
        {ModalLayer::BackKey::Stop, false, {}, false},
        {ModalLayer::BackKey::CloseSilently, true, {}, false},
        {ModalLayer::BackKey::CloseWithClick, true, {SOUND_CLICK}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.policy));
        int lobbyKeys = 0;
        auto* lobbyKeysListener = engine::EventListenerKeyboard::create();
        lobbyKeysListener->onKeyReleased = [&lobbyKeys](engine::KeyCode, engine::Event*) { ++lobbyKeys; };
        // Stands in for the lobby's key handling. The modal has to see the key first, since under
        // Stop this count must stay at zero.
        dispatcher()->addEventListenerWithFixedPriority(lobbyKeysListener, 1);

        ProbeModal* modal = ProbeModal::make(150, c.policy);
        ASSERT_NE(modal, nullptr);
        dialogLayer()->addChild(modal);
        backKey();
        EXPECT_EQ(modal->getParent() == nullptr, c.closes);
        EXPECT_EQ(takeSounds(), c.sounds);
        EXPECT_EQ(lobbyKeys > 0, c.keyReachesLobby);
        // PassThrough and Stop leave the modal open, and it would meet the next case's key too.
        // The listener has to go as well: its lambda refers to lobbyKeys, which ends with this
        // pass of the loop.
        if (modal->getParent()) modal->removeFromParent();
        dispatcher()->removeEventListener(lobbyKeysListener);
        settle();
    }
}

TEST_F(ModalLayerTest, TapEndingOutsideTheGivenNodeClosesSilentlyInsideKeeps)
{
    ProbeModal* modal = ProbeModal::make(125, ModalLayer::BackKey::PassThrough);
    engine::Node* panel = engine::Node::create();
    panel->setContentSize(engine::Size(200, 100));
    panel->setPosition(500, 300);  // covers (500..700, 300..400)
    modal->addChild(panel);
    modal->closeOnTapOutside(panel);
    dialogLayer()->addChild(modal);

    tap(600, 350);
    EXPECT_EQ(modal->getParent(), dialogLayer());
    EXPECT_EQ(modal->touchesEnded, 1);
    // Beginning inside but ending outside counts as outside.
    dispatcher()->handleTouch(engine::EventTouch::EventCode::Began, 1, engine::Vec2(600, 350));
    dispatcher()->handleTouch(engine::EventTouch::EventCode::Moved, 1, engine::Vec2(800, 350));
    dispatcher()->handleTouch(engine::EventTouch::EventCode::Ended, 1, engine::Vec2(800, 350));
    EXPECT_EQ(modal->getParent(), nullptr);
    EXPECT_TRUE(takeSounds().empty());
}

TEST_F(ModalLayerTest, TopMostModalLayerTakesEveryTouchAndNothingBelowGetsIt)
{
    int lobbyPresses = 0;
    engine::Menu* lobbyMenu = engine::Menu::create();
    lobbyMenu->setPosition(0, 0);
    engine::MenuItem* button = engine::MenuItem::create([&lobbyPresses](engine::Ref*) { ++lobbyPresses; });
    button->setContentSize(engine::Size(100, 100));
    button->setPosition(100, 100);
    lobbyMenu->addChild(button);
    lobby->addChild(lobbyMenu, 1);

    // Proves that (100, 100) hits the button, so a count that stays at 1 further down means a
    // modal held the touch back.
    tap(100, 100);
    EXPECT_EQ(lobbyPresses, 1);

    ProbeModal* lower = ProbeModal::make(-1, ModalLayer::BackKey::PassThrough);
    ProbeModal* upper = ProbeModal::make(-1, ModalLayer::BackKey::PassThrough);
    GameComm::addDialogSceneToMainLayer(lower);
    GameComm::addDialogSceneToMainLayer(upper);
    // An alpha of -1 gives no veil, yet touches are still stopped, so the blocking does not depend
    // on one.
    EXPECT_EQ(lower->getVeil(), nullptr);
    tap(100, 100);
    tap(900, 600);
    EXPECT_EQ(upper->touchesBegan, 2);
    EXPECT_EQ(lower->touchesBegan, 0);
    EXPECT_EQ(lobbyPresses, 1);

    // With the upper layer gone, touches go to the lower one, still not to the lobby.
    upper->close();
    tap(100, 100);
    EXPECT_EQ(lower->touchesBegan, 1);
    EXPECT_EQ(lobbyPresses, 1);
}

TEST_F(ModalLayerTest, VeilCoversTheWindowAtTheGivenAlpha)
{
    // This modal is not added to any layer: the veil and both sizes must be ready once initModal
    // has run.
    ProbeModal* modal = ProbeModal::make(200, ModalLayer::BackKey::Stop);
    ASSERT_NE(modal->getVeil(), nullptr);
    EXPECT_EQ(modal->getVeil()->getFillColor().a, 200);
    EXPECT_EQ(modal->getVeil()->getContentSize(), director()->getWinSize());
    EXPECT_EQ(modal->getContentSize(), director()->getWinSize());
}

}  // namespace
