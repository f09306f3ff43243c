/*
 * Plays a list of sprite frames on a sprite by way of the general frame action. An Animation holds
 * retained frames and timing; Animate::init expands its loops into one long run of equal steps and
 * hands FrameAnimate a callback that maps each step back to a frame. startWithTarget saves the
 * sprite's current frame if restoring is requested, and stop puts it back.
 */
#include "engine/render/Animation.h"

#include "engine/Log.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"

namespace engine {

Animation* Animation::create()
{
    return createAutoreleased<Animation>();
}

Animation* Animation::createWithSpriteFrames(const std::vector<SpriteFrame*>& frames, float delayPerUnit,
                                             unsigned loops)
{
    return createAutoreleased<Animation>(frames, delayPerUnit, loops);
}

Animation::~Animation()
{
    for (SpriteFrame* f : m_frames) f->release();
}

bool Animation::init(const std::vector<SpriteFrame*>& frames, float delayPerUnit, unsigned loops)
{
    for (SpriteFrame* f : frames) addSpriteFrame(f);
    m_delayPerUnit = delayPerUnit;
    m_loops = loops;
    return true;
}

void Animation::addSpriteFrame(SpriteFrame* frame)
{
    if (!frame) return;
    // Each entry holds its own reference, so a frame listed twice is retained twice and released
    // twice by the destructor.
    frame->retain();
    m_frames.push_back(frame);
}

void Animation::addSpriteFrameWithFile(const std::string& filename)
{
    Texture2D* texture = TextureCache::getInstance()->addImage(filename);
    if (!texture) return;
    addSpriteFrame(SpriteFrame::createWithTexture(texture, Rect(0, 0, static_cast<float>(texture->getPixelsWide()),
                                                                static_cast<float>(texture->getPixelsHigh()))));
}

Animate* Animate::create(Animation* animation)
{
    // A loop count of zero is refused too, as it would leave no steps to run.
    if (!animation || animation->getFrames().empty() || animation->getLoops() == 0) {
        log("Animate: no frames to animate");
        return nullptr;
    }
    return createAutoreleased<Animate>(animation);
}

Animate::~Animate()
{
    if (m_originalFrame) m_originalFrame->release();
    if (m_animation) m_animation->release();
}

bool Animate::init(Animation* animation)
{
    animation->retain();
    m_animation = animation;
    size_t frames = animation->getFrames().size();
    // One unit per frame and loop: 3 frames with 2 loops make 6 steps, and step 4 shows frame 4 %
    // 3 = 1. The frame count is captured here, so frames added to the animation later are not
    // shown.
    std::vector<float> units(frames * animation->getLoops(), 1.0f);
    return FrameAnimate::init(units, animation->getDelayPerUnit(), [this, frames](Node* target, size_t index) {
        if (auto* sprite = dynamic_cast<Sprite*>(target))
            sprite->setSpriteFrame(m_animation->getFrames()[index % frames]);
    });
}

void Animate::startWithTarget(Node* target)
{
    auto* sprite = dynamic_cast<Sprite*>(target);
    if (!sprite) log("Animate: target is not a sprite");
    // A restart without a stop() in between still holds the frame saved by the earlier run.
    if (m_originalFrame) m_originalFrame->release();
    m_originalFrame = nullptr;
    if (sprite && m_animation->getRestoreOriginalFrame()) {
        m_originalFrame = sprite->getSpriteFrame();
        m_originalFrame->retain();
    }
    FrameAnimate::startWithTarget(target);
}

void Animate::stop()
{
    if (m_originalFrame) {
        // Reads m_target, so the restoring stays ahead of the base class's stop().
        if (auto* sprite = dynamic_cast<Sprite*>(m_target)) sprite->setSpriteFrame(m_originalFrame);
        m_originalFrame->release();
        m_originalFrame = nullptr;
    }
    FrameAnimate::stop();
}

Animate* Animate::reverse() const
{
    // Borrowed pointers; the new Animation takes its own references, and the new Animate then
    // retains that animation.
    std::vector<SpriteFrame*> frames(m_animation->getFrames().rbegin(), m_animation->getFrames().rend());
    Animation* reversed =
        Animation::createWithSpriteFrames(frames, m_animation->getDelayPerUnit(), m_animation->getLoops());
    // createWithSpriteFrames does not take this flag, so it is carried over separately.
    reversed->setRestoreOriginalFrame(m_animation->getRestoreOriginalFrame());
    return Animate::create(reversed);
}

}  // namespace engine
