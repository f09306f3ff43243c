// The lobby's player badge.
#include "scene/HeadItem.h"

#include "engine/Log.h"
#include "engine/base/Director.h"
#include "engine/base/Ref.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListener.h"
#include "engine/input/Touch.h"
#include "engine/render/Label.h"
#include "engine/render/ProgressTimer.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrameCache.h"

#include "Widget/DialogWaiting.h"
#include "Widget/WidgetNum.h"
#include "app/GameFlowLinks.h"
#include "core/GameDelegate.h"
#include "core/GameManager.h"
#include "data/GameGradingManager.h"
#include "data/GameHeadManager.h"
#include "data/GameUser.h"
#include "data/QuorGameObjGrading.h"
#include "data/QuorGameObjHead.h"
#include "data/QuorGameObjUser.h"
#include "dialog/HeadSprite.h"
#include "dialog/LobbyIds.h"
#include "msg_head.pb.h"
#include "msg_quorhall.pb.h"
#include "obj_user.pb.h"
#include "scene/SceneUtil.h"

#include <cstdio>

namespace {

// Builds a badge from the own user's record and keeps it current by two routes: delegates
// registered at construction for nickname and head changes, and onRspData for a pushed user
// message. Grade and level are always read from the shared record, which profile() fetches afresh
// and which may be null, so its users allow for that. initItem creates the child nodes that the
// refresh methods use without a null test, so it has to run before them.
QuorGameObjUser* profile()
{
    return GameManager::getInstance()->getGameUser()->getGameUserdata();
}

}  // namespace

HeadItem::HeadItem()
{
    auto* nickListener = MakeDelegate(this, &HeadItem::onRspChangeNick);
    // Kept because the destructor must hand the same object to removeChangeNickNotify; a delegate
    // left registered would call into a destroyed badge.
    m_nickListener = nickListener;
    GameManager::getInstance()->getGameUser()->appendChangeNickNotify(nickListener);
    auto* headListener = MakeDelegate(this, &HeadItem::onRspChangeHead);
    m_headListener = headListener;
    GameHeadManager::getInstance()->appendChangeHeadDelegate(headListener);
}

HeadItem::~HeadItem()
{
    GameManager::getInstance()->getGameUser()->removeChangeNickNotify(m_nickListener);
    if (GameHeadManager::hasInstance()) GameHeadManager::getInstance()->removeChangeHeadDelegate(m_headListener);
}

HeadItem* HeadItem::create()
{
    return engine::createAutoreleased<HeadItem>();
}

bool HeadItem::initItem()
{
    engine::Sprite* background = SceneUtil::frameSprite("comm_img_20.png");
    engine::Size size = background->getContentSize();
    setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    setContentSize(size);
    background->setPosition(size.width / 2, size.height / 2);
    addChild(background);

    QuorGameObjUser* own = profile();
    m_headSprite = engine::Sprite::create();
    addChild(m_headSprite, 1);
    showHead(own ? own->icon : 0);
    m_headSprite->setPosition(41 + 14, 58);

    m_nameLabel = SceneUtil::label(own ? own->nickname : "", 26);
    m_nameLabel->setAnchorPoint(engine::Vec2(0, 0));
    m_nameLabel->setPosition(112, size.height / 2 + 6);
    addChild(m_nameLabel, 1);

    char text[256];
    std::snprintf(text, sizeof(text), "%s%d", SceneUtil::str(TEXT_USER_ID),
                  GameManager::getInstance()->getGameUser()->getUserId());
    engine::Label* id = SceneUtil::label(text, 22);
    id->setAnchorPoint(engine::Vec2(0, 1));
    id->setPosition(112, 60);
    addChild(id, 1);

    m_gradingLabel = SceneUtil::label("", 22);
    m_gradingLabel->setAnchorPoint(engine::Vec2(0, 1));
    // Starts 10 units after the right edge of the id text, whose width depends on its digits, so
    // the id label must be complete first.
    m_gradingLabel->setPosition(id->getPosition().x + id->getContentSize().width + 10, 60);
    m_gradingLabel->setVisible(false);
    addChild(m_gradingLabel, 1);
    setGrade();

    m_levelNode = engine::Node::create();
    m_levelNode->setPosition(id->getPosition().x - 7, 25);
    addChild(m_levelNode, 1);
    refreshLevel();

    engine::EventListenerTouchOneByOne* listener = engine::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [](engine::Touch*, engine::Event*) { return true; };
    listener->onTouchEnded = [this](engine::Touch* touch, engine::Event*) {
        // The tap is judged by where the finger lifts, in the badge's own coordinates; a finger
        // dragged off the badge opens nothing.
        engine::Vec2 local = convertToNodeSpace(touch->getLocation());
        engine::Size s = getContentSize();
        if (local.x < 0 || local.y < 0 || local.x > s.width || local.y > s.height) return;
        GameFlowLinks::playEffect(SOUND_CLICK);
        GameFlowLinks::openLobbyScreen(BTN_PROFILE);
    };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
    return true;
}

void HeadItem::showHead(int headId)
{
    engine::SpriteFrame* frame = HeadSprite::frameFor(headId);
    if (!frame) return;
    m_headSprite->setSpriteFrame(frame);
    float width = m_headSprite->getContentSize().width;
    // Brings each picture to a width of 82 whatever its frame's size: a width of 164 gives a scale
    // of 0.5. The width is read after the frame swap, and the test avoids dividing by zero.
    if (width > 0) m_headSprite->setScale(82 / width);
}

void HeadItem::setName(const char* name)
{
    m_nameLabel->setString(name ? name : "");
}

void HeadItem::setGrade()
{
    QuorGameObjUser* own = profile();
    QuorGameObjGrading* grading = own ? GameGradingManager::getInstance()->getGradingById(own->grading) : nullptr;
    m_gradingLabel->setString(grading ? grading->name : "");
}

void HeadItem::refreshLevel()
{
    // The row is rebuilt from nothing; without this, each refresh would stack another one over the
    // last.
    m_levelNode->removeAllChildren();
    QuorGameObjUser* own = profile();
    int level = own ? own->level : 0;
    // The left edge of the next piece: each piece adds its width, so caption and bar move right as
    // the level gains digits.
    float x = 0;
    if (WidgetNum* digits = WidgetNum::create("comm/num_lv.png", level, 1.0f, false, false, 0)) {
        digits->setAnchorPoint(engine::Vec2(0, 0.5f));
        digits->setPosition(0, 0);
        m_levelNode->addChild(digits);
        x += digits->getContentSize().width;
    }
    engine::Sprite* caption = SceneUtil::frameSprite("main_txt_ji.png");
    caption->setAnchorPoint(engine::Vec2(0, 0.5f));
    caption->setPosition(x, 0);
    m_levelNode->addChild(caption);
    x += caption->getContentSize().width;
    engine::Sprite* barBackground = engine::Sprite::create("comm/lv_probg.png");
    barBackground->setAnchorPoint(engine::Vec2(0, 0.5f));
    barBackground->setPosition(x, 0);
    m_levelNode->addChild(barBackground);
    engine::ProgressTimer* bar = engine::ProgressTimer::create(engine::Sprite::create("comm/lv_pro.png"));
    bar->setType(engine::ProgressTimer::Type::BAR);
    bar->setBarChangeRate(engine::Vec2(1, 0));
    bar->setMidpoint(engine::Vec2(0, 0));
    int exp = own ? own->exp : 0;
    int needexp = own ? own->needexp : 0;
    // Widened to 64 bits because exp * 100 leaves a 32-bit int once exp passes 21,474,836. The
    // division drops the fraction, so 1 of 3 shows 33, and a needexp of 0 shows a full bar instead
    // of dividing by zero.
    bar->setPercentage(needexp == 0 ? 100.0f : static_cast<float>(static_cast<long long>(exp) * 100 / needexp));
    engine::Size bs = barBackground->getContentSize();
    bar->setPosition(bs.width / 2, bs.height / 2);
    barBackground->addChild(bar);
}

// Name and head are taken from the message, but for grade and level it only signals a change and
// the values are re-read from the own user's record. That record must already hold the new values
// when this is called.
bool HeadItem::onRspData(const qv::obj_user& user)
{
    if (user.has_nickname()) setName(user.nickname().c_str());
    if (user.has_icon()) showHead(user.icon());
    if (user.has_grading()) setGrade();
    if (user.has_level() || user.has_exp() || user.has_needexp()) refreshLevel();
    return true;
}

bool HeadItem::onRspChangeNick(const qv::rsp_change_nick& rsp)
{
    if (rsp.has_nickname()) setName(rsp.nickname().c_str());
    return true;
}

bool HeadItem::onRspChangeHead(const qv::rsp_change_head& rsp)
{
    DialogWaiting::hide();
    if (rsp.has_headid()) {
        // Stored in the record too, so that a badge built later starts with this head; the picture
        // changes even without a record.
        if (QuorGameObjUser* own = profile()) own->icon = rsp.headid();
        showHead(rsp.headid());
    }
    return true;
}
