// The battle map: the layer on which one battle is played. It holds the map's scene file (the map root
// that scrolls), its 512-point tiles, the buildings that block movement and the bushes that hide
// fighters, every fighter with its health bar, every skill effect, the rising numbers, the fog and the
// camera that follows the local fighter. One map exists while a battle runs (getInstance()); the
// battle controller creates it as its child and runs its per-frame update. It shows what the server
// says and sends nothing but the movement intent.
#pragma once

#include "engine/base/RefPtr.h"
#include "engine/nodes/Layer.h"

#include <vector>

namespace qv {
class rsp_revise_time;
}  // namespace qv

class FightBlood;
class FightHandler;
class FightMember;
class FightPlayer;
class FightSkillEffect;
class QuorGameObjFightUser;
namespace engine {
class RenderTexture;
}

// The kinds of the tutorial's map items; each item carries its kind as its tag.
enum Map_Guide_Item_Type {
    GUIDE_ITEM_TARGET = 0,  // a pulsing marker to walk to
    GUIDE_ITEM_SPEED = 1,   // the props to pick up
    GUIDE_ITEM_VIEW = 2,
    GUIDE_ITEM_WATER = 4,  // a water drop
    GUIDE_ITEM_SHOT = 5,   // the tutorial's skill shot, from the local fighter
    GUIDE_ITEM_HIT = 6,    // the tutorial's hit effect
};

// Main thread only. Removing a fighter or an effect from the map (even from inside its own update or
// callback) releases the map's references only at the end of the frame, so the object stays valid to
// the end of that call.
class FightMap : public engine::Layer {
public:
    // z-orders on the map root.
    static constexpr int Z_TILE = 0;
    static constexpr int Z_EFFECT_LOW = 2;
    static constexpr int Z_MEMBER = 3;
    static constexpr int Z_PLAYER = 4;
    static constexpr int Z_EFFECT = 5;
    static constexpr int Z_ABOVE = 7;
    static constexpr int Z_NUMBER = 9;
    static constexpr int Z_BARS = 10;

    // Chooses the map id, takes the fog flag and builds the map; null when the layer can't be made.
    static FightMap* create(FightHandler* handler);
    // The live map, or null.
    static FightMap* getInstance();
    // Forgets the live map (the controller's destructor calls it).
    static void removeSelf();

    FightMap() = default;
    ~FightMap() override;
    using engine::Layer::init;
    bool init(FightHandler* handler);

    // After a rejoin: the fighters, their bars and the effects go; the buildings, bushes, tiles and fog
    // stay; then the fighters are built again from the battle's records.
    void reinit();
    // Per frame, from the controller: camera, fog, bushes, health bars.
    void update(float dt) override;

    // Fighters.
    // The local fighter for the own id (clone false); otherwise the first fighter with that id and flag.
    FightMember* getMemberByUid(int uid, bool clone) const;
    // Null (nothing added) when the fighter can't be built.
    FightMember* AddMember(QuorGameObjFightUser* record, bool clone);
    // Removes the non-clone fighter of `uid` (the local one for the own id) with its health bar.
    void DeleteMember(int uid);
    // Removes that fighter when it is listed (a non-clone one with its health bar).
    void DeleteMember(FightMember* member);
    // Battle end: every fighter stops.
    void stopAllMembers();
    void onMemberMove(int uid, int direction, int pt, int synchtime);
    // A qv::rsp_revise_time: points in order, up to the first outside the map.
    void onReviseTime(const qv::rsp_revise_time& push);
    void runMoveSkill(int skillId, int uid, float direction, const engine::Vec2& point, int time);
    void onReviseMoveEnd(FightMember* member);
    // Joystick input of the local fighter: nothing while it is held in place; (0, 0) stops.
    void onPlayerMove(float dt, float x, float y);
    void onPlayerStop();

    // Skill effects.
    void AddEffect(int skillId, int casterId, int action, float direction, const engine::Vec2& point, int effectId,
                   int time, int index, int rotate, int toUserId, int fromEffectIndex);
    void DeleteEffect(FightSkillEffect* effect);
    void DeleteEffect(int index);
    void DeleteEffect(int skillId, int casterId, int effectId, int time);
    FightSkillEffect* getEffectByIndex(int index) const;
    void changeEffectDirection(int casterId, int skillId, int effectId, int index, int steer);
    void runSkill(int skillId, int flag, int casterId, float direction, const engine::Vec2& point, int time);

    // Health bars.
    FightBlood* AddBlood(QuorGameObjFightUser* record);
    FightBlood* getBloodByUid(int uid) const;
    // uid -1: every bar over its fighter; otherwise that user's bar over `point`.
    void refrshBloodPosition(int uid, const engine::Vec2& point);

    // Rising numbers and the score.
    void AddJumpNum(const engine::Vec2& point, int value, bool scoreGain);
    void refreshMyScore(int score);

    // Team colours.
    void addTeamSign(int teamId, int teamFlag);
    int getTeamSign(int teamId) const;
    int getTeamBloodIndex(int teamId) const;

    // Queries.
    void checkWithBuild(const engine::Vec2& centre, float radius, std::vector<engine::Node*>& out) const;
    engine::Node* checkWithTrigger(const engine::Vec2& point) const;
    bool checkInWin(const engine::Vec2&) const { return true; }
    void getInWinBuilds(std::vector<engine::Node*>& out) const;

    // The camera: places the map root so that `point` stays in view (moving the local fighter there
    // first unless `perFrame`); returns the offset. parseMapPosition computes it without applying it.
    engine::Vec2 initPosition(const engine::Vec2& point, bool perFrame);
    engine::Vec2 parseMapPosition(const engine::Vec2& point) const;

    // The aim indicator (children of this layer, in window points): the range circle and the direction
    // indicator of a held skill button. False (nothing shown) without a visible local fighter, a skill
    // record or a range.
    static constexpr int TAG_SKILL_AREA = 59998;
    static constexpr int TAG_SKILL_INDICATOR = 59999;
    static constexpr int Z_AIM = 10;
    bool showSkillArea(int skillId);
    void hideSKillArea(int skillId);
    void updateSkillDirection(int skillId, int direction);
    // 1 colours the cancel icon, the circle and the indicator for cancelling; 0 back to normal.
    void changeSkillAreaColor(int type);
    // Whole degrees toward the nearest enemy; the local fighter's direction without one.
    int getNearEnemyDirection() const;
    bool checkHasEnemyNearby(float distance) const;

    // Fog and bushes.
    void changeFog();
    void switchClipNode();
    void showFog();
    // Steps of the day/night change animation: the veil starts to close or open; the change's sound;
    // the animation's node goes.
    void startChangeFogAcitonEnd();
    void startChangeFogSound();
    void removeChangeFogAction();

    // The tutorial's items (children of the map root at Z_EFFECT) and the line toward its target.
    static constexpr int TAG_GUIDE_LINE = 666666;
    // The day/night change animation's node, a child of the map while it plays.
    static constexpr int TAG_CHANGE_ANIMATION = 777777;
    // The new item at `point`, or null for a kind not listed (or an effect that can't be made).
    engine::Node* addGuideItem(const engine::Vec2& point, Map_Guide_Item_Type kind, void* unused);
    void removeGuideItem(engine::Node* item);
    // Whether `item` touches `fighter` (the local one when null); false without a fighter.
    bool checkCollisionForGuide(engine::Node* item, FightMember* fighter) const;
    // Redraws the dotted line from the local fighter to `target`; (-1, -1) or a near target: no line.
    void refreshGuideTarget(const engine::Vec2& target);

    int getMapId() const { return mapId; }
    engine::Node* getMapRoot() const { return mapRoot; }
    // The night veil over the window (null when it could not be made).
    engine::RenderTexture* getFogTexture() const { return fogTexture; }
    engine::Layer* getBarLayer() const { return barLayer; }
    const engine::Size& getMapSize() const { return mapSize; }
    FightPlayer* getMyself() const { return localFighter; }
    FightHandler* getHandler() const { return handler; }
    const std::vector<engine::RefPtr<engine::Node>>& getBuildings() const { return buildings; }
    const std::vector<engine::RefPtr<engine::Node>>& getBushes() const { return bushes; }
    const std::vector<engine::RefPtr<FightMember>>& getMembers() const { return members; }
    const std::vector<engine::RefPtr<FightSkillEffect>>& getEffects() const { return effects; }
    const std::vector<engine::RefPtr<FightBlood>>& getBars() const { return bars; }

    // The latency display, set by the battle scene outside the tutorial.
    engine::Node* pingNode = nullptr;
    bool isNight = false;
    int fogStep = 0;
    float fogRadius = 0;

private:
    struct TeamSign {
        int teamId;
        int teamFlag;
        unsigned char colourIndex;
    };

    bool loadScene();
    void initMap();
    void addLocalFighter();
    void addOtherMembers();
    void createFog();
    void updateFog(float dt);
    void updateBushes();
    void removeFighters();
    void removeBloodOf(int uid);
    void placeBlood(FightBlood* bar, const FightMember* member) const;
    void updateAim();
    int aimSkillId = 0;   // the skill the indicator shows
    float dotWidth = -1;  // of the tutorial line's dot picture, once read

    FightHandler* handler = nullptr;  // not retained: it owns the map
    int mapId = 0;
    engine::Node* mapRoot = nullptr;    // child
    engine::Layer* barLayer = nullptr;  // child of the map root
    engine::Size mapSize;
    FightPlayer* localFighter = nullptr;  // child of the map root, listed in `players`
    std::vector<engine::RefPtr<engine::Node>> buildings;
    std::vector<engine::RefPtr<engine::Node>> bushes;
    std::vector<engine::RefPtr<FightMember>> members;
    std::vector<engine::RefPtr<FightPlayer>> players;
    std::vector<engine::RefPtr<FightSkillEffect>> effects;
    std::vector<engine::RefPtr<FightBlood>> bars;
    std::vector<TeamSign> teamSigns;
    engine::RenderTexture* fogTexture = nullptr;  // retained
    engine::Layer* enemyArrowLayer = nullptr;
    engine::Layer* waterArrowLayer = nullptr;
};
