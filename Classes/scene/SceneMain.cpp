// The lobby: layout, buttons, creation and teardown.
#include "scene/SceneMain.h"

#include "engine/Log.h"
#include "engine/base/Director.h"
#include "engine/nodes/Scene.h"
#include "engine/render/Label.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItem.h"

#include "Widget/DialogTip.h"
#include "app/GameApplication.h"
#include "app/GameFlowLinks.h"
#include "core/GameManager.h"
#include "data/GameUser.h"
#include "data/QuorGameObjUser.h"
#include "scene/SceneUtil.h"

#include <cstdio>

SceneMain::SceneMain()
{
    if (GameApplication* app = GameApplication::getApp()) app->setMainLayer(this);
}

SceneMain::~SceneMain()
{
    GameFlowLinks::dropCallbacksOf(this);
    GameFlowLinks::presenceHall(false, nullptr);
    GameFlowLinks::clearAllData();
    if (m_dialogLayer) m_dialogLayer->release();
    if (m_lobbyMenu) m_lobbyMenu->release();
    if (GameApplication* app = GameApplication::getApp())
        if (app->getMainLayer() == this) app->setMainLayer(nullptr);
}

engine::Scene* SceneMain::createScene()
{
    return SceneUtil::wrapInScene(create(), TAG_SCENE);
}

SceneMain* SceneMain::create()
{
    return SceneUtil::createWith<SceneMain>();
}

engine::MenuItem* SceneMain::addButton(int tag, const char* frame, float scale)
{
    engine::MenuItem* item = SceneUtil::scaleButton(frame, [this](engine::Node* sender) { onMenuCallback(sender); });
    item->setTag(tag);
    item->setScale(scale);
    m_lobbyMenu->addChild(item);
    return item;
}

bool SceneMain::initItem()
{
    GameFlowLinks::addKeptSheet("res/main_res");
    GameFlowLinks::addKeptSheet("res/icon_res");
    GameFlowLinks::addKeptSheet("res/role_res");
    engine::Size win = engine::Director::getInstance()->getWinSize();
    const float W = win.width, H = win.height;

    engine::Sprite* background = engine::Sprite::create("res/main_bg1.jpg");
    background->setPosition(W / 2, H / 2);
    addChild(background);
    createUIEffect(background);

    // Badge: frame, own nickname and id.
    engine::Sprite* badge = SceneUtil::frameSprite("comm_img_20.png");
    engine::Size bs = badge->getContentSize();
    badge->setPosition(bs.width / 2, H - bs.height / 2);
    addChild(badge, 1, TAG_HEAD_ITEM);
    GameUser* user = GameManager::getInstance()->getGameUser();
    QuorGameObjUser* profile = user->getGameUserdata();
    engine::Label* name = SceneUtil::label(profile ? profile->nickname : "", 26);
    name->setAnchorPoint(engine::Vec2(0, 0));
    name->setPosition(112, bs.height / 2 + 6);
    badge->addChild(name);
    char idText[256];
    std::snprintf(idText, sizeof(idText), "%s%d", SceneUtil::str(42), user->getUserId());
    engine::Label* id = SceneUtil::label(idText, 22);
    id->setAnchorPoint(engine::Vec2(0, 1));
    id->setPosition(112, 60);
    badge->addChild(id);

    m_lobbyMenu = SceneUtil::fullMenu();
    m_lobbyMenu->retain();
    engine::Menu* chatMenu = SceneUtil::fullMenu();
    addChild(chatMenu);

    engine::MenuItem* settings = addButton(100017, "main_btn_set.png");
    engine::Size ss = settings->getContentSize();
    settings->setPosition(W - 25 - ss.width / 2, H - 5 - ss.height / 2);
    engine::MenuItem* mail = addButton(100012, "main_img_40.png");
    engine::Size ms = mail->getContentSize();
    mail->setPosition(settings->getPosition().x, settings->getPosition().y - ss.height / 2 - 15 - ms.height / 2);

    // Mode buttons.
    engine::MenuItem* m61 = addButton(101005, "main_img_34.png");
    engine::Size s61 = m61->getContentSize();
    m61->setPosition(s61.width / 2 + 165, H / 2);
    engine::MenuItem* m51 = addButton(101004, "main_img_35.png");
    engine::Size s51 = m51->getContentSize();
    m51->setPosition(m61->getPosition().x + s61.width / 2 + s51.width / 2, H / 2);
    engine::MenuItem* m41 = addButton(101000, "main_img_67.png");
    engine::Size s41 = m41->getContentSize();
    float top61 = H / 2 + s61.height / 2;
    m41->setPosition(m51->getPosition().x + s51.width / 2 + s41.width / 2, top61 - s41.height / 2);
    engine::MenuItem* picker = addButton(101003, "main_img_66.png");
    engine::Size sp = picker->getContentSize();
    float bottom61 = H / 2 - s61.height / 2;
    picker->setPosition(m41->getPosition().x - s41.width / 2 + sp.width / 2, bottom61 + sp.height / 2);

    // Top-up button under the badge.
    engine::MenuItem* charge = addButton(100015, "main_btn_charge.png", 0.7f);
    engine::Rect cb = charge->getBoundingBox();
    charge->setPosition(cb.size.width / 2 + 20, badge->getPosition().y - bs.height / 2 - 5 - cb.size.height / 2);

    // Bottom row.
    struct Bottom {
        int tag;
        const char* frame;
        const char* caption;
    };
    static const Bottom kBottom[] = {{100006, "main_img_41.png", "main_img_42.png"},
                                     {100026, "main_img_47.png", "main_img_65.png"},
                                     {100008, "main_img_45.png", "main_img_46.png"},
                                     {100009, "main_img_72.png", "main_img_73.png"},
                                     {100010, "main_img_49.png", "main_img_50.png"}};
    float right = 515;
    for (const Bottom& b : kBottom) {
        engine::MenuItem* item = addButton(b.tag, b.frame);
        engine::Size s = item->getContentSize();
        item->setPosition(right + s.width / 2, s.height / 2 + 5);
        engine::Sprite* caption = SceneUtil::frameSprite(b.caption);
        caption->setPosition(s.width / 2, caption->getContentSize().height / 2 + 8);
        item->addChild(caption, 2);
        right += s.width + 25;
    }

    // Right column under the mail button.
    static const std::pair<int, const char*> kColumn[] = {{100023, "main_checkin.png"},
                                                          {100019, "main_btn_cdkey.png"},
                                                          {100022, "main_btn_help.png"},
                                                          {100021, "main_btn_share.png"}};
    engine::Node* previous = mail;
    for (const auto& c : kColumn) {
        engine::MenuItem* item = addButton(c.first, c.second);
        float y =
            previous->getPosition().y - previous->getContentSize().height / 2 - 15 - item->getContentSize().height / 2;
        item->setPosition(mail->getPosition().x, y);
        if (c.first == 100021) item->setVisible(false);
        previous = item;
    }

    addChild(m_lobbyMenu, 2, TAG_LOBBY_MENU);
    m_dialogLayer = engine::Layer::create();
    m_dialogLayer->retain();
    addChild(m_dialogLayer, DIALOG_LAYER_Z);

    createLevelMode();
    GameFlowLinks::requestLevelAward();
    return true;
}

void SceneMain::createUIEffect(engine::Sprite*) {}

void SceneMain::createLevelMode() {}

void SceneMain::onMenuCallback(engine::Node* sender)
{
    GameFlowLinks::playEffect(0);
    if (!sender) return;
    int tag = sender->getTag();
    if (tag == 100014 || tag == 100016) return;
    if (tag == 100007) {
        SceneUtil::toast(SceneUtil::str(225));
        return;
    }
    engine::log("lobby button %d: its screen is not part of this build", tag);
}
