/*
 * Stacks short messages on a layer: each new tip starts at three quarters of the visible height
 * and pushes the older ones up. Tips are found again by their tag among the layer's children, so
 * no list of them has to be kept in step. A null layer means the running scene's main layer.
 */
#include "Widget/DialogTip.h"

#include <vector>

#include "Widget/TipItem.h"
#include "engine/actions/Actions.h"
#include "engine/base/Director.h"
#include "engine/nodes/Scene.h"

namespace {

DialogTip* s_instance = nullptr;

constexpr int kMaxTips = 4;
constexpr int kTipZ = 10000;
constexpr float kRiseSeconds = 0.5f;
constexpr float kRisePoints = 40.0f;

std::vector<engine::Node*> tipsOf(engine::Node* layer)
{
    std::vector<engine::Node*> tips;
    for (engine::Node* child : layer->getChildren()) {
        if (child->getTag() == DialogTip::TAG_TIP) tips.push_back(child);
    }
    return tips;
}

}  // namespace

DialogTip* DialogTip::getInstance()
{
    if (!s_instance) s_instance = new DialogTip();
    return s_instance;
}

// Pointers from getInstance() are dead after this; the next call makes a new object.
void DialogTip::removeSelf()
{
    delete s_instance;
    s_instance = nullptr;
}

DialogTip::DialogTip() : m_visibleSize(engine::Director::getInstance()->getVisibleSize()) {}

engine::Node* DialogTip::getRunningMainLayer()
{
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    return scene ? scene->getChildByTag(TAG_SCENE_MAIN_LAYER) : nullptr;
}

void DialogTip::addTip(std::string text, engine::Node* layer)
{
    if (text.empty()) return;
    TipItem* tip = TipItem::create(std::move(text));
    if (!tip) return;
    tip->setTag(TAG_TIP);
    if (!layer) layer = getRunningMainLayer();
    if (!layer) return;

    std::vector<engine::Node*> tips = tipsOf(layer);
    // The front one is the oldest, since tips share one z order and are added in turn. With four
    // on screen it goes and the other three rise.
    if (tips.size() >= kMaxTips) {
        tips.front()->removeFromParentAndCleanup(true);
        tips.erase(tips.begin());
    }
    for (engine::Node* old : tips) {
        old->runAction(engine::MoveBy::create(kRiseSeconds, engine::Vec2(0, kRisePoints)));
    }
    tip->setPosition(m_visibleSize.width / 2, m_visibleSize.height * 3 / 4);
    // With a visible height of 640 the new tip moves from 480 to 520 while a settled one before it
    // goes from 520 to 560, so they stay 40 apart.
    tip->runAction(engine::MoveBy::create(kRiseSeconds, engine::Vec2(0, kRisePoints)));
    layer->addChild(tip, kTipZ);
}

void DialogTip::removeAllTip(engine::Node* layer)
{
    if (!layer) layer = getRunningMainLayer();
    if (!layer) return;
    for (engine::Node* tip : tipsOf(layer)) tip->removeFromParentAndCleanup(true);
}
