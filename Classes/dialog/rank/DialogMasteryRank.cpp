// The ranking of one sprite.
#include "dialog/rank/DialogMasteryRank.h"

#include "engine/render/Label.h"
#include "engine/render/NineSliceSprite.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItem.h"
#include "engine/ui/TableView.h"
#include "engine/ui/TableViewCell.h"

#include "core/GameComm.h"
#include "dialog/LobbyIds.h"
#include "dialog/TableCells.h"
#include "dialog/rank/RankListFrame.h"
#include "dialog/rank/RankRow.h"
#include "dialog/rank/SceneDialogRank.h"
#include "msg_rank.pb.h"
#include "scene/SceneUtil.h"

#include <string>

namespace {

// The header texts (table 0; 0 for the literal "ID").
const int kMasteryTitles[] = {203, 255, 237, 0, 207, 239};
// One entry for each column, in the order of the row's columns. The two lists differ only in the
// fifth, where the star ranking draws stars and the mastery ranking a grade.
const int kStarTitles[] = {203, 255, 237, 0, 141, 239};

// A row's base, its head the sprite's.
engine::Node* rowBase(float width, bool present, int rank, int spriteId, const std::string& name, int userId)
{
    // The picture name is made from the sprite id, so id 7 gives "head7.png". Both item builders
    // come through here, also for a missing row, which passes present as false with zeros and an
    // empty name.
    return RankRow::create(width, present, rank, "head" + std::to_string(spriteId) + ".png", name, userId);
}

}  // namespace

DialogMasteryRank* DialogMasteryRank::create(const qv::rsp_spirite_rank& reply)
{
    return engine::createAutoreleased<DialogMasteryRank>(&reply, nullptr);
}

DialogMasteryRank* DialogMasteryRank::create(const qv::rsp_spirite_star_rank& reply)
{
    return engine::createAutoreleased<DialogMasteryRank>(nullptr, &reply);
}

bool DialogMasteryRank::init(const qv::rsp_spirite_rank* mastery, const qv::rsp_spirite_star_rank* star)
{
    // Exactly one reply must be given. The two negations turn the pointers into true or false, so
    // both null and both set are refused alike.
    if (!mastery == !star) return false;
    if (!initModal(125, BackKey::PassThrough)) return false;
    const bool isStar = star != nullptr;
    // Set before the table is built, because the table callbacks and createTitle use it to choose
    // between the two lists.
    m_isStar = isStar;
    const engine::Size win = getContentSize();

    engine::NineSliceSprite* panel =
        engine::NineSliceSprite::createWithSpriteFrameName("comm_img_48.png", engine::Rect(60, 70, 10, 10));
    const engine::Size ps(1160, 640);
    panel->setContentSize(ps);
    // Keeps the panel 40 from the right edge and 10 from the bottom. In a window 1280 wide its
    // centre is at (660, 330).
    panel->setPosition(win.width - 40 - ps.width / 2, 10 + ps.height / 2);
    addChild(panel);
    m_panel = panel;
    const RankListFrame list = RankListFrame::build(panel, this);
    m_header = list.header;
    m_own = list.own;
    m_table = list.table;

    engine::Menu* menu = SceneUtil::fullMenu();
    addChild(menu, 1);
    m_back = SceneUtil::scaleButton("comm_img_25.png", [this](engine::Node*) { onClickClose(); });
    const engine::Size bs = m_back->getContentSize();
    m_back->setPosition(win.width - 25 - bs.width / 2, win.height - 5 - bs.height / 2);
    m_back->setTag(TAG_BACK);
    menu->addChild(m_back);

    // The lists and the own record must be filled before the own row is built and the table
    // reloaded, since both read them.
    if (star)
        initStar(*star);
    else
        initMastery(*mastery);
    m_own->removeAllChildren();
    const float rowWidth = m_own->getContentSize().width;
    // The own record is null when the reply carried no own rank; the item builder then returns a
    // placeholder row.
    m_own->addChild(isStar ? createStarItem(rowWidth, m_ownStar.get())
                           : createMasteryItem(rowWidth, m_ownMastery.get()));
    m_table->reloadData();
    // The smallest offset depends on the content's size, so it is read only after the reload has
    // counted the rows.
    m_table->setContentOffset(m_table->minContainerOffset());
    return true;
}

// Appends without clearing, so it expects an empty list, as init provides. Each entry is held by
// its own pointer, which keeps its address fixed while the vector grows; the row nodes carry that
// address as user data.
void DialogMasteryRank::initMastery(const qv::rsp_spirite_rank& reply)
{
    for (const qv::obj_spirite_rank_info& entry : reply.rank()) {
        m_mastery.push_back(std::make_unique<QuorGameObjMasteryRankInfo>());
        m_mastery.back()->refresh(entry);
    }
    if (reply.has_selfrank()) {
        if (!m_ownMastery) m_ownMastery = std::make_unique<QuorGameObjMasteryRankInfo>();
        m_ownMastery->refresh(reply.selfrank());
    } else {
        m_ownMastery.reset();
    }
    createTitle();
}

void DialogMasteryRank::initStar(const qv::rsp_spirite_star_rank& reply)
{
    for (const qv::obj_star_rank_info& entry : reply.rank()) {
        m_stars.push_back(std::make_unique<QuorGameObjStarRankInfo>());
        m_stars.back()->refresh(entry);
    }
    if (reply.has_selfrank()) {
        if (!m_ownStar) m_ownStar = std::make_unique<QuorGameObjStarRankInfo>();
        m_ownStar->refresh(reply.selfrank());
    } else {
        m_ownStar.reset();
    }
    // Needs m_header and m_isStar, which init sets before it calls here.
    createTitle();
}

void DialogMasteryRank::createTitle()
{
    RankRow::fillHeader(m_header, m_isStar ? kStarTitles : kMasteryTitles);
}

// A null row gives just the placeholder, with no grade, number or user data. Otherwise the node
// borrows the record, which must live as long as the node; the dialog's members own it.
engine::Node* DialogMasteryRank::createMasteryItem(float width, const QuorGameObjMasteryRankInfo* row)
{
    engine::Node* node = row ? rowBase(width, true, row->rank, row->spiriteid, row->name, row->userid)
                             : rowBase(width, false, 0, 0, std::string(), 0);
    if (!row) return node;
    node->setUserData(const_cast<QuorGameObjMasteryRankInfo*>(row));
    RankRow::addGrade(node, row->grade);
    engine::Label* mastery = RankRow::label(std::to_string(row->mastery));
    mastery->setPosition(RankRow::COLUMN_X[5], RankRow::HEIGHT / 2);
    node->addChild(mastery);
    return node;
}

// Differs from the mastery row in the fifth column, where stars are drawn in one or two lines
// around x 670.
engine::Node* DialogMasteryRank::createStarItem(float width, const QuorGameObjStarRankInfo* row)
{
    engine::Node* node = row ? rowBase(width, true, row->rank, row->spiriteid, row->name, row->userid)
                             : rowBase(width, false, 0, 0, std::string(), 0);
    if (!row) return node;
    node->setUserData(const_cast<QuorGameObjStarRankInfo*>(row));
    const float y = 30;
    const int stars = RankRow::shownStars(row->star, RankRow::STAR_ROW_STARS);
    auto star = [node](float x, float yy) {
        engine::Sprite* s = SceneUtil::frameSprite("up_img_3.png");
        s->setPosition(x, yy);
        s->setName(RankRow::STAR_NAME);
        node->addChild(s);
        return s->getContentSize().height;
    };
    if (stars <= 5) {
        // Steps of 30 centred on 670: three stars stand at 640, 670 and 700, five run from 610 to
        // 730. No stars draws nothing.
        for (int i = 0; i < stars; ++i) star(670 - 15.0f * stars + 15 + 30.0f * i, y);
    } else {
        // Five above the middle, the rest centred below it.
        const float h = SceneUtil::frameSprite("up_img_3.png")->getContentSize().height;
        // The upper line is always full, so it starts at a fixed 610. Its stars have their lower
        // edge 2 above the middle and the lower line its upper edge 2 below, which leaves 4
        // between them.
        for (int i = 0; i < 5; ++i) star(610 + 30.0f * i, y + 2 + h / 2);
        const int lower = stars - 5;
        // With seven stars, two are left for this line and stand at 655 and 685.
        for (int i = 0; i < lower; ++i) star(670 - 15.0f * lower + 15 + 30.0f * i, y - 2 - h / 2);
    }
    engine::Label* mastery = RankRow::label(std::to_string(row->mastery));
    mastery->setPosition(RankRow::COLUMN_X[5], y);
    node->addChild(mastery);
    return node;
}

void DialogMasteryRank::onClickClose()
{
    close(SOUND_CLOSE);
}

int DialogMasteryRank::numberOfCellsInTableView(engine::TableView*)
{
    return static_cast<int>(m_isStar ? m_stars.size() : m_mastery.size());
}

engine::Size DialogMasteryRank::cellSizeForTable(engine::TableView* table)
{
    const engine::Size v = table->getViewSize();
    // Six rows fill the view: a height of 480 gives cells 80 high.
    return engine::Size(v.width, v.height / 6);
}

engine::TableViewCell* DialogMasteryRank::tableCellAtIndex(engine::TableView* table, int idx)
{
    const engine::Size size = cellSizeForTable(table);
    engine::TableViewCell* cell = TableCells::emptyCell(table, size);
    engine::Node* row = nullptr;
    // An index past the end of the list gives a placeholder row instead of reading outside the
    // vector.
    if (m_isStar)
        row = createStarItem(size.width, idx < static_cast<int>(m_stars.size()) ? m_stars[idx].get() : nullptr);
    else
        row = createMasteryItem(size.width, idx < static_cast<int>(m_mastery.size()) ? m_mastery[idx].get() : nullptr);
    // Centres a row 60 high in its cell: in a cell of 80 it starts at 10.
    row->setPosition(0, (size.height - 60) / 2);
    cell->addChild(row);
    return cell;
}
