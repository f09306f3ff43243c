// A menu inside a scroll view: it takes only touches inside the view's visible rectangle, and
// the activated item stays selected until another item is pressed.
#pragma once

#include "engine/base/Geometry.h"
#include "engine/ui/Menu.h"

namespace engine {
class MenuItem;
class Ref;
}  // namespace engine

// Main thread only; callers set the public members after create().
class MenuInScrollView : public engine::Menu {
public:
    // Called with an item when its selection is cleared.
    using DeselectSelector = void (engine::Ref::*)(engine::MenuItem*);

    // The engine menu's set-up. Autoreleased; null when it fails.
    static MenuInScrollView* create();

    MenuInScrollView() = default;

    // Stores the view rectangle of the scroll view the menu lies in (the parent, or the parent's
    // parent when the menu is in the view's container); with a non-empty one the touch must lie
    // inside. A different item selected before is cleared first.
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    // The pressed item is activated and stays selected.
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;
    // Calls the deselect callback (when set) with the selected item, unselects and forgets it.
    void ClearSelectItem();

    // Not owned; both null by default.
    engine::Ref* deselectTarget = nullptr;
    DeselectSelector deselectSelector = nullptr;
    // The last stored view rectangle, in world space.
    engine::Rect viewRect;
};
