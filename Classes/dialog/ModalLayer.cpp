// The modal layer: swallowing touch listener, veil, outside-tap closing and the back-key policies.
#include "dialog/ModalLayer.h"

#include "engine/base/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListener.h"
#include "engine/input/Touch.h"
#include "engine/nodes/LayerColor.h"

#include "dialog/LobbyIds.h"

namespace {
// Builds a layer that takes touches and keys for itself and turns some of them into a close.
// initModal() sets up the veil and the listeners; the listeners then call the virtual hooks, which
// a subclass may replace. The low z-order here keeps the veil behind content added with higher
// values, whatever the order of adding.
constexpr int kVeilZ = -1000;
}

bool ModalLayer::initModal(int veilAlpha, BackKey policy)
{
    if (!engine::Layer::init()) return false;
    engine::Director* director = engine::Director::getInstance();
    const engine::Size win = director->getWinSize();
    setContentSize(win);
    m_backKey = policy;
    // A negative alpha means no veil at all, while 0 still creates a fully transparent one. Values
    // above 255 are capped before the cast, as 300 would otherwise wrap to 44.
    if (veilAlpha >= 0) {
        m_veil = engine::LayerColor::create(
            engine::Color4B(0, 0, 0, static_cast<uint8_t>(veilAlpha > 255 ? 255 : veilAlpha)), win.width, win.height);
        if (!m_veil) return false;
        m_veil->setPosition(0, 0);
        addChild(m_veil, kVeilZ);
    }

    engine::EventDispatcher* dispatcher = director->getEventDispatcher();
    engine::EventListenerTouchOneByOne* touches = engine::EventListenerTouchOneByOne::create();
    touches->setSwallowTouches(true);
    touches->onTouchBegan = [this](engine::Touch* touch, engine::Event*) {
        onModalTouchBegan(touch);
        // Returning true claims the touch; without it the listener would get no moved or ended
        // events and would swallow nothing.
        return true;
    };
    touches->onTouchMoved = [this](engine::Touch* touch, engine::Event*) { onModalTouchMoved(touch); };
    touches->onTouchEnded = [this](engine::Touch* touch, engine::Event*) {
        // Only the place of release counts, so a drag that starts inside the area and ends outside
        // it also closes. The area is tested for null first because containsWorldPoint() returns
        // false for null, which would make each release look like an outside tap.
        if (m_outsideArea && !containsWorldPoint(m_outsideArea, touch->getLocation())) {
            onTapOutside();
            return;
        }
        onModalTouchEnded(touch);
    };
    dispatcher->addEventListenerWithSceneGraphPriority(touches, this);

    if (policy != BackKey::PassThrough) {
        engine::EventListenerKeyboard* keys = engine::EventListenerKeyboard::create();
        keys->onKeyReleased = [this](engine::KeyCode code, engine::Event* event) {
            // Stops each released key, not just Back, so that listeners further down do not react
            // to it.
            event->stopPropagation();
            if (code == engine::KeyCode::Back) onBackKey();
        };
        dispatcher->addEventListenerWithSceneGraphPriority(keys, this);
    }
    return true;
}

// The edges count as inside: with origin (100, 50) and size 200 by 80, x from 100 to 300 and y
// from 50 to 130 match.
bool ModalLayer::containsWorldPoint(const engine::Node* node, const engine::Vec2& worldPoint)
{
    if (!node) return false;
    const engine::Vec2 origin = node->convertToWorldSpace(engine::Vec2(0, 0));
    const engine::Size size = node->getContentSize();
    return worldPoint.x >= origin.x && worldPoint.x <= origin.x + size.width && worldPoint.y >= origin.y &&
           worldPoint.y <= origin.y + size.height;
}

void ModalLayer::onBackKey()
{
    switch (m_backKey) {
    case BackKey::CloseWithClick:
        close(SOUND_CLICK);
        return;
    case BackKey::CloseSilently:
        close();
        return;
    // Neither policy closes anything here; for Stop the key listener has already ended the event's
    // propagation.
    case BackKey::Stop:
    case BackKey::PassThrough:
        return;
    }
}
