// The network-break watcher's flag and its box.
#include "app/WidgetNetWorkBreak.h"

#include "engine/Log.h"
#include "engine/base/Director.h"
#include "engine/render/Label.h"
#include "engine/scheduler/Scheduler.h"

#include "Widget/DialogCommon.h"
#include "app/GameApplication.h"
#include "app/GameFlowLinks.h"
#include "core/GameDelegate.h"
#include "dialog/AboveDialogs.h"
#include "dialog/LobbyIds.h"
#include "scene/SceneUtil.h"

WidgetNetWorkBreak* WidgetNetWorkBreak::create()
{
    auto* watcher = new (std::nothrow) WidgetNetWorkBreak();
    if (watcher && watcher->initSelf()) {
        watcher->autorelease();
        return watcher;
    }
    // Deleting also serves a watcher whose init failed after it was scheduled: its destructor
    // takes it off the scheduler again.
    delete watcher;
    return nullptr;
}

bool WidgetNetWorkBreak::initSelf()
{
    // Priority 0, and not paused: the node never enters a scene, so entering one cannot be what
    // starts its updates.
    engine::Director::getInstance()->getScheduler()->scheduleUpdate(this, 0, false);
    return Node::init();
}

WidgetNetWorkBreak::~WidgetNetWorkBreak()
{
    // The director may already be gone at the end of the run.
    if (engine::Director* director = engine::Director::peekInstance())
        director->getScheduler()->unscheduleAllForTarget(this);
}

void WidgetNetWorkBreak::onActive()
{
    engine::log("onActive**********************");
    // Several notices before the next update leave one raised flag and so lead to one box.
    m_active = true;
}

void WidgetNetWorkBreak::update(float)
{
    if (!m_active.load()) return;
    // Without a root layer, or when create returns null below, the flag stays up and the next
    // frame tries again; it is lowered only after the box has been added.
    if (!AboveDialogs::runningRootLayer()) return;
    const engine::Color4B cancelColour(21, 117, 0, 255), okColour(198, 96, 0, 255);
    engine::Label* cancel = SceneUtil::buttonLabel(SceneUtil::str(TEXT_CANCEL), 28, cancelColour);
    engine::Label* ok = SceneUtil::buttonLabel(SceneUtil::str(TEXT_OK), 28, okColour);
    DialogCommon* box =
        DialogCommon::create("comm_img_1.png", cancel, "comm_img_2.png", ok, SceneUtil::str(TEXT_NETWORK_BREAK),
                             engine::Size(500, 350), engine::Node::create());
    if (!box) return;
    box->delegate = MakeDelegate(this, &WidgetNetWorkBreak::BtnClickCallBack);
    AboveDialogs::addToRunningScene(box);
    m_active = false;
}

bool WidgetNetWorkBreak::BtnClickCallBack(void*)
{
    // The argument is ignored, so both buttons act alike: back to the login through the
    // application object, or an exit when there is none.
    if (GameApplication* app = GameApplication::getApp())
        app->serverOverBackToLogin(nullptr);
    else
        GameFlowLinks::exitApp();
    return true;
}
