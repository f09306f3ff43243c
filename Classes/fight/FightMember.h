// One battle member drawn on the battle map, driven by its member record (its user data): an animated
// body with its shadow, a name label, a rank badge, a health bar kept by the map, status and buff
// effects, damage-over-time tickers and move skills. Between the server's pushes it moves on by itself
// along its last direction and slides along buildings. The map finds fighters by user id and clone flag.
#pragma once

#include "fight/FightBaseNode.h"

#include <functional>
#include <string>
#include <vector>

class FightBlood;
class FightDot;
class QuorGameObjFightUser;
namespace engine {
class Sprite;
}

// Visibility level of a fighter: 0 hidden, 1 half, 2 opaque.
enum Translucent_Type { TRANSLUCENT_HIDDEN = 0, TRANSLUCENT_HALF = 1, TRANSLUCENT_OPAQUE = 2 };

// Main thread only.
class FightMember : public FightBaseNode {
public:
    static constexpr int TAG_BODY = 100000;
    static constexpr int TAG_BODY_PICTURE = 100001;
    static constexpr int TAG_NAME = 200000;
    static constexpr int TAG_BADGE = 200001;
    static constexpr int TAG_BUFF_HOLDER = 400000;
    // Seconds the death effect lasts before the fighter is shown again.
    static constexpr float DIE_SECONDS = 5.0f;
    // Seconds from the clone status to the clone's appearance.
    static constexpr float CLONE_SECONDS = 0.5f;

    // Null (nothing built) when the record is missing, has no sprite state or its sprite has no row
    // in the sprite table.
    static FightMember* create(QuorGameObjFightUser* record, bool clone);
    FightMember() = default;
    // Removes the frames of the fighter's sheet from the sprite-frame cache.
    ~FightMember() override;
    using FightBaseNode::init;
    virtual bool init(QuorGameObjFightUser* record, bool clone);

    // Per frame: a clone whose status lost the clone bit removes itself; dead reckoning; leftover move
    // effects; buff placement; the death and clone timers.
    void update(float dt) override;
    // The record's current view.
    float getVisibleRadius() const override;
    // Shows or hides the body, name, badge, buffs and own health bar; a dead fighter stays hidden.
    virtual void setBallVisible(bool visible);
    // Takes the record's data (first on construction): bar, number, badge, name, status, buffs, tickers.
    virtual void refreshData(QuorGameObjFightUser* record, bool first);
    // Status bits -> effects and the held flag; only when the bits changed.
    virtual void refreshStatus(bool first);
    // Buff rows active for the record's buffs get their effect; the others lose it.
    virtual void refreshBuff();
    // Starts, extends or ends the damage-over-time tickers from the record's entries, then drops them.
    virtual void refreshDot();
    // Gives the visibility level's opacity to the body, bar, name, badge and buffs.
    virtual void setTranslucent(Translucent_Type type);

    // One tick of a damage-over-time ticker: type 0 moves the bar by `value` and shows the number.
    void runDot(int type, int value);
    // Removes a ticker from the list and from the fighter.
    void deleteDot(FightDot* ticker);
    FightDot* getDotById(int dotId) const;
    const std::vector<FightDot*>& getDots() const { return dotTickers; }

    // Keeps directions 0..360 and points with x and y above 0; ignores the others.
    void setDirection(float direction);
    void setRealPt(const engine::Vec2& point);
    void setIsStop(bool stop) { isStop = stop; }
    // Nothing: the server's point is taken as it comes.
    void quickMoveToRealPt() {}
    void onQuickMoveCallback() { isImmobile = false; }
    // Particle quality of this fighter's effects: 1 for the local fighter, else the player's setting.
    int isEffectQuality() const;
    // One frame of dead reckoning.
    void calMemberMove(float dt);

    // Death: hidden, held, the death effect for 5 s; then shown again (still hidden while dead).
    void runDieEffect();
    void onDieEffectEnd();
    // Clone: the appearance effect, and 0.5 s later the clone 100 points to the right.
    void showFenshenEffect();
    void onCreateFenshen();

    // Move skills: start, the three phases, and clearing (also from a stop push). A move skill keeps
    // its timing on the fighter's own actions, so stopping them ends it.
    void runMoveSkill(int skillId, int direction, const engine::Vec2& target, int time = 0);
    void onMoveSkillRunActionEffect(engine::Node* node, int direction);
    void onMoveSkillRunEndEffect(engine::Node* node);
    void onMoveSkillFinish(engine::Node* node);
    void clearMoveeffectList(int skillId);
    // Stops the sound a buff's creation effect carries, then removes it.
    void onCreateBuffEffectCallback(engine::Node* effect);

    QuorGameObjFightUser* getRecord() const { return static_cast<QuorGameObjFightUser*>(getUserData()); }
    int getUserId() const { return userId; }
    float getDirection() const { return direction; }
    const engine::Vec2& getRealPt() const { return realPt; }
    bool getIsStop() const { return isStop; }
    bool isLocal() const;
    // The body's height, for the health bar above it.
    float getBodyHeight() const { return getContentSize().height; }
    engine::Node* getBody() const { return getChildByTag(TAG_BODY); }
    engine::Node* getBuffHolder() const { return buffHolder; }
    const std::vector<engine::Node*>& getMoveEffects() const { return moveEffects; }
    float getDieTimeLeft() const { return dieTimeLeft; }
    Translucent_Type getTranslucent() const { return translucent; }

    engine::Vec2 realPt;
    Translucent_Type translucent = TRANSLUCENT_OPAQUE;
    int userId = 0;
    bool isImmobile = false;
    bool isStop = true;
    float direction = 0;
    int spriteId = 1001;
    int statusBits = -1;
    engine::Vec2 moveTarget;
    bool inMoveSkill = false;
    bool isClone = false;
    int rankPlace = -1;

protected:
    // The fighter's own bar (a clone shares its original's and leaves it alone), or null.
    FightBlood* ownBar() const;
    void buildBody(float radius);
    void refreshBlood(QuorGameObjFightUser* record);
    void refreshBadge();
    void refreshName(const QuorGameObjFightUser* record);
    void applyStatusBit(int bit, int tag, const char* particle, const char* second, bool set);
    void placeBuffs();
    void clearLeftoverMoveEffects();
    void tickTimers(float dt);
    // A started copy of the named particle at this fighter's quality, or null when the name fails the
    // resource-name check or the particle is missing.
    engine::Node* particle(const std::string& name, bool relative = true) const;
    // A move-skill phase particle (or null) tagged with the skill and listed, with its sound.
    engine::Node* addMoveEffect(const std::string& name, const std::string& sound, int skillId);
    void scheduleMoveStep(float seconds, std::function<void()> step);

    std::vector<FightDot*> dotTickers;       // retained
    std::vector<engine::Node*> moveEffects;  // retained
    engine::Node* buffHolder = nullptr;      // child
    engine::Sprite* bodyPicture = nullptr;   // child of the body holder
    // Seconds left of the death effect and of the clone's appearance; below 0 when not running.
    float dieTimeLeft = -1;
    float cloneTimeLeft = -1;
};
