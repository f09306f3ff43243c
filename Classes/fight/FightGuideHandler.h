// The controller of the offline tutorial battle: a battle controller that plays the server's part
// itself. It raises the fight manager's tutorial flag (so no battle request goes out), builds the pushes
// a server would send (moves, scene updates, ranks, the nightfall) and hands them to the fight
// manager's own handlers, and runs a fixed script of twelve steps with speech-bubble tips, map markers,
// a dotted guide line and picture pop-ups; the last step's box returns the player to the lobby.
#pragma once

#include "engine/base/Geometry.h"
#include "engine/base/RefPtr.h"

#include "fight/FightHandler.h"

#include <vector>

class FightMember;
class FightPlayer;
class FightSkillEffect;
namespace engine {
class Layer;
}

// Main thread only. Built by the battle scene in tutorial mode; lives as long as the scene.
class FightGuideHandler : public FightHandler {
public:
    // The tutorial's opponent.
    static constexpr int OPPONENT_ID = 123456;
    static constexpr const char* OPPONENT_NAME = "HappySheep";
    // The skill the tutorial plays locally.
    static constexpr int GUIDE_SKILL = 1100101;
    // Tips on the tip layer: the step's main instruction, and hints that go at the first move.
    static constexpr int TAG_MAIN_TIP = 20001;
    static constexpr int TAG_ONE_TIME_TIP = 20000;
    // The final box's z on the controller.
    static constexpr int Z_FINAL_BOX = 1005;
    // The steps, as `guideStep` holds them while they run.
    enum Step {
        STEP_NONE = -1,
        STEP_WALK = 0,
        STEP_WALK_DOWN = 1,
        STEP_PICTURE_0 = 2,
        STEP_PROP_SPEED = 3,
        STEP_PROP_VIEW = 4,
        STEP_PICTURE_1 = 5,
        STEP_NIGHT = 6,
        STEP_PICTURE_2 = 7,
        STEP_WATER = 8,
        STEP_PICTURE_3 = 9,
        STEP_ATTACK = 10,
        STEP_END = 11,
    };

    // Constructs and runs init; null when it fails.
    static FightGuideHandler* create(SceneFight* scene);
    // Releases the items, lowers the tutorial flag and the tutorial-running flag of the guide manager.
    ~FightGuideHandler() override;

    // Stores the scene, raises the tutorial flag, builds the map and the tip layer above it; false
    // (nothing half-built is kept) when the map can't be built. No match countdown.
    bool init(SceneFight* scene) override;
    // The map's frame, the guide line, then the touch test on the items and the step's end.
    void update(float dt) override;

    // The joystick: nothing while input is blocked; the move is answered locally as the server would.
    void onPlayerMove(float dt, float x, float y) override;
    void onPlayerStop() override;

    // Ends the running step and starts the next one (once after the scene is built, when a picture
    // closes, and from update when a step's goal is reached).
    virtual void nextStep();
    // Shows `score` as the own score and pushes the tutorial's ranking (the opponent second when asked).
    virtual void onReqRank(int score, bool withOpponent);
    // After a skill request of the console: the tutorial's skill is played locally.
    void makeSkillDataForGuide(int skillId);
    // Forgets an item the map removed (the map calls it for every effect it removes).
    virtual void removeTemp(engine::Node* item);
    // Every tip and every waiting item goes.
    void clearTempData();
    // The hints tagged TAG_ONE_TIME_TIP go.
    void removeOneTimeChild();
    // A speech bubble with `text` and a pointer on `side` (0 left, 1 right, 2 below, else above);
    // anchored in its middle, its content size the bubble's.
    static engine::Node* createGuideTip(const char* text, int side);

    // Locally built pushes.
    void onReqGuidePlayerBuff(bool secondProp);
    void onReqAddMember();
    void attackMember(bool withHit);
    void onMemberDie();
    void onEndGuide();
    bool onClickSureToExitGame(void* result);

    int getGuideStep() const { return guideStep; }
    engine::Layer* getTipLayer() const { return tipLayer; }
    const std::vector<engine::RefPtr<engine::Node>>& getTempItems() const { return tempItems; }
    bool isInputBlocked() const { return inputBlocked; }
    const engine::Vec2& getGuideTarget() const { return guideTarget; }
    // The opponent's fighter, or null once it is gone.
    FightMember* getOpponent() const;

private:
    // The opening of both walking steps: the step, a clean map, no console and the walking tip; the
    // local fighter, or null.
    FightPlayer* beginWalkStep(int step);
    void createGuideMove();
    void createGuideMove1();
    void createGuidePop(int index);
    void createGuideEatProp(int index);
    void createGuideComeNight();
    void createGuideEatWater(int index);
    void createGuideAttack();
    void endGuide();

    // One pass over the items: the first one touched is taken; false when none is.
    bool takeTouchedItem();
    // Whether the running step's goal is reached.
    bool stepDone() const;
    void onShotDelay(const engine::RefPtr<FightSkillEffect>& shot);
    // Adds an item to the map and keeps it; null when the map can't make it.
    engine::Node* keepItem(const engine::Vec2& point, int kind);
    void addMainTip(int textId);
    engine::Node* addTip(int textId, int side, const engine::Vec2& at, int tag);
    void showConsole(bool visible);
    void pushOwnMove(int direction, const engine::Vec2& point);

    int guideStep = STEP_NONE;
    engine::Layer* tipLayer = nullptr;  // child
    std::vector<engine::RefPtr<engine::Node>> tempItems;
    bool inputBlocked = false;
    engine::Vec2 guideTarget{-1, -1};
    // The kill push went out: the opponent is gone for the script from then on.
    bool opponentKilled = false;
};
