// The lobby's side panels (friends and private chat from the right, world chat from the left): a tall
// modal panel that slides in from a window edge with a move of |distance| / 1500 seconds, swallows every
// touch, and slides back out and closes when a touch ends outside its rectangle (unless it is already
// sliding out). Asked to, it ignores its buttons while it slides.
//
// How a screen uses it: derive, initSidePanel(size, edge, back-key policy, ignore buttons while
// sliding), build the content within its size, setButtonsMenu(menu) for the menu to pause; the opener
// places it just outside its edge ((W, y) for the right, (-width, y) for the left), adds it and calls
// runEnterAction(). runExitAction() slides it out and closes it.
#pragma once

#include "dialog/ModalLayer.h"

namespace engine {
class Menu;
}

class SidePanel : public ModalLayer {
public:
    enum class Edge { Left, Right };
    enum class Slide { None, In, Out };
    static constexpr float SPEED = 1500;  // points per second

    bool initSidePanel(const engine::Size& size, Edge edge, BackKey policy, bool ignoreButtonsWhileSliding);
    void setButtonsMenu(engine::Menu* menu) { m_buttons = menu; }

    // Slides to its place inside the edge (right edge at the window's, or left edge at 0).
    void runEnterAction();
    // Slides back outside its edge, then closes. Nothing while already sliding out.
    void runExitAction();
    Slide getSlide() const { return m_slide; }
    Edge getEdge() const { return m_edge; }

protected:
    void onTapOutside() override;

private:
    void slideTo(float x, Slide slide);
    void setButtonsEnabled(bool enabled);

    Edge m_edge = Edge::Right;
    Slide m_slide = Slide::None;
    bool m_ignoreButtonsWhileSliding = false;
    engine::Menu* m_buttons = nullptr;
};
