/*
 * Places a hole and corner marks over one target and passes a tap inside it to the delegate.
 * initItem() stores the delegate and the record before it calls onReceiveClickPosition(), which
 * reads the record to choose a bubble. That call builds the marks, which also serve as `target`,
 * and then the cover. onTouchEnded() clears `target` but keeps `marks`, so a later tap is reported
 * with endedWithoutTarget set until a new position arrives.
 */
#include "Widget/DialogGuideLayer.h"

#include "Widget/GuideNode.h"
#include "Widget/GuideTip.h"
#include "core/CommStr.h"
#include "core/GameDelegateBase.h"
#include "data/QuorGameObjGuideItem.h"
#include "engine/actions/ActionScale.h"
#include "engine/actions/Repeat.h"
#include "engine/actions/Sequence.h"
#include "engine/base/Director.h"
#include "engine/base/RefPtr.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListener.h"
#include "engine/input/Touch.h"
#include "engine/nodes/LayerColor.h"
#include "engine/render/ClippingNode.h"
#include "engine/render/NineSliceSprite.h"

namespace {

constexpr float kPulseScale = 0.9f;
constexpr float kPulseSeconds = 0.5f;
// Bubble texts of the record kinds 0 and 1 (table 0).
constexpr int kTipTextKind0 = 108;
constexpr int kTipTextKind1 = 109;

// ScaleBy multiplies the current scale, so its reverse leads back to the starting size and the
// pulse does not drift. One round takes a second: half a second down to 0.9 and half a second
// back.
engine::Action* pulseForever()
{
    auto* shrink = engine::ScaleBy::create(kPulseSeconds, kPulseScale);
    return engine::RepeatForever::create(engine::Sequence::create({shrink, shrink->reverse()}));
}

}  // namespace

DialogGuideLayer* DialogGuideLayer::create(engine::Vec2 targetPos, engine::Size targetSize,
                                           QuorGameObjGuideItem* guideItem, GameDelegateBase* delegate)
{
    auto* layer = new (std::nothrow) DialogGuideLayer();
    if (layer && layer->Layer::init() && layer->initItem(targetPos, targetSize, guideItem, delegate)) {
        layer->autorelease();
        return layer;
    }
    // The layer took the delegate, even when it could not be built.
    if (layer) {
        delete layer;
    } else {
        delete delegate;
    }
    return nullptr;
}

DialogGuideLayer::~DialogGuideLayer()
{
    delete delegate;
}

bool DialogGuideLayer::initItem(engine::Vec2 targetPos, engine::Size targetSize, QuorGameObjGuideItem* guideItem_,
                                GameDelegateBase* delegate_)
{
    delegate = delegate_;
    guideItem = guideItem_;
    // All four numbers must be zero to mean no target; a target at (0, 0) that has a size still
    // counts.
    bool noTarget = targetPos.x == 0 && targetPos.y == 0 && targetSize.width == 0 && targetSize.height == 0;
    if (!noTarget) onReceiveClickPosition(targetPos, targetSize, true);

    auto* listener = engine::EventListenerTouchOneByOne::create();
    if (listener) {
        listener->setSwallowTouches(true);
        listener->onTouchBegan = [this](engine::Touch* t, engine::Event* e) { return onTouchBegan(t, e); };
        listener->onTouchMoved = [this](engine::Touch* t, engine::Event* e) { onTouchMoved(t, e); };
        listener->onTouchEnded = [this](engine::Touch* t, engine::Event* e) { onTouchEnded(t, e); };
        engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
    }
    return true;
}

void DialogGuideLayer::onReceiveClickPosition(engine::Vec2 pos, engine::Size size, bool posIsCorner)
{
    // The marks of a target already tapped stay on screen until a new target replaces them.
    if (marks) {
        removeChild(marks, true);
        marks = nullptr;
    }
    target = nullptr;
    // A second target gets a cover of its own: the old one would darken its hole.
    if (cover) {
        removeChild(cover, true);
        cover = nullptr;
    }

    marks = GuideNode::create(size);
    // Without marks there is no target either, so the next tap anywhere reaches the delegate.
    if (!marks) return;
    // A corner of (100, 200) with size 80 by 40 becomes the centre (140, 220).
    marks->setPosition(posIsCorner ? engine::Vec2(pos.x + size.width / 2, pos.y + size.height / 2) : pos);
    addChild(marks);
    target = marks;

    engine::NineSliceSprite* hole = engine::NineSliceSprite::create(COVER_FILE);
    // The cover is optional: if its image or its shade cannot be made, the target still takes
    // taps, just without the darkening.
    engine::ClippingNode* clip = hole ? engine::ClippingNode::create(hole) : nullptr;
    engine::LayerColor* shade = engine::LayerColor::create(engine::Color4B(0, 0, 0, COVER_ALPHA));
    if (clip && shade) {
        // The margin is split between opposite sides: a target of 80 by 40 gets a hole of 87 by
        // 47, which is 3.5 points beyond each edge before the pulse shrinks it.
        hole->setContentSize(engine::Size(size.width + HOLE_MARGIN, size.height + HOLE_MARGIN));
        hole->setPosition(marks->getPosition());
        hole->runAction(pulseForever());
        clip->setContentSize(getContentSize());
        // Inverted, so the shade is drawn outside the hole and not inside it.
        clip->setInverted(true);
        clip->setAlphaThreshold(1.0f);
        clip->addChild(shade);
        addChild(clip);
        cover = clip;
    }

    if (guideItem && (guideItem->type == 0 || guideItem->type == 1)) {
        const char* text = CommStr::getCommStr()->getStr(guideItem->type == 0 ? kTipTextKind0 : kTipTextKind1, 0);
        addTip(text, engine::Vec2(1, 0));
    }
}

// A tap inside the target clears it, so bubbles have to be added before that.
void DialogGuideLayer::addTip(const char* text, engine::Vec2 side)
{
    if (!target) return;
    GuideTip* tip = GuideTip::create(text, side, target->getPosition(), target->getContentSize(), TIP_FONT_SIZE);
    if (tip) addChild(tip);
}

bool DialogGuideLayer::onTouchBegan(engine::Touch*, engine::Event*)
{
    if (!modal) removeFromParent();
    return modal;
}

void DialogGuideLayer::onTouchMoved(engine::Touch*, engine::Event*) {}

void DialogGuideLayer::onTouchEnded(engine::Touch* touch, engine::Event*)
{
    endedWithoutTarget = false;
    if (target) {
        // The target's own box, not the pulsing marks' scaled one: the button does not shrink.
        const engine::Size& size = target->getContentSize();
        engine::Vec2 centre = convertToWorldSpace(target->getPosition());
        engine::Rect box(centre.x - size.width / 2, centre.y - size.height / 2, size.width, size.height);
        // A touch that ends outside the target is dropped: the delegate is not called and the
        // layer stays.
        if (!box.containsPoint(touch->getLocation())) return;
        target = nullptr;  // the marks stay on screen
    } else {
        endedWithoutTarget = true;
    }

    // The delegate usually removes the layer.
    engine::RefPtr<DialogGuideLayer> keep(this);
    // If the delegate drops the last other reference, the layer would be destroyed and would
    // delete the delegate while its Invoke() is still running. This reference puts that off until
    // the function ends.
    if (delegate) {
        delegate->Invoke(this);
    } else {
        removeFromParent();
    }
}
