// A tab-like menu: the activated item stays selected, touching it again is refused while the
// refuse switch is on, and pressing another item clears the old selection first.
#pragma once

#include "engine/ui/Menu.h"

namespace engine {
class MenuItem;
class Ref;
}  // namespace engine

// Main thread only; callers set the public members after create().
class MenuSelectEffect : public engine::Menu {
public:
    // Called with an item when its selection is cleared.
    using DeselectSelector = void (engine::Ref::*)(engine::MenuItem*);

    // The engine menu's set-up. Autoreleased; null when it fails.
    static MenuSelectEffect* create();

    MenuSelectEffect() = default;

    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    // The pressed item is activated and stays selected.
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;
    // Clears the selection before the children go.
    void removeAllChildrenWithCleanup(bool cleanup) override;
    // Calls the deselect callback (when set) with the selected item, unselects and forgets it.
    void ClearSelectItem();

    // When on, a touch on the selected item is refused.
    bool refuseReselect = true;
    // Not owned; both null by default.
    engine::Ref* deselectTarget = nullptr;
    DeselectSelector deselectSelector = nullptr;
};
