// The touch menu of the lobby's lists and tabs: a press on a row does nothing when the finger drags
// the list, the activated row stays highlighted as the current choice, touches outside the owning
// scroll or table view are refused, and a held press can be reported as a long press.
#pragma once

#include "engine/base/Geometry.h"
#include "engine/ui/Menu.h"

class GameDelegateBase;

namespace engine {
class MenuItem;
class ScrollView;
}  // namespace engine

// Main thread only. Callers set the public members directly after create() and add the items as
// children.
class MenuSimple : public engine::Menu {
public:
    // A move of this many points in x or in y (or more) makes the touch a drag.
    static constexpr float DRAG_THRESHOLD = 20.0f;
    // Seconds a press must be held to count as a long press.
    static constexpr float LONG_PRESS_SECONDS = 0.4f;
    // Points by which re-stacked items overlap.
    static constexpr float RELAYOUT_OVERLAP = 2.0f;

    // A window-sized menu at the window centre with no items and a one-by-one listener of its
    // own that swallows the touches it takes exactly when `swallowTouches`. Autoreleased; null
    // when the engine menu cannot be set up.
    static MenuSimple* create(bool swallowTouches);

    MenuSimple() = default;
    // Ends a running long press without calling its delegate, then deletes the delegate.
    ~MenuSimple() override;

    // Taken when the touch lies in the menu, on an enabled item other than `keptItem` (unless
    // `allowReselect`), and inside `ownerTableView`'s visible rectangle when one is set.
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    // Marks the touch as a drag past the threshold and unselects the pressed item (unless it is
    // the kept one). The pressed item never changes during a touch.
    void onTouchMoved(engine::Touch* touch, engine::Event* event) override;
    // Activates the pressed item when the touch was not dragged and no long press was reached.
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;
    // As the engine menu, and a long press in progress ends (its delegate gets null).
    void onTouchCancelled(engine::Touch* touch, engine::Event* event) override;
    // Counts the long press; from LONG_PRESS_SECONDS on it calls the delegate with the pressed
    // item (an engine::MenuItem* passed as void*) every frame until the touch ends.
    void update(float dt) override;
    // Forget the selected and kept items before the children go.
    void removeAllChildrenWithCleanup(bool cleanup) override;
    void removeChild(engine::Node* child, bool cleanup = true) override;
    // A menu leaving the stage mid-press drops its long press without calling the delegate.
    void onExit() override;

    // Stacks the image items from the top down, each overlapping the next by RELAYOUT_OVERLAP;
    // nothing unless `relayoutEnabled`.
    void relayoutChildPos();
    // Ends the long press: the counter returns to 0, the per-frame update stops and the delegate
    // (if set) is called with null.
    void stopUpdate();

    // The owning scroll or table view (not owned): when set, a touch must also lie in its world
    // origin plus its view size.
    engine::ScrollView* ownerTableView = nullptr;
    // The current touch was dragged past the threshold.
    bool touchMoved = false;
    // When false, a touch beginning on `keptItem` is refused.
    bool allowReselect = false;
    // After activation the item stays highlighted as `keptItem`.
    bool keepSelected = true;
    // Where the current touch began.
    engine::Vec2 touchStart;
    // The item activated last and still shown selected (a child, not owned).
    engine::MenuItem* keptItem = nullptr;
    // Seconds the current press has been held (long press only).
    float pressTime = 0.0f;
    bool longPressReached = false;
    bool longPressEnabled = false;
    // Owned; receives the pressed item during a long press and null when it ends.
    GameDelegateBase* longPressDelegate = nullptr;
    // Re-stack the items after every touch step.
    bool relayoutEnabled = false;

private:
    // Stops counting without telling the delegate.
    void dropLongPress();
};
