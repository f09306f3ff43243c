// The skill console: the window-sized layer of the battle with the local player's two skill buttons
// (lower right) and the cancel icon. A released button sends its skill request through the battle
// manager; the controller's skill pushes drive the buttons' statuses. Run once per frame by the battle
// scene.
#pragma once

#include "engine/nodes/Layer.h"

class FightHandler;
class FightSkillBtn;
class QuorGameObjSkillCD;
class QuorGameObjSprite;
namespace engine {
class Sprite;
}

// Main thread only.
class FightConsole : public engine::Layer {
public:
    // The fighter whose first skill shows a reach marker while charging.
    static constexpr int MARKER_SPRITE = 1008;
    // The skill that is only sent with an enemy in reach.
    static constexpr int NEAR_ENEMY_SKILL = 101911;
    // Status bit of the local fighter under which a skill's replacement is used.
    static constexpr int THIRD_SKILL_BIT = 0x400;
    static constexpr int TEXT_NO_BULLET = 57;

    static FightConsole* create(FightHandler* handler);
    using engine::Layer::init;
    bool init(FightHandler* handler);

    // Once per frame, called by the battle scene.
    virtual void updateConsole(float dt);
    // A skill push of the local player: `action` -1 when the push carried none.
    virtual void runSkill(int skillId, int action);
    // The first button with that skill, else the second, else null.
    FightSkillBtn* getBtnBySkillId(int skillId) const;
    // The buttons' release callback (the button); returns whether the console is visible. A charging
    // button whose release sent nothing is made ready again.
    bool onSkillBtnCallback(void* button);
    // Each is true when the request went out (or the tutorial played the skill).
    bool onReqNormalSkill(int skillId, int direction, int action, float holdSeconds);
    bool onReqMoveSkill(int skillId, int direction, int action);

    // A button entered charging: the marker fighter gets its reach marker; it loses it when the charge
    // ends without a request.
    void onChargeStarted(FightSkillBtn* button);
    void onChargeEnded(FightSkillBtn* button);
    // A rejoin: the presses in progress and the charges are forgotten.
    void resetForRejoin();
    // The own fight sprite's cool-down entry for `skillId`, or null.
    const QuorGameObjSkillCD* ownSkillCD(int skillId) const;

    // The last skill request handed to the battle manager, as it went out (the direction before the
    // manager's 0..359 wrap), and how many went; the tutorial and the tests read them.
    struct SkillRequest {
        int skillId = 0;
        int direction = 0;
        int action = 0;
        int touchTime = 0;
    };
    const SkillRequest& getLastRequest() const { return lastRequest; }
    int getRequestCount() const { return requestCount; }

    FightSkillBtn* getFirstButton() const { return first; }
    FightSkillBtn* getSecondButton() const { return second; }
    engine::Sprite* getCancelIcon() const { return cancelIcon; }
    int getLastBulletTip() const { return lastBulletTip; }

    FightHandler* handler = nullptr;  // not retained

private:
    bool isMarkerSkill(int skillId) const;
    // The release's request; true when it went out.
    bool useSkill(FightSkillBtn* button);
    // In the tutorial, after a request: the tutorial's controller plays the skill; true when it did.
    bool playForGuide(int skillId);
    void updateMarker();

    const QuorGameObjSprite* ownSprite = nullptr;
    FightSkillBtn* first = nullptr;  // children
    FightSkillBtn* second = nullptr;
    engine::Sprite* cancelIcon = nullptr;
    int lastBulletTip = 0;
    SkillRequest lastRequest;
    int requestCount = 0;
};
