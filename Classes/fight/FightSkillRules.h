// The skill buttons' rules as plain functions: the status a skill push leads to, the phase a release
// sends, the drag threshold and aim direction, the knob's circle, the bullet tip's pace and the charge
// reach. The console and the buttons call them; tests table them without a scene.
#pragma once

#include "engine/base/Geometry.h"

class QuorGameObjAppearType;

namespace FightSkillRules {

// Button statuses.
constexpr int STATUS_READY = 0;
constexpr int STATUS_COOLDOWN = 1;
constexpr int STATUS_TIME_DOWN = 2;
constexpr int STATUS_EXPLODE = 3;
constexpr int STATUS_CHARGING = 4;

// A drag counts once the finger is more than this many points from where it pressed.
constexpr float DRAG_THRESHOLD = 20.0f;
// Holding a button this long without dragging shows the skill's description.
constexpr float DESC_HOLD_SECONDS = 1.0f;
// A bullet-shortage tip shows at most once in this many server seconds.
constexpr int BULLET_TIP_SECONDS = 2;

// The status after the server's skill push with `action` for a skill of `cdType`; `current` when the
// push changes nothing (a negative action or one above 2).
int statusAfterPush(int current, int action, int cdType);
// The phase a release in `status` sends: 0 use, 1 second press of a time-down phase, 2 second press of
// an explode phase; -1 while cooling down (nothing is sent).
int actionForStatus(int status);
// True when `now` lies more than DRAG_THRESHOLD points from `start`.
bool isDrag(const engine::Vec2& start, const engine::Vec2& now);
// Whole degrees (toward zero) of `delta`, 0 along +x, counter-clockwise, -180..180.
int directionOf(const engine::Vec2& delta);
// `point` when it lies within `radius` of `centre`, else the point on that circle in its direction.
engine::Vec2 keepWithin(const engine::Vec2& point, const engine::Vec2& centre, float radius);
// True when a new bullet tip may show at server second `now` after the last one at `lastTip`.
bool bulletTipDue(int now, int lastTip);
// Seconds the charge timer takes to fill: (maxdis - mindis) / perdis; 0 without a record or with a
// perdis of 0 or less (no animated fill).
float chargeSeconds(const QuorGameObjAppearType* appear);
// The charge reach after holding `holdSeconds`: min(mindis + hold x perdis, maxdis); 0 without a record.
float chargeReach(const QuorGameObjAppearType* appear, float holdSeconds);

}  // namespace FightSkillRules
