// The skill previews as data: per fighter skill, the nodes its show builds and a timeline of steps,
// played by SkillDisplayPlayer. Lengths are written in the stage's terms (its width W and height H,
// the preview scale S, the target figure's width), so that one table serves every stage size.
#pragma once

#include <string>
#include <vector>

// c + w * W + h * H + s * S + tw * (the target figure's width).
struct SkillDisplayLength {
    float c = 0, w = 0, h = 0, s = 0, tw = 0;

    constexpr SkillDisplayLength(float value = 0) : c(value) {}  // NOLINT: a plain number is a length
    constexpr SkillDisplayLength(float c_, float w_, float h_, float s_, float tw_)
        : c(c_), w(w_), h(h_), s(s_), tw(tw_)
    {
    }
};

constexpr SkillDisplayLength operator+(SkillDisplayLength a, SkillDisplayLength b)
{
    return {a.c + b.c, a.w + b.w, a.h + b.h, a.s + b.s, a.tw + b.tw};
}
constexpr SkillDisplayLength operator*(SkillDisplayLength a, float k)
{
    return {a.c * k, a.w * k, a.h * k, a.s * k, a.tw * k};
}
constexpr SkillDisplayLength operator*(float k, SkillDisplayLength a)
{
    return a * k;
}
constexpr SkillDisplayLength operator-(SkillDisplayLength a)
{
    return a * -1.0f;
}
constexpr SkillDisplayLength operator-(SkillDisplayLength a, SkillDisplayLength b)
{
    return a + -b;
}
constexpr SkillDisplayLength operator/(SkillDisplayLength a, float k)
{
    return a * (1.0f / k);
}

// The values a length is resolved with.
struct SkillDisplayStage {
    float width = 0;
    float height = 0;
    float scale = 1;
    float targetWidth = 0;

    float resolve(const SkillDisplayLength& l) const
    {
        return l.c + l.w * width + l.h * height + l.s * scale + l.tw * targetWidth;
    }
};

// A point in the coordinates of a node's parent: (x, y), plus the position of the anchor node when
// there is one (a slot, read when the point is used).
struct SkillDisplayPoint {
    int anchor = -1;
    SkillDisplayLength x, y;
};

// A node a script builds, known to its steps by its slot (its index in the script's list).
struct SkillDisplayNode {
    enum class Kind {
        Figure,   // a fighter's looping frame animation
        Effect,   // a copy of a particle effect, position type relative
        Carrier,  // an empty sprite that carries an effect (and a flip that shows nothing)
        Clip,     // a clipping node of the given width and height
    };
    Kind kind = Kind::Effect;
    int fighter = 0;
    std::string effect;
    int parent = -1;  // slot of the parent node; -1 the layer
    SkillDisplayPoint at;
    SkillDisplayLength scale = SkillDisplayLength(0, 0, 0, 1, 0);  // S
    SkillDisplayLength width, height;
    float rotation = 0;
    int z = 0;
    bool hidden = false;
    bool deferred = false;  // added by a step rather than when the script is built
    bool target = false;    // the target figure: its width is the `tw` of the lengths after it
};

struct SkillDisplayAction {
    enum class Op {
        Start,  // starts (restarts) an effect
        Stop,   // stops an effect's emitters
        Show,
        Hide,
        Toggle,   // switches the visibility
        Place,    // to `point` at once
        MoveTo,   // to `point` in `duration`
        MoveBy,   // by `point` (a vector) in `duration`
        Spline,   // through `path` (tension 0) in `duration`
        Opacity,  // to `value` of 255 at once
        Rotate,   // to `value` degrees
        FlipX,    // horizontal flip of a carrier, on when `value` is not 0
        Add,      // adds a deferred node to its parent
    };
    Op op = Op::Show;
    int slot = 0;
    SkillDisplayPoint point;
    float duration = 0;
    float value = 0;
    std::vector<SkillDisplayPoint> path;
};

// What happens at one moment of the show; named after the call-back that does it in the game's
// own scripts. A step with a period runs again every `every` seconds after its first time.
struct SkillDisplayStep {
    float at = 0;
    float every = 0;
    std::string name;
    std::vector<SkillDisplayAction> actions;
};

struct SkillDisplayScript {
    std::string name;  // createSprite_<fighter>_SkillId_<skill>
    int fighter = 0;
    int skill = 0;
    bool firstSkill = true;
    // The common ending runs at `end` (the finish callback, or the whole script again); a script
    // with `loopFrom` set instead goes on from that time when there is no finish callback.
    float end = 0;
    float loopFrom = -1;
    std::vector<SkillDisplayNode> nodes;  // nodes[0] is the fighter figure F
    std::vector<SkillDisplayStep> steps;  // in time order

    // The fighters whose frame sheets the script's figures show, in the order they are built, once each.
    std::vector<int> sheetFighters() const;
};

// The 40 scripts: fighters 1001 to 1020, each with its first and its second skill.
const std::vector<SkillDisplayScript>& skillDisplayScripts();
// The fighter's first- or second-skill script; null for a fighter without scripts.
const SkillDisplayScript* findSkillDisplayScript(int fighter, bool firstSkill);
