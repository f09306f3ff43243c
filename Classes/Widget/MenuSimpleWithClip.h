// A list menu that never swallows touches: with its clip switch on it takes only touches inside
// its clip view and can refuse the last activated item; a drag of 15 points cancels the press.
#pragma once

#include <vector>

#include "engine/base/Geometry.h"
#include "engine/ui/Menu.h"

namespace engine {
class MenuItem;
class ScrollView;
}  // namespace engine

// Main thread only; callers set the public members after create().
class MenuSimpleWithClip : public engine::Menu {
public:
    // A move of this many points in x or in y (or more) makes the touch a drag.
    static constexpr float DRAG_THRESHOLD = 15.0f;

    // Window-sized like the list menu; its own listener never swallows. Items of the array are
    // added with z-order i. Autoreleased; null when the engine menu cannot be set up.
    static MenuSimpleWithClip* create();
    static MenuSimpleWithClip* createWithArray(const std::vector<engine::MenuItem*>& items);

    MenuSimpleWithClip() = default;

    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchMoved(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;
    void removeChild(engine::Node* child, bool cleanup = true) override;
    void removeAllChildrenWithCleanup(bool cleanup) override;

    // When on, a touch must lie in `clipNode`'s visible rectangle (a view is then required) and
    // `allowReselect` applies.
    bool clipEnabled = false;
    // The view the menu scrolls in (not owned).
    engine::ScrollView* clipNode = nullptr;
    bool allowReselect = true;
    bool keepSelected = true;
    // The item activated last (a child, not owned).
    engine::MenuItem* lastItem = nullptr;
    bool touchMoved = false;
    engine::Vec2 touchStart;
};
