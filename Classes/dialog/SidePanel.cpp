// Side panels: the slides in and out, and the taps outside.
#include "dialog/SidePanel.h"

#include "engine/actions/ActionInstants.h"
#include "engine/actions/ActionMove.h"
#include "engine/actions/Sequence.h"
#include "engine/base/Director.h"
#include "engine/ui/Menu.h"

#include <cmath>

namespace {
// Moves the panel between its place and the outside of its edge, with one tagged action at a time.
// Entering and leaving both go through slideTo(), which records the direction, sets the buttons
// and closes the panel after an outward slide. A tap outside starts that slide, while the
// inherited back-key handling calls close() directly.
constexpr int kSlideActionTag = 0x51de;
}

bool SidePanel::initSidePanel(const engine::Size& size, Edge edge, BackKey policy, bool ignoreButtonsWhileSliding)
{
    if (!initModal(-1, policy)) return false;
    // Must follow initModal(), which sets the window's size; the outside-tap test needs the
    // panel's own rectangle.
    setContentSize(size);
    m_edge = edge;
    m_ignoreButtonsWhileSliding = ignoreButtonsWhileSliding;
    closeOnTapOutside(this);
    return true;
}

void SidePanel::runEnterAction()
{
    const float W = engine::Director::getInstance()->getWinSize().width;
    slideTo(m_edge == Edge::Right ? W - getContentSize().width : 0, Slide::In);
}

void SidePanel::runExitAction()
{
    // Keeps a second tap from restarting the slide. A slide inwards is not protected and simply
    // turns round.
    if (m_slide == Slide::Out) return;
    const float W = engine::Director::getInstance()->getWinSize().width;
    slideTo(m_edge == Edge::Right ? W : -getContentSize().width, Slide::Out);
}

void SidePanel::onTapOutside()
{
    runExitAction();
}

void SidePanel::slideTo(float x, Slide slide)
{
    // Drops the earlier slide together with its end callback, so a panel called back in while
    // leaving is not closed.
    stopActionByTag(kSlideActionTag);
    m_slide = slide;
    setButtonsEnabled(!m_ignoreButtonsWhileSliding);
    // Timed from the current position, which keeps the speed constant: a left panel 600 wide,
    // turned round at x = -300, has 300 points left and takes 0.2 seconds.
    const float duration = std::fabs(x - getPositionX()) / SPEED;
    engine::Action* move = engine::Sequence::create(
        {engine::MoveTo::create(duration, engine::Vec2(x, getPositionY())), engine::CallFunc::create([this, slide] {
             m_slide = Slide::None;
             setButtonsEnabled(true);
             // Comes last, after the panel's own state has been updated, because closing may end
             // the panel.
             if (slide == Slide::Out) close();
         })});
    move->setTag(kSlideActionTag);
    runAction(move);
}

void SidePanel::setButtonsEnabled(bool enabled)
{
    if (m_buttons) m_buttons->setEnabled(enabled);
}
