// The battle scene's head-up display: score and score bonuses, bullets, kills and deaths, the revive
// countdown and the prop cards.
#include "fight/SceneFight.h"

#include "engine/actions/ActionInstants.h"
#include "engine/actions/ActionMove.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/Sequence.h"
#include "engine/nodes/LayerColor.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Label.h"
#include "engine/render/NineSliceSprite.h"
#include "engine/render/Sprite.h"

#include "Widget/WidgetNum.h"
#include "core/GameAudioManager.h"
#include "data/GameFightManager.h"
#include "data/GameRoleManager.h"
#include "data/PlayerLocalDataManager.h"
#include "data/QuorGameObjFightUser.h"
#include "data/QuorGameObjSprite.h"
#include "fight/FightMap.h"
#include "fight/FightPing.h"
#include "fight/FightPlayer.h"
#include "fight/FightUtil.h"

#include <cstdio>
#include <cstdlib>

namespace {

constexpr int TEXT_SCORE = 210;
constexpr int TEXT_NO_BULLETS = 375;
constexpr int TEXT_REVIVING = 377;

}  // namespace

namespace {

constexpr int kScoreSound = 24;
// Slot i of the ammunition row is tagged TAG_BULLET_BG + i under bulletNode, while TAG_BULLET
// marks the picture inside each slot. The two tags are looked up under different parents, so they
// cannot clash.
constexpr int TAG_BULLET_BG = 100;
constexpr int TAG_BULLET = 500;

// Text id of a score bonus's name, by span 1..12; 0 outside.
int spanText(int span)
{
    // Entry 0 is only a filler, so that a span indexes the table directly: span 4 gives text 189.
    // Callers take the result 0 as "no such bonus" and skip the entry.
    static const int kTexts[13] = {0, 181, 183, 184, 189, 185, 187, 186, 191, 190, 182, 194, 195};
    return span >= 1 && span <= 12 ? kTexts[span] : 0;
}

// Builds the delayed step without starting it. The caller picks the node that runs it, and that
// node's life bounds the step's: once the node is removed, the step no longer fires.
engine::Sequence* after(float seconds, std::function<void()> step)
{
    return engine::Sequence::create({engine::DelayTime::create(seconds), engine::CallFunc::create(std::move(step))});
}

}  // namespace

// --- Score ---------------------------------------------------------------------------------------------

void SceneFight::initScore()
{
    // Everything here is placed relative to the title, whose left edge sits at x = 5. With a title
    // 60 wide its centre is at 35 and its right edge at 65, so the value starts at 72.
    const engine::Size win = getContentSize();
    engine::Label* title = FightUtil::label(FightUtil::str(TEXT_SCORE), 24);
    const engine::Size t = title->getContentSize();
    title->setPosition(t.width / 2 + 5, win.height - 25);
    addChild(title);
    const engine::Vec2 at = title->getPosition();

    engine::Label* value = FightUtil::label("0", 24);
    // Anchored at its left edge, so a longer number grows to the right and never runs into the
    // title.
    value->setAnchorPoint(engine::Vec2(0, 0.5f));
    value->setPosition(at.x + t.width / 2 + 7, at.y);
    // The label's text is also the only record of the score on show: refreshMyScore parses it back
    // to find the gain. It must therefore start as a number.
    addChild(value, 0, TAG_SCORE_VALUE);

    engine::Node* spans = engine::Node::create();
    // The origin lies 5 below the title's lower left corner, and refreshScoreSpan stacks its rows
    // downwards from it with negative y values.
    spans->setPosition(at.x - t.width / 2, at.y - t.height / 2 - 5);
    addChild(spans, 0, TAG_SCORE_SPAN);
    // Must follow the addChild above, because the refresh finds the container by its tag and does
    // nothing without it.
    refreshScoreSpan();

    // A result that came during loading ended the battle: no probe is sent for it any more.
    if (!guide && !resultShown) {
        ping = FightPing::create();
        if (ping) {
            ping->setPosition(at.x + t.width / 2 + 85, at.y + 5);
            addChild(ping);
            // The map gets its own pointer to the probe display. Without a live map the display is
            // still added to the scene, just not handed over.
            if (FightMap* map = FightMap::getInstance()) map->pingNode = ping;
        }
    }
}

engine::Label* SceneFight::getScoreLabel() const
{
    // Null until initScore has run, so callers check the result. The cast relies on this tag being
    // given to a label and to nothing else among the scene's children.
    return static_cast<engine::Label*>(getChildByTag(TAG_SCORE_VALUE));
}

// Compares the new score with the number on show, so the gain needs no field of its own. Going
// from 120 to 150 plays the sound and lets 30 jump up at the own fighter. A lower score is written
// silently, and an equal one returns early.
void SceneFight::refreshMyScore(int score)
{
    engine::Label* value = getScoreLabel();
    if (!value) return;
    const int shown = std::atoi(value->getString().c_str());
    if (shown == score) return;
    if (shown < score) {
        GameAudioManager::getInstance()->playEffect(kScoreSound, false);
        FightMap* map = FightMap::getInstance();
        // The jump needs both a map and an own fighter on it. Without them the sound still plays
        // and the label still changes.
        if (map && map->getMyself()) map->AddJumpNum(map->getMyself()->getPosition(), score - shown, true);
    }
    value->setString(std::to_string(score));
}

// Sets the number without the sound and the jumping gain that refreshMyScore adds.
void SceneFight::changeScoreForGuide(int score)
{
    if (engine::Label* value = getScoreLabel()) value->setString(std::to_string(score));
}

void SceneFight::refreshScoreSpan()
{
    engine::Node* spans = getChildByTag(TAG_SCORE_SPAN);
    if (!spans) return;
    // Cleared before the own record is looked up, so a missing record leaves an empty list instead
    // of stale bonuses.
    spans->removeAllChildren();
    const QuorGameObjFightUser* me = GameFightManager::getInstance()->getMemberByUserId(FightUtil::myUserId());
    if (!me) return;
    float offset = 0;
    for (const auto& span : me->scoreSpans) {
        // Null entries, values below 1 and spans without a text are skipped before offset grows,
        // so they leave no gap in the list.
        if (!span || span->value < 1 || spanText(span->span) == 0) continue;
        engine::Label* name = FightUtil::label(FightUtil::str(spanText(span->span)), 24);
        const engine::Size n = name->getContentSize();
        // offset is the height used by the rows above. With names 28 high the first row is centred
        // at y = -16, offset becomes 30, and the second row is centred at -46.
        name->setPosition(n.width / 2, -(n.height / 2) - 2 - offset);
        spans->addChild(name);
        engine::Label* value = FightUtil::label("+" + std::to_string(span->value), 24);
        value->setAnchorPoint(engine::Vec2(0, 0.5f));
        value->setPosition(name->getPositionX() + n.width / 2 + 7, name->getPositionY());
        spans->addChild(value);
        offset += n.height + 2;
    }
}

// --- Bullets and kills ------------------------------------------------------------------------------------

void SceneFight::refreshBullet(QuorGameObjFightUser* record)
{
    if (!record || !record->getFightSprite()) return;
    const QuorGameObjFightSprite* sprite = record->getFightSprite();
    const QuorGameObjSprite* row = GameRoleManager::getInstance()->getSpriteById(sprite->spiriteid);
    if (!row) return;
    const int n = row->maxbulletcnt;
    const engine::Size win = getContentSize();
    if (!bulletNode) {
        bulletNode = engine::Node::create();
        bulletNode->setPosition(0, 0);
        addChild(bulletNode);
        // Kept for the visibility loop below, which must walk the slots that were built.
        bulletSlots = n;
        char file[64];
        std::snprintf(file, sizeof(file), "other/fight_bullet_%d.png", sprite->spiriteid);
        // A sprite may have its own bullet picture, named after its id; the shared frame stands in
        // when that file does not exist.
        const bool ownPicture = engine::FileUtils::getInstance()->isFileExist(file);
        for (int i = 0; i < n; ++i) {
            engine::Sprite* bg = engine::Sprite::create("other/fight_bulletbg.png");
            const engine::Size b = bg->getContentSize();
            // Slots run from right to left, 50 apart, leaving 100 free at the screen's right edge.
            // On a screen 1136 wide slot 0 is centred at x = 1011 and slot 1 at 961.
            bg->setPosition(win.width - 100 - 50 * i - 25, b.height / 2 + 10);
            bulletNode->addChild(bg, 0, TAG_BULLET_BG + i);
            engine::Sprite* bullet =
                ownPicture ? engine::Sprite::create(file) : FightUtil::frameSprite("fight_bullet.png");
            bullet->setPosition(b.width / 2, b.height / 2);
            bg->addChild(bullet, 0, TAG_BULLET);
        }
        // A sprite without bullets gets a line of text in place of the slots. bulletSlots is then
        // 0, so the loop below has nothing to switch.
        if (n == 0) {
            engine::Label* none = FightUtil::label(FightUtil::str(TEXT_NO_BULLETS), 30);
            const engine::Size s = none->getContentSize();
            none->setPosition(win.width - 100 - s.width / 2, s.height / 2 + 10);
            bulletNode->addChild(none);
        }
    }
    for (int i = 0; i < bulletSlots; ++i) {
        engine::Node* bg = bulletNode->getChildByTag(TAG_BULLET_BG + i);
        engine::Node* bullet = bg ? bg->getChildByTag(TAG_BULLET) : nullptr;
        // The lowest slots stay filled: with 3 bullets in 5 slots, slots 0 to 2 show a bullet and
        // slots 3 and 4 only their background. As slot 0 is the rightmost, the row empties from
        // the left.
        const bool shown = i < sprite->bullet;
        if (bullet && bullet->isVisible() != shown) bullet->setVisible(shown);
    }
}

// A null record or one without kill info counts as 0 kills and 0 deaths, so the display can be
// built before such data exists. The first call creates the icons and labels, later ones only
// change the two texts.
void SceneFight::refreshKDA(QuorGameObjFightUser* record)
{
    const int kills = record && record->killInfo ? record->killInfo->killcount : 0;
    const int deaths = record && record->killInfo ? record->killInfo->bekillcount : 0;
    if (!killDeathNode) {
        killDeathNode = engine::Node::create();
        killDeathNode->setPosition(0, 0);
        addChild(killDeathNode);
        engine::Sprite* killIcon = FightUtil::frameSprite("fight_skill.png");
        const engine::Size k = killIcon->getBoundingBox().size;
        killIcon->setPosition(k.width / 2 + 20, k.height / 2);
        killDeathNode->addChild(killIcon);
        engine::Label* killLabel = FightUtil::label(std::to_string(kills), 30);
        killLabel->setAnchorPoint(engine::Vec2(0, 0.5f));
        killLabel->setPosition(killIcon->getPositionX() + k.width / 2 + 10, killIcon->getPositionY());
        killDeathNode->addChild(killLabel, 0, "kill");
        engine::Sprite* deathIcon = FightUtil::frameSprite("fight_death.png");
        const engine::Size d = deathIcon->getBoundingBox().size;
        // The 90 between the icons holds the kill number. With a kill icon 40 wide its right edge
        // is at 60, the number starts at 70 and the death icon at 150, which leaves 80 for the
        // digits.
        deathIcon->setPosition(killIcon->getPositionX() + k.width / 2 + 90 + d.width / 2, killIcon->getPositionY());
        killDeathNode->addChild(deathIcon);
        engine::Label* deathLabel = FightUtil::label(std::to_string(deaths), 30);
        deathLabel->setAnchorPoint(engine::Vec2(0, 0.5f));
        deathLabel->setPosition(deathIcon->getPositionX() + d.width / 2 + 10, deathIcon->getPositionY());
        killDeathNode->addChild(deathLabel, 0, "death");
        // The labels were just created with the current numbers, so there is nothing left to
        // update.
        return;
    }
    // Found again by the names given when the labels were added; renaming one there means renaming
    // it here as well.
    if (auto* kill = static_cast<engine::Label*>(killDeathNode->getChildByName("kill")))
        kill->setString(std::to_string(kills));
    if (auto* death = static_cast<engine::Label*>(killDeathNode->getChildByName("death")))
        death->setString(std::to_string(deaths));
}

// --- Revive countdown --------------------------------------------------------------------------------------

void SceneFight::runRevive()
{
    // Removing an old cover also ends the countdown running on it, so a second call restarts
    // cleanly and never leaves two covers or two chains of steps.
    clearRevive();
    const engine::Size win = getContentSize();
    engine::LayerColor* cover = engine::LayerColor::create(engine::Color4B(0, 0, 0, 150), win.width, win.height);
    cover->setPosition(0, 0);
    addChild(cover, Z_HUD, TAG_REVIVE);
    WidgetNum* number = WidgetNum::create("other/fight_downnum1.png", 3, 1.0f, false, true, 0.2f);
    // The text is centred on the number, or on the screen when the number could not be created.
    float numberX = win.width / 2;
    if (number) {
        number->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        // The number's top edge and the text's bottom edge meet at half the screen height,
        // whatever their sizes.
        number->setPosition(win.width / 2, win.height / 2 - number->getContentSize().height / 2);
        cover->addChild(number);
        numberX = number->getPositionX();
    }
    engine::Label* text = FightUtil::label(FightUtil::str(TEXT_REVIVING), 42);
    text->setPosition(numberX, win.height / 2 + text->getContentSize().height / 2);
    cover->addChild(text);
    // The steps run on the cover, so removing it (a revival) cancels them.
    cover->runAction(after(1.0f, [this, number] { onReviveTimeDown(number); }));
}

// One step of a chain: it lowers the number by one and schedules the next step a second later.
// From 3 it shows 2, 1 and 0, and the fourth step finds -1 and removes the cover, four seconds
// after the start.
void SceneFight::onReviveTimeDown(WidgetNum* number)
{
    engine::Node* cover = getChildByTag(TAG_REVIVE);
    if (!cover) return;
    // Without a number widget next is -1 at once, so the cover goes after a single second. This
    // also guarantees that number is not null further down.
    const int next = number ? number->getValue() - 1 : -1;
    if (next < 0) {
        clearRevive();
        return;
    }
    number->ChangNum(next);
    // number is a child of the cover that runs the step, so the captured pointer cannot be reached
    // after the cover and the number have gone.
    cover->runAction(after(1.0f, [this, number] { onReviveTimeDown(number); }));
}

// Takes down the cover together with its number, text and pending step. It ends only the display;
// nothing here changes the fighter.
void SceneFight::clearRevive()
{
    removeChildByTag(TAG_REVIVE);
}

// --- Prop cards --------------------------------------------------------------------------------------------

void SceneFight::showPropInfo(int effectId)
{
    // The lookup is by effect id, but what is passed on or queued is the prop's own id, which
    // createPropCard looks up again. A negative showtype means that no card is ever shown.
    QuorGameLocalObjPropInfo* prop = PlayerLocalDataManager::getInstance()->getPropByEffectId(effectId);
    if (!prop || prop->showtype < 0) return;
    // showtype 1 limits how often the card appears. showleft is checked before it is lowered, so a
    // value of 0 still lets one call through, and the -1 it leaves stops the later ones.
    if (prop->showtype == 1) {
        if (prop->showleft < 0) return;
        --prop->showleft;
    }
    engine::Node* container = getChildByTag(TAG_PROP_CONTAINER);
    if (!container) return;
    // With MAX_PROP_CARDS cards on show the id waits in queuedProps until onPropInfoCallback or
    // onPropInfoMoveCallback takes it out, oldest first.
    if (static_cast<int>(container->getChildrenCount()) < MAX_PROP_CARDS)
        createPropCard(prop->id);
    else
        queuedProps.push_back(prop->id);
}

void SceneFight::createPropCard(int propId)
{
    engine::Node* container = getChildByTag(TAG_PROP_CONTAINER);
    const QuorGameLocalObjPropInfo* prop = PlayerLocalDataManager::getInstance()->getPropById(propId);
    // Cards are tagged with their effect id, so an effect whose card is still on show does not get
    // a second one.
    if (!container || !prop || container->getChildByTag(prop->effectid)) return;
    engine::NineSliceSprite* card =
        engine::NineSliceSprite::createWithSpriteFrameName("fight_desc_bg.png", engine::Rect(15, 15, 8, 8));
    if (!card) return;
    card->setContentSize(engine::Size(255, 100));
    const engine::Size c = card->getContentSize();
    engine::Sprite* icon = FightUtil::frameSprite(prop->icon + ".png");
    const float iconWidth = icon->getContentSize().width;
    // Scales the icon to a width of 60, so one 120 wide is halved. The check keeps an empty
    // picture from causing a division by zero.
    if (iconWidth > 0) icon->setScale(60 / iconWidth);
    // The bounding box takes in the scale just set, while the content size would still give the
    // unscaled width.
    const engine::Size i = icon->getBoundingBox().size;
    icon->setPosition(i.width / 2 + 25, c.height / 2);
    card->addChild(icon);
    engine::Label* name = FightUtil::label(prop->name, 18);
    const engine::Size n = name->getContentSize();
    name->setPosition(icon->getPositionX() + i.width / 2 + 6 + n.width / 2, c.height / 2 + 2 + n.height / 2);
    card->addChild(name);
    engine::Label* desc = FightUtil::label(prop->desc, 20);
    const engine::Size d = desc->getContentSize();
    // Lines up the description's left edge with the name's; the name sits 2 above the card's
    // middle and the description 2 below it.
    desc->setPosition(name->getPositionX() - n.width / 2 + d.width / 2, c.height / 2 - 2 - d.height / 2);
    card->addChild(desc);

    // Counted before the card is added, so it is the new card's place from the top. Cards are 100
    // high and 110 apart: the first is centred 90 below the container's top, the second 200 below.
    const float count = static_cast<float>(container->getChildrenCount());
    card->setPosition(-c.width / 2, container->getContentSize().height - count * (c.height + 10) - c.height / 2 - 40);
    container->addChild(card, 0, prop->effectid);
    // The card starts just left of the container's edge, slides in by its full width of 255 in
    // half a second, stays 5 seconds and then reports itself as done. The sequence runs on the
    // card, so removing the card earlier drops the callback too.
    card->runAction(engine::Sequence::create({engine::MoveBy::create(0.5f, engine::Vec2(c.width, 0)),
                                              engine::DelayTime::create(5.0f),
                                              engine::CallFunc::create([this, card] { onPropInfoCallback(card); })}));
}

// Ends one card's display: the remaining cards slide up, and the next queued prop is shown after
// the slide. With no cards left there is no slide to wait for, so the next prop is shown at once.
void SceneFight::onPropInfoCallback(engine::Node* card)
{
    engine::Node* container = getChildByTag(TAG_PROP_CONTAINER);
    if (!container) return;
    card->removeFromParent();
    std::vector<engine::Node*> rest;
    // After the removal card serves only as an address to compare with and is not dereferenced
    // again.
    for (engine::Node* child : container->getChildren())
        if (child != card) rest.push_back(child);
    if (rest.empty()) {
        if (!queuedProps.empty()) {
            const int next = queuedProps.front();
            queuedProps.pop_front();
            createPropCard(next);
        }
        return;
    }
    for (size_t k = 0; k < rest.size(); ++k) {
        engine::Node* other = rest[k];
        auto* move = engine::MoveBy::create(0.5f, engine::Vec2(0, other->getContentSize().height));
        // Only the last card's move carries the callback. Attaching it to each one would take
        // several props from the queue for a single card that left.
        if (k + 1 == rest.size())
            other->runAction(
                engine::Sequence::create({move, engine::CallFunc::create([this] { onPropInfoMoveCallback(); })}));
        else
            other->runAction(move);
    }
}

// Runs when the slide is over, and takes exactly one prop from the queue for the one card that
// went.
void SceneFight::onPropInfoMoveCallback()
{
    if (queuedProps.empty()) return;
    const int next = queuedProps.front();
    queuedProps.pop_front();
    createPropCard(next);
}
