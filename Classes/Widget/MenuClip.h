// A menu that takes only touches inside its clip node (a scroll or table view's visible part, or
// any node's content rectangle); a drag of 15 points cancels the activation.
#pragma once

#include "engine/base/Geometry.h"
#include "engine/ui/Menu.h"

// Main thread only; callers set the public members after create().
class MenuClip : public engine::Menu {
public:
    static constexpr float DRAG_THRESHOLD = 15.0f;

    // The engine menu's set-up. Autoreleased; null when it fails.
    static MenuClip* create();

    MenuClip() = default;

    // Refused without a clip node or outside its rectangle.
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchMoved(engine::Touch* touch, engine::Event* event) override;
    // The pressed item is unselected, then activated unless dragged; without `keepSelected` it
    // is also forgotten.
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;
    // Unselects and forgets the pressed item.
    void unSelectItem();

    // Not owned; a scroll or table view clips by its view size, any other node by its content.
    engine::Node* clipNode = nullptr;
    bool keepSelected = true;
    bool touchMoved = false;
    engine::Vec2 touchStart;
};
