// The help's prop tabs: the table of one prop type and its rows.
#include "dialog/help/SceneDialogHelp.h"

#include "engine/Log.h"
#include "engine/render/Label.h"
#include "engine/render/NineSliceSprite.h"
#include "engine/render/Sprite.h"
#include "engine/ui/TableView.h"
#include "engine/ui/TableViewCell.h"

#include "Widget/WidgetRichText.h"
#include "core/GameParticlesManager.h"
#include "data/GameSkillManager.h"
#include "data/PlayerLocalDataManager.h"
#include "data/QuorGameObjSkillEffect.h"
#include "dialog/TableCells.h"
#include "particle/ParticleEffect.h"
#include "scene/SceneUtil.h"

namespace {

// Shows the props of one type as a scrolling table in the help's content node, building each row
// when the table asks for it. initTab2 stores the list and the type first, since reloadData makes
// the table call back for the row count, sizes and cells, which read m_props and m_propType. A row
// joins the prop's record with its skill effect record, and createPropEffect supplies the running
// particles or null. The pointers in m_props are borrowed; nothing here deletes them.
constexpr int kFullQuality = 2;
constexpr const char* kFont = "fonts/FZY3JW.TTF";

// A type other than the two tested plays at its own size. The factor must also be applied to the
// anchor shift, as tableCellAtIndex does.
float effectScale(PROP_TYPE type)
{
    if (type == PROP_TYPE_1) return 1.5f;
    if (type == PROP_TYPE_3) return 0.7f;
    return 1;
}

// An effect anchored at one of its ends (anchor 1 to 4) is shifted by half its length or width.
engine::Vec2 anchorShift(const QuorGameObjSkillEffect& effect)
{
    // Anchor 1 with a long_ of 75 gives (-37.5, 0); anchor 4 with a wide of 60 gives (0, 30). An
    // unlisted anchor leaves the effect in place.
    switch (effect.anchor) {
    case 1:
        return engine::Vec2(-effect.long_ / 2.0f, 0);
    case 2:
        return engine::Vec2(0, -effect.wide / 2.0f);
    case 3:
        return engine::Vec2(effect.long_ / 2.0f, 0);
    case 4:
        return engine::Vec2(0, effect.wide / 2.0f);
    default:
        return engine::Vec2(0, 0);
    }
}

}  // namespace

void SceneDialogHelp::initTab2(PROP_TYPE type)
{
    PlayerLocalDataManager::getInstance()->getPropByPropType(type, m_props);
    m_propType = type;
    // Going from one prop tab to another keeps the table and reloads its rows. Coming from the
    // pages there is no table, so one is built after the page nodes are cleared.
    if (auto* table = dynamic_cast<engine::TableView*>(m_content->getChildByTag(TAG_PROP_TABLE))) {
        table->reloadData();
        return;
    }
    m_content->removeAllChildren();
    const engine::Size cs = m_content->getContentSize();
    // A content node of 1060 by 630 gives a table of 1040 by 580, centred by an offset of (10,
    // 25).
    const engine::Size ts(cs.width - 20, cs.height - 50);
    engine::TableView* table = engine::TableView::create(this, ts);
    table->setDirection(engine::ScrollView::Direction::Vertical);
    table->setVerticalFillOrder(engine::TableView::VerticalFillOrder::TopDown);
    table->setPosition((cs.width - ts.width) / 2, (cs.height - ts.height) / 2);
    m_content->addChild(table, 0, TAG_PROP_TABLE);
    table->reloadData();
    // The lowest offset brings the top of the list into view: five rows are 1600 high, and 580 -
    // 1600 = -1020 lines up their top with the view's.
    table->setContentOffset(table->minContainerOffset());
}

int SceneDialogHelp::numberOfCellsInTableView(engine::TableView* table)
{
    (void)table;
    return static_cast<int>(m_props.size());
}

engine::Size SceneDialogHelp::cellSizeForTable(engine::TableView* table)
{
    return engine::Size(table->getViewSize().width, PROP_ROW_HEIGHT);
}

engine::TableViewCell* SceneDialogHelp::tableCellAtIndex(engine::TableView* table, int idx)
{
    const engine::Size size = cellSizeForTable(table);
    engine::TableViewCell* cell = TableCells::emptyCell(table, size);
    // An index outside the list gets a blank cell, so m_props is not read out of bounds.
    if (idx < 0 || idx >= static_cast<int>(m_props.size())) return cell;
    const QuorGameLocalObjPropInfo& prop = *m_props[idx];

    engine::NineSliceSprite* bg =
        engine::NineSliceSprite::createWithSpriteFrameName("comm_img_33.png", engine::Rect(30, 30, 10, 10));
    // The background is 10 shorter than its row, which leaves a gap of 10 between neighbouring
    // rows.
    const engine::Size bs(size.width, size.height - 10);
    bg->setContentSize(bs);
    bg->setPosition(size.width / 2, size.height / 2);
    cell->addChild(bg);

    engine::Node* area = engine::Node::create();
    // The text area takes two fifths of the background. For a width of 1040 it is 416 wide with
    // its centre at x 812, so it spans 604 to 1020.
    const engine::Size as(bs.width * 2 / 5, bs.height - 20);
    area->setContentSize(as);
    area->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    area->setPosition(bs.width - as.width / 2 - 20, bs.height / 2);
    bg->addChild(area, 1);
    engine::Sprite* divider = SceneUtil::frameSprite("select_img_11.png");
    divider->setColor(engine::Color3B(255, 255, 0));
    const float dividerHeight = divider->getContentSize().height;
    // The line is stretched to 40 less than the area's height, here 290 - 40 = 250. The test
    // avoids a division by zero for a frame without height.
    if (dividerHeight > 0) divider->setScaleY((as.height - 40) / dividerHeight);
    divider->setPosition(divider->getContentSize().width / 2, as.height / 2);
    area->addChild(divider);

    const QuorGameObjSkillEffect* effect = GameSkillManager::getInstance()->getSkillEffectById(prop.effectid);
    if (!effect) return cell;
    if (engine::Node* particle = createPropEffect(effect->showfile)) {
        const float scale = effectScale(m_propType);
        particle->setScale(scale);
        const engine::Vec2 shift = anchorShift(*effect);
        // The middle of the space left of the area: 812 / 2 - 416 / 4 = 302, half of the area's
        // left edge at 604. The shift is multiplied by the scale because the effect's drawn length
        // grows with it: -100 at scale 1.5 becomes -150.
        particle->setPosition(area->getPositionX() / 2 - as.width / 4 + shift.x * scale,
                              bs.height / 2 + shift.y * scale);
        bg->addChild(particle);
    }

    engine::Sprite* icon = SceneUtil::frameSprite(prop.icon + ".png");
    const engine::Size is = icon->getContentSize();
    icon->setPosition(is.width / 2 + 35, as.height - 35 - is.height / 2);
    area->addChild(icon);
    engine::Label* name = SceneUtil::label(prop.name, 30);
    name->setAnchorPoint(engine::Vec2(0, 0.5f));
    name->setPosition(35 + is.width + 15, icon->getPositionY());
    area->addChild(name);
    // The description starts 20 below the icon. For an icon 80 high, top is 290 - 35 - 80 - 20 =
    // 155, and the text is given a box of 346 by 135.
    const float top = as.height - 35 - is.height - 20;
    WidgetRichText* desc = WidgetRichText::create(prop.desc1.c_str(), engine::Size(as.width - 70, top - 20), 2, kFont,
                                                  26, engine::Color3B(255, 255, 255), 1);
    if (desc) {
        // Subtracting the measured height hangs the text from top, so short and long descriptions
        // begin at the same level.
        desc->setPosition(35, top - desc->getContentSize().height);
        area->addChild(desc);
    }
    return cell;
}

engine::Node* SceneDialogHelp::createPropEffect(const std::string& showfile)
{
    // A name that failed once is not looked up or logged again by this dialog, however often the
    // table rebuilds the row.
    if (m_missingEffects.count(showfile)) return nullptr;
    ParticleEffect* prototype = GameParticlesManager::getInstance()->getParticle(showfile.c_str(), kFullQuality);
    // Each row runs its own copy, so several rows can show the same effect without sharing one
    // node.
    ParticleEffect* particle = prototype ? prototype->copy() : nullptr;
    if (!particle) {
        // The row keeps its icon and texts; the effect is left out.
        engine::log("SceneDialogHelp: no particle effect %s", showfile.c_str());
        m_missingEffects.insert(showfile);
        return nullptr;
    }
    // Set before start, so that the mode already holds when the effect begins.
    particle->setPositionType(EmitterPositionType::RELATIVE);
    particle->start();
    return particle;
}
