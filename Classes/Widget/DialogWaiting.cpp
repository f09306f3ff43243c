/*
 * Keeps one overlay that is moved between scenes rather than rebuilt. The show functions attach it
 * to the running scene's main layer and arm or cancel a single deadline timer, while hide detaches
 * it but leaves the object and its text in place. getInstance builds it when needed and refills
 * the bullet animation, whose pieces start one after another and then bob until stopEffect. If the
 * timer fires first, onDeadline logs, hides the overlay and shows a toast on the layer it covered.
 */
#include "Widget/DialogWaiting.h"

#include "Widget/DialogTip.h"
#include "core/GameComm.h"
#include "core/GameManager.h"
#include "engine/Log.h"
#include "engine/actions/Actions.h"
#include "engine/base/Director.h"
#include "engine/base/Random.h"
#include "engine/input/Event.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListener.h"
#include "engine/nodes/LayerColor.h"
#include "engine/render/Label.h"
#include "engine/render/NineSliceSprite.h"
#include "engine/render/Sprite.h"

namespace {

// Holds one reference, taken in getInstance and given back in destroyInstance; null until first
// use and again after destruction.
DialogWaiting* s_instance = nullptr;

// The pictures createWaitEffect picks from; the count follows the array, so an id can be added
// here alone.
const int kBulletIds[] = {1001, 1002, 1003, 1004, 1005, 1008, 1013, 1014, 1015, 1018, 1020};
constexpr int kBulletCount = sizeof kBulletIds / sizeof kBulletIds[0];

}  // namespace

DialogWaiting* DialogWaiting::getInstance(const char* tip, bool withEffect)
{
    // create returns an autoreleased object, so the extra retain is what keeps the overlay alive
    // while it has no parent.
    if (!s_instance) {
        s_instance = create(nullptr);
        if (!s_instance) return nullptr;
        s_instance->retain();
    }
    if (withEffect) s_instance->createWaitEffect();
    if (tip) s_instance->setTip(tip);
    return s_instance;
}

void DialogWaiting::destroyInstance()
{
    // The static pointer is cleared first, so anything that runs during the removal no longer
    // finds this instance. Our reference keeps the object alive until the release at the end.
    DialogWaiting* instance = s_instance;
    s_instance = nullptr;
    if (!instance) return;
    instance->removeFromParentAndCleanup(true);
    instance->release();
}

void DialogWaiting::show()
{
    showOnMainLayer(true);
}

void DialogWaiting::showUntilAnswered()
{
    showOnMainLayer(false);
}

void DialogWaiting::showOnMainLayer(bool withDeadline)
{
    engine::Node* layer = DialogTip::getRunningMainLayer();
    if (!layer) return;
    DialogWaiting* waiting = s_instance;
    // An overlay already on this layer keeps its animation, text and blocking flag; only the
    // deadline below changes. One left on another scene's layer must leave it first, since a node
    // can have only one parent.
    if (!waiting || waiting->getParent() != layer) {
        if (waiting && waiting->getParent()) waiting->removeFromParentAndCleanup(true);
        waiting = getInstance(nullptr, true);
        if (!waiting) return;
        layer->addChild(waiting, WAITING_Z);
        waiting->blockTouches = true;
    }
    // Cancelled in both modes: a repeated show() starts the time afresh, and showUntilAnswered()
    // drops a deadline left by an earlier show().
    waiting->unschedule(DEADLINE_KEY);
    if (!withDeadline) return;
    // The request site sends right after showing: the next request number is the one waited for.
    waiting->m_awaitedRequest = GameManager::getInstance()->requestCount();
    waiting->scheduleOnce([waiting](float) { waiting->onDeadline(); }, DEADLINE, DEADLINE_KEY);
}

void DialogWaiting::onDeadline()
{
    const std::string request = GameManager::getInstance()->requestName(m_awaitedRequest);
    engine::log("waiting overlay: no answer to %s within %.0f s", request.empty() ? "a request" : request.c_str(),
                static_cast<double>(DEADLINE));
    // Read before hide(), which detaches the overlay; afterwards getParent() would no longer give
    // the layer for the toast.
    engine::Node* layer = getParent();
    hide();
    DialogTip::getInstance()->addTip(NO_ANSWER_TEXT, layer);
}

void DialogWaiting::hide()
{
    // Does nothing when the overlay was never made or is already detached, so a reply arriving
    // after the deadline may call it again.
    DialogWaiting* waiting = s_instance;
    if (!waiting || !waiting->getParent()) return;
    waiting->removeFromParentAndCleanup(true);
    waiting->blockTouches = false;
}

DialogWaiting* DialogWaiting::create(const char* tip)
{
    return engine::createAutoreleased<DialogWaiting>(tip);
}

bool DialogWaiting::init(const char* /*tip*/)
{
    if (!engine::Layer::init()) return false;
    engine::Director* director = engine::Director::getInstance();
    engine::Size visible = director->getVisibleSize();
    setContentSize(visible);
    setTag(TAG_DIALOG_WAITING);
    engine::Vec2 centre(visible.width / 2, visible.height / 2);

    engine::NineSliceSprite* panel =
        engine::NineSliceSprite::createWithSpriteFrameName("select_img_6.png", engine::Rect(50, 50, 10, 10));
    if (panel) {
        panel->setContentSize(engine::Size(200, 120));
        panel->setPosition(centre);
        addChild(panel);
    }
    // An undrawn box of the panel's size that holds only the bullets, so createWaitEffect can
    // empty it without touching the panel or label.
    engine::Sprite* holder = engine::Sprite::create();
    holder->setContentSize(engine::Size(200, 120));
    holder->setPosition(centre);
    addChild(holder, 0, TAG_EFFECT_HOLDER);

    m_label = engine::Label::createWithTTF("", "fonts/FZY3JW.TTF", 38);
    // The text is centred 19 points, half its font size, above the box's top edge: with a visible
    // height of 640 that is 320 + 60 + 19 = 399.
    m_label->setPosition(visible.width / 2, holder->getPositionY() + holder->getContentSize().height / 2 + 19);
    addChild(m_label);

    auto* touch = engine::EventListenerTouchOneByOne::create();
    // Swallowing takes effect only for touches that onTouchBegan claims, so blockTouches decides
    // at each press whether the layers below get it.
    touch->setSwallowTouches(true);
    touch->onTouchBegan = [this](engine::Touch* t, engine::Event* e) { return onTouchBegan(t, e); };
    touch->onTouchMoved = [this](engine::Touch* t, engine::Event* e) { onTouchMoved(t, e); };
    touch->onTouchEnded = [this](engine::Touch* t, engine::Event* e) { onTouchEnded(t, e); };
    director->getEventDispatcher()->addEventListenerWithSceneGraphPriority(touch, this);
    auto* keys = engine::EventListenerKeyboard::create();
    keys->onKeyReleased = [this](engine::KeyCode code, engine::Event* e) { onKeyReleased(code, e); };
    director->getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys, this);
    return true;
}

void DialogWaiting::setTip(const char* tip)
{
    if (m_label) m_label->setString(tip ? tip : "");
}

engine::Sprite* DialogWaiting::getEffectHolder() const
{
    return static_cast<engine::Sprite*>(getChildByTag(TAG_EFFECT_HOLDER));
}

void DialogWaiting::createWaitEffect()
{
    engine::Sprite* holder = getEffectHolder();
    if (!holder) return;
    // Old pieces are stopped and removed before new ones come, so repeated calls do not pile up
    // bullets.
    stopEffect();
    holder->removeAllChildrenWithCleanup(true);
    // A random value of 0.5 gives 5.5, cut to index 5, which is id 1008. The clamp covers a value
    // of exactly 1, which would give 11, one past the end.
    int index = static_cast<int>(engine::random01() * kBulletCount);
    if (index >= kBulletCount) index = kBulletCount - 1;
    GameComm::createWaitEffect(holder, kBulletIds[index]);
    const std::vector<engine::Node*> pieces = holder->getChildren();
    for (size_t j = 0; j < pieces.size(); ++j) {
        engine::Node* piece = pieces[j];
        // Clears any actions the piece already has, so that only the staggered start moves it.
        // Piece j waits 0.2 * j seconds, the third one 0.4 s, which makes the row move as a wave.
        piece->stopAllActions();
        piece->runAction(
            engine::Sequence::create({engine::DelayTime::create(0.2f * static_cast<float>(j)),
                                      engine::CallFuncN::create([this](engine::Node* node) { showEffect(node); })}));
    }
}

void DialogWaiting::showEffect(engine::Ref* piece)
{
    auto* node = dynamic_cast<engine::Node*>(piece);
    if (!node) return;
    // The halving is done in integers, so tag 25 gives a height of 12.
    float h = static_cast<float>(node->getTag() / 2);
    // Up, back, down, back: the four moves add up to zero, so the bullet does not drift however
    // often the 1.2 s cycle repeats.
    auto* bob = engine::Sequence::create({
        engine::MoveBy::create(0.3f, engine::Vec2(0, h)),
        engine::MoveBy::create(0.3f, engine::Vec2(0, -h)),
        engine::MoveBy::create(0.3f, engine::Vec2(0, -h)),
        engine::MoveBy::create(0.3f, engine::Vec2(0, h)),
    });
    node->runAction(engine::RepeatForever::create(bob));
}

void DialogWaiting::showShadow()
{
    if (getChildByTag(TAG_SHADOW)) return;
    engine::LayerColor* shadow =
        engine::LayerColor::create(engine::Color4B(0, 0, 0, 125), getContentSize().width, getContentSize().height);
    shadow->setPosition(0, 0);
    // At z -1 the veil is drawn behind the panel, holder and label, which are all at z 0.
    addChild(shadow, -1, TAG_SHADOW);
}

void DialogWaiting::hideShadow()
{
    if (getChildByTag(TAG_SHADOW)) removeChildByTag(TAG_SHADOW, true);
}

bool DialogWaiting::onTouchBegan(engine::Touch*, engine::Event*)
{
    return blockTouches;
}

void DialogWaiting::onTouchMoved(engine::Touch*, engine::Event*) {}

void DialogWaiting::onTouchEnded(engine::Touch*, engine::Event*) {}

void DialogWaiting::onKeyReleased(engine::KeyCode, engine::Event* event)
{
    // Does not look at blockTouches: keys stop here even when touches pass through.
    if (event) event->stopPropagation();
}

void DialogWaiting::stopEffect()
{
    engine::Sprite* holder = getEffectHolder();
    if (!holder) return;
    // Ends both running bobs and delayed starts that have not fired yet.
    for (engine::Node* piece : holder->getChildren()) piece->stopAllActions();
}

void DialogWaiting::removeFromParentAndCleanup(bool cleanup)
{
    stopEffect();
    engine::Layer::removeFromParentAndCleanup(cleanup);
}
