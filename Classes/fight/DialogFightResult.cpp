/*
 * Shows the outcome of a fight as a sequence of pages on one dark layer: the grade change with its
 * star animation, the awards, then the ranking, whose back button leaves the scene. A fight
 * without grades starts at the awards. The page builders read GameFightManager and clear the
 * previous page's children and, from the awards on, its pending actions. FightStarPlan decides
 * which stars change and when; runPhase turns that into engine actions whose last callback moves
 * the sequence on. The `page` field decides whether a tap advances, and two flags keep the buttons
 * and the departure from happening twice.
 */
#include "fight/DialogFightResult.h"

#include "engine/Log.h"
#include "engine/actions/Actions.h"
#include "engine/base/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListener.h"
#include "engine/render/Label.h"
#include "engine/render/NineSliceSprite.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/ui/Menu.h"
#include "engine/ui/TableView.h"
#include "engine/ui/TableViewCell.h"

#include "Widget/WidgetScaleMenuItem.h"
#include "core/GameAudioManager.h"
#include "core/GameManager.h"
#include "data/GameArticleManager.h"
#include "data/GameFightManager.h"
#include "data/GameGradingManager.h"
#include "data/GameHallManager.h"
#include "data/GameUser.h"
#include "data/PlayerFriendManager.h"
#include "data/QuorGameObjArticle.h"
#include "data/QuorGameObjFightAward.h"
#include "data/QuorGameObjFightResultRankInfo.h"
#include "data/QuorGameObjFightSprite.h"
#include "data/QuorGameObjFightUser.h"
#include "data/QuorGameObjFriend.h"
#include "data/QuorGameObjGrading.h"
#include "data/QuorGameObjModel.h"
#include "fight/FightUtil.h"

#include <cstdio>
#include <string>

namespace {

// Texts of the result pages.
constexpr int TEXT_AWARD_HINT = 202;
constexpr int TEXT_RANK_FIRST_HEAD = 203;  // the rank page's column heads follow it
constexpr int TEXT_GRADE_UNCHANGED = 288;
constexpr int TEXT_GOLD = 302;

}  // namespace

namespace {

constexpr SoundId SOUND_CLICK = 0;
constexpr SoundId SOUND_BACK = 10;
constexpr SoundId SOUND_STAR_LOST = 98;
constexpr SoundId SOUND_STAR_WON = 99;
constexpr int ARTICLE_OWN_FIGHTER = 830012;
const engine::Color4B kGreen(47, 143, 3, 255);
const engine::Color4B kWhite(255, 255, 255, 255);

// The format must take exactly one int. Text beyond 31 characters is cut off, which the short
// labels and frame names built here do not reach.
std::string fmt(const char* format, int value)
{
    char text[32];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

GameFightManager* fight()
{
    return GameFightManager::getInstance();
}

const QuorGameObjGrading* grade(int id)
{
    return GameGradingManager::getInstance()->getGradingById(id);
}

// Reads the record without a check, so callers must have ruled out null first.
FightStarPlan::Grade planGrade(const QuorGameObjGrading* g)
{
    return {g->type, g->star};
}

engine::Sprite* picture(const std::string& icon)
{
    return FightUtil::frameSprite(icon + ".png");
}

// Gives null when the menu item cannot be made, so each caller tests the result before placing it.
// The text is centred on the picture and belongs to the item, so it moves and scales with it.
WidgetScaleMenuItem* button(const char* frame, const engine::Color4B& colour, int textId, int size,
                            const engine::MenuItem::Callback& callback)
{
    WidgetScaleMenuItem* item = WidgetScaleMenuItem::create(
        engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(frame), callback, 0.95f, nullptr);
    if (!item) return nullptr;
    engine::Label* text = FightUtil::label(FightUtil::str(textId), static_cast<float>(size));
    text->setTextColor(colour);
    text->enableShadow(kWhite, engine::Size(2, -2));
    text->setPosition(item->getContentSize().width / 2, item->getContentSize().height / 2);
    item->addChild(text);
    return item;
}

engine::NineSliceSprite* nine(const char* frame, const engine::Rect& insets, const engine::Size& size)
{
    engine::NineSliceSprite* s = engine::NineSliceSprite::createWithSpriteFrameName(frame, insets);
    // When the named frame yields nothing, an empty sprite of the same size takes its place, so
    // that the children laid out on it still have a parent. The result can still be null and
    // callers check for that.
    if (!s) s = engine::NineSliceSprite::create("");
    if (s) s->setPreferredSize(size);
    return s;
}

}  // namespace

// The sheet is loaded before initItem because that call already builds the first page from its
// frames. Only a dialog that initialised is handed to the autorelease pool; a failed one is
// deleted here and the caller gets null.
DialogFightResult* DialogFightResult::create()
{
    // The result pages' frames come in a sheet of their own.
    engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("res/fight_rlt_res.plist");
    auto* dialog = new DialogFightResult();
    if (dialog->initItem()) {
        dialog->autorelease();
        return dialog;
    }
    delete dialog;
    return nullptr;
}

bool DialogFightResult::initItem()
{
    if (!engine::LayerColor::init(engine::Color4B(0, 0, 0, 200))) return false;
    setContentSize(engine::Director::getInstance()->getWinSize());
    GameUser* user = GameManager::getInstance()->getGameUser();
    // Set before any page is built, so it holds whichever way the player then takes through the
    // pages.
    user->targetServerId = user->hallServerId;
    if (fight()->isNoGradeMode())
        initAward();
    else
        initResult();
    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    // Accepting each touch, together with swallowing, keeps it from passing on to what lies under
    // the dialog.
    listener->onTouchBegan = [](engine::Touch*, engine::Event*) { return true; };
    listener->onTouchEnded = [this](engine::Touch*, engine::Event*) {
        // A tap moves on only from the award page. The grade page has its own button and timer,
        // and the ranking is left through its back button.
        if (page == AWARD_PAGE) initRank();
    };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
    return true;
}

void DialogFightResult::initResult()
{
    page = BUILDING;
    initGradeChang();
}

// Builds a strip across the whole window from one picture and its mirror image. It adds the strip
// to the layer itself; the caller only has to place it.
engine::Node* DialogFightResult::band(float verticalScale)
{
    const engine::Size win = getContentSize();
    engine::Sprite* left = FightUtil::frameSprite("fight_rlt_6.png");
    engine::Sprite* right = FightUtil::frameSprite("fight_rlt_6.png");
    right->setFlippedX(true);
    const float fw = left->getContentSize().width;
    // Each half must cover half the window: with a window 1280 wide and a picture 320 wide the
    // factor is 640 / 320 = 2. A picture without width gets factor 1 to avoid dividing by zero.
    const float sx = fw > 0 ? (win.width / 2) / fw : 1;
    for (engine::Sprite* half : {left, right}) {
        half->setScaleX(sx);
        half->setScaleY(verticalScale);
    }
    engine::Node* box = engine::Node::create();
    // The height is read from the bounding box after scaling, so it includes verticalScale; the
    // content size would still give the unscaled height.
    box->setContentSize(engine::Size(win.width, left->getBoundingBox().size.height));
    const engine::Size bs = box->getContentSize();
    // The halves are placed by their centres, at 320 and 960 in a window 1280 wide, so they meet
    // in the middle.
    left->setPosition(bs.width / 4, bs.height / 2);
    right->setPosition(3 * bs.width / 4, bs.height / 2);
    box->addChild(left);
    box->addChild(right);
    addChild(box);
    return box;
}

// First draws the old grade with its old stars, and only then starts the animation towards the new
// state. The star row, the icon holder and the name get tags, because the later steps find them
// again through those.
void DialogFightResult::initGradeChang()
{
    page = GRADE_PAGE;
    removeAllChildrenWithCleanup(true);
    const engine::Size win = getContentSize();
    GameFightManager* f = fight();
    const QuorGameObjGrading* before = grade(f->pergrading);
    const QuorGameObjGrading* after = grade(f->curgrading);
    engine::log("initGradeChang perGrade = %d, perStar = %d, curGrade = %d, curStar = %d", f->pergrading, f->perstar,
                f->curgrading, f->curstar);
    // Without the grade records there is nothing to show on this page.
    if (!before || !after) {
        initAward();
        return;
    }
    engine::Node* box = band(1);
    box->setPosition(0, win.height * 0.35f);
    const engine::Size bs = box->getContentSize();

    engine::Sprite* mode = FightUtil::frameSprite(f->isTeamGame() ? "fight_mwdw.png" : "fight_ptdw.png");
    mode->setPosition(win.width / 2, win.height - 15 - mode->getContentSize().height / 2);
    addChild(mode);

    // runPhase takes the children of this node as the star slots, by index, so nothing but stars
    // may be added to it. It therefore lies over the band as a separate node instead of sharing
    // the band's children.
    engine::Node* row = engine::Node::create();
    row->setContentSize(bs);
    row->setPosition(box->getPosition());
    addChild(row, 0, TAG_STAR_ROW);

    // Holds nothing but the grade picture, so showCurGrade can change it by emptying this node.
    engine::Node* holder = engine::Node::create();
    holder->setPosition(box->getPositionX() + bs.width / 2, box->getPositionY() + bs.height / 2);
    addChild(holder, 0, TAG_GRADE_HOLDER);

    engine::Sprite* plate = FightUtil::frameSprite("fight_rlt_0.png");
    plate->setPosition(bs.width / 2, plate->getContentSize().height / 2 + 20);
    box->addChild(plate);
    engine::Label* name = FightUtil::label("", 32);
    name->setPosition(box->getPositionX() + bs.width / 2, box->getPositionY() + plate->getPositionY());
    addChild(name, 0, TAG_GRADE_NAME);

    // The stars from the fight data are limited to what the old grade can show before the row is
    // drawn.
    buildStarRow(before, FightStarPlan::clampStars(planGrade(before), f->perstar));
    engine::Sprite* icon = picture(before->icon);
    holder->addChild(icon);
    name->setString(before->name);

    // With neither grade nor stars changed there is nothing to animate, so the buttons come at
    // once. Otherwise they follow when the animation's last callback has run.
    if (f->pergrading == f->curgrading && f->perstar == f->curstar)
        showGradeBtns();
    else
        startGradeAction();
}

// Draws one of two forms. A grade of the counting type shows a single star with a number, so 7 lit
// stars read as "7x". Other grades show one empty slot per possible star, the first `lit` of them
// filled from the left.
void DialogFightResult::buildStarRow(const QuorGameObjGrading* g, int lit)
{
    engine::Node* row = getStarRow();
    if (!row) return;
    const engine::Size rs = row->getContentSize();
    if (g->type == FightStarPlan::COUNT_GRADE_TYPE) {
        engine::Sprite* star = FightUtil::frameSprite("fight_rlt_8.png");
        star->setPosition(rs.width / 2, rs.height);
        row->addChild(star);
        engine::Label* count = FightUtil::label(fmt("%dx", lit), 28);
        // The label is a child of the star, so a negative x puts it to the star's left: a text 40
        // wide is centred at -22 and ends 2 points before the star.
        count->setPosition(-count->getContentSize().width / 2 - 2, star->getContentSize().height / 2);
        star->addChild(count);
        return;
    }
    const int n = g->star > 0 ? g->star : 0;
    // Slots are 100 apart and centred as a group. Five slots start at the middle minus 250, so
    // their centres run from 200 left of the middle to 200 right of it.
    const float x0 = rs.width / 2 - n * 100 / 2.0f;
    for (int i = 0; i < n; ++i) {
        engine::Sprite* slot = FightUtil::frameSprite("fight_rlt_9.png");
        slot->setPosition(x0 + 50 + 100 * i, rs.height);
        row->addChild(slot);
        if (i < lit) litStar(slot, false);
    }
}

// The lit star becomes a child of its slot and is also stored as the slot's user object, which is
// how runPhase finds it again when that star is lost.
engine::Sprite* DialogFightResult::litStar(engine::Node* slot, bool animated)
{
    engine::Sprite* star = FightUtil::frameSprite("fight_rlt_8.png");
    star->setPosition(slot->getContentSize().width / 2, slot->getContentSize().height / 2);
    // An animated star begins three times too large and invisible; the actions added in runPhase
    // reveal it and shrink it to size 1.
    if (animated) {
        star->setScale(3);
        star->setOpacity(0);
    }
    slot->addChild(star);
    slot->setUserObject(star);
    return star;
}

// Starts all steps of a phase at once, each on its own star and after its own delay, and calls
// `then` at the end of the last listed step. The plan must therefore list the step that finishes
// last at the end, or the page moves on while other stars are still changing.
void DialogFightResult::runPhase(const FightStarPlan::Phase& phase, void (DialogFightResult::*then)())
{
    engine::Node* row = getStarRow();
    if (!row) return;
    auto next = [this, then] { (this->*then)(); };
    // A phase without steps is only a pause, after which the page still goes on.
    if (phase.steps.empty()) {
        row->runAction(
            engine::Sequence::create({engine::DelayTime::create(phase.duration), engine::CallFunc::create(next)}));
        return;
    }
    // Holding a reference is fine here because litStar adds to the slot, not to the row, so this
    // list does not change during the loop.
    const auto& slots = row->getChildren();
    for (size_t k = 0; k < phase.steps.size(); ++k) {
        const FightStarPlan::Step& step = phase.steps[k];
        const bool last = k + 1 == phase.steps.size();
        // A slot number beyond the row gives null, and the row itself then runs the step below.
        engine::Node* slot = step.slot < static_cast<int>(slots.size()) ? slots[step.slot] : nullptr;
        engine::Node* star = nullptr;
        // A won star is created now, still invisible, while a lost one is the star that litStar
        // stored earlier. The latter is null if the slot was never lit.
        if (slot) star = step.won ? litStar(slot, true) : static_cast<engine::Node*>(slot->getUserObject());
        std::vector<engine::FiniteTimeAction*> actions{engine::DelayTime::create(step.delay)};
        if (step.won) {
            // A fade of length 0 makes the star visible in one go when its delay ends. The sound
            // plays at that moment, and then the star shrinks into its slot.
            actions.push_back(engine::FadeIn::create(0));
            actions.push_back(engine::CallFunc::create([this] { onPlayUpStarSound(); }));
            actions.push_back(engine::ScaleTo::create(step.scaleTime, 1));
        } else {
            actions.push_back(engine::CallFunc::create([this] { onPlayDownStarSound(); }));
            actions.push_back(engine::FadeOut::create(FightStarPlan::FADE_OUT));
        }
        if (last) actions.push_back(engine::CallFunc::create(next));
        // A star that is not there: the row keeps the time instead, so the page always goes on.
        (star ? star : row)->runAction(engine::Sequence::createWithVector(actions));
    }
}

// Animates the old row. The plan says whether the grade itself changes: if so createCurGrade
// follows with a second row, otherwise the buttons come directly.
void DialogFightResult::startGradeAction()
{
    GameFightManager* f = fight();
    const QuorGameObjGrading* before = grade(f->pergrading);
    if (!before) return;
    const FightStarPlan::Phase phase =
        FightStarPlan::oldRow(planGrade(before), f->pergrading, f->perstar, f->curgrading, f->curstar);
    runPhase(phase, phase.next == FightStarPlan::Next::NEW_GRADE ? &DialogFightResult::createCurGrade
                                                                 : &DialogFightResult::showGradeBtns);
}

// Swaps picture and name in place through their tags, so their positions from initGradeChang stay
// valid.
void DialogFightResult::showCurGrade()
{
    const QuorGameObjGrading* after = grade(fight()->curgrading);
    if (!after) return;
    if (engine::Node* holder = getChildByTag(TAG_GRADE_HOLDER)) {
        holder->removeAllChildrenWithCleanup(true);
        holder->addChild(picture(after->icon));
    }
    if (auto* name = dynamic_cast<engine::Label*>(getChildByTag(TAG_GRADE_NAME))) name->setString(after->name);
}

void DialogFightResult::createCurGrade()
{
    GameFightManager* f = fight();
    const QuorGameObjGrading* after = grade(f->curgrading);
    // Without a record for the new grade the second animation is skipped, but the buttons still
    // appear, so the player is not held on this page.
    if (!after) {
        showGradeBtns();
        return;
    }
    showCurGrade();
    engine::Node* row = getStarRow();
    if (!row) return;
    // The old stars have to go before the new row is built, because runPhase counts slots from the
    // row's first child. Old stars left in front would receive the new grade's steps.
    row->stopAllActions();
    row->removeAllChildrenWithCleanup(true);
    // The second argument tells the plan whether the new grade's id is below the old one: going
    // from 5 to 4 passes true.
    const FightStarPlan::Phase phase =
        FightStarPlan::newRow(planGrade(after), f->curgrading < f->pergrading, f->curstar);
    // The row starts with the number of stars the plan begins from, and the steps then bring it to
    // its final state.
    buildStarRow(after, phase.lit);
    runPhase(phase, &DialogFightResult::showGradeBtns);
}

// The end of the grade page, reached directly when nothing changed or from the end of an
// animation. The flag lets only the first call add the button and start the timer.
void DialogFightResult::showGradeBtns()
{
    if (buttonsShown) return;
    buttonsShown = true;
    engine::Menu* menu = engine::Menu::create();
    menu->setContentSize(getContentSize());
    menu->setPosition(0, 0);
    addChild(menu);
    WidgetScaleMenuItem* resume =
        button("comm_img_1.png", kGreen, 198, 30, [this](engine::Ref* sender) { onClickResume(sender); });
    if (resume) {
        resume->setPosition(menu->getContentSize().width / 2, 105);
        menu->addChild(resume, 0, TAG_CONTINUE);
    }
    // The awards follow by themselves after AWARD_AFTER. The timer runs on the layer, so the
    // stopAllActions in initAward cancels it when the player continues first; otherwise it would
    // bring the awards back over a later page.
    runAction(engine::Sequence::create(
        {engine::DelayTime::create(AWARD_AFTER), engine::CallFunc::create([this] { initAward(); })}));
    GameFightManager* f = fight();
    if (f->pergrading == f->curgrading && f->perstar == f->curstar) {
        engine::Label* note = FightUtil::label(FightUtil::str(TEXT_GRADE_UNCHANGED), 30);
        note->setTextColor(engine::Color4B(255, 0, 0, 255));
        // The note sits 5 points above the button: a button 80 high, centred at 105, ends at 145
        // and the note starts at 150. Without a button the height 105 itself is the base.
        const float itemTop = resume ? 105 + resume->getContentSize().height / 2 : 105;
        note->setPosition(getContentSize().width / 2, itemTop + 5 + note->getContentSize().height / 2);
        addChild(note, 0, TAG_UNCHANGED_NOTE);
    }
}

// Reached from three sides: directly from initItem in a fight without grades, from the grade page
// by button or timer, and from initGradeChang when a grade record is missing. It therefore clears
// whatever is there and assumes nothing about it.
void DialogFightResult::initAward()
{
    page = AWARD_PAGE;
    stopAllActions();
    removeAllChildrenWithCleanup(true);
    // Removing the children also lets go of any table, so the pointer must not be kept.
    table = nullptr;
    const engine::Size win = getContentSize();
    engine::Node* box = band(1.2598187f);
    const engine::Size bs = box->getContentSize();
    box->setPosition(0, win.height / 2 - bs.height / 2);

    engine::Sprite* banner = FightUtil::frameSprite("fight_rlt_2.png");
    banner->setPosition(bs.width / 2, bs.height - 5);
    box->addChild(banner);
    engine::Sprite* title = FightUtil::frameSprite("fight_rlt_1.png");
    title->setPosition(banner->getContentSize().width / 2, banner->getContentSize().height / 2);
    banner->addChild(title);
    createQifen(box);

    GameFightManager* f = fight();
    const int gold = f->firstGold;
    // Gold counts as one more card. With two awards and gold, three cards of 220 take 660, so
    // their centres lie 220 left of the middle, on it, and 220 right of it.
    const int n = f->getAwardCount() + (gold > 0 ? 1 : 0);
    const float x0 = bs.width / 2 - n * 220 / 2.0f;
    const float cardY = banner->getPositionY() / 2 - banner->getContentSize().height / 2;
    int k = 0;
    auto card = [&](const std::string& title, engine::Node* pictureNode, int count) {
        engine::Sprite* c = FightUtil::frameSprite("fight_rlt_4.png");
        // Each call takes the next place in the row by advancing k, so the calls have to be made
        // in display order and a skipped award must advance k itself.
        c->setPosition(x0 + 110 + 220 * k++, cardY);
        const engine::Size cs = c->getContentSize();
        engine::Label* name = FightUtil::label(title, 26);
        name->setPosition(cs.width / 2, cs.height - 26);
        c->addChild(name);
        pictureNode->setPosition(cs.width / 2, 150);
        c->addChild(pictureNode);
        engine::Label* amount = FightUtil::label(fmt("+%d", count), 26);
        amount->setPosition(cs.width / 2, 60);
        c->addChild(amount);
        box->addChild(c);
    };
    for (int i = 0; i < f->getAwardCount(); ++i) {
        const QuorGameObjFightAward* award = f->getAwardByIndex(i);
        const QuorGameObjArticle* article =
            award ? GameArticleManager::getInstance()->getArticleById(award->articlesid) : nullptr;
        if (!article) {
            if (award) engine::log("DialogFightResult: no article %d for an award", award->articlesid);
            ++k;  // the slot stays, empty
            continue;
        }
        engine::Node* pic;
        // This article shows the player's own fighter in a small frame instead of the article's
        // icon. If the player or the fighter is not found, the sprite number falls back to 0.
        if (award->articlesid == ARTICLE_OWN_FIGHTER) {
            engine::Sprite* frame = FightUtil::frameSprite("comm_img_10.png");
            frame->setScale(0.7f);
            const QuorGameObjFightUser* me = f->getMemberByUserId(FightUtil::myUserId());
            const int sprite = me && me->getFightSprite() ? me->getFightSprite()->spiriteid : 0;
            engine::Sprite* head = FightUtil::frameSprite(fmt("head%d.png", sprite));
            head->setPosition(frame->getContentSize().width / 2, frame->getContentSize().height / 2);
            frame->addChild(head);
            pic = frame;
        } else {
            pic = picture(article->icon);
        }
        card(article->name, pic, award->count);
    }
    // Gold comes last, in the extra slot that n reserved for it under the same condition.
    if (gold > 0) card(FightUtil::str(TEXT_GOLD), FightUtil::frameSprite("icon_gold.png"), gold);

    engine::Label* hint = FightUtil::label(FightUtil::str(TEXT_AWARD_HINT), 22);
    hint->setPosition(win.width / 2, 105);
    addChild(hint);
    if (!f->overTip.empty()) {
        engine::Label* note = FightUtil::label(f->overTip, 22);
        note->setPosition(bs.width / 2, note->getContentSize().height / 2 + 5);
        box->addChild(note);
    }
}

// Scatters decoration over the node. The places are fixed points in the node's own coordinates and
// do not adapt to the window, and pictures 0 and 1 are each used twice.
void DialogFightResult::createQifen(engine::Node* node)
{
    static const struct {
        int frame;
        float x, y;
    } pieces[] = {{0, 192, 108}, {1, 235, 300}, {2, 340, 267},  {3, 630, 365},
                  {4, 780, 315}, {0, 960, 354}, {1, 1160, 275}, {0, 1252, 154}};
    for (const auto& p : pieces) {
        engine::Sprite* s = FightUtil::frameSprite(fmt("fight_qf_%d.png", p.frame));
        s->setPosition(p.x, p.y);
        node->addChild(s);
    }
}

// The last page. It is laid out from the window's edges inwards: title at the top, button bar in
// the lowest 100 points, and between them an outer frame holding an inner one with the column
// heads, the list and the player's own row.
void DialogFightResult::initRank()
{
    page = RANK_PAGE;
    stopAllActions();
    removeAllChildrenWithCleanup(true);
    table = nullptr;
    const engine::Size win = getContentSize();
    GameFightManager* f = fight();

    engine::Sprite* title = FightUtil::frameSprite("fight_rlt_3.png");
    const engine::Size ts = title->getContentSize();
    title->setPosition(win.width / 2, win.height - ts.height / 2 - 10);
    addChild(title, 1);
    if (!f->isNoGradeMode()) {
        engine::Sprite* mode = FightUtil::frameSprite(f->isTeamGame() ? "fight_mwdw.png" : "fight_ptdw.png");
        const engine::Size ms = mode->getContentSize();
        // Right of the title with a gap of 10, its lower edge 5 points above the title's lower
        // edge.
        mode->setPosition(title->getPositionX() + ts.width / 2 + 10 + ms.width / 2,
                          title->getPositionY() - ts.height / 2 + ms.height / 2 + 5);
        addChild(mode, 1);
    }

    engine::Menu* bar = engine::Menu::create();
    bar->setContentSize(engine::Size(win.width, 100));
    bar->setPosition(0, 0);
    addChild(bar, 1);
    if (WidgetScaleMenuItem* back =
            button("comm_img_1.png", kGreen, 52, 30, [this](engine::Ref* sender) { onClickBack(sender); })) {
        back->setPosition(win.width / 2, 50);
        bar->addChild(back, 0, TAG_BACK);
    }
    if (WidgetScaleMenuItem* second = button("comm_img_2.png", engine::Color4B(198, 96, 0, 255), 201, 30,
                                             [this](engine::Ref* sender) { onClickSYRank(sender); })) {
        second->setPosition(win.width / 2 + 100 + second->getContentSize().width / 2, 50);
        second->setVisible(false);
        bar->addChild(second);
    }

    // A window of 1280 by 720 with a title 80 high gives 1135 by 530. Centred at 360, the frame
    // spans 95 to 625, just under the title, which ends at 630.
    const engine::Size outerSize(win.width - 145, win.height - ts.height - 110);
    engine::NineSliceSprite* outer = nine("comm_img_48.png", engine::Rect(60, 60, 10, 10), outerSize);
    if (!outer) return;
    outer->setPosition(win.width / 2, 100 + outerSize.height / 2 - 5);
    addChild(outer);
    const engine::Size innerSize(outerSize.width - 50, outerSize.height - 50);
    engine::NineSliceSprite* inner = nine("comm_img_15.png", engine::Rect(35, 35, 5, 5), innerSize);
    if (!inner) return;
    inner->setPosition(outerSize.width / 2, outerSize.height / 2 + 8);
    outer->addChild(inner);

    if (engine::NineSliceSprite* header =
            nine("comm_img_49.png", engine::Rect(115, 20, 1, 1), engine::Size(innerSize.width - 100, 40))) {
        header->setPosition(innerSize.width / 2, innerSize.height - 40);
        inner->addChild(header);
        // The heads use consecutive text ids, 203 to 210. Column 3 keeps its place but its head is
        // hidden, and fillRow writes nothing there either.
        for (int c = 0; c < 8; ++c) {
            engine::Label* head = FightUtil::label(FightUtil::str(TEXT_RANK_FIRST_HEAD + c), 22);
            head->setTextColor(engine::Color4B(11, 113, 160, 255));
            head->setPosition(columns[c], 20);
            head->setVisible(c != 3);
            header->addChild(head);
        }
    }
    if (engine::NineSliceSprite* strip =
            nine("comm_img_31.png", engine::Rect(80, 20, 10, 10), engine::Size(innerSize.width, 110))) {
        strip->setPosition(innerSize.width / 2, 55);
        inner->addChild(strip);
        createMyRank(strip, engine::Size(innerSize.width - 100, 80));
    }
    // An inner frame 480 high leaves 300 for the list. It starts at 112, just above the strip of
    // 110, and ends at 412, below the header that begins at 420. The dialog itself is the data
    // source, so the reload calls back into the three table methods below.
    table = engine::TableView::create(this, engine::Size(innerSize.width - 100, innerSize.height - 180));
    if (table) {
        table->setDirection(engine::ScrollView::Direction::Vertical);
        table->setVerticalFillOrder(engine::TableView::VerticalFillOrder::TopDown);
        table->setPosition(50, 112);
        inner->addChild(table);
        table->reloadData();
    }
}

// The player's own entry stands outside the table, so it stays in view while the list scrolls.
// Without an entry only the empty background is shown.
void DialogFightResult::createMyRank(engine::Node* strip, const engine::Size& size)
{
    engine::NineSliceSprite* own = nine("comm_img_47.png", engine::Rect(55, 45, 1, 1), size);
    if (!own) return;
    own->setPosition(strip->getContentSize().width / 2, strip->getContentSize().height / 2);
    strip->addChild(own);
    if (const QuorGameObjFightResultRankInfo* me = fight()->getResultRankByMySelf())
        fillRow(own, me, engine::Color4B(97, 150, 6, 255));
}

int DialogFightResult::numberOfCellsInTableView(engine::TableView*)
{
    return fight()->getResultRankCount();
}

// The height of 100 must match the size that tableCellAtIndex gives its cells, or rows overlap or
// drift apart.
engine::Size DialogFightResult::cellSizeForTable(engine::TableView* t)
{
    return engine::Size(t ? t->getViewSize().width : 0, 100);
}

engine::TableViewCell* DialogFightResult::tableCellAtIndex(engine::TableView* t, int idx)
{
    engine::TableViewCell* cell = t->dequeueCell();
    if (!cell) cell = engine::TableViewCell::create();
    // A reused cell still carries the row it showed before, so it is emptied before being filled
    // again.
    cell->removeAllChildrenWithCleanup(true);
    const engine::Size cs(t->getViewSize().width, 100);
    cell->setContentSize(cs);
    GameFightManager* f = fight();
    const QuorGameObjFightResultRankInfo* entry = f->getResultRankByIndex(idx);
    const QuorGameObjFightUser* member = entry ? f->getMemberByUserId(entry->userid) : nullptr;
    // An entry without a matching fighter still returns a cell of full size, only blank, so the
    // rows after it keep their places.
    if (!entry || !member) return cell;

    const char* frame = "comm_img_37.png";
    engine::Color4B outline(15, 146, 213, 255);
    // Rows keep the default colours when the game has no teams or the fighter is on the player's
    // side; only opponents are coloured differently.
    if (f->isTeamGame() && member->teammate != 1) {
        const QuorGameObjModel* mode = GameHallManager::getInstance()->getModelById(f->modelId);
        // Only teams of three call for a second opponent colour. In other team games, or when the
        // mode has no record, each opponent row is red.
        const bool threes = mode && mode->teammember == 3;
        bool red = true;
        if (threes) {
            const QuorGameObjFightResultRankInfo* me = f->getResultRankByMySelf();
            const int q = me ? me->rankindex / 3 : 0;
            red = q == 0 ? (idx >= 3 && idx <= 5) : idx <= 2;
        }
        if (red) {
            frame = "comm_img_54.png";
            outline = engine::Color4B(200, 20, 20, 255);
        } else {
            frame = "fight_rlt_rankbg3.png";
            outline = engine::Color4B(106, 58, 195, 255);
        }
    }
    engine::NineSliceSprite* background = nine(frame, engine::Rect(55, 45, 1, 1), engine::Size(cs.width - 10, 92));
    if (!background) return cell;
    background->setPosition(cs.width / 2, cs.height / 2);
    cell->addChild(background, 0, TAG_ROW_BACKGROUND);
    fillRow(background, entry, outline);

    const QuorGameObjFriend* pal = PlayerFriendManager::getInstance()->getFriendByUid(entry->userid);
    // A known player is not yet a friend unless the relation is 2, so the add button is offered to
    // others even when a record exists. The player's own row gets none.
    const bool isFriend = pal && pal->relation == 2;
    if (!isFriend && entry->userid != FightUtil::myUserId()) {
        engine::Menu* menu = engine::Menu::create();
        menu->setContentSize(background->getContentSize());
        menu->setPosition(0, 0);
        background->addChild(menu);
        if (WidgetScaleMenuItem* add =
                button("comm_img_41.png", kGreen, 59, 22, [this](engine::Ref* sender) { onClickAddFriend(sender); })) {
            add->setPosition(columns[8], menu->getContentSize().height / 2);
            // The user id travels as the item's tag, and onClickAddFriend reads it from there. The
            // handler thus needs no link to the row, which may be reused meanwhile.
            menu->addChild(add, 0, entry->userid);
        }
    }
    return cell;
}

// Shared by the list and the player's own row, so both use the same columns. Column 3 stays empty
// and column 8 is left to the add button. The entry must not be null.
void DialogFightResult::fillRow(engine::Node* background, const QuorGameObjFightResultRankInfo* entry,
                                const engine::Color4B& outline)
{
    const float y = background->getContentSize().height / 2;
    auto text = [&](const std::string& value, int column) {
        engine::Label* l = FightUtil::label(value, 28);
        l->enableOutline(outline, 1);
        l->setPosition(columns[column], y);
        background->addChild(l);
    };
    // Ranks 1 to 3 have a medal picture; any other value, 0 included, is written as a number.
    if (entry->rankindex >= 1 && entry->rankindex < 4) {
        engine::Sprite* medal = FightUtil::frameSprite(fmt("fight_rlt_r%d.png", entry->rankindex));
        medal->setPosition(columns[0], y);
        background->addChild(medal);
    } else {
        text(fmt("%d", entry->rankindex), 0);
    }
    text(entry->name, 1);
    const std::string role = fmt("role%d.png", entry->spiriteid);
    // Checked first so that a fighter without a picture leaves the column blank. An unknown grade
    // likewise leaves column 4 blank.
    if (engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(role)) {
        engine::Sprite* fighter = FightUtil::frameSprite(role);
        fighter->setScale(0.8f);
        fighter->setPosition(columns[2], y);
        background->addChild(fighter);
    }
    if (const QuorGameObjGrading* g = grade(entry->grading)) text(g->name, 4);
    text(fmt("%d", entry->killcount), 5);
    text(fmt("%d", entry->deathcount), 6);
    text(fmt("%d", entry->score), 7);
}

// Going to the awards this way also cancels the timer that showGradeBtns started.
void DialogFightResult::onClickResume(engine::Ref*)
{
    GameAudioManager::getInstance()->playEffect(SOUND_CLICK, false);
    initAward();
}

void DialogFightResult::onClickBack(engine::Ref*)
{
    // Tested before the sound, so that further taps while the scene is closing stay silent.
    if (leaving) return;
    GameAudioManager::getInstance()->playEffect(SOUND_BACK, false);
    leaveBattle();
}

// The flag lets popScene run only once; a second call would also take away the scene underneath.
void DialogFightResult::leaveBattle()
{
    if (leaving) return;
    leaving = true;
    engine::Director::getInstance()->popScene();
}

void DialogFightResult::onClickAddFriend(engine::Ref* sender)
{
    GameAudioManager::getInstance()->playEffect(SOUND_CLICK, false);
    // The tag holds the user id that tableCellAtIndex stored. A sender that is not a node sends no
    // request.
    if (auto* item = dynamic_cast<engine::Node*>(sender))
        PlayerFriendManager::getInstance()->onReqOptFriend(item->getTag(), 0);
}

void DialogFightResult::onClickSYRank(engine::Ref*) {}

void DialogFightResult::onClickSY(engine::Ref*)
{
    GameAudioManager::getInstance()->playEffect(SOUND_CLICK, false);
}

void DialogFightResult::onPlayUpStarSound()
{
    GameAudioManager::getInstance()->playEffect(SOUND_STAR_WON, false);
}

void DialogFightResult::onPlayDownStarSound()
{
    GameAudioManager::getInstance()->playEffect(SOUND_STAR_LOST, false);
}
