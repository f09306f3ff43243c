// The head choice: its grid, the selection and the change request.
#include "dialog/profile/DialogChoseHead.h"

#include "engine/render/Label.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItem.h"
#include "engine/ui/ScrollView.h"

#include "Widget/DialogWaiting.h"
#include "Widget/MenuSimple.h"
#include "app/GameFlowLinks.h"
#include "core/GameManager.h"
#include "data/GameHeadManager.h"
#include "data/GameUser.h"
#include "data/PlayerLocalDataManager.h"
#include "data/QuorGameObjHead.h"
#include "data/QuorGameObjUser.h"
#include "dialog/FramedPopup.h"
#include "dialog/HeadSprite.h"
#include "dialog/LobbyIds.h"
#include "scene/SceneUtil.h"

#include <cstring>
#include <string>

// Shows the head table as a scrolling grid and turns the selected head into a change request.
// buildGrid stores a head record as a cell's user data only when the player owns it, and
// onClickHead uses that pointer to tell a selectable cell from a locked one. select copies the
// pointer to the selection frame, which is thus both the highlight and the store of the choice
// that onClickSure reads. The assertion keeps the inner size used for placing in step with the
// frame that FramedPopup builds.
static_assert(DialogChoseHead::INNER_WIDTH == DialogChoseHead::PANEL_WIDTH - FramedPopup::TITLED_INNER_SIDE_INSET &&
                  DialogChoseHead::INNER_HEIGHT ==
                      DialogChoseHead::PANEL_HEIGHT - FramedPopup::TITLED_INNER_TOP - FramedPopup::TITLED_INNER_BOTTOM,
              "the head choice's inner panel is the titled pop-up's");

int getSpriteIdFromString(const char* file)
{
    if (!file) return -1;
    // This is a plain substring search in ascending order, so the lowest matching id wins and
    // digits around it do not matter: "head1005.png" gives 1005, but "head10012.png" gives 1001.
    for (int id = DialogChoseHead::FIRST_SPRITE_ID; id <= DialogChoseHead::LAST_SPRITE_ID; ++id)
        if (std::strstr(file, std::to_string(id).c_str())) return id;
    return -1;
}

namespace {

// Without a user record this gives 0, so a head with any other id then counts as a change at OK.
int currentHeadId()
{
    const QuorGameObjUser* own = GameManager::getInstance()->getGameUser()->getGameUserdata();
    return own ? own->icon : 0;
}

}  // namespace

DialogChoseHead* DialogChoseHead::create()
{
    return engine::createAutoreleased<DialogChoseHead>();
}

bool DialogChoseHead::initItem()
{
    if (!initModal(VEIL_ALPHA, BackKey::CloseSilently)) return false;
    // The inner panel made here is the parent of the hint and the grid, so this has to come first.
    m_popup = FramedPopup::buildTitled(
        this, engine::Size(PANEL_WIDTH, PANEL_HEIGHT), "main_img_26.png",
        [this](engine::Node* sender) { onClickSure(sender); }, [this](engine::Node* sender) { onClickClose(sender); });

    engine::Label* hint = SceneUtil::label(SceneUtil::str(TEXT_HINT), 18);
    hint->setTextColor(engine::Color4B(42, 124, 167, 255));
    hint->setPosition(INNER_WIDTH / 2, INNER_HEIGHT - 15 - hint->getContentSize().height / 2);
    m_popup.inner->addChild(hint);
    m_hint = hint;

    buildGrid();
    return true;
}

void DialogChoseHead::buildGrid()
{
    GameHeadManager* heads = GameHeadManager::getInstance();
    const int count = heads->getHeadCount();
    // Rounds up so that a part-filled last row counts: 9 heads in 4 columns give (9 + 3) / 4 = 3
    // rows.
    const int rows = (count + COLUMNS - 1) / COLUMNS;
    const float cw = CELL_WIDTH * COLUMNS, ch = rows * CELL_HEIGHT;
    m_content = engine::Node::create();
    m_content->setContentSize(engine::Size(cw, ch));
    m_scroll = engine::ScrollView::create(engine::Size(cw, VIEW_HEIGHT), m_content);
    m_scroll->setDirection(engine::ScrollView::Direction::Vertical);
    m_scroll->setPosition(INNER_WIDTH / 2 - cw / 2, 5);
    m_popup.inner->addChild(m_scroll);
    // Lines the content's top up with the view's top, so the first row shows first. Three rows are
    // 354 high, giving 236 - 354 = -118; a single row gives +118 and also sits at the top.
    m_scroll->setContentOffset(engine::Vec2(0, VIEW_HEIGHT - ch));

    m_selection = SceneUtil::frameSprite("comm_img_18.png");
    m_selection->setScale(FRAME_SCALE);
    m_selection->setVisible(false);
    // Made before the cells because select may be called inside the loop below. It lies in the
    // content node so that it scrolls with them, and its high order keeps it above the menu.
    m_content->addChild(m_selection, 10);

    MenuSimple* menu = MenuSimple::create(false);
    // Without a menu the pop-up still opens, with its hint and buttons but no cells.
    if (!menu) return;
    menu->setPosition(0, 0);
    menu->setContentSize(m_content->getContentSize());
    menu->ownerTableView = m_scroll;
    menu->allowReselect = true;
    menu->keepSelected = false;
    m_content->addChild(menu);

    const int current = currentHeadId();
    PlayerLocalDataManager* marks = PlayerLocalDataManager::getInstance();
    for (int i = 0; i < count; ++i) {
        QuorGameObjHead* head = heads->getHeadByIndex(i);
        // Positions follow i, so a missing record leaves a gap in the grid instead of moving later
        // heads up.
        if (!head) continue;
        engine::Sprite* frame = SceneUtil::frameSprite("comm_img_10.png");
        frame->setScale(FRAME_SCALE);
        const engine::Size fs = frame->getContentSize();
        // The frame is scaled but the item is not. Children of the frame are therefore placed with
        // the unscaled fs, and children of the item with this scaled size.
        const engine::Size cell(fs.width * FRAME_SCALE, fs.height * FRAME_SCALE);
        engine::MenuItem* item =
            engine::MenuItem::create([this](engine::Ref* sender) { onClickHead(static_cast<engine::Node*>(sender)); });
        item->setContentSize(cell);
        // The 59 is half a cell height. With three rows, index 5 is column 1 of row 1: x = 67.5 +
        // 135 = 202.5 and y = 354 - 59 - 118 = 177.
        item->setPosition(CELL_WIDTH / 2 + (i % COLUMNS) * CELL_WIDTH, ch - 59 - (i / COLUMNS) * CELL_HEIGHT);
        frame->setPosition(cell.width / 2, cell.height / 2);
        item->addChild(frame);
        engine::Sprite* picture = SceneUtil::frameSprite(HeadSprite::frameNameOr(head->file));
        picture->setPosition(fs.width / 2, fs.height / 2);
        frame->addChild(picture);
        const bool owned = heads->getMyHeadById(head->headid) != nullptr;
        if (owned) {
            item->setUserData(head);
        } else {
            engine::Sprite* lock = SceneUtil::frameSprite("main_img_23.png");
            lock->setPosition(fs.width / 2, fs.height / 2);
            frame->addChild(lock, 1);
        }
        const int sprite = getSpriteIdFromString(head->file.c_str());
        // New marks are kept by the sprite id found in the file name, not by headid; a file name
        // without such an id gets no dot.
        if (sprite != -1 && marks->hasNewHeadById(sprite)) {
            engine::Sprite* dot = SceneUtil::frameSprite("notice_red.png");
            dot->setPosition(cell.width - 20, cell.height - 15);
            item->addChild(dot, 2, TAG_NEW_DOT);
        }
        menu->addChild(item);
        m_cells.push_back(item);
        // A current head that the player does not own is not preselected, so the selection frame
        // stays hidden until a touch.
        if (owned && head->headid == current) select(item);
    }
}

void DialogChoseHead::select(engine::MenuItem* cell)
{
    m_selection->setPosition(cell->getPosition());
    m_selection->setVisible(true);
    m_selection->setUserData(cell->getUserData());
}

QuorGameObjHead* DialogChoseHead::getSelectedHead() const
{
    // Null until buildGrid has made the selection frame. The cast holds because only head records
    // are stored as user data on the cells.
    return m_selection ? static_cast<QuorGameObjHead*>(m_selection->getUserData()) : nullptr;
}

engine::MenuItem* DialogChoseHead::getCell(int index) const
{
    return index >= 0 && index < getCellCount() ? m_cells[index] : nullptr;
}

void DialogChoseHead::onClickHead(engine::Node* cell)
{
    GameFlowLinks::playEffect(SOUND_CLICK);
    auto* head = static_cast<QuorGameObjHead*>(cell->getUserData());
    // A locked cell carries no record; touching it leaves the earlier selection as it was.
    if (!head) {
        SceneUtil::toast(SceneUtil::str(TEXT_LOCKED));
        return;
    }
    select(static_cast<engine::MenuItem*>(cell));
    if (engine::Node* dot = cell->getChildByTag(TAG_NEW_DOT)) dot->removeFromParentAndCleanup(true);
    // Removing the dot changes only this grid. The stored mark has to go too, or buildGrid would
    // show the dot again at the next opening.
    PlayerLocalDataManager::getInstance()->removeNewHead(getSpriteIdFromString(head->file.c_str()));
}

void DialogChoseHead::onClickSure(engine::Node*)
{
    GameFlowLinks::playEffect(SOUND_OK);
    const QuorGameObjHead* chosen = getSelectedHead();
    // With nothing selected, or the current head selected, no request is sent and no waiting
    // dialog appears; the pop-up closes either way.
    if (chosen && chosen->headid != currentHeadId()) {
        DialogWaiting::show();
        GameHeadManager::getInstance()->onReqChangeHead(chosen->headid);
    }
    close();
}

void DialogChoseHead::onClickClose(engine::Node*)
{
    close(SOUND_CLOSE);
}
