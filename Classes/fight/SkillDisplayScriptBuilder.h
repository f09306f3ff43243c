// A small notation for writing the preview scripts: nodes are declared and named by their slot,
// steps chain their actions, lengths read as the stage's terms (W, H, S, TW).
#pragma once

#include "fight/SkillDisplayScript.h"

#include <initializer_list>
#include <string>
#include <utility>

namespace skilldisplay {

constexpr SkillDisplayLength W{0, 1, 0, 0, 0};
constexpr SkillDisplayLength H{0, 0, 1, 0, 0};
constexpr SkillDisplayLength S{0, 0, 0, 1, 0};
// The target figure's bounding-box width.
constexpr SkillDisplayLength TW{0, 0, 0, 0, 1};
// The stage margin the figures are placed by.
constexpr float M = 100;

// A node of the script being written.
struct Slot {
    explicit constexpr Slot(int i) : index(i) {}
    int index;
};
// The fighter figure.
constexpr Slot F{0};

// A point on the stage (the layer's coordinates), or in the parent's coordinates for a node on F.
inline SkillDisplayPoint at(SkillDisplayLength x, SkillDisplayLength y)
{
    return {-1, x, y};
}
// A node's position at the time the point is used, plus an offset.
inline SkillDisplayPoint at(Slot node, SkillDisplayLength dx = 0, SkillDisplayLength dy = 0)
{
    return {node.index, dx, dy};
}

class StepWriter {
public:
    StepWriter(SkillDisplayStep& step) : m_step(step) {}  // NOLINT: returned by Script::step

    StepWriter& start(Slot n) { return add(Op::Start, n); }
    StepWriter& stop(Slot n) { return add(Op::Stop, n); }
    StepWriter& show(Slot n) { return add(Op::Show, n); }
    StepWriter& hide(Slot n) { return add(Op::Hide, n); }
    StepWriter& toggle(Slot n) { return add(Op::Toggle, n); }
    StepWriter& place(Slot n, SkillDisplayPoint p) { return add(Op::Place, n, p); }
    StepWriter& moveTo(Slot n, SkillDisplayPoint p, float seconds) { return add(Op::MoveTo, n, p, seconds); }
    StepWriter& moveBy(Slot n, SkillDisplayLength dx, SkillDisplayLength dy, float seconds)
    {
        return add(Op::MoveBy, n, at(dx, dy), seconds);
    }
    StepWriter& spline(Slot n, float seconds, std::initializer_list<SkillDisplayPoint> path)
    {
        add(Op::Spline, n, {}, seconds);
        m_step.actions.back().path.assign(path);
        return *this;
    }
    StepWriter& opacity(Slot n, float value) { return add(Op::Opacity, n, {}, 0, value); }
    StepWriter& rotate(Slot n, float degrees) { return add(Op::Rotate, n, {}, 0, degrees); }
    StepWriter& flipX(Slot n, bool on) { return add(Op::FlipX, n, {}, 0, on ? 1.0f : 0.0f); }
    StepWriter& addNode(Slot n) { return add(Op::Add, n); }
    StepWriter& every(float seconds)
    {
        m_step.every = seconds;
        return *this;
    }

private:
    using Op = SkillDisplayAction::Op;
    StepWriter& add(Op op, Slot n, SkillDisplayPoint p = {}, float seconds = 0, float value = 0)
    {
        SkillDisplayAction a;
        a.op = op;
        a.slot = n.index;
        a.point = p;
        a.duration = seconds;
        a.value = value;
        m_step.actions.push_back(std::move(a));
        return *this;
    }
    SkillDisplayStep& m_step;
};

class NodeWriter {
public:
    NodeWriter(SkillDisplayScript& script, int index) : m_script(script), m_index(index) {}
    operator Slot() const { return Slot(m_index); }  // NOLINT: a written node is used by its slot

    NodeWriter& on(Slot parent)
    {
        return set([&](SkillDisplayNode& n) { n.parent = parent.index; });
    }
    NodeWriter& scale(SkillDisplayLength s)
    {
        return set([&](SkillDisplayNode& n) { n.scale = s; });
    }
    NodeWriter& rotation(float degrees)
    {
        return set([&](SkillDisplayNode& n) { n.rotation = degrees; });
    }
    NodeWriter& z(int order)
    {
        return set([&](SkillDisplayNode& n) { n.z = order; });
    }
    NodeWriter& hidden()
    {
        return set([](SkillDisplayNode& n) { n.hidden = true; });
    }

private:
    template <class Fn> NodeWriter& set(Fn fn)
    {
        fn(m_script.nodes[static_cast<size_t>(m_index)]);
        return *this;
    }
    SkillDisplayScript& m_script;
    int m_index;
};

class Script {
public:
    // The script of `fighter`'s `skill`, F standing at `figureAt`, the common ending at `end`.
    Script(int fighter, int skill, bool firstSkill, SkillDisplayPoint figureAt, float end)
    {
        m_script.name = "createSprite_" + std::to_string(fighter) + "_SkillId_" + std::to_string(skill);
        m_script.fighter = fighter;
        m_script.skill = skill;
        m_script.firstSkill = firstSkill;
        m_script.end = end;
        SkillDisplayNode figure;
        figure.kind = SkillDisplayNode::Kind::Figure;
        figure.fighter = fighter;
        figure.at = figureAt;
        m_script.nodes.push_back(figure);
    }

    NodeWriter effect(const char* name, SkillDisplayPoint p)
    {
        SkillDisplayNode n;
        n.effect = name;
        n.at = p;
        return node(std::move(n));
    }
    // Fighter 1001's figure standing in as the target.
    NodeWriter target(SkillDisplayPoint p)
    {
        SkillDisplayNode n;
        n.kind = SkillDisplayNode::Kind::Figure;
        n.fighter = 1001;
        n.target = true;
        n.at = p;
        return node(std::move(n));
    }
    // A further figure, added by a step.
    NodeWriter figure(int fighter, SkillDisplayPoint p)
    {
        SkillDisplayNode n;
        n.kind = SkillDisplayNode::Kind::Figure;
        n.fighter = fighter;
        n.deferred = true;
        n.at = p;
        return node(std::move(n));
    }
    NodeWriter carrier(Slot parent, SkillDisplayPoint p, SkillDisplayLength scale)
    {
        SkillDisplayNode n;
        n.kind = SkillDisplayNode::Kind::Carrier;
        n.parent = parent.index;
        n.at = p;
        n.scale = scale;
        return node(std::move(n));
    }
    NodeWriter clip(SkillDisplayPoint p, SkillDisplayLength width, SkillDisplayLength height)
    {
        SkillDisplayNode n;
        n.kind = SkillDisplayNode::Kind::Clip;
        n.at = p;
        n.width = width;
        n.height = height;
        n.scale = 1;
        return node(std::move(n));
    }

    // The step at `seconds`, named after the game's call-back that does it. Steps are written in
    // time order.
    StepWriter step(float seconds, const char* name = "")
    {
        SkillDisplayStep s;
        s.at = seconds;
        s.name = name;
        m_script.steps.push_back(std::move(s));
        return StepWriter(m_script.steps.back());
    }
    void loopFrom(float seconds) { m_script.loopFrom = seconds; }

    // The written script; the writer is spent.
    SkillDisplayScript done() { return std::move(m_script); }

private:
    NodeWriter node(SkillDisplayNode n)
    {
        m_script.nodes.push_back(std::move(n));
        return NodeWriter(m_script, static_cast<int>(m_script.nodes.size()) - 1);
    }
    SkillDisplayScript m_script;
};

}  // namespace skilldisplay
