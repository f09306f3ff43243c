// The seven-day board's layout, its cards and taking today's reward.
#include "dialog/reward/DialogSevenDay.h"

#include "engine/render/Label.h"
#include "engine/render/NineSliceSprite.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItem.h"

#include "Widget/WidgetNum.h"
#include "core/GameDelegate.h"
#include "data/GameArticleManager.h"
#include "data/PlayerSevenDayManager.h"
#include "data/QuorGameObjArticle.h"
#include "dialog/LobbyIds.h"
#include "msg_seven.pb.h"
#include "scene/SceneUtil.h"

#include <string>

namespace {

// Shows a week of rewards as seven cards and lets the player take today's. initItem registers for
// the manager's replies and builds the fixed parts once: panel, buttons, bare cards and the frame
// for today. initContent then fills in what changes, and runs again when replies arrive, reading
// the day records from PlayerSevenDayManager each time. A click on the take button does not alter
// the cards itself; they change when a reply reaches onRsqTakeSevenAward or onRspMySeven.
constexpr const char* kSheet = "res/seven_res";

struct ArticleLook {
    int article;
    const char* picture;
    const char* name;
    const char* featuredName;  // on days 2 and 7
};
// Only the first two rows have a separate featured name. The others repeat the plain one, so
// drawCard can choose by the day alone.
const ArticleLook kLooks[] = {
    {800001, "comm_img_21.png", "seven_img_12.png", "seven_img_18.png"},
    {800002, "comm_img_22.png", "seven_img_11.png", "seven_img_17.png"},
    {DialogSevenDay::ARTICLE_HEAD, "head1006.png", "seven_img_13.png", "seven_img_13.png"},
    {840001, "icon_shengxingshi.png", "seven_img_14.png", "seven_img_14.png"},
    {840002, "icon_gmk.png", "seven_img_15.png", "seven_img_15.png"},
};

// Null tells drawCard to use the catalogue's icon and to leave out the name picture.
const ArticleLook* lookOf(int article)
{
    for (const ArticleLook& look : kLooks)
        if (look.article == article) return &look;
    return nullptr;
}

// The picture of an article the board has no look for: the catalogue's icon ("null.png" without one).
std::string cataloguePicture(int article)
{
    const QuorGameObjArticle* record = GameArticleManager::getInstance()->getArticleById(article);
    return record && !record->icon.empty() ? record->icon + ".png" : "null.png";
}

}  // namespace

DialogSevenDay* DialogSevenDay::create()
{
    return engine::createAutoreleased<DialogSevenDay>();
}

// Gives the centre of one reward in a row centred on the card. Two rewards on a 240 point card
// stand at 120 - 100 + 50 = 70 and at 170. For a single reward the spacing cancels out, leaving
// the middle of the card.
float DialogSevenDay::rewardX(int index, int count, float cardWidth)
{
    const float s = count > 1 ? 100 : 72;
    return cardWidth / 2 - count * s / 2 + s / 2 + index * s;
}

// Days count from 1 and the array from 0. A day outside the week gives null, which initContent
// takes as the sign to hide the frame.
engine::Node* DialogSevenDay::getCard(int day) const
{
    return day >= 1 && day <= DAYS ? m_cards[day - 1] : nullptr;
}

bool DialogSevenDay::initItem()
{
    listenTo<PlayerSevenDayManager>(&PlayerSevenDayManager::appendMySevenDelegate,
                                    &PlayerSevenDayManager::removeMySevenDelegate,
                                    MakeDelegate(this, &DialogSevenDay::onRspMySeven));
    holdDelegate<PlayerSevenDayManager>(&PlayerSevenDayManager::setTakeSevenDelegate,
                                        MakeDelegate(this, &DialogSevenDay::onRsqTakeSevenAward));
    useSheet(kSheet, true);
    if (!initModal(VEIL_ALPHA, BackKey::PassThrough)) return false;
    const engine::Size win = getContentSize();
    const float pw = PANEL_WIDTH, ph = PANEL_HEIGHT;

    engine::Sprite* figure = SceneUtil::frameSprite("seven_img_2.png");
    figure->setPosition(figure->getContentSize().width / 2, figure->getContentSize().height / 2 + 95);
    addChild(figure, 1);

    // The middle that stretches is a 10 point wide column starting at 55, so the panel's left and
    // right edges keep their shape at any width.
    engine::NineSliceSprite* panel =
        engine::NineSliceSprite::createWithSpriteFrameName("seven_img_9.png", engine::Rect(55, 0, 10, 636));
    panel->setContentSize(engine::Size(pw, ph));
    panel->setPosition(win.width / 2, ph / 2 + 18);
    addChild(panel);
    m_panel = panel;
    engine::Sprite* title = SceneUtil::frameSprite("seven_img_8.png");
    title->setPosition(pw / 2, ph + title->getContentSize().height / 2 - 108);
    panel->addChild(title, 1);

    // The menu has the panel's size and sits at its origin, so the buttons are placed in panel
    // coordinates.
    engine::Menu* menu = engine::Menu::create();
    menu->setContentSize(engine::Size(pw, ph));
    menu->setPosition(0, 0);
    panel->addChild(menu, 1);
    engine::MenuItem* closeButton =
        SceneUtil::scaleButton("seven_img_7.png", [this](engine::Node* sender) { onClickClose(sender); });
    const engine::Size cs = closeButton->getContentSize();
    closeButton->setPosition(pw - 15 - cs.width / 2, ph - 11 - cs.height / 2);
    menu->addChild(closeButton);
    m_closeButton = closeButton;
    engine::MenuItem* take =
        SceneUtil::scaleButton("seven_img_10.png", [this](engine::Node* sender) { onClickTake(sender); });
    const engine::Size ts = take->getContentSize();
    take->setPosition(pw - 25 - ts.width / 2, ts.height / 2 + 20);
    menu->addChild(take);
    m_take = take;
    engine::Sprite* takeNote = SceneUtil::frameSprite("seven_img_0.png");
    takeNote->setPosition(take->getPositionX() - ts.width / 2 - 15 - takeNote->getContentSize().width / 2,
                          take->getPositionY());
    panel->addChild(takeNote);

    // The lower row from day 7 leftwards, then the upper row from day 4 leftwards, 15 points apart.
    const char* frames[DAYS] = {"seven_img_4.png", "seven_img_5.png", "seven_img_4.png", "seven_img_4.png",
                                "seven_img_4.png", "seven_img_4.png", "seven_img_6.png"};
    // Works from the right edge to the left: on a 1000 point panel with 200 point cards, the last
    // day's centre is 980 - 100 = 880 and the one before it 765 - 100 = 665. All cards of a row
    // share one bottom line. The value returned is the top of the card placed last, the row's
    // leftmost.
    auto placeRow = [&](int firstDay, int lastDay, float bottom) {
        float right = pw - 20;
        float top = bottom;
        for (int day = lastDay; day >= firstDay; --day) {
            engine::Sprite* card = SceneUtil::frameSprite(frames[day - 1]);
            const engine::Size size = card->getContentSize();
            card->setPosition(right - size.width / 2, bottom + size.height / 2);
            panel->addChild(card);
            m_cards[day - 1] = card;
            right -= size.width + 15;
            top = bottom + size.height;
        }
        return top;
    };
    // The lower row starts 28 points above the take button, whose bottom is at 20. With a 70 point
    // button and 200 point cards it runs from 118 to 318, and the upper row starts at 336. The
    // lower row must be placed first because the upper one needs its top.
    const float lowerTop = placeRow(5, 7, 20 + ts.height + 28);
    placeRow(1, 4, lowerTop + 18);

    engine::NineSliceSprite* today =
        engine::NineSliceSprite::createWithSpriteFrameName("seven_img_1.png", engine::Rect(110, 110, 10, 10));
    // Parked far off the panel until initContent moves it to a card or hides it.
    today->setPosition(-10000, 0);
    panel->addChild(today, 1);
    m_todayFrame = today;

    // The cards and the frame must exist by now, since initContent uses both.
    initContent();
    return true;
}

void DialogSevenDay::initContent()
{
    PlayerSevenDayManager* days = PlayerSevenDayManager::getInstance();
    const int d = days->curDayIndex;
    // A day outside the week has no card to frame.
    if (engine::Node* card = getCard(d)) {
        // Day 7 has a card picture of its own and gets a wider frame; the other days share a
        // square one.
        m_todayFrame->setContentSize(d == DAYS ? engine::Size(455, 245) : engine::Size(245, 245));
        m_todayFrame->setPosition(card->getPosition());
        m_todayFrame->setVisible(true);
    } else {
        m_todayFrame->setVisible(false);
    }
    for (int day = 1; day <= DAYS; ++day) drawCard(day);
}

// Rebuilds one card from its record. The old children go first, so repeated replies do not pile up
// pictures, and a day without a record is left as a bare card. The day must be from 1 to DAYS,
// because getCard has no card for others.
void DialogSevenDay::drawCard(int day)
{
    engine::Node* card = getCard(day);
    card->removeAllChildrenWithCleanup(true);
    const QuorGameObjSevenItem* record = PlayerSevenDayManager::getInstance()->getItemByDayIndex(day);
    if (!record) return;
    const engine::Size size = card->getContentSize();
    const bool featured = isFeatured(day);

    // The title texts have consecutive ids, so the record of day 3 uses the base plus 3.
    engine::Label* title = SceneUtil::label(SceneUtil::str(record->dayindex + TEXT_SEVEN_DAY_TITLE_BASE), 28);
    title->setTextColor(featured ? engine::Color4B(172, 60, 25, 255) : engine::Color4B(53, 101, 195, 255));
    title->setPosition(size.width / 2, 27);
    card->addChild(title);

    const int n = record->items.size();
    // x is the running left edge of the caption line near the card's top. Separators, names and
    // counts each move it on by their width, while the reward pictures below are placed by rewardX
    // independently of it.
    float x = 10;
    const float y = size.height - 22;
    for (int j = 0; j < n; ++j) {
        const QuorGameObjItem* item = record->items.at(j);
        const ArticleLook* look = lookOf(item->getId());
        engine::Sprite* picture = SceneUtil::frameSprite(look ? look->picture : cataloguePicture(item->getId()));
        picture->setName(REWARD);
        picture->setPosition(rewardX(j, n, size.width), 115);
        card->addChild(picture);

        if (j > 0) {
            engine::Sprite* separator = SceneUtil::frameSprite("seven_img_19.png");
            separator->setAnchorPoint(engine::Vec2(0, 0.5f));
            separator->setPosition(x, y);
            card->addChild(separator);
            x += separator->getContentSize().width + 3;
        }
        // An article without a look of its own has no name picture: its count follows directly.
        if (look) {
            engine::Sprite* name = SceneUtil::frameSprite(featured ? look->featuredName : look->name);
            name->setAnchorPoint(engine::Vec2(0, 0.5f));
            name->setPosition(x, y);
            card->addChild(name);
            x += name->getContentSize().width;
        }
        // The head article is captioned by its name alone. For the others, a count that cannot be
        // created is skipped and x stays where it was.
        if (item->getId() != ARTICLE_HEAD) {
            const char* strip = featured ? "other/seven_img_20.png" : "other/seven_img_16.png";
            if (WidgetNum* count = WidgetNum::create(strip, item->getCount(), 1, false, true, 0.2f)) {
                const float width = count->getContentSize().width;
                count->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
                // The anchor is the centre, so half the width is added to keep the left edge at x:
                // with x at 60 and a count 30 wide, the centre is 75 and the next part starts at
                // 93.
                count->setPosition(x + width / 2, y);
                card->addChild(count);
                x += width + 3;
            }
        }
    }

    // Both statuses cover the whole card and differ only in the mark. The veil is added last so
    // that it lies over the rewards; a card with another status stays uncovered.
    if (record->status == 1 || record->status == 2) {
        engine::NineSliceSprite* veil =
            engine::NineSliceSprite::createWithSpriteFrameName("seven_img_3.png", engine::Rect(80, 80, 10, 10));
        veil->setName(VEIL);
        veil->setContentSize(size);
        veil->setPosition(size.width / 2, size.height / 2);
        card->addChild(veil);
        engine::Sprite* mark = SceneUtil::frameSprite(record->status == 1 ? "seven_img_21.png" : "seven_img_20.png");
        // The veil has the card's size, so the card's middle is also the middle in the veil's own
        // coordinates.
        mark->setPosition(size.width / 2, size.height / 2);
        veil->addChild(mark);
    }
}

// The reply itself is not read. The cards are drawn from the manager's records, so the manager
// must have updated them before it calls this.
bool DialogSevenDay::onRspMySeven(const qv::rsp_myseven&)
{
    initContent();
    return true;
}

bool DialogSevenDay::onRsqTakeSevenAward(const qv::rsp_take_seven_award& take)
{
    // An unsuccessful result leaves the board as it is and shows no message here.
    if (take.result()) {
        initContent();
        SceneUtil::toast(SceneUtil::str(TEXT_SEVEN_TAKEN));
    }
    return true;
}

void DialogSevenDay::onClickTake(engine::Node*)
{
    PlayerSevenDayManager* days = PlayerSevenDayManager::getInstance();
    const QuorGameObjSevenItem* today = days->getItemByDayIndex(days->curDayIndex);
    // Only a record with a status other than 0 stops the click. When today has no record, the
    // request still goes out.
    if (today && today->status != 0) {
        SceneUtil::toast(SceneUtil::str(TEXT_SEVEN_NOT_OPEN));
        return;
    }
    days->onReqTakeSevenAward();
}

void DialogSevenDay::onClickClose(engine::Node*)
{
    close();
}
