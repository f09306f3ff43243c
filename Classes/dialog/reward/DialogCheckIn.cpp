// The check-in board's layout, its day marks and what each check-in reply does to it.
#include "dialog/reward/DialogCheckIn.h"

#include "engine/Log.h"
#include "engine/render/Label.h"
#include "engine/render/NineSliceSprite.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItem.h"

#include "Widget/DialogWaiting.h"
#include "app/GameFlowLinks.h"
#include "core/GameComm.h"
#include "core/GameDelegate.h"
#include "data/GameArticleManager.h"
#include "data/PlayerCheckInManager.h"
#include "data/QuorGameObjArticle.h"
#include "data/QuorGameObjItem.h"
#include "dialog/LobbyIds.h"
#include "dialog/reward/DialogShowAwards.h"
#include "msg_checkin.pb.h"
#include "scene/SceneUtil.h"

#include <cstdio>

namespace {

// Shows the check-in calendar held by PlayerCheckInManager as a row of day cards and rebuilds the
// row after a reply. initItem must build the panel first, since the other parts are attached to
// it; the button and banner steps return the edges between which the board is fitted.
// showTodayStatus switches the button and banner art, and initContent makes the cards. A click
// sends a request and puts up the waiting block; both reply handlers end in refresh, which hides
// the block, may show rewards and draws everything again from the manager's data.
constexpr const char* kSheet = "res/newcheckin_res";

engine::Sprite* frame(const char* name)
{
    return SceneUtil::frameSprite(name);
}

engine::Size sizeOf(const engine::Node* node)
{
    return node->getContentSize();
}

}  // namespace

DialogCheckIn::DayMarks DialogCheckIn::marksOf(int day, int today, int todayStatus)
{
    // Days before today count as taken whatever todayStatus says. With today 3 and status 1, day 2
    // gives taken only, day 3 gives both marks and day 4 neither; with status 0, day 3 is today
    // but not taken.
    return {day < today || (day == today && todayStatus == 1), day == today};
}

DialogCheckIn::DialogCheckIn()
{
    // The two replies are subscribed through different append functions but share one remove
    // function, which listenTo receives together with the listener.
    listenTo<PlayerCheckInManager>(&PlayerCheckInManager::appendDelegate, &PlayerCheckInManager::removeDelegate,
                                   MakeDelegate(this, &DialogCheckIn::onRspMyCheckIn));
    listenTo<PlayerCheckInManager>(&PlayerCheckInManager::appendCheckinDelegate, &PlayerCheckInManager::removeDelegate,
                                   MakeDelegate(this, &DialogCheckIn::onRspCheckIn));
}

DialogCheckIn* DialogCheckIn::create()
{
    return engine::createAutoreleased<DialogCheckIn>();
}

DialogCheckIn::~DialogCheckIn() = default;

bool DialogCheckIn::initItem()
{
    // Comes before the layout, which looks its pictures up by frame name.
    useSheet(kSheet, true);
    if (!initModal(VEIL_ALPHA, BackKey::PassThrough)) return false;
    initPanel();
    initTitleStrip();
    const float buttonTop = initButtons();
    const float figureBottom = initBanner();
    // The board fills the room between the check-in button and the figure.
    const float boardBottom = buttonTop + 15;
    // Both edges are in panel coordinates. A button 80 high, for example, has its top at 25 + 80 =
    // 105, which puts the board's bottom at 120; the board's top lies 25 below the figure.
    const float boardTop = figureBottom - 25;
    engine::Node* board = engine::Node::create();
    // Taking 60 off the width and starting at 30 leaves the same margin on both sides.
    board->setContentSize(engine::Size(PANEL_WIDTH - 60, boardTop - boardBottom));
    board->setPosition(30, boardBottom);
    m_panel->addChild(board);
    m_board = board;

    // Needs initButtons and initBanner to have run, as it uses the nodes they create without
    // checking them.
    showTodayStatus(PlayerCheckInManager::getInstance()->todayStatus);
    initContent();
    return true;
}

void DialogCheckIn::initPanel()
{
    const engine::Size win = getContentSize();
    const float pw = PANEL_WIDTH, ph = PANEL_HEIGHT;
    // The middle slice is a column 10 wide starting at 50, so the panel is widened there and its
    // side art keeps its shape.
    engine::NineSliceSprite* panel =
        engine::NineSliceSprite::createWithSpriteFrameName("newcheckin_img_10.png", engine::Rect(50, 0, 10, 653));
    panel->setContentSize(engine::Size(pw, ph));
    // The position is that of the centre, so the panel's bottom edge stands 28 above the bottom of
    // the window.
    panel->setPosition(win.width / 2, ph / 2 + 28);
    addChild(panel);
    m_panel = panel;
    engine::Sprite* corner = frame("newcheckin_img_8.png");
    corner->setPosition(pw - sizeOf(corner).width / 2, sizeOf(corner).height / 2);
    panel->addChild(corner);
}

void DialogCheckIn::initTitleStrip()
{
    const float pw = PANEL_WIDTH, ph = PANEL_HEIGHT;
    engine::NineSliceSprite* strip =
        engine::NineSliceSprite::createWithSpriteFrameName("newcheckin_img_7.png", engine::Rect(60, 0, 10, 140));
    strip->setContentSize(engine::Size(pw, STRIP_HEIGHT));
    strip->setPosition(pw / 2, ph - STRIP_HEIGHT / 2);
    m_panel->addChild(strip);
    // The lamps mirror each other, 112 and 393 in from either side. Their anchor is at the bottom
    // centre, so the 50 below is the height of their feet.
    for (float x : {112.0f, 393.0f, pw - 393, pw - 112}) {
        engine::Sprite* lamp = frame("newcheckin_img_4.png");
        lamp->setAnchorPoint(engine::Vec2(0.5f, 0));
        lamp->setPosition(x, 50);
        strip->addChild(lamp);
    }
    engine::Sprite* stripBase = frame("newcheckin_img_6.png");
    stripBase->setPosition(pw / 2, sizeOf(stripBase).height / 2);
    strip->addChild(stripBase);
    engine::Sprite* holder = frame("newcheckin_img_3.png");
    holder->setPosition(pw / 2, STRIP_HEIGHT / 2);
    strip->addChild(holder);
    const engine::Size hs = sizeOf(holder);
    engine::Sprite* titleLeft = frame("newcheckin_img_2.png");
    titleLeft->setPosition(hs.width / 2 + 33, hs.height / 2);
    holder->addChild(titleLeft);
    engine::Sprite* titleRight = frame("newcheckin_img_1.png");
    // Centres are half a width from the edges, so this leaves a gap of 2 between the halves. With
    // widths of 100 and 60 the right centre lies 50 + 2 + 30 = 82 beyond the left one.
    titleRight->setPosition(titleLeft->getPositionX() + sizeOf(titleLeft).width / 2 + 2 + sizeOf(titleRight).width / 2,
                            hs.height / 2);
    holder->addChild(titleRight);
}

float DialogCheckIn::initButtons()
{
    const float pw = PANEL_WIDTH, ph = PANEL_HEIGHT;
    engine::Menu* menu = engine::Menu::create();
    // The menu covers the panel from its origin, so button positions are panel coordinates and can
    // be reused for the taken picture below.
    menu->setContentSize(engine::Size(pw, ph));
    menu->setPosition(0, 0);
    m_panel->addChild(menu, 1);
    engine::MenuItem* closeButton =
        SceneUtil::scaleButton("newcheckin_img_5.png", [this](engine::Node* sender) { onClickClose(sender); });
    const engine::Size cs = sizeOf(closeButton);
    closeButton->setPosition(pw - cs.width / 2 - 15, ph - cs.height / 2 - 25);
    menu->addChild(closeButton);
    m_closeButton = closeButton;
    engine::MenuItem* getButton =
        SceneUtil::scaleButton("newcheckin_img_9.png", [this](engine::Node* sender) { onClickGet(sender); });
    const engine::Size gs = sizeOf(getButton);
    getButton->setPosition(pw / 2, gs.height / 2 + 25);
    menu->addChild(getButton);
    m_getButton = getButton;
    engine::Sprite* taken = frame("newcheckin_img_0.png");
    // It shares the button's place; showTodayStatus shows one and hides the other.
    taken->setPosition(getButton->getPosition());
    m_panel->addChild(taken);
    m_taken = taken;
    // The button's top edge: its centre is 25 plus half its height, and the other half is added
    // here.
    return 25 + gs.height;
}

float DialogCheckIn::initBanner()
{
    const float pw = PANEL_WIDTH, ph = PANEL_HEIGHT;
    const float stripBottom = ph - STRIP_HEIGHT;
    engine::Sprite* figure = frame("newcheckin_img_17.png");
    const engine::Size fs = sizeOf(figure);
    // Figure, side picture and banner are all placed from this line, so moving it moves them
    // together and changes the board's height too.
    const float figureBottom = stripBottom - 183;
    figure->setPosition(fs.width / 2 + 23, figureBottom + fs.height / 2);
    m_panel->addChild(figure);
    engine::Sprite* side = frame("newcheckin_img_11.png");
    side->setPosition(pw - 38 - sizeOf(side).width / 2, figureBottom + sizeOf(side).height / 2);
    m_panel->addChild(side);

    engine::NineSliceSprite* banner =
        engine::NineSliceSprite::createWithSpriteFrameName("newcheckin_img_12.png", engine::Rect(60, 70, 10, 10));
    const engine::Size bs(660, 131);
    banner->setContentSize(bs);
    const float figureRight = 23 + fs.width;
    // The banner overlaps the figure by 10. A figure 200 wide ends at 223, so the banner starts at
    // 213 and, being 660 wide, has its centre at 543.
    banner->setPosition(figureRight - 10 + bs.width / 2, figureBottom + 37 + bs.height / 2);
    m_panel->addChild(banner);
    m_bannerOpen = frame("newcheckin_img_14.png");
    m_bannerOpen->setPosition(bs.width / 2, bs.height / 2);
    banner->addChild(m_bannerOpen);
    m_bannerTaken = frame("newcheckin_img_13.png");
    m_bannerTaken->setPosition(bs.width / 2, bs.height / 2);
    banner->addChild(m_bannerTaken);
    return figureBottom;
}

void DialogCheckIn::showTodayStatus(int status)
{
    // Any status other than 1 leaves the button and the open banner showing.
    const bool taken = status == 1;
    m_taken->setVisible(taken);
    m_bannerTaken->setVisible(taken);
    m_getButton->setVisible(!taken);
    m_bannerOpen->setVisible(!taken);
}

engine::Node* DialogCheckIn::getCard(int position) const
{
    // Positions count from 0; one outside the cards built gives null.
    return position >= 0 && position < static_cast<int>(m_cards.size()) ? m_cards[position] : nullptr;
}

void DialogCheckIn::initContent()
{
    m_board->removeAllChildrenWithCleanup(true);
    // The list points at the cards just removed from the board, so the two must be emptied
    // together.
    m_cards.clear();
    PlayerCheckInManager* days = PlayerCheckInManager::getInstance();
    const float b = m_board->getContentSize().width;
    const float boardHeight = m_board->getContentSize().height;
    char text[256];
    for (int i = 0; i < days->getItemCount(); ++i) {
        const QuorGameObjCheckinItem* day = days->getItemByIndex(i);
        engine::Sprite* card = frame("newcheckin_img_15.png");
        // The board is split into seven equal columns with a card in the middle of each. At a
        // width of 700 the centres are 50, 150 and so on up to 650 for index 6.
        card->setPosition(b / 14 + i * b / 7, boardHeight / 2);
        m_board->addChild(card);
        m_cards.push_back(card);
        const engine::Size cs = sizeOf(card);

        // The number in the title is the position plus one, while the marks below go by the
        // record's own dayindex.
        std::snprintf(text, sizeof text, "%s%d%s", SceneUtil::str(TEXT_CHECKIN_DAY_BEFORE), i + 1,
                      SceneUtil::str(TEXT_CHECKIN_DAY_AFTER));
        engine::Label* title = SceneUtil::label(text, 28);
        title->setTextColor(engine::Color4B(255, 255, 0, 255));
        title->enableOutline(engine::Color4B(172, 60, 25, 255), 2);
        title->setPosition(cs.width / 2, cs.height - 33);
        card->addChild(title);
        addAwards(card, *day);
        addMarks(card, marksOf(day->dayindex, days->todayIndex, days->todayStatus));
    }
}

void DialogCheckIn::addAwards(engine::Node* card, const QuorGameObjCheckinItem& day)
{
    // Every award of a day stands at the same two places.
    const engine::Size cs = sizeOf(card);
    char text[256];
    for (int j = 0; j < day.items.size(); ++j) {
        const QuorGameObjItem* item = day.items.at(j);
        const QuorGameObjArticle* article = GameArticleManager::getInstance()->getArticleById(item->getId());
        // An award without an article has no name or picture to show; it is logged and the day's
        // other awards still appear.
        if (!article) {
            engine::log("DialogCheckIn: no article %d on day %d", item->getId(), day.dayindex);
            continue;
        }
        engine::Sprite* picture = SceneUtil::frameSprite(article->icon + ".png");
        const float width = picture->getContentSize().width;
        // Wide pictures are shrunk in proportion, narrower ones keep their size: twice ICON_WIDTH
        // gives a scale of 0.5.
        if (width > ICON_WIDTH) picture->setScale(ICON_WIDTH / width);
        picture->setPosition(cs.width / 2, 109);
        card->addChild(picture);
        std::snprintf(text, sizeof text, "%s+%d", article->name.c_str(), item->getCount());
        engine::Label* count = SceneUtil::label(text, 26);
        count->setPosition(cs.width / 2, 32);
        card->addChild(count);
    }
}

void DialogCheckIn::addMarks(engine::Node* card, const DayMarks& marks)
{
    const engine::Size cs = sizeOf(card);
    if (marks.taken) {
        engine::Sprite* veil = frame("newcheckin_img_18.png");
        veil->setName(TAKEN_MARK);
        veil->setPosition(cs.width / 2, cs.height / 2);
        card->addChild(veil);
        engine::Sprite* stamp = frame("checkin_img_4.png");
        // The stamp is a child of the veil, so it is centred in the veil's coordinates and not the
        // card's.
        stamp->setPosition(sizeOf(veil).width / 2, sizeOf(veil).height / 2);
        veil->addChild(stamp);
    }
    // Not an alternative to the veil: today's card carries both once it is taken, with this mark
    // added last and so drawn over the veil.
    if (marks.today) {
        engine::Sprite* today = frame("newcheckin_img_16.png");
        today->setName(TODAY_MARK);
        today->setPosition(cs.width / 2, cs.height / 2);
        card->addChild(today);
    }
}

void DialogCheckIn::onClickGet(engine::Node*)
{
    GameFlowLinks::playEffect(SOUND_CLICK);
    // The block stays up until a reply reaches refresh.
    DialogWaiting::show();
    PlayerCheckInManager::getInstance()->onReqCheckin(PlayerCheckInManager::getInstance()->todayIndex);
}

void DialogCheckIn::onClickClose(engine::Node*)
{
    close();
}

bool DialogCheckIn::onRspMyCheckIn(const qv::rsp_mycheckin&)
{
    // A calendar reply redraws the board but hands out nothing, hence no rewards.
    refresh(false);
    return true;
}

bool DialogCheckIn::onRspCheckIn(const qv::rsp_checkin& reply)
{
    // Only a check-in that succeeded for today has rewards to show; a refusal shows none.
    const int today = PlayerCheckInManager::getInstance()->todayIndex;
    // has_dayindex guards the comparison, because an absent field would read as its default value.
    refresh(reply.result() && reply.has_dayindex() && reply.dayindex() == today);
    return true;
}

void DialogCheckIn::refresh(bool rewards)
{
    DialogWaiting::hide();
    PlayerCheckInManager* days = PlayerCheckInManager::getInstance();
    // A calendar without a record at today's position has no rewards list to build.
    const int position = days->todayIndex - 1;
    // todayIndex counts from 1 and the records from 0: day 1 reads record 0, while an index of 0
    // gives -1 and shows no rewards.
    if (rewards && position >= 0 && position < days->getItemCount()) {
        const QuorGameObjCheckinItem* day = days->getItemByIndex(position);
        std::vector<QuorGameObjItem*> copies;
        for (int j = 0; j < day->items.size(); ++j)
            copies.push_back(new QuorGameObjItem(day->items.at(j)->getId(), day->items.at(j)->getCount()));
        // The copies are owned here and deleted straight after, so the list must not use these
        // pointers once create has returned.
        if (DialogShowAwards* awards = DialogShowAwards::create(copies)) GameComm::addDialogSceneToMainLayer(awards);
        for (QuorGameObjItem* copy : copies) delete copy;
    }
    // Runs for refusals as well, so the board ends up matching the manager's data whatever the
    // reply said.
    showTodayStatus(days->todayStatus);
    initContent();
}
