// The ranking rows and header.
#include "dialog/rank/RankRow.h"

#include "engine/render/Label.h"
#include "engine/render/NineSliceSprite.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrameCache.h"

#include "data/GameGradingManager.h"
#include "data/QuorGameObjGrading.h"
#include "dialog/HeadSprite.h"
#include "dialog/LobbyIds.h"
#include "scene/SceneUtil.h"

namespace {

// Builds the header and the rows on one set of column centres, so that titles and values line up
// when both nodes start at the same left edge. `create` makes the part common to the rankings, and
// the caller then adds its own columns to the returned node, with `addGrade` for the fifth.
// Nothing is kept between calls, so a changed entry needs a new row.
const engine::Color4B kHeaderText(11, 113, 160, 255);
const engine::Color4B kRowOutline(15, 146, 213, 255);
const engine::Color4B kBlack(0, 0, 0, 255);
constexpr float kHeadScale = 0.4f;

}  // namespace

namespace RankRow {

void fillHeader(engine::Node* header, const int (&titles)[COLUMNS])
{
    // Old titles go first, so a repeated call does not stack labels on top of each other.
    header->removeAllChildren();
    const float y = header->getContentSize().height / 2;
    for (int i = 0; i < COLUMNS; ++i) {
        engine::Label* title = SceneUtil::label(titles[i] ? SceneUtil::str(titles[i]) : "ID", 24);
        title->setTextColor(kHeaderText);
        title->setPosition(COLUMN_X[i], y);
        header->addChild(title);
    }
}

engine::Node* create(float width, bool present, int rank, const std::string& headFrame, const std::string& name,
                     int userId)
{
    engine::Node* node = engine::Node::create();
    node->setContentSize(engine::Size(width, HEIGHT));
    const float y = HEIGHT / 2;
    // An absent entry ends here: rank, head, name and id are not read, so the caller may pass
    // empty values, and the row has no background.
    if (!present) {
        engine::Label* none = SceneUtil::label(SceneUtil::str(TEXT_RANK_NO_ENTRY), 26);
        none->setTextColor(kBlack);
        none->setPosition(width / 2, y);
        node->addChild(none);
        return node;
    }
    engine::NineSliceSprite* bg =
        engine::NineSliceSprite::createWithSpriteFrameName("comm_img_52.png", engine::Rect(75, 29, 5, 1));
    bg->setContentSize(engine::Size(width, HEIGHT));
    bg->setPosition(width / 2, y);
    node->addChild(bg);
    engine::Node* marker = place(rank);
    marker->setPosition(COLUMN_X[0], y);
    node->addChild(marker);
    engine::Sprite* frame = SceneUtil::frameSprite("comm_img_10.png");
    frame->setScale(kHeadScale);
    frame->setPosition(COLUMN_X[1], y);
    node->addChild(frame);
    // Added after the frame at the same centre and scale, so the head is drawn over it.
    engine::Sprite* head = SceneUtil::frameSprite(HeadSprite::frameNameOr(headFrame));
    head->setScale(kHeadScale);
    head->setPosition(COLUMN_X[1], y);
    node->addChild(head);
    engine::Label* who = label(name);
    who->setPosition(COLUMN_X[2], y);
    node->addChild(who);
    engine::Label* id = label(std::to_string(userId));
    id->setPosition(COLUMN_X[3], y);
    node->addChild(id);
    return node;
}

void addGrade(engine::Node* row, int grade)
{
    const QuorGameObjGrading* grading = GameGradingManager::getInstance()->getGradingById(grade);
    // A grade without a record still gets a label, only with no text, so the row stays usable.
    engine::Label* name = label(grading ? grading->name : std::string());
    name->setPosition(COLUMN_X[4], HEIGHT / 2);
    row->addChild(name);
}

engine::Label* label(const std::string& text)
{
    engine::Label* l = SceneUtil::label(text, 24);
    l->enableOutline(kRowOutline, 1);
    return l;
}

engine::Node* place(int rank)
{
    // Ranks count from zero but pictures and numbers from one: rank 0 takes "fight_rlt_r1.png",
    // rank 2 "fight_rlt_r3.png", and rank 3 becomes the text "4".
    if (rank >= 0 && rank <= 2) return SceneUtil::frameSprite("fight_rlt_r" + std::to_string(rank + 1) + ".png");
    return label(std::to_string(rank + 1));
}

}  // namespace RankRow
