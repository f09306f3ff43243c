// The lobby frame: background, title bars, title, back button and the live currency strip.
#include "dialog/LobbyFrame.h"

#include "engine/base/Director.h"
#include "engine/render/Label.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItem.h"

#include "app/GameFlowLinks.h"
#include "core/GameComm.h"
#include "core/GameDelegate.h"
#include "core/GameManager.h"
#include "data/GameArticleManager.h"
#include "data/GameHallManager.h"
#include "data/GameUser.h"
#include "data/QuorGameObjMyArticle.h"
#include "data/QuorGameObjUser.h"
#include "dialog/DialogBase.h"
#include "dialog/LobbyIds.h"
#include "dialog/LobbyScreenTable.h"
#include "obj_user.pb.h"
#include "scene/SceneUtil.h"

#include <string>

namespace {

// Lays out a full-window frame once from its spec, then keeps its currency counters current while
// on stage. onEnter first redraws the counters from stored data and then registers with two
// managers, and onExit takes both registrations back. Pushes and the initial redraw both find the
// labels by the spec's tags, so those tags must stay unique among the frame's children. Button
// presses meet in onButton, where the screen's handler comes before the default actions.
void showCount(engine::Label* label, int value)
{
    if (label) label->setString(std::to_string(value));
}

}  // namespace

LobbyFrame* LobbyFrame::create(const LobbyFrameSpec& spec)
{
    return engine::createAutoreleased<LobbyFrame>(spec);
}

bool LobbyFrame::init(const LobbyFrameSpec& spec)
{
    if (!engine::Node::init()) return false;
    m_spec = spec;
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    const float W = win.width, H = win.height;
    setContentSize(win);

    if (spec.background) {
        engine::Sprite* background = engine::Sprite::create("res/main_bg1.jpg");
        background->setPosition(W / 2, H / 2);
        addChild(background);
        GameComm::createUIEffect(background);
    }
    if (spec.titleBars) {
        // Called once per bar, since a node can have only one parent and each half needs its own
        // sprite.
        auto bar = [&spec] {
            return spec.titleBarFrame.empty() ? engine::Sprite::create("other/commTitleBg.png")
                                              : SceneUtil::frameSprite(spec.titleBarFrame);
        };
        engine::Sprite* right = bar();
        right->setFlippedX(true);
        const engine::Size s = right->getContentSize();
        right->setPosition(W - s.width / 2, H - s.height / 2);
        addChild(right);
        engine::Sprite* left = bar();
        // The bars are laid leftwards from the right edge. In a window 960 wide with bars of 480,
        // the right one is centred at 720 and the left one at 240.
        left->setPosition(W - s.width - s.width / 2, H - s.height / 2);
        addChild(left);
    }
    if (!spec.titleFrame.empty()) {
        m_title = SceneUtil::frameSprite(spec.titleFrame);
        const engine::Size s = m_title->getContentSize();
        m_title->setPosition(spec.titleAtLeft ? s.width / 2 : W / 2, H - s.height / 2);
        addChild(m_title);
    }

    m_menu = SceneUtil::fullMenu();
    // z 1 keeps the buttons above the background, bars and title, which are added at the default
    // order.
    addChild(m_menu, 1, spec.menuTag);
    m_back = SceneUtil::scaleButton("comm_img_25.png", [this](engine::Node* sender) { onButton(sender); });
    m_back->setTag(spec.backTag);
    const engine::Size b = m_back->getContentSize();
    m_back->setPosition(W - 25 - b.width / 2, H - 5 - b.height / 2);
    m_menu->addChild(m_back);
    // The strip is placed relative to the back button, so this must follow the button's
    // positioning. The label getters later search the frame's direct children for the label tags
    // passed here.
    if (spec.currencyStrip) {
        GameComm::createGoldAndDiamond(
            m_back->getPositionX() - b.width / 2 - 35, m_back->getPositionY() + 5, spec.goldLabelTag,
            spec.moneyLabelTag, this, spec.goldButtonTag, spec.moneyButtonTag, m_menu,
            [this](engine::Ref* sender) { onButton(static_cast<engine::Node*>(sender)); }, spec.stoneLabelTag,
            spec.stoneButtonTag);
    }
    return true;
}

engine::Label* LobbyFrame::getGoldLabel() const
{
    return dynamic_cast<engine::Label*>(getChildByTag(m_spec.goldLabelTag));
}

engine::Label* LobbyFrame::getMoneyLabel() const
{
    return dynamic_cast<engine::Label*>(getChildByTag(m_spec.moneyLabelTag));
}

engine::Label* LobbyFrame::getStoneLabel() const
{
    // -1 stands for no stone counter, so it must not be used as a tag to search for.
    return m_spec.stoneLabelTag == -1 ? nullptr : dynamic_cast<engine::Label*>(getChildByTag(m_spec.stoneLabelTag));
}

void LobbyFrame::onEnter()
{
    engine::Node::onEnter();
    // A listener already held means the frame is registered, and a second registration would
    // overwrite the pointer needed to remove the first.
    if (!m_spec.currencyStrip || m_profileListener) return;
    // Pushes that came while the frame was off stage are caught up here.
    refreshAll();
    auto* profileListener = MakeDelegate(this, &LobbyFrame::onRspObjUser);
    // The member keeps only the base type, while the typed local goes to the hall manager's append
    // call.
    m_profileListener = profileListener;
    GameHallManager::getInstance()->appendObjUserDelegate(profileListener);
    m_articleListener = MakeDelegate(this, &LobbyFrame::onRspMyArticles);
    GameArticleManager::getInstance()->appendDelegate(m_articleListener);
}

void LobbyFrame::onExit()
{
    // The listeners call back into this frame, so they are withdrawn before it leaves the stage.
    detach();
    engine::Node::onExit();
}

void LobbyFrame::detach()
{
    // A removed manager deleted its listeners with itself.
    if (m_profileListener && GameHallManager::hasInstance())
        GameHallManager::getInstance()->removeObjUserDelegate(m_profileListener);
    if (m_articleListener && GameArticleManager::hasInstance())
        GameArticleManager::getInstance()->removeDelegate(m_articleListener);
    // Cleared even when the manager is gone. This makes a repeated detach harmless and lets the
    // next onEnter register again.
    m_profileListener = nullptr;
    m_articleListener = nullptr;
}

void LobbyFrame::refreshAll()
{
    if (const QuorGameObjUser* profile = GameManager::getInstance()->getGameUser()->getGameUserdata()) {
        showCount(getGoldLabel(), profile->gold);
        showCount(getMoneyLabel(), profile->money);
    }
    // The argument is unused, so null lets the first redraw share the push's path for the stones.
    onRspMyArticles(nullptr);
}

bool LobbyFrame::onRspObjUser(const qv::obj_user& pushed)
{
    const QuorGameObjUser* profile = GameManager::getInstance()->getGameUser()->getGameUserdata();
    if (!profile) return true;
    // The message only tells which counters changed; the figures come from the stored profile,
    // which must therefore be updated before this runs. A push with gold alone leaves the diamond
    // label as it is.
    if (pushed.has_gold()) showCount(getGoldLabel(), profile->gold);
    if (pushed.has_money()) showCount(getMoneyLabel(), profile->money);
    return true;
}

bool LobbyFrame::onRspMyArticles(void*)
{
    if (engine::Label* stones = getStoneLabel()) {
        const QuorGameObjMyArticle* owned =
            GameArticleManager::getInstance()->getMyArticleById(GameComm::ARTICLE_STAR_STONE);
        // Without an owned record the counter shows 0 instead of keeping an old figure.
        showCount(stones, owned ? owned->itemcount : 0);
    }
    return true;
}

void LobbyFrame::onButton(engine::Node* sender)
{
    if (!sender) return;
    const int tag = sender->getTag();
    // A handler that returns true for the back tag also stops the screen from closing, so it must
    // then close the screen itself if that is wanted.
    if (m_handler && m_handler(tag)) return;
    if (tag == m_spec.backTag) {
        // Climbs to the nearest enclosing dialog, so the frame may sit at any depth inside it. It
        // returns straight after close and touches no member again, as closing can take this frame
        // down too. Without such a dialog the press does nothing.
        for (engine::Node* n = getParent(); n; n = n->getParent()) {
            if (auto* screen = dynamic_cast<DialogBase*>(n)) {
                screen->close(SOUND_CLOSE);
                return;
            }
        }
        return;
    }
    // The gold and stone buttons match neither branch, so they act only through the handler.
    if (tag == m_spec.moneyButtonTag) {
        GameFlowLinks::playEffect(SOUND_CLICK);
        LobbyScreenTable::open(BTN_CHARGE);
    }
}
