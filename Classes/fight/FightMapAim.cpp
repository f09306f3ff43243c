// The battle map's aim indicator: the range circle and direction indicator of a held skill button,
// kept on the local fighter every frame, and the console's two aiming questions.
#include "fight/FightMap.h"

#include "engine/render/Sprite.h"

#include "core/GameSetConf.h"
#include "data/GameFightManager.h"
#include "data/GameSkillManager.h"
#include "data/QuorGameObjActiveSkill.h"
#include "data/QuorGameObjSkillEffect.h"
#include "fight/FightAimMath.h"
#include "fight/FightConsole.h"
#include "fight/FightHandler.h"
#include "fight/FightPlayer.h"
#include "fight/FightSkillBtn.h"

#include <algorithm>
#include <cmath>

using namespace FightAimMath;

namespace {

// Shows where a held skill will go and answers two questions about nearby enemies. showSkillArea
// puts up a range circle and, for skills that have one, an indicator, and notes the skill in
// aimSkillId. updateAim then keeps both on the fighter, taking the direction from the skill's
// button, until hideSKillArea clears them. The pictures are found again by tag and hang on the map
// node rather than on mapRoot, so fighter positions need mapRoot's position added.
const engine::Color3B kNormal(255, 255, 255);
const engine::Color3B kCancel(245, 37, 39);

// A member without a record counts as an enemy, as does a teammate value other than 1.
bool isEnemy(const FightMember* member)
{
    const QuorGameObjFightUser* record = member->getRecord();
    return !record || record->teammate != 1;
}

// Half the width of the local fighter's arrow holder (as wide as its body), so that aimed pictures start
// at the body's edge; 0 before the holder exists.
float arrowHalfWidth(const FightPlayer* me)
{
    const engine::Node* arrow = me ? me->getArrow() : nullptr;
    return arrow ? arrow->getContentSize().width / 2 : 0.0f;
}

}  // namespace

// Returns true once the circle is up, even if the skill gets no indicator; false without a local
// fighter, with its body hidden, or for a skill that is unknown or has rang 0.
bool FightMap::showSkillArea(int skillId)
{
    if (!localFighter) return false;
    if (const engine::Node* body = localFighter->getChildByTag(FightMember::TAG_BODY))
        if (!body->isVisible()) return false;
    // Clearing comes before the lookup, so an unknown skill still takes the old pictures down and
    // two circles never share one tag.
    hideSKillArea(skillId);
    GameSkillManager* skills = GameSkillManager::getInstance();
    const QuorGameObjActiveSkill* skill = skills->getActiveSkillById(skillId);
    if (!skill || skill->rang == 0) return false;
    const engine::Vec2 at = localFighter->getPosition() + mapRoot->getPosition();

    engine::Sprite* area = engine::Sprite::create("other/fight_skill_area.png");
    area->setPosition(at);
    const float areaWidth = area->getContentSize().width;
    // rang is a radius: rang 300 with a picture 200 wide gives scale 3, a circle 600 across.
    if (areaWidth > 0) area->setScale(2.0f * skill->rang / areaWidth);
    addChild(area, Z_AIM, TAG_SKILL_AREA);

    const QuorGameObjSkillEffect* effect = skills->getSkillEffectById(skill->effectid);
    engine::Sprite* indicator = nullptr;
    if (effect) {
        switch (skill->indicate) {
        case INDICATE_LINE:
            indicator = engine::Sprite::create("other/skill_zs2.png");
            // Anchored at the middle of its left edge, the line starts at the fighter and turns
            // about that point.
            indicator->setAnchorPoint(engine::Vec2(0, 0.5f));
            break;
        case INDICATE_CIRCLE: {
            indicator = engine::Sprite::create("other/skill_zs1.png");
            indicator->setPosition(at);
            const float w = indicator->getContentSize().width;
            // Here long_ is the full width of the circle, not its radius: 150 over a 100 wide
            // picture gives 1.5.
            if (w > 0) indicator->setScale(effect->long_ / w);
            break;
        }
        case INDICATE_BOX: {
            indicator = engine::Sprite::create("other/skill_zs0.png");
            indicator->setPosition(at);
            const engine::Size size = indicator->getContentSize();
            // The box's length lies along x before turning and takes the larger of long_ and
            // distance; wide sets its thickness.
            if (size.width > 0) indicator->setScaleX(std::max(effect->long_, effect->distance) / size.width);
            if (size.height > 0) indicator->setScaleY(effect->wide / size.height);
            break;
        }
        default:
            break;
        }
    }
    if (indicator) {
        aimSkillId = skillId;
        addChild(indicator, Z_AIM, TAG_SKILL_INDICATOR);
        const int h = GameSetConf::getInstance()->getSetConf("set_attack_direction")
                          ? static_cast<int>(localFighter->getDirection())
                          : getNearEnemyDirection();
        // updateAim reads the direction back from the button, so the button must hold the starting
        // one too, or the next frame would turn the indicator away from it.
        if (handler && handler->getConsole())
            if (FightSkillBtn* button = handler->getConsole()->getBtnBySkillId(skillId)) button->setTouchDirection(h);
        updateSkillDirection(skillId, h);
    }
    return true;
}

// The skill id is ignored: whichever skill is aimed is cleared, and the 0 in aimSkillId stops
// updateAim.
void FightMap::hideSKillArea(int)
{
    removeChildByTag(TAG_SKILL_AREA);
    removeChildByTag(TAG_SKILL_INDICATOR);
    aimSkillId = 0;
}

// Rotation runs clockwise while directions run counter-clockwise, hence the minus sign: direction
// 90 becomes rotation -90 and points up.
void FightMap::updateSkillDirection(int skillId, int direction)
{
    engine::Node* indicator = getChildByTag(TAG_SKILL_INDICATOR);
    if (!indicator || !localFighter) return;
    GameSkillManager* skills = GameSkillManager::getInstance();
    const QuorGameObjActiveSkill* skill = skills->getActiveSkillById(skillId);
    const QuorGameObjSkillEffect* effect = skill ? skills->getSkillEffectById(skill->effectid) : nullptr;
    if (!effect || skill->indicate == INDICATE_NONE) return;
    const engine::Vec2 at = localFighter->getPosition() + mapRoot->getPosition();
    if (skill->indicate == INDICATE_LINE) {
        indicator->setPosition(at);
        indicator->setRotation(static_cast<float>(-direction));
        return;
    }
    // A circle looks the same from each side, so it is moved but not turned.
    if (skill->indicate == INDICATE_BOX) indicator->setRotation(static_cast<float>(-direction));
    const int type = skill->appear ? skill->appear->type : 0;
    const float d = indicatorOffset(skill->indicate, type, arrowHalfWidth(localFighter), effect->long_, effect->wide,
                                    effect->distance);
    // Box and circle are placed by their centre, so they are pushed d points ahead of the fighter.
    indicator->setPosition(ahead(at, d, direction));
}

void FightMap::updateAim()
{
    if (!aimSkillId || !getChildByTag(TAG_SKILL_INDICATOR)) return;
    FightSkillBtn* button =
        handler && handler->getConsole() ? handler->getConsole()->getBtnBySkillId(aimSkillId) : nullptr;
    if (engine::Node* area = getChildByTag(TAG_SKILL_AREA))
        if (localFighter) area->setPosition(localFighter->getPosition() + mapRoot->getPosition());
    if (button) updateSkillDirection(aimSkillId, button->getTouchDirection());
}

void FightMap::changeSkillAreaColor(int type)
{
    FightConsole* console = handler ? handler->getConsole() : nullptr;
    engine::Node* cancel = console ? console->getCancelIcon() : nullptr;
    // The icon's tag remembers the last type, so a repeated call with the same type ends here;
    // without an icon nothing is tinted.
    if (!cancel || cancel->getTag() == type) return;
    cancel->setTag(type);
    const engine::Color3B& colour = type == 1 ? kCancel : kNormal;
    cancel->setColor(colour);
    if (engine::Node* area = getChildByTag(TAG_SKILL_AREA)) area->setColor(colour);
    if (engine::Node* indicator = getChildByTag(TAG_SKILL_INDICATOR)) indicator->setColor(colour);
}

int FightMap::getNearEnemyDirection() const
{
    if (!localFighter) return 0;
    std::vector<engine::Vec2> enemies;
    for (const auto& member : members)
        if (isEnemy(member.get())) enemies.push_back(member->getPosition());
    // Both sides are in map points, so no mapRoot offset is needed here.
    return nearestDirection(localFighter->getPosition(), enemies, static_cast<int>(localFighter->getDirection()));
}

bool FightMap::checkHasEnemyNearby(float distance) const
{
    if (!localFighter) return false;
    const engine::Vec2 me = localFighter->getPosition();
    for (const auto& member : members) {
        if (!isEnemy(member.get())) continue;
        const engine::Vec2 at = member->getPosition();
        // Measured from centre to centre with the limit included: an enemy 300 across and 400 up
        // is found at distance 500.
        if (std::hypot(at.x - me.x, at.y - me.y) <= distance) return true;
    }
    return false;
}
