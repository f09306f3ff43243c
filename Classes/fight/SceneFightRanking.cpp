// The battle scene's live ranking panel: the header in the top right corner with the hide toggle, the
// settings button and the hidden day/night switch; under it one row per rank slot, team rows above a
// red line and player rows below it, rebuilt from the fight manager's rank records on every push.
#include "fight/SceneFight.h"

#include "engine/actions/Actions.h"
#include "engine/base/Director.h"
#include "engine/nodes/Layer.h"
#include "engine/nodes/LayerColor.h"
#include "engine/render/Label.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItem.h"
#include "engine/ui/MenuItemLabel.h"
#include "engine/ui/MenuItemToggle.h"
#include "engine/ui/ScrollView.h"

#include "Widget/NodeClip.h"
#include "core/GameAudioManager.h"
#include "core/GameComm.h"
#include "data/GameFightManager.h"
#include "data/QuorGameObjFightRank.h"
#include "data/QuorGameObjFightUser.h"
#include "fight/FightMap.h"
#include "fight/FightPlayer.h"
#include "fight/FightRankLayout.h"
#include "fight/FightRankRow.h"
#include "fight/FightUtil.h"

#include "msg_fight.pb.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Texts of the ranking panel: its slide toggle and the generated names of team rows.
constexpr int TEXT_RANK_TOGGLE = 1;
// Names for team rows are generated here, not taken from the record: the own team gets this text,
// any other team the prefix below followed by a number.
constexpr int TEXT_OWN_TEAM = 106;
constexpr int TEXT_TEAM_PREFIX = 298;

}  // namespace

namespace {

// Height of the window under the header through which the list is seen. The ranking layer and the
// scroll view take the same height.
constexpr float kClipHeight = 340;
// Sets the row height as view height divided by this count: 340 / 13 is about 26 in a battle, and
// 340 / 10 is 34 with the tutorial's count below.
constexpr int kRowsInView = 13;
constexpr int kGuideRowsInView = 10;
constexpr SoundId kScoreGainSound = 24;
// Tag of the team sign inside a name label, by which putTeamSign finds the old sign to replace.
constexpr int TAG_SIGN = 1;
const engine::Color4B kOwnSide(38, 169, 236, 255);
const engine::Color4B kOthers(255, 255, 255, 255);
const engine::Color4B kRankGrey(150, 150, 150, 255);

std::string num(int value)
{
    // 16 bytes hold any 32-bit int: the longest, -2147483648, takes 11 characters and the
    // terminating zero.
    char text[16];
    std::snprintf(text, sizeof text, "%d", value);
    return text;
}

// The player's own record and those of members flagged as teammates get the own side's colour. A
// record whose userid matches no member falls back to white.
engine::Color4B colourOf(const QuorGameObjFightRank* record)
{
    if (record->userid == FightUtil::myUserId()) return kOwnSide;
    const QuorGameObjFightUser* member = GameFightManager::getInstance()->getMemberByUserId(record->userid);
    return member && member->teammate == 1 ? kOwnSide : kOthers;
}

// The team's sign, half size, left of the name label.
void putTeamSign(engine::Label* name, int teamId, float signWidth)
{
    // Removing the old sign first lets the same call serve both a new row and a row that changes
    // its team; otherwise signs would pile up on the label.
    name->removeChildByTag(TAG_SIGN);
    FightMap* map = FightMap::getInstance();
    // Without a map the sign falls back to number 0.
    engine::Sprite* sign = FightUtil::frameSprite("teamSign" + num(map ? map->getTeamSign(teamId) : 0) + ".png");
    sign->setScale(0.5f);
    // Relative to the label, the sign fills the strip from -signWidth to 0, directly left of the
    // text. The caller must place the name far enough right to leave room for it.
    sign->setPosition(-signWidth / 2, name->getContentSize().height / 2);
    name->addChild(sign, 0, TAG_SIGN);
}

// Builds one face of the hide toggle. The text is centred and the arrow ends 5 before it: with a
// face 200 wide, a text of 60 and an arrow of 20, the arrow is centred at 55 and ends at 65, where
// the text starts at 70.
engine::MenuItem* toggleState(const engine::Size& size, const char* arrowFrame)
{
    engine::MenuItem* item = engine::MenuItem::create();
    item->setContentSize(size);
    engine::Label* text = FightUtil::label(FightUtil::str(TEXT_RANK_TOGGLE), 26);
    text->setPosition(size.width / 2, size.height / 2);
    item->addChild(text);
    engine::Sprite* arrow = FightUtil::frameSprite(arrowFrame);
    const float x = text->getPositionX() - text->getContentSize().width / 2 - arrow->getContentSize().width / 2 - 5;
    arrow->setPosition(x, size.height / 2);
    item->addChild(arrow);
    return item;
}

}  // namespace

// Nests the panel as header, clip, ranking layer, scroll view and content. Each level has its
// task: the clip cuts off what leaves the window, the layer is what the hide toggle slides, and
// the content holds the rows and grows with them.
void SceneFight::initRanking()
{
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    engine::Sprite* header = FightUtil::frameSprite("fight_rankbg.png");
    const engine::Size hs = header->getContentSize();
    header->setPosition(win.width - hs.width / 2 - 15, win.height - hs.height / 2 - 10);
    addChild(header, Z_HUD);
    rankingHeader = header;

    NodeClip* clip = NodeClip::create();
    clip->setContentSize(engine::Size(hs.width, kClipHeight));
    // Hangs the clip below the header, with its top edge 2 under the header's bottom edge.
    clip->setPosition(0, -kClipHeight - 2);
    header->addChild(clip);

    rankingLayer = engine::Layer::create();
    rankingLayer->setContentSize(clip->getContentSize());
    rankingLayer->setAnchorPoint(engine::Vec2(0, 0));
    rankingLayer->setPosition(0, 0);
    clip->addChild(rankingLayer);

    rankingContent = engine::Node::create();
    // Starts without height, as there are no rows yet; layoutRanking and createRankForGuide set
    // the real height.
    rankingContent->setContentSize(engine::Size(rankingLayer->getContentSize().width, 0));
    rankingView = engine::ScrollView::create(rankingLayer->getContentSize(), rankingContent);
    rankingView->setDirection(engine::ScrollView::Direction::Vertical);
    const engine::Size view = rankingView->getViewSize();
    const engine::Size ls = rankingLayer->getContentSize();
    rankingView->setPosition(ls.width / 2 - view.width / 2, ls.height / 2 - view.height / 2);
    // A vertical offset of view height minus content height puts the content's top at the view's
    // top. For the empty content that is the full 340.
    rankingView->setContentOffset(engine::Vec2(view.width / 2 - rankingContent->getContentSize().width / 2,
                                               view.height - rankingContent->getContentSize().height));
    rankingLayer->addChild(rankingView);

    engine::Menu* menu = engine::Menu::create();
    menu->setContentSize(hs);
    menu->setPosition(0, 0);
    header->addChild(menu);
    const engine::Size ms = menu->getContentSize();

    engine::MenuItemLabel* dayNight =
        engine::MenuItemLabel::create(FightUtil::label("SWITCH", 24), [this](engine::Ref* sender) {
            onMenuCallback(static_cast<engine::Node*>(sender));
        });
    dayNight->setPosition(-dayNight->getContentSize().width / 2 - 10, ms.height / 2);
    // Hidden, yet added with its tag, so that it can be found and shown later.
    dayNight->setVisible(false);
    menu->addChild(dayNight, 0, TAG_DAY_NIGHT);

    engine::Sprite* gear = FightUtil::frameSprite("fight_set.png");
    const float gearWidth = gear->getContentSize().width;
    engine::MenuItem* settings =
        engine::MenuItem::create([this](engine::Ref* sender) { onMenuCallback(static_cast<engine::Node*>(sender)); });
    // Twice as wide as the gear, which sits in the left half, so the item also answers to touches
    // beside the picture.
    settings->setContentSize(engine::Size(2 * gearWidth, ms.height));
    gear->setPosition(gearWidth / 2, ms.height / 2);
    settings->addChild(gear);
    settings->setPosition(ms.width - settings->getContentSize().width / 2 - 10, ms.height / 2);
    // Only the visibility depends on this. The item keeps its size and position, from which the
    // toggle's area is worked out below.
    settings->setVisible(!GameComm::isApply());
    menu->addChild(settings, 0, TAG_SETTINGS);

    const float sx = settings->getPositionX();
    const float sw = settings->getContentSize().width;
    // The toggle fills the header from its left edge to the settings item. With a header 300 wide
    // and a gear of 30, the settings item is 60 wide and centred at 260, so the toggle is 230 wide
    // and centred at 115.
    const engine::Size stateSize(sx - sw / 2, ms.height);
    // The order of the faces matters: index 0 stands for the list on show and index 1 for the
    // hidden list, as onHideRankCallback reads them.
    hideToggle = engine::MenuItemToggle::create(
        {toggleState(stateSize, "fight_arr0.png"), toggleState(stateSize, "fight_arr1.png")},
        [this](engine::Ref* sender) { onHideRankCallback(static_cast<engine::MenuItemToggle*>(sender)); });
    hideToggle->setPosition(sx / 2 - sw / 4, ms.height / 2);
    menu->addChild(hideToggle);
}

// The push only tells which rank slots to refresh. Names and scores are read from the fight
// manager's records, so those must be up to date before this runs. Existing rows are changed in
// place, and a slot the push does not name keeps its row as it is. Before the panel is built the
// push is ignored.
bool SceneFight::onRspFightRank(const qv::rsp_fight_rank& push)
{
    if (!rankingContent || !rankingView) return true;
    GameFightManager* fight = GameFightManager::getInstance();
    const bool team = fight->isTeamGame();
    const float width = rankingContent->getContentSize().width;
    const float h = rankingView->getViewSize().height / kRowsInView;
    float signWidth = 0;
    if (team) {
        engine::Sprite* probe = FightUtil::frameSprite("teamSign0.png");
        probe->setScale(0.5f);
        // Measured from the bounding box, so it is the width after halving. It stays 0 outside
        // team games, where no sign is drawn.
        signWidth = probe->getBoundingBox().size.width;
    }
    FightMap* map = FightMap::getInstance();

    for (const qv::obj_fight_rank& entry : push.ranks()) {
        QuorGameObjFightRank* record = fight->getRankByRankIndex(entry.rankindex(), entry.type());
        if (!record) continue;
        // In a team game a record without points gets no row and causes no update.
        if (team && record->score < 1) continue;
        if (team && record->type == 1) {
            // In a record of type 1 userid holds a team's id, hence the comparison with teamId and
            // the map lookups by it.
            if (record->userid == fight->teamId)
                record->name = FightUtil::str(TEXT_OWN_TEAM);
            else
                record->name = std::string(FightUtil::str(TEXT_TEAM_PREFIX)) +
                               num(map ? map->getTeamBloodIndex(record->userid) : 0);
        }
        const engine::Color4B colour = colourOf(record);
        // The tag stands for a rank slot, not for a player. When two players swap places, both
        // rows stay where they are and swap their contents.
        const int tag = FightRankLayout::rowTag(record->type, record->rankindex);
        // The cast gives null both for a missing child and for one that is no ranking row, and in
        // either case a new row is made.
        auto* row = dynamic_cast<FightRankRow*>(rankingContent->getChildByTag(tag));
        if (!row) {
            row = FightRankRow::create(*record, engine::Size(width, h));
            if (!row) continue;
            row->setPositionX(width / 2 - row->getContentSize().width / 2);
            rankingContent->addChild(row, 0, tag);
            // Team rows get no rank mark; their sign takes that place at the left.
            if (!team || record->type == 0) {
                engine::Node* mark;
                // Ranks 1 to 3 get a picture, but only outside team games. Other ranks, and all
                // player rows of a team game, show a grey number.
                if (team || record->rankindex < 1 || record->rankindex > 3) {
                    engine::Label* n = FightUtil::label(num(record->rankindex), 18);
                    n->setTextColor(kRankGrey);
                    n->setPosition(team ? 22 : 10, h / 2);
                    mark = n;
                } else {
                    mark = FightUtil::frameSprite("fight_rank" + num(record->rankindex) + ".png");
                    mark->setPosition(10, h / 2);
                }
                row->addChild(mark, 0, TAG_RANK_MARK);
            }
            engine::Label* name = FightUtil::label(record->name, 18);
            name->setAnchorPoint(engine::Vec2(0, 0.5f));
            if (team && record->type != 0) {
                // Leaves room for the sign, which hangs to the left of the name. With a sign 24
                // wide the name starts at 39 and the sign covers 15 to 39.
                name->setPosition(signWidth + 15, h / 2);
                putTeamSign(name, record->userid, signWidth);
            } else {
                name->setPosition(31, h / 2);
                name->setTextColor(colour);
            }
            row->addChild(name, 0, TAG_RANK_NAME);
            engine::Label* score = FightUtil::label(num(record->score), 18);
            score->setAnchorPoint(engine::Vec2(0, 0.5f));
            score->setPosition(150, h / 2);
            score->setTextColor(colour);
            row->addChild(score, 0, TAG_RANK_SCORE);
            // A new row already shows the current record, so the update below is meant only for
            // rows that existed before.
            continue;
        }
        // The row keeps its own copy of the record, and layoutRanking reads the type from that
        // copy.
        row->setRecord(*record);
        if (auto* name = static_cast<engine::Label*>(row->getChildByTag(TAG_RANK_NAME))) {
            // A changed name means that someone else now holds this slot, so the colour, and for a
            // team row the sign, change along with it.
            if (name->getString() != record->name) {
                name->setString(record->name);
                name->setTextColor(colour);
                if (team && record->type == 1) putTeamSign(name, record->userid, signWidth);
            }
        }
        if (auto* score = static_cast<engine::Label*>(row->getChildByTag(TAG_RANK_SCORE))) {
            const std::string text = num(record->score);
            if (score->getString() != text) score->setString(text);
            score->setTextColor(colour);
        }
    }
    // Called once after all entries, since the content's height and each row's place depend on the
    // full set of children.
    layoutRanking(h);
    return true;
}

// Fits the content's height to its children, scrolls back to the top and places the rows as
// FightRankLayout works out. Returns early while there are no children at all.
void SceneFight::layoutRanking(float)
{
    if (rankingContent->getChildren().empty()) return;
    const float width = rankingContent->getContentSize().width;
    const float h = rankingView->getViewSize().height / kRowsInView;
    // With 20 children in a view 340 high, the height is 20 times about 26.15, or 523, and the
    // offset below becomes -183, which shows the top of the list.
    const float height = h * static_cast<float>(rankingContent->getChildrenCount());
    rankingContent->setContentSize(engine::Size(width, height));
    const engine::Size view = rankingView->getViewSize();
    // Only the horizontal offset is kept, so each push that gets here takes a list scrolled by
    // hand back to its top.
    rankingView->setContentOffset(engine::Vec2(rankingView->getContentOffset().x, view.height - height));

    std::vector<engine::Node*> rows;
    std::vector<FightRankLayout::Row> spec;
    for (engine::Node* child : rankingContent->getChildren()) {
        const auto* row = dynamic_cast<const FightRankRow*>(child);
        // The red line is a child of the content as well, but no row, so it is kept out of the
        // layout.
        if (!row) continue;
        rows.push_back(child);
        // Filled in step with rows, so that placed.rowY[i] belongs to rows[i]. Skipping a child in
        // only one of the two would shift the positions.
        spec.push_back({child->getTag(), row->getRecord().type, child->getContentSize().height});
    }
    const FightRankLayout::Placed placed = FightRankLayout::place(spec, height);
    for (size_t i = 0; i < rows.size(); ++i) rows[i]->setPositionY(placed.rowY[i]);
    // A negative separatorY means there is no line to place. The line is created the first time it
    // is needed and from then on only moved.
    if (placed.separatorY >= 0) {
        engine::Node* line = rankingContent->getChildByTag(TAG_RANK_LINE);
        if (!line) {
            // One unit high and 20 short of the content's edge on either side.
            line = engine::LayerColor::create(engine::Color4B(255, 0, 0, 255), width - 40, 1);
            rankingContent->addChild(line, 0, TAG_RANK_LINE);
        }
        line->setPosition(width / 2 - line->getContentSize().width / 2, placed.separatorY);
    }
}

void SceneFight::onHideRankCallback(engine::MenuItemToggle* toggle)
{
    if (!toggle || !rankingLayer) return;
    // A quick second tap may come while the list is still sliding. The old slide has to end first,
    // or both would move the layer at once.
    rankingLayer->stopAllActions();
    const float y = rankingLayer->getPositionY();
    if (toggle->getSelectedIndex() == 1) {
        const float height = rankingLayer->getContentSize().height;
        // The duration follows from the distance left, at 1000 units a second. A full slide over
        // 340 takes 0.34 seconds, and turning back at y = 100 takes 0.1. The clip hides the layer
        // as it moves up out of the window.
        rankingLayer->runAction(engine::MoveTo::create((height - y) / 1000, engine::Vec2(0, height)));
        // rankingHidden is -1 while the list is hidden or on its way out, and 0 otherwise.
        rankingHidden = -1;
    } else {
        rankingLayer->runAction(engine::MoveTo::create(y / 1000, engine::Vec2(0, 0)));
        rankingHidden = 0;
    }
}

// Discards all rows and makes new ones from every record the fight manager holds, where
// onRspFightRank updates rows in place. No push is needed, so it can be called whenever the
// records have changed.
void SceneFight::createRankForGuide()
{
    if (!rankingContent || !rankingView) return;
    GameFightManager* fight = GameFightManager::getInstance();
    const float h = rankingView->getViewSize().height / kGuideRowsInView;
    const float width = rankingContent->getContentSize().width;
    // Rows are added below without looking for existing ones, so the old ones have to go first or
    // each call would double the list.
    rankingContent->removeAllChildren();
    for (int i = 0; i < fight->getRankCount(); ++i) {
        QuorGameObjFightRank* record = fight->getRankByIndex(i);
        if (!record) continue;
        // The own record also drives the score label, with the same sound and jumping gain as
        // refreshMyScore. These come only with a rise; the label takes the record's score in any
        // case.
        if (record->userid == FightUtil::myUserId()) {
            if (engine::Label* shown = getScoreLabel()) {
                const int before = std::atoi(shown->getString().c_str());
                if (before < record->score) {
                    GameAudioManager::getInstance()->playEffect(kScoreGainSound, false);
                    FightMap* map = FightMap::getInstance();
                    if (map && map->getMyself())
                        map->AddJumpNum(map->getMyself()->getPosition(), record->score - before, true);
                }
                shown->setString(num(record->score));
            }
        }
        FightRankRow* row = FightRankRow::create(*record, engine::Size(width, h));
        if (!row) continue;
        row->setPositionX(0);
        // The type is fixed to 0 whatever the record says, which makes each row a player row for
        // the tag and for the layout below.
        rankingContent->addChild(row, 0, FightRankLayout::rowTag(0, record->rankindex));
        engine::Node* mark;
        // Ranks 1 to 3 show a picture and all others a grey number; both are centred at the same
        // place, so the names line up.
        if (record->rankindex >= 1 && record->rankindex <= 3) {
            mark = FightUtil::frameSprite("fight_rank" + num(record->rankindex) + ".png");
        } else {
            engine::Label* n = FightUtil::label(num(record->rankindex), 20);
            n->setTextColor(kRankGrey);
            mark = n;
        }
        mark->setPosition(10, h / 2);
        row->addChild(mark, 0, TAG_GUIDE_RANK_MARK);
        engine::Label* name = FightUtil::label(record->name, 18);
        name->setAnchorPoint(engine::Vec2(0, 0.5f));
        name->setPosition(25, h / 2);
        row->addChild(name, 0, TAG_GUIDE_RANK_NAME);
        engine::Label* score = FightUtil::label(num(record->score), 18);
        score->setAnchorPoint(engine::Vec2(0, 0.5f));
        score->setPosition(130, h / 2);
        row->addChild(score, 0, TAG_GUIDE_RANK_SCORE);
    }
    if (rankingContent->getChildren().empty()) return;
    // 15 records at 34 each give a height of 510 and an offset of -170, which shows the top of the
    // list. With 10 records the list just fills the view and the offset is 0.
    const float height = h * static_cast<float>(rankingContent->getChildrenCount());
    rankingContent->setContentSize(engine::Size(width, height));
    const engine::Size view = rankingView->getViewSize();
    rankingView->setContentOffset(engine::Vec2(rankingView->getContentOffset().x, view.height - height));
    // Every row is a player row here: sorted by tag and stacked from the top.
    std::vector<engine::Node*> rows(rankingContent->getChildren().begin(), rankingContent->getChildren().end());
    std::vector<FightRankLayout::Row> spec;
    // No row of the other type is handed over, and no separator is drawn for this list; only the
    // positions from the result are used.
    for (engine::Node* row : rows) spec.push_back({row->getTag(), 0, row->getContentSize().height});
    const FightRankLayout::Placed placed = FightRankLayout::place(spec, height);
    for (size_t i = 0; i < rows.size(); ++i) rows[i]->setPositionY(placed.rowY[i]);
}
