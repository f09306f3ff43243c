// The daily tasks.
#include "dialog/task/DialogTask.h"

#include "engine/Log.h"
#include "engine/base/Director.h"
#include "engine/render/Label.h"
#include "engine/render/NineSliceSprite.h"
#include "engine/render/ProgressTimer.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/ui/Menu.h"
#include "engine/ui/TableView.h"
#include "engine/ui/TableViewCell.h"

#include "Widget/DialogWaiting.h"
#include "Widget/WidgetNum.h"
#include "Widget/WidgetScaleMenuItem.h"
#include "app/GameFlowLinks.h"
#include "core/GameDelegate.h"
#include "data/GameArticleManager.h"
#include "data/PlayerTaskManager.h"
#include "data/QuorGameObjArticle.h"
#include "data/QuorGameObjItem.h"
#include "dialog/LobbyIds.h"
#include "dialog/TableCells.h"
#include "dialog/task/TaskRoads.h"
#include "scene/SceneUtil.h"

#include <cstdio>
#include <string>

namespace {

const engine::Color4B kRowText(147, 88, 0, 255);
// With its 5-point gap the header takes the top 150 points of the window.
constexpr float kHeaderHeight = 145;
// The panel reaches from 10 to 601 above the bottom edge; the same 591 is the height of its
// nine-slice centre rect in init.
constexpr float kPanelHeight = 591;

// Gives null for a frame that is not in the cache, which is why scaleItem tests the result before
// using it.
engine::SpriteFrame* frameOf(const std::string& name)
{
    return engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
}

// A press-scaled button of a sheet frame (an empty picture and a log line when it is missing).
WidgetScaleMenuItem* scaleItem(const std::string& frame, engine::MenuItem::Callback callback)
{
    engine::SpriteFrame* picture = frameOf(frame);
    if (!picture) engine::log("tasks: no picture %s", frame.c_str());
    return WidgetScaleMenuItem::create(picture, callback, 0.95f, nullptr);
}

}  // namespace

// The bar has one equal segment between neighbouring entries, whatever their values. For values 0,
// 20, 50, 100 and current 35, entry 1 is reached: one of three segments gives 33.3, and 15 of the
// 30 points to the next entry add 50 / 3 = 16.7, so the bar shows 50 percent.
float DialogTask::activityPercent(const std::vector<int>& values, int current)
{
    const int n = static_cast<int>(values.size());
    // A single entry would make the segment count zero and the divisions below invalid.
    if (n < 2) return 0;
    // reached is the last entry at or below current and next the one right after it; both stay
    // equal when the last entry of all is reached. base and nextValue are their values.
    int reached = -1, next = -1, base = 0, nextValue = 0;
    for (int i = 0; i < n; ++i) {
        const int v = values[i];
        if (current >= v) {
            reached = next = i;
            base = nextValue = v;
        } else if (i - 1 == reached) {
            next = i;
            nextValue = v;
        }
    }
    // Below the zero entry (a negative value): nothing reached.
    if (reached < 0) return 0;
    const float segments = static_cast<float>(n - 1);
    const float whole = reached * 100.0f / segments;
    // With the last entry reached there is no next segment to fill, so current 250 in the example
    // above still gives 100 and the bar never runs past its end.
    if (reached == next || nextValue <= base) return whole;
    return whole + ((current - base) * 100.0f / (nextValue - base)) / segments;
}

DialogTask* DialogTask::create()
{
    return engine::createAutoreleased<DialogTask>();
}

// The sheet is loaded before anything is built, since the header, the panel and the rows take
// their pictures from it. The dialog sends no request here: it draws what the task manager already
// holds and waits for the replies.
bool DialogTask::init()
{
    if (!initModal(125, BackKey::PassThrough)) return false;
    useSheet("res/task_res", true);
    const engine::Size win = getContentSize();

    engine::Size headerSize(win.width - 30, kHeaderHeight);
    // This node lives as long as the dialog; initUpon only replaces what is inside it.
    m_header = engine::Node::create();
    m_header->setContentSize(headerSize);
    m_header->setPosition(win.width / 2 - headerSize.width / 2, win.height - kHeaderHeight - 5);
    addChild(m_header, 1);
    initUpon();

    engine::NineSliceSprite* panel =
        engine::NineSliceSprite::createWithSpriteFrameName("task_img_6.png", engine::Rect(10, 0, 40, 591));
    const engine::Size ps(headerSize.width - 6, kPanelHeight);
    panel->setContentSize(ps);
    panel->setPosition(win.width / 2, kPanelHeight / 2 + 10);
    addChild(panel, 1);
    m_panel = panel;

    // Leaves 25 points free below the list, which then ends flush with the panel's top edge: 25 +
    // 566 = 591.
    const engine::Size ts(ps.width - 95, ps.height - 25);
    m_table = engine::TableView::create(this, ts);
    m_table->setDirection(engine::ScrollView::Direction::Vertical);
    m_table->setVerticalFillOrder(engine::TableView::VerticalFillOrder::TopDown);
    m_table->setPosition(ps.width / 2 - ts.width / 2, 25);
    panel->addChild(m_table);
    m_table->reloadData();
    // The list fills from the top down, so the minimum offset is the one that shows the first row.
    m_table->setContentOffset(m_table->minContainerOffset());

    // Registered last, because each handler ends in refresh, which needs the header and mostly the
    // table too. Every append function is paired with its matching remove function so that the
    // listener can be taken off again.
    listenTo<PlayerTaskManager>(&PlayerTaskManager::appendMyTaskDelegate, &PlayerTaskManager::removeMyTaskDelegate,
                                MakeDelegate(this, &DialogTask::onRspMyTask));
    listenTo<PlayerTaskManager>(&PlayerTaskManager::appendTaskAwardDelegate,
                                &PlayerTaskManager::removeTaskAwardDelegate,
                                MakeDelegate(this, &DialogTask::onRspTaskAward));
    listenTo<PlayerTaskManager>(&PlayerTaskManager::appendTaskActiveAwardDelegate,
                                &PlayerTaskManager::removeTaskActiveAwardDelegate,
                                MakeDelegate(this, &DialogTask::onRspTaskActiveAward));
    return true;
}

// Rebuilds the whole header from the task manager's current values. It runs once from init and
// again on every refresh, so it must stay repeatable, and nothing kept from an earlier run may be
// used afterwards.
void DialogTask::initUpon()
{
    // This drops the old badge, bar, number and chest buttons. The members that point to them are
    // stale until they are set again below, and so is any pointer a caller got from the getters.
    m_header->removeAllChildren();
    m_chests.clear();
    const engine::Size hs = m_header->getContentSize();
    PlayerTaskManager* tasks = PlayerTaskManager::getInstance();

    engine::NineSliceSprite* bg =
        engine::NineSliceSprite::createWithSpriteFrameName("task_img_5.png", engine::Rect(70, 25, 10, 10));
    bg->setContentSize(hs);
    bg->setPosition(hs.width / 2, hs.height / 2);
    m_header->addChild(bg);
    // The menu has the header's size and sits at its origin, so buttons in it use the same
    // coordinates as the pictures around them.
    engine::Menu* menu = engine::Menu::create();
    menu->setContentSize(hs);
    menu->setPosition(0, 0);
    m_header->addChild(menu, 1);
    WidgetScaleMenuItem* close = scaleItem("task_img_10.png", [this](engine::Ref*) { onClickClose(); });
    const engine::Size cs = close->getContentSize();
    close->setPosition(hs.width - 15 - cs.width / 2, hs.height - 11 - cs.height / 2);
    close->setTag(TAG_CLOSE);
    menu->addChild(close);

    engine::Sprite* badge = SceneUtil::frameSprite("task_img_11.png");
    const engine::Size bs = badge->getContentSize();
    badge->setPosition(bs.width / 2 + 65, hs.height - 15 - bs.height / 2);
    m_header->addChild(badge, 1);
    m_badge = badge;
    engine::Sprite* icon = SceneUtil::frameSprite("icon_active.png");
    const float iconX = icon->getContentSize().width / 2 + 9;
    icon->setPosition(iconX, bs.height / 2);
    badge->addChild(icon);
    // Reset first, because the number may fail to be created and the member would otherwise still
    // point to the removed one.
    m_number = nullptr;
    if (WidgetNum* number = WidgetNum::create("other/task_num_1.png", tasks->curActive, 1, false, true, 0.2f)) {
        number->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        number->setPosition(bs.width / 2 + iconX - 5, bs.height / 2);
        // Three digits or more are shrunk to stay inside the badge.
        if (tasks->curActive > 99) number->setScale(0.7f);
        badge->addChild(number);
        m_number = number;
    }
    engine::Label* caption = SceneUtil::label(SceneUtil::str(TEXT_TASK_ACTIVITY), 24);
    const float badgeBottom = badge->getPositionY() - bs.height / 2;
    caption->setPosition(badge->getPositionX(), badgeBottom - 2 - caption->getContentSize().height / 2);
    m_header->addChild(caption, 1);

    engine::Sprite* barBg = SceneUtil::frameSprite("task_img_1.png");
    const engine::Size bars = barBg->getContentSize();
    // The bar starts 25 points to the right of the badge, with its middle 5 points above the
    // badge's lower edge.
    const float barX = badge->getPositionX() + bs.width / 2 + 25 + bars.width / 2, barY = badgeBottom + 5;
    barBg->setPosition(barX, barY);
    m_header->addChild(barBg, 1);
    m_barBg = barBg;
    m_bar = engine::ProgressTimer::create(SceneUtil::frameSprite("task_img_9.png"));
    m_bar->setType(engine::ProgressTimer::Type::BAR);
    // Midpoint x 0 together with a change rate of 1 across and 0 upwards makes the bar grow from
    // its left end in width only.
    m_bar->setMidpoint(engine::Vec2(0, 0));
    m_bar->setBarChangeRate(engine::Vec2(1, 0));
    m_bar->setPosition(barX, barY);
    m_bar->setPercentage(0);
    m_header->addChild(m_bar, 1);

    const int n = tasks->getTaskActiveItemCount();
    std::vector<int> values;
    const float barLeft = barX - bars.width / 2, barTop = barY + bars.height / 2, barBottom = barY - bars.height / 2;
    // With fewer than two chest records there is no segment to place a chest on.
    const float seg = n >= 2 ? bars.width / static_cast<float>(n - 1) : 0;
    // Counts only the chests placed. The zero entry owns the left end of the bar and gets no
    // button, hence k + 1 segments for a chest's position.
    int k = 0;
    for (int i = 0; i < n; ++i) {
        const QuorGameObjTaskActiveItem* chest = tasks->getTaskActiveItemByIndex(i);
        // Every value is collected, even of a record skipped on the next line, because
        // activityPercent counts the zero entry as the start of the first segment.
        values.push_back(chest->actvalue);
        if (n < 2 || chest->actvalue <= 0) continue;
        // The button keeps a pointer to the manager's record and not a copy, so the record has to
        // stay valid for as long as this button can be pressed.
        const QuorGameObjTaskActiveItem* record = chest;
        WidgetScaleMenuItem* button =
            scaleItem(chest->icon + ".png", [this, record](engine::Ref*) { onClickActiveItem(*record); });
        const float w = button->getContentSize().width;
        // All chests become 85 wide: a picture of 170 gets scale 0.5. The test avoids dividing by
        // zero for an empty picture.
        if (w > 0) button->setScale(85 / w);
        const float boxH = button->getContentSize().height * button->getScaleY();
        // The chest's lower edge stands 8 points above the bar, using its height after scaling.
        const float x = barLeft + (k + 1) * seg, y = barTop + boxH / 2 + 8;
        button->setPosition(x, y);
        button->setUserData(const_cast<QuorGameObjTaskActiveItem*>(chest));
        button->setTag(TAG_CHEST + k);
        menu->addChild(button);
        m_chests.push_back(button);
        // Status 1 is the one onClickActiveItem accepts; any status besides 1 and 2 gets no
        // overlay.
        if (chest->status == 1 || chest->status == 2) {
            engine::Sprite* overlay = SceneUtil::frameSprite(chest->status == 1 ? "task_img_3.png" : "task_img_2.png");
            overlay->setPosition(x, y - boxH / 2 + 15 + overlay->getContentSize().height / 2);
            // Added to the background, which fills the header and so shares its coordinates, but
            // lies below the menu: the overlay is drawn behind the chest.
            bg->addChild(overlay, 1);
        }
        engine::Sprite* tick = SceneUtil::frameSprite("task_img_4.png");
        tick->setPosition(x, barTop + tick->getContentSize().height / 2);
        m_header->addChild(tick, 1);
        engine::Label* value = SceneUtil::label(std::to_string(chest->actvalue), 24);
        value->setPosition(x, barBottom - 1 - value->getContentSize().height / 2);
        m_header->addChild(value, 1);
        ++k;
    }
    m_bar->setPercentage(activityPercent(values, tasks->curActive));
}

// The common end of every reply: takes the waiting overlay away and redraws from the manager. Pass
// true when the rows may have changed, which also returns the list to its first row.
void DialogTask::refresh(bool table)
{
    DialogWaiting::hide();
    if (table) {
        m_table->reloadData();
        m_table->setContentOffset(m_table->minContainerOffset());
    }
    initUpon();
}

bool DialogTask::onRspMyTask(void*)
{
    refresh(true);
    return true;
}

bool DialogTask::onRspTaskAward(void*)
{
    refresh(true);
    return true;
}

bool DialogTask::onRspTaskActiveAward(void*)
{
    // A chest claim changes only the header, so the list keeps its rows and its scroll position.
    refresh(false);
    return true;
}

void DialogTask::onClickClose()
{
    close(SOUND_CLICK);
}

// The overlay shown here is taken away by refresh when the award reply reaches onRspTaskAward. The
// row is not changed before that.
void DialogTask::onClickGetTask(const QuorGameObjTaskItem& task)
{
    GameFlowLinks::playEffect(SOUND_CLICK);
    DialogWaiting::show();
    PlayerTaskManager::getInstance()->onReqTaskAward(task.taskid);
}

// Tested before the sound, so pressing a chest that cannot be claimed does nothing at all.
void DialogTask::onClickActiveItem(const QuorGameObjTaskActiveItem& chest)
{
    if (chest.status != 1) return;
    GameFlowLinks::playEffect(SOUND_CLICK);
    DialogWaiting::show();
    PlayerTaskManager::getInstance()->onReqTaskActiveAward(chest.activeid);
}

// The dialog closes only when a destination was opened. Type 10 opens the shop and closes the
// tasks; type 4 shows a toast and stays, and a type without a road stays silently.
void DialogTask::onClickTodoTask(const QuorGameObjTaskItem& task)
{
    GameFlowLinks::playEffect(SOUND_CLICK);
    if (TaskRoads::go(task.type)) close();
}

// Everything except the background is laid out in the background's coordinates, which begin 5
// points inside the row on each side.
engine::Node* DialogTask::createTaskRow(const engine::Size& size, const QuorGameObjTaskItem& task)
{
    engine::Node* row = engine::Node::create();
    row->setContentSize(size);
    engine::NineSliceSprite* bg =
        engine::NineSliceSprite::createWithSpriteFrameName("task_img_7.png", engine::Rect(30, 70, 10, 10));
    const engine::Size bs(size.width - 10, size.height - 10);
    bg->setContentSize(bs);
    bg->setPosition(size.width / 2, size.height / 2);
    row->addChild(bg);

    engine::Sprite* frame = SceneUtil::frameSprite("task_img_8.png");
    const engine::Size fs = frame->getContentSize();
    frame->setPosition(95, 22);
    bg->addChild(frame);
    engine::Sprite* icon = SceneUtil::frameSprite(task.icon + ".png");
    icon->setPosition(fs.width / 2, icon->getContentSize().height / 2 + 10);
    frame->addChild(icon);

    engine::Label* desc = SceneUtil::label(task.desc, 26);
    desc->setTextColor(kRowText);
    desc->setAnchorPoint(engine::Vec2(0, 0.5f));
    // Anchored on its left edge, so descriptions of any length start 26 points right of the icon's
    // frame.
    desc->setPosition(95 + fs.width / 2 + 26, bs.height / 2);
    bg->addChild(desc);

    const int m = task.award.size();
    for (int j = 0; j < m; ++j) {
        const QuorGameObjItem* item = task.award.at(j);
        std::string picture;
        // The two currencies have fixed pictures; only other ids are looked up in the article
        // manager.
        if (item->getId() == ARTICLE_GOLD)
            picture = "comm_img_21.png";
        else if (item->getId() == ARTICLE_DIAMOND)
            picture = "comm_img_22.png";
        else if (const QuorGameObjArticle* article = GameArticleManager::getInstance()->getArticleById(item->getId()))
            picture = article->icon + ".png";
        engine::Sprite* sprite = SceneUtil::frameSprite(picture);
        const float w = sprite->getContentSize().width;
        // Wide pictures shrink to 75, for example 150 at scale 0.5, while smaller ones keep their
        // size.
        if (w > 75) sprite->setScale(75 / w);
        // Rewards stand 160 apart and stay centred on x 615: one at 615, two at 535 and 695, three
        // at 455, 615 and 775.
        const float x = 695 - 80.0f * m + 160.0f * j, y = bs.height / 2 + 15;
        sprite->setPosition(x, y);
        sprite->setTag(j);
        bg->addChild(sprite);
        // The count line lies 21 points below the scaled picture. The "X" ends 2 points left of
        // the reward's middle and the number begins 2 points right of it.
        const float under = y - sprite->getContentSize().height * sprite->getScaleY() / 2 - 21;
        engine::Label* times = SceneUtil::label("X", 24);
        times->setTextColor(kRowText);
        times->setAnchorPoint(engine::Vec2(1, 0.5f));
        times->setPosition(x - 2, under);
        bg->addChild(times);
        if (WidgetNum* count = WidgetNum::create("other/task_num_0.png", item->getCount(), 1, false, true, 0.2f)) {
            count->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
            count->setPosition(x + 2 + count->getContentSize().width / 2, under);
            bg->addChild(count);
        }
    }

    const engine::Vec2 action(bs.width - 125, 50);
    // Status 2 shows a plain picture that cannot be pressed, 1 the claim button and any other
    // value the go button. All three share one place and one tag, so a lookup by tag finds
    // whichever is there.
    if (task.status == 2) {
        engine::Sprite* done = SceneUtil::frameSprite("task_img_13.png");
        done->setPosition(action);
        done->setTag(TAG_TASK_BUTTON);
        bg->addChild(done);
    } else {
        engine::Menu* menu = engine::Menu::create();
        menu->setContentSize(bs);
        menu->setPosition(0, 0);
        bg->addChild(menu, 1);
        // As with the chests, the callback and the user data refer to the manager's own record,
        // which must outlive the row.
        const QuorGameObjTaskItem* record = &task;
        WidgetScaleMenuItem* button =
            task.status == 1 ? scaleItem("task_img_0.png", [this, record](engine::Ref*) { onClickGetTask(*record); })
                             : scaleItem("task_img_12.png", [this, record](engine::Ref*) { onClickTodoTask(*record); });
        button->setUserData(const_cast<QuorGameObjTaskItem*>(&task));
        button->setTag(TAG_TASK_BUTTON);
        button->setPosition(action);
        menu->addChild(button);
    }

    // Two ints and the slash take at most 23 characters, leaving 136 bytes for the caption before
    // the terminator. A longer caption is cut off by snprintf, not written past the end.
    char progress[160];
    std::snprintf(progress, sizeof progress, "%s%d/%d", SceneUtil::str(TEXT_TASK_PROGRESS), task.docount,
                  task.needcount);
    engine::Label* count = SceneUtil::label(progress, 24);
    count->setTextColor(kRowText);
    // Anchored at its top right corner, so longer numbers grow to the left and stay inside the
    // row.
    count->setAnchorPoint(engine::Vec2(1, 1));
    count->setPosition(bs.width - 22, bs.height - 12);
    bg->addChild(count);
    return row;
}

// Read from the manager on each call, so a changed task list needs reloadData before the table and
// the manager agree again.
int DialogTask::numberOfCellsInTableView(engine::TableView*)
{
    return PlayerTaskManager::getInstance()->getTaskItemCount();
}

// Four rows fill the view exactly: a list 566 high gives rows of 141.5.
engine::Size DialogTask::cellSizeForTable(engine::TableView* table)
{
    const engine::Size v = table->getViewSize();
    return engine::Size(v.width, v.height / 4);
}

engine::TableViewCell* DialogTask::tableCellAtIndex(engine::TableView* table, int idx)
{
    const engine::Size size = cellSizeForTable(table);
    engine::TableViewCell* cell = TableCells::emptyCell(table, size);
    // An index without a task leaves the cell empty but still of full size.
    if (const QuorGameObjTaskItem* task = PlayerTaskManager::getInstance()->getTaskItemByIndex(idx))
        cell->addChild(createTaskRow(size, *task));
    return cell;
}
