// The lobby's top-up list.
#include "dialog/charge/SceneDialogCharge.h"

#include "engine/Log.h"
#include "engine/render/Label.h"
#include "engine/render/NineSliceSprite.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItem.h"
#include "engine/ui/TableView.h"

#include "Widget/DialogWaiting.h"
#include "app/GameFlowLinks.h"
#include "core/ChargeHelperAndroid.h"
#include "core/GameDelegate.h"
#include "data/GameArticleManager.h"
#include "data/PlayerChargeManager.h"
#include "data/QuorGameObjArticle.h"
#include "data/QuorGameObjChargeItem.h"
#include "dialog/LobbyFrame.h"
#include "dialog/LobbyIds.h"
#include "dialog/charge/ChargeOrder.h"
#include "msg_charge.pb.h"
#include "scene/SceneUtil.h"

#include <string>

namespace {

// Shows copies of the manager's offers, one special offer on the left and the ordinary ones in a
// table, and turns a press on a buy button into an order. init draws what the manager already
// holds, then asks for a fresh list, whose reply redraws both sides. A purchase runs through
// gotoCharge, which raises the waiting overlay and sends the order, to onRspOrder, which takes the
// overlay down and starts the payment or shows a tip as ChargeOrder decides. The lists, the left
// panel and the table's count must be refreshed together.
const engine::Color4B kBuyText(198, 96, 0, 255);

// Gives an empty name when the manager has no such article, so the amount labels then show just
// their numbers.
std::string diamondName()
{
    const QuorGameObjArticle* article =
        GameArticleManager::getInstance()->getArticleById(SceneDialogCharge::ARTICLE_DIAMONDS);
    return article ? article->name : std::string();
}

// The dialog keeps values instead of pointers because a later list reply can drop the manager's
// records while buttons made from them are still on screen.
SceneDialogCharge::Offer copyOf(const QuorGameObjChargeItem& item)
{
    // The values follow the order of Offer's fields. Four of them are plain ints, so a changed
    // order there would still compile and mix up amounts.
    return {item.chargeid, item.money, item.userdiamond, item.givediamond, item.img};
}

engine::MenuItem* buyButton(std::function<void(engine::Node*)> onClick)
{
    return SceneUtil::scaleButton("comm_img_2.png", std::move(onClick),
                                  SceneUtil::buttonLabel(SceneUtil::str(SceneDialogCharge::TEXT_BUY), 30, kBuyText));
}

}  // namespace

// The source starts without a cell size or builder, since both depend on the layout; init assigns
// the real one before the table gets its address.
SceneDialogCharge::SceneDialogCharge() : m_source(PER_ROW, engine::Size(), nullptr) {}

SceneDialogCharge* SceneDialogCharge::create()
{
    return engine::createAutoreleased<SceneDialogCharge>();
}

std::string SceneDialogCharge::priceText(int money)
{
    // The bytes are the UTF-8 form of the full-width yen sign. The integer division drops the
    // remainder, so 600 and 650 both read as 6.
    return "\xEF\xBF\xA5 " + std::to_string(money / 100);
}

bool SceneDialogCharge::init()
{
    if (!initModal(-1, BackKey::CloseWithClick)) return false;
    setTag(TAG_DIALOG_CHARGE);
    useSheet("res/charge_res");
    const engine::Size win = getContentSize();

    LobbyFrameSpec spec;
    spec.titleFrame = "charge_img_0.png";
    spec.titleAtLeft = true;
    spec.moneyButtonTag = -1;
    m_frame = LobbyFrame::create(spec);
    addChild(m_frame);
    // Here the diamond "+" does nothing, like the gold and stone ones.
    m_frame->setButtonHandler([](int tag) { return tag != TAG_CLOSE; });
    // Both panels are centred in the height below the title: a window 720 high with a title of 80
    // gives 640 and a centre at 320. Without a title the full height counts.
    const float titleBottom = win.height - (m_frame->getTitle() ? m_frame->getTitle()->getContentSize().height : 0);

    // Has to run before createSpecial and setCount, which read the two lists.
    refillLists();

    engine::Sprite* left = SceneUtil::frameSprite("charge_img_2.png");
    const engine::Size ps = left->getContentSize();
    left->setPosition(ps.width / 2 + 30, titleBottom / 2);
    addChild(left, 1);
    m_left = left;
    engine::Sprite* header = SceneUtil::frameSprite("charge_img_5.png");
    const float hh = header->getContentSize().height;
    header->setPosition(ps.width / 2, ps.height - 35 - hh / 2);
    left->addChild(header);
    m_area = engine::Node::create();
    // The 70 is the 35 points above the header plus 35 below it: in a panel 560 high with a header
    // of 50, the header ends at 475 and the area is 440 high.
    m_area->setContentSize(engine::Size(ps.width, ps.height - hh - 70));
    left->addChild(m_area);
    createSpecial();

    engine::NineSliceSprite* frame =
        engine::NineSliceSprite::createWithSpriteFrameName("charge_img_2.png", engine::Rect(150, 300, 50, 30));
    // The 90 covers three margins of 30: left of the panel, between panel and frame, and right of
    // the frame. In a window 1280 wide with a panel of 350 the frame is 840 wide and starts at
    // 410.
    const engine::Size fs(win.width - 90 - ps.width, ps.height);
    frame->setContentSize(fs);
    frame->setPosition(win.width - 30 - fs.width / 2, left->getPositionY());
    addChild(frame, 1);
    m_listFrame = frame;
    const engine::Size ts(fs.width - 70, fs.height - 50);
    // A row is two thirds of the view's height, so one and a half rows are visible at once. An
    // index outside m_normal yields a null node; the cast there gives both returns of the lambda
    // the same type, which its deduced return type requires.
    m_source = GridTableSource(PER_ROW, engine::Size(ts.width, ts.height / 1.5f), [this](int index) {
        if (index < 0 || index >= static_cast<int>(m_normal.size())) return static_cast<engine::Node*>(nullptr);
        return createNormalItem(m_normal[index]);
    });
    m_source.setCount(static_cast<int>(m_normal.size()));
    m_table = engine::TableView::create(&m_source, ts);
    m_table->setDirection(engine::ScrollView::Direction::Vertical);
    m_table->setVerticalFillOrder(engine::TableView::VerticalFillOrder::TopDown);
    m_table->setPosition((fs.width - ts.width) / 2, (fs.height - ts.height) / 2);
    frame->addChild(m_table);
    m_table->reloadData();

    // The handlers are registered after the layout because they use m_area and m_table, which must
    // exist by then.
    holdDelegate<PlayerChargeManager>(&PlayerChargeManager::setChargeDelegate,
                                      MakeDelegate(this, &SceneDialogCharge::onRspChargeList));
    listenTo<PlayerChargeManager>(&PlayerChargeManager::appendMyChargeDelegate,
                                  &PlayerChargeManager::removeMyChargeDelegate,
                                  MakeDelegate(this, &SceneDialogCharge::onRspMyCharge));
    // A late order reply must not reach a closed list.
    onDestroy([this] {
        // The check keeps the teardown from calling getInstance when the manager no longer exists.
        if (PlayerChargeManager::hasInstance()) PlayerChargeManager::getInstance()->clearOrderDelegate(this);
    });
    // Sent last, so that the handler for the reply is already in place.
    PlayerChargeManager::getInstance()->onReqChargeList();
    return true;
}

void SceneDialogCharge::refillLists()
{
    // The manager's ordinary list is type 1, its special offers type 2.
    PlayerChargeManager* charge = PlayerChargeManager::getInstance();
    // This runs again for each list reply; without the clearing, the offers would pile up as
    // duplicates.
    m_special.clear();
    m_normal.clear();
    for (const QuorGameObjChargeItem* item : charge->getChargeListByType(QuorGameObjChargeItem::kListSpecial))
        m_special.push_back(copyOf(*item));
    for (const QuorGameObjChargeItem* item : charge->getChargeListByType(QuorGameObjChargeItem::kListNormal))
        m_normal.push_back(copyOf(*item));
}

// Rebuilds the whole left area on each call: from init, after a list reply and after a top-up
// push. The note, button and price plate are stacked from the bottom up, each placed from the one
// before, and the picture goes in last because it needs the banner and the plate.
void SceneDialogCharge::createSpecial()
{
    m_area->removeAllChildrenWithCleanup(true);
    // The nodes behind these two pointers have just been removed. With no special offer they stay
    // null, so users of the getters must expect that.
    m_specialButton = nullptr;
    m_note = nullptr;
    if (m_special.empty()) return;
    // Only the first special offer is shown. It is a copy, which the button's callback captures in
    // turn, so refilling m_special cannot change what the button orders.
    const Offer s = m_special.front();
    const engine::Size a = m_area->getContentSize();

    engine::Sprite* banner = SceneUtil::frameSprite("charge_img_8.png");
    const engine::Size bs = banner->getContentSize();
    banner->setPosition(a.width / 2, a.height - bs.height / 2);
    m_area->addChild(banner);
    engine::Label* amount =
        SceneUtil::label(diamondName() + " " + std::to_string(s.userdiamond) + "+" + std::to_string(s.givediamond), 26);
    amount->setPosition(bs.width / 2, bs.height / 2);
    banner->addChild(amount);

    // True means the special offer is already used: it selects the "used" text here and makes
    // onClickSpecial refuse the order.
    const bool used = PlayerChargeManager::getInstance()->isFirstCharge();
    m_note = SceneUtil::label(SceneUtil::str(used ? TEXT_SPECIAL_USED : TEXT_SPECIAL_OPEN), 22);
    const float nh = m_note->getContentSize().height;
    m_note->setPosition(a.width / 2, nh / 2 + 30);
    m_area->addChild(m_note);

    engine::Menu* menu = engine::Menu::create();
    menu->setContentSize(a);
    menu->setPosition(0, 0);
    m_area->addChild(menu, 1);
    m_specialButton = buyButton([this, s](engine::Node*) { onClickSpecial(s); });
    const float bh = m_specialButton->getContentSize().height;
    // Leaves 10 points above the note: a note 24 high is centred at 42, so a button 60 high is
    // centred at 42 + 12 + 10 + 30 = 94.
    m_specialButton->setPosition(a.width / 2, m_note->getPositionY() + nh / 2 + 10 + bh / 2);
    menu->addChild(m_specialButton);

    engine::Sprite* plate = SceneUtil::frameSprite("charge_img_3.png");
    const engine::Size pl = plate->getContentSize();
    plate->setPosition(a.width / 2, m_specialButton->getPositionY() + bh / 2 + 20 + pl.height / 2);
    m_area->addChild(plate);
    engine::Label* price = SceneUtil::label(priceText(s.money), 26);
    price->setPosition(pl.width / 2, pl.height / 2);
    plate->addChild(price);

    engine::Sprite* picture = SceneUtil::frameSprite(s.img + ".png");
    // Halfway between the lower edges of the banner and the plate: with those edges at 400 and 144
    // the centre is at 272. The order of -1 below draws the picture behind both.
    picture->setPosition(a.width / 2,
                         (banner->getPositionY() / 2 - bs.height / 4) + (plate->getPositionY() / 2 - pl.height / 4));
    m_area->addChild(picture, -1);
}

// Builds one grid cell's content for m_source's callback. It stores nothing in the dialog, so the
// table can ask for the same offer again after a reload.
engine::Node* SceneDialogCharge::createNormalItem(const Offer& offer)
{
    engine::Sprite* slot = SceneUtil::frameSprite("charge_img_1.png");
    const engine::Size s = slot->getContentSize();
    engine::Label* amount = SceneUtil::label(diamondName() + " X" + std::to_string(offer.userdiamond), 26);
    amount->setPosition(s.width / 2, s.height - 27.5f);
    slot->addChild(amount);

    engine::Menu* menu = engine::Menu::create();
    menu->setContentSize(s);
    menu->setPosition(0, 0);
    slot->addChild(menu, 2);
    // Captures the offer by value: the parameter refers to an element of m_normal, which
    // refillLists clears while the button may still exist.
    engine::MenuItem* button = buyButton([this, offer](engine::Node*) { onClickNormal(offer); });
    button->setTag(TAG_OFFER_BUTTON);
    const float bh = button->getContentSize().height;
    button->setPosition(s.width / 2, bh / 2 + 15);
    menu->addChild(button);

    engine::Sprite* plate = SceneUtil::frameSprite("charge_img_4.png");
    const engine::Size pl = plate->getContentSize();
    plate->setPosition(s.width / 2, button->getPositionY() + bh / 2 + 10 + pl.height / 2);
    slot->addChild(plate);
    engine::Label* price = SceneUtil::label(priceText(offer.money), 24);
    price->setPosition(pl.width / 2, pl.height / 2);
    plate->addChild(price);

    engine::Sprite* picture = SceneUtil::frameSprite(offer.img + ".png");
    picture->setPosition(s.width / 2, (s.height / 2 - 27.5f + plate->getPositionY() / 2) - pl.height / 4 + 10);
    slot->addChild(picture, 1);
    return slot;
}

void SceneDialogCharge::onClickNormal(const Offer& offer)
{
    GameFlowLinks::playEffect(SOUND_BUY);
    gotoCharge(offer);
}

void SceneDialogCharge::onClickSpecial(const Offer& offer)
{
    GameFlowLinks::playEffect(SOUND_BUY);
    // Checked again at the press because the button stays in place when the offer is used; the
    // press then gives a toast and sends no order.
    if (PlayerChargeManager::getInstance()->isFirstCharge()) {
        SceneUtil::toast(SceneUtil::str(TEXT_SPECIAL_USED));
        return;
    }
    gotoCharge(offer);
}

void SceneDialogCharge::gotoCharge(const Offer& offer)
{
    PlayerChargeManager* charge = PlayerChargeManager::getInstance();
    // Kept for onRspOrder, which passes it to the payment. There is room for one order only, so a
    // second one sent before the answer would overwrite the id.
    m_orderChargeId = offer.chargeid;
    // No deadline: a second order must not start while the first one's answer is still to come.
    DialogWaiting::showUntilAnswered();
    // The order names the manager's record of the offer (null when a list reply dropped it).
    charge->onReqOrder(charge->getChargeByChargeId(offer.chargeid), MakeDelegate(this, &SceneDialogCharge::onRspOrder));
}

bool SceneDialogCharge::onRspOrder(const qv::rsp_charge_order& reply)
{
    // Comes before any decision, since the overlay has no deadline and must go away for refused
    // orders too.
    DialogWaiting::hide();
    const ChargeOrder::Outcome outcome =
        ChargeOrder::onReply(reply.result(), ChargeOrder::otherChannel(), reply.has_tip() ? &reply.tip() : nullptr);
    // Three cases: accepted with a channel other than "0" pays; accepted with "0" does nothing
    // more here; refused shows the tip, if the reply had one.
    if (outcome.pay)
        ChargeHelperAndroid::doCharge(m_orderChargeId, reply.orderid().c_str(), &SceneDialogCharge::onChargeCallBack,
                                      this, reply.has_ext() ? reply.ext().c_str() : "");
    if (!outcome.toast.empty()) SceneUtil::toast(outcome.toast);
    return true;
}

void SceneDialogCharge::onChargeCallBack(void*, int code, void*)
{
    // The user data may be a closed list: it is never touched.
    engine::log("charge: the payment answered %d", code);
}

bool SceneDialogCharge::onRspChargeList(const qv::rsp_charge_list&)
{
    // Order matters: the lists first, then the panel and the count that read them, and the reload
    // last, so that the table asks for the new number of rows.
    refillLists();
    createSpecial();
    m_source.setCount(static_cast<int>(m_normal.size()));
    m_table->reloadData();
    return true;
}

bool SceneDialogCharge::onRspMyCharge(const qv::rsp_mycharge& state)
{
    // The message only says that the daily state is in it; createSpecial reads the state itself
    // from the manager. Other top-up pushes leave the panel alone.
    if (state.has_dayfirst()) createSpecial();
    return true;
}
