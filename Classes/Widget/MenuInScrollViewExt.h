// A menu inside a scroll view that also tells a drag from a press: a touch that moved more than
// 15 points activates nothing.
#pragma once

#include "Widget/MenuInScrollView.h"

class MenuInScrollViewExt : public MenuInScrollView {
public:
    // A move of more than this many points in x or in y makes the touch a drag.
    static constexpr float DRAG_THRESHOLD = 15.0f;

    MenuInScrollViewExt() = default;

    // As the scroll-view menu, and records where the touch began.
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchMoved(engine::Touch* touch, engine::Event* event) override;
    // A dragged touch unselects its item; otherwise the item is activated and stays selected.
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;

    bool touchMoved = false;
    engine::Vec2 touchStart;
};
