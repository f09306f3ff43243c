// The ranking of one sprite.
#include "dialog/rank/DialogMasteryRank.h"

#include "engine/render/Label.h"
#include "engine/render/NineSliceSprite.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItem.h"
#include "engine/ui/TableView.h"
#include "engine/ui/TableViewCell.h"

#include "core/GameComm.h"
#include "data/GameGradingManager.h"
#include "data/QuorGameObjGrading.h"
#include "dialog/LobbyIds.h"
#include "dialog/TableCells.h"
#include "dialog/rank/RankListFrame.h"
#include "dialog/rank/SceneDialogRank.h"
#include "msg_rank.pb.h"
#include "scene/SceneUtil.h"

#include <string>

namespace {

const engine::Color4B kHeaderText(11, 113, 160, 255);
const engine::Color4B kRowOutline(15, 146, 213, 255);
const engine::Color4B kBlack(0, 0, 0, 255);
const float kColumns[] = {50, 150, 295, 450, 670, 930};
// The header texts (table 0; 0 for the literal "ID").
const int kMasteryTitles[] = {203, 255, 237, 0, 207, 239};
const int kStarTitles[] = {203, 255, 237, 0, 141, 239};

engine::Label* rowLabel(const std::string& text)
{
    engine::Label* label = SceneUtil::label(text, 24);
    label->enableOutline(kRowOutline, 1);
    return label;
}

// The row's frame: null with the "no entry" text when there is no row; otherwise the background,
// the place, the sprite's head in its frame, the name and the id.
engine::Node* rowBase(float width, bool present, int rank, int spriteId, const std::string& name, int userId)
{
    engine::Node* node = engine::Node::create();
    node->setContentSize(engine::Size(width, 60));
    const float y = 30;
    if (!present) {
        engine::Label* none = SceneUtil::label(SceneUtil::str(TEXT_RANK_NO_ENTRY), 26);
        none->setTextColor(kBlack);
        none->setPosition(width / 2, y);
        node->addChild(none);
        return node;
    }
    engine::NineSliceSprite* bg =
        engine::NineSliceSprite::createWithSpriteFrameName("comm_img_52.png", engine::Rect(75, 29, 5, 1));
    bg->setContentSize(engine::Size(width, 60));
    bg->setPosition(width / 2, y);
    node->addChild(bg);
    engine::Node* place = SceneDialogRank::createPlace(rank);
    place->setPosition(kColumns[0], y);
    node->addChild(place);
    engine::Sprite* frame = SceneUtil::frameSprite("comm_img_10.png");
    frame->setScale(0.4f);
    frame->setPosition(kColumns[1], y);
    node->addChild(frame);
    std::string head = "head" + std::to_string(spriteId) + ".png";
    if (!engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(head)) head = "head1001.png";
    engine::Sprite* picture = SceneUtil::frameSprite(head);
    picture->setScale(0.4f);
    picture->setPosition(kColumns[1], y);
    node->addChild(picture);
    engine::Label* who = rowLabel(name);
    who->setPosition(kColumns[2], y);
    node->addChild(who);
    engine::Label* id = rowLabel(std::to_string(userId));
    id->setPosition(kColumns[3], y);
    node->addChild(id);
    return node;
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
    if (!mastery == !star) return false;
    if (!initModal(125, BackKey::PassThrough)) return false;
    const bool isStar = star != nullptr;
    m_isStar = isStar;
    const engine::Size win = getContentSize();

    engine::NineSliceSprite* panel =
        engine::NineSliceSprite::createWithSpriteFrameName("comm_img_48.png", engine::Rect(60, 70, 10, 10));
    const engine::Size ps(1160, 640);
    panel->setContentSize(ps);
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

    if (star)
        initStar(*star);
    else
        initMastery(*mastery);
    m_own->removeAllChildren();
    const float rowWidth = m_own->getContentSize().width;
    m_own->addChild(isStar ? createStarItem(rowWidth, m_ownStar.get())
                           : createMasteryItem(rowWidth, m_ownMastery.get()));
    m_table->reloadData();
    m_table->setContentOffset(m_table->minContainerOffset());
    return true;
}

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
    createTitle();
}

void DialogMasteryRank::createTitle()
{
    m_header->removeAllChildren();
    const float y = m_header->getContentSize().height / 2;
    const int* titles = m_isStar ? kStarTitles : kMasteryTitles;
    for (int i = 0; i < 6; ++i) {
        engine::Label* label = SceneUtil::label(titles[i] ? SceneUtil::str(titles[i]) : "ID", 24);
        label->setTextColor(kHeaderText);
        label->setPosition(kColumns[i], y);
        m_header->addChild(label);
    }
}

engine::Node* DialogMasteryRank::createMasteryItem(float width, const QuorGameObjMasteryRankInfo* row)
{
    engine::Node* node = row ? rowBase(width, true, row->rank, row->spiriteid, row->name, row->userid)
                             : rowBase(width, false, 0, 0, std::string(), 0);
    if (!row) return node;
    node->setUserData(const_cast<QuorGameObjMasteryRankInfo*>(row));
    // A grade without a record shows no name.
    const QuorGameObjGrading* grading = GameGradingManager::getInstance()->getGradingById(row->grade);
    engine::Label* grade = rowLabel(grading ? grading->name : std::string());
    grade->setPosition(kColumns[4], 30);
    node->addChild(grade);
    engine::Label* mastery = rowLabel(std::to_string(row->mastery));
    mastery->setPosition(kColumns[5], 30);
    node->addChild(mastery);
    return node;
}

engine::Node* DialogMasteryRank::createStarItem(float width, const QuorGameObjStarRankInfo* row)
{
    engine::Node* node = row ? rowBase(width, true, row->rank, row->spiriteid, row->name, row->userid)
                             : rowBase(width, false, 0, 0, std::string(), 0);
    if (!row) return node;
    node->setUserData(const_cast<QuorGameObjStarRankInfo*>(row));
    const float y = 30;
    const int stars = row->star;
    auto star = [node](float x, float yy) {
        engine::Sprite* s = SceneUtil::frameSprite("up_img_3.png");
        s->setPosition(x, yy);
        s->setName("star");
        node->addChild(s);
        return s->getContentSize().height;
    };
    if (stars <= 5) {
        for (int i = 0; i < stars; ++i) star(670 - 15.0f * stars + 15 + 30.0f * i, y);
    } else {
        // Five above the middle, the rest centred below it.
        const float h = SceneUtil::frameSprite("up_img_3.png")->getContentSize().height;
        for (int i = 0; i < 5; ++i) star(610 + 30.0f * i, y + 2 + h / 2);
        const int lower = stars - 5;
        for (int i = 0; i < lower; ++i) star(670 - 15.0f * lower + 15 + 30.0f * i, y - 2 - h / 2);
    }
    engine::Label* mastery = rowLabel(std::to_string(row->mastery));
    mastery->setPosition(kColumns[5], y);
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
    return engine::Size(v.width, v.height / 6);
}

engine::TableViewCell* DialogMasteryRank::tableCellAtIndex(engine::TableView* table, int idx)
{
    const engine::Size size = cellSizeForTable(table);
    engine::TableViewCell* cell = TableCells::emptyCell(table, size);
    engine::Node* row = nullptr;
    if (m_isStar)
        row = createStarItem(size.width, idx < static_cast<int>(m_stars.size()) ? m_stars[idx].get() : nullptr);
    else
        row = createMasteryItem(size.width, idx < static_cast<int>(m_mastery.size()) ? m_mastery[idx].get() : nullptr);
    row->setPosition(0, (size.height - 60) / 2);
    cell->addChild(row);
    return cell;
}
