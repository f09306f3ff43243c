// The preview script interpreter.
#include "fight/SkillDisplayPlayer.h"

#include "Widget/NodeClip.h"
#include "engine/actions/CardinalSpline.h"
#include "engine/render/Sprite.h"
#include "fight/SkillDisplayLayer.h"
#include "particle/ParticleEffect.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace {

// Steps fall due this much early, so that a sum of frame times that ends a hair short of a step's
// time does not put it off by a frame.
constexpr double kEpsilon = 1e-4;
// Greater than every real time: marks a one-time step that has already run, and stands for "no
// step due" in advance.
constexpr double kNever = std::numeric_limits<double>::infinity();

}  // namespace

SkillDisplayPlayer::~SkillDisplayPlayer() = default;

// Builds the nodes in slot order, so a parent or anchor needs a lower slot than the node using it:
// a later parent is still null and leaves the node unbuilt, a later anchor adds nothing to the
// position. Keeps the address of `script`, which must stay valid until clear.
void SkillDisplayPlayer::start(const SkillDisplayScript& script, const SkillDisplayStage& stage)
{
    clear();
    m_script = &script;
    m_stage = stage;
    m_nodes.resize(script.nodes.size());
    m_effects.assign(script.nodes.size(), nullptr);
    for (size_t i = 0; i < script.nodes.size(); ++i) build(i);
    m_next.clear();
    // Same index as script.steps: the time at which each step next falls due.
    for (const SkillDisplayStep& step : script.steps) m_next.push_back(step.at);
}

void SkillDisplayPlayer::clear()
{
    m_script = nullptr;
    m_elapsed = 0;
    m_ended = false;
    m_nodes.clear();
    m_effects.clear();
    m_next.clear();
    m_motions.clear();
}

// Null for a slot out of range, such as the -1 of "no anchor", and for a slot whose node was not
// built.
engine::Node* SkillDisplayPlayer::node(int slot) const
{
    return slot >= 0 && static_cast<size_t>(slot) < m_nodes.size() ? m_nodes[static_cast<size_t>(slot)].get() : nullptr;
}

void SkillDisplayPlayer::build(size_t slot)
{
    const SkillDisplayNode& d = m_script->nodes[slot];
    engine::Node* parent = d.parent < 0 ? static_cast<engine::Node*>(&m_layer) : node(d.parent);
    engine::Node* n = nullptr;
    switch (d.kind) {
    case SkillDisplayNode::Kind::Figure:
        n = m_layer.createFpsSprite(d.fighter);
        break;
    case SkillDisplayNode::Kind::Effect:
        if (ParticleEffect* effect = m_layer.createEffect(d.effect)) {
            m_effects[slot] = effect;
            n = effect;
        } else {
            // A stand-in keeps the places and moves of the steps that refer to the missing effect.
            n = engine::Node::create();
        }
        break;
    case SkillDisplayNode::Kind::Carrier:
        n = engine::Sprite::create();
        break;
    case SkillDisplayNode::Kind::Clip:
        n = NodeClip::create();
        if (n) n->setContentSize(engine::Size(m_stage.resolve(d.width), m_stage.resolve(d.height)));
        break;
    }
    // The slot stays null, so actions on it are skipped and nodes naming it as parent are not
    // built either.
    if (!n || !parent) return;
    n->setScale(m_stage.resolve(d.scale));
    // Measured after scaling and before rotation: a figure 100 wide at scale 1.5 gives 150. Stored
    // before the position is resolved, so this node and later slots are placed on a stage that
    // already has the width.
    if (d.target) m_stage.targetWidth = n->getBoundingBox().size.width;
    n->setPosition(resolve(d.at));
    n->setRotation(d.rotation);
    if (d.hidden) n->setVisible(false);
    if (!d.effect.empty()) n->setName(d.effect);
    // A deferred node is complete but off the stage until an Add action attaches it.
    if (!d.deferred) parent->addChild(n, d.z);
    m_nodes[slot] = n;
}

// Reads the anchor's position at the moment of the call; the result does not follow the anchor
// afterwards. An anchor at (200, 150) with offsets resolving to (30, -20) gives (230, 130).
engine::Vec2 SkillDisplayPlayer::resolve(const SkillDisplayPoint& p) const
{
    engine::Vec2 base;
    if (engine::Node* anchor = node(p.anchor)) base = anchor->getPosition();
    return base + engine::Vec2(m_stage.resolve(p.x), m_stage.resolve(p.y));
}

void SkillDisplayPlayer::advance(float dt)
{
    if (!m_script) return;
    m_elapsed += std::max(0.0f, dt);
    // One long frame may cover several steps and an ending. They are taken one at a time in time
    // order, and the due step is looked up again after each, since runStep and runEnding change
    // m_next or m_elapsed.
    for (;;) {
        const int due = nextDueStep();
        const double when = due >= 0 ? m_next[static_cast<size_t>(due)] : kNever;
        // Steps of the end time itself run before the ending.
        if (!m_ended && m_elapsed + kEpsilon >= m_script->end && when > m_script->end + kEpsilon) {
            // False means the callback ran and may have started another show through showSkill, so
            // nothing more is done with this one's state.
            if (!runEnding()) return;
            continue;
        }
        if (due < 0) break;
        // Motions are brought to the step's own time, not the frame's: a move from 0 to 100 over 1
        // s stands at 50 for a step at 0.5, even when the frame is already at 0.7.
        updateMotions(when);
        runStep(due);
    }
    updateMotions(m_elapsed);
}

int SkillDisplayPlayer::nextDueStep() const
{
    int due = -1;
    for (size_t i = 0; i < m_next.size(); ++i)
        if (m_next[i] <= m_elapsed + kEpsilon && (due < 0 || m_next[i] < m_next[static_cast<size_t>(due)]))
            due = static_cast<int>(i);
    return due;
}

void SkillDisplayPlayer::runStep(int index)
{
    const SkillDisplayStep& step = m_script->steps[static_cast<size_t>(index)];
    double& next = m_next[static_cast<size_t>(index)];
    const double when = next;
    // Counts from the scheduled time, so frame lengths cause no drift: a step at 1 repeating every
    // 0.5 runs for 1, 1.5 and 2 when the clock jumps to 2.1, and is next due at 2.5.
    next = step.every > 0 ? next + step.every : kNever;
    for (const SkillDisplayAction& action : step.actions) runAction(action, when);
}

void SkillDisplayPlayer::runAction(const SkillDisplayAction& a, double when)
{
    using Op = SkillDisplayAction::Op;
    engine::Node* n = node(a.slot);
    if (!n) return;
    ParticleEffect* effect = m_effects[static_cast<size_t>(a.slot)];
    switch (a.op) {
    case Op::Start:
        if (effect) effect->start();
        break;
    case Op::Stop:
        if (effect) effect->stop();
        break;
    case Op::Show:
        n->setVisible(true);
        break;
    case Op::Hide:
        m_layer.onHideEffect(n);
        break;
    case Op::Toggle:
        n->setVisible(!n->isVisible());
        break;
    case Op::Place:
        n->setPosition(resolve(a.point));
        break;
    case Op::MoveTo:
        // Starts at the step's time, so lateness is made up: a 2 s move due at 1 is already 5%
        // along when the frame comes at 1.1.
        startMotion({a.slot, when, a.duration, n->getPosition(), resolve(a.point), {}});
        break;
    case Op::MoveBy: {
        const engine::Vec2 from = n->getPosition();
        // The offset is added to the node's current position; the point's anchor plays no part
        // here.
        startMotion({a.slot,
                     when,
                     a.duration,
                     from,
                     from + engine::Vec2(m_stage.resolve(a.point.x), m_stage.resolve(a.point.y)),
                     {}});
        break;
    }
    case Op::Spline: {
        std::vector<engine::Vec2> points;
        for (const SkillDisplayPoint& p : a.path) points.push_back(resolve(p));
        if (points.empty()) break;
        // The spline is not run as an action: updateMotions asks it for points, which keeps it on
        // the script's clock.
        startMotion({a.slot, when, a.duration, points.front(), points.back(),
                     engine::CardinalSplineTo::create(a.duration, points, 0.0f)});
        break;
    }
    case Op::Opacity:
        // Clamped before the cast, because converting a float outside 0 to 255 to uint8_t is
        // undefined.
        n->setOpacity(static_cast<uint8_t>(std::clamp(a.value, 0.0f, 255.0f)));
        break;
    case Op::Rotate:
        n->setRotation(a.value);
        break;
    case Op::FlipX:
        if (auto* sprite = dynamic_cast<engine::Sprite*>(n)) sprite->setFlippedX(a.value != 0);
        break;
    case Op::Add: {
        const int parentSlot = m_script->nodes[static_cast<size_t>(a.slot)].parent;
        engine::Node* parent = parentSlot < 0 ? static_cast<engine::Node*>(&m_layer) : node(parentSlot);
        // The parent check lets an Add step run again after a loop without attaching the node
        // twice.
        if (parent && !n->getParent()) parent->addChild(n, m_script->nodes[static_cast<size_t>(a.slot)].z);
        break;
    }
    }
}

void SkillDisplayPlayer::startMotion(Motion motion)
{
    // A new move of a node replaces the one it is making.
    m_motions.erase(
        std::remove_if(m_motions.begin(), m_motions.end(), [&](const Motion& m) { return m.slot == motion.slot; }),
        m_motions.end());
    m_motions.push_back(std::move(motion));
}

void SkillDisplayPlayer::updateMotions(double t)
{
    for (size_t i = 0; i < m_motions.size();) {
        const Motion& m = m_motions[i];
        // At 2.5 a motion that started at 2 and lasts 2 s is at 0.25. A zero duration gives 1 and
        // puts the node at its target at once.
        const float progress =
            m.duration > 0 ? static_cast<float>(std::clamp((t - m.start) / m.duration, 0.0, 1.0)) : 1.0f;
        engine::Node* n = node(m.slot);
        if (n) n->setPosition(m.spline ? m.spline->pointAt(progress) : m.from + (m.to - m.from) * progress);
        if (progress >= 1.0f) {
            // The next motion slides into this index, so i stays as it is.
            m_motions.erase(m_motions.begin() + static_cast<long>(i));
        } else {
            ++i;
        }
    }
}

bool SkillDisplayPlayer::runEnding()
{
    const SkillDisplayScript& script = *m_script;
    updateMotions(script.end);
    if (m_layer.hasCallback()) {
        // Set before the call: a showSkill inside the callback resets the flag through clear, and
        // setting it afterwards would mark the new show as ended.
        m_ended = true;
        m_layer.finishCallback();
        return false;
    }
    if (script.loopFrom >= 0) {
        // Old motions carry start times from the pass just finished, which the clock set back
        // below would not have reached yet.
        m_motions.clear();
        // With loopFrom 1 and end 4, a clock at 4.05 goes back to 1.05, keeping the overshoot. The
        // nodes stay as they are, and only steps from loopFrom on are armed again.
        m_elapsed -= script.end - script.loopFrom;
        for (size_t i = 0; i < script.steps.size(); ++i)
            if (script.steps[i].at + kEpsilon >= script.loopFrom) m_next[i] = script.steps[i].at;
        return true;
    }
    // Saved first because repeatScript sets the clock to 0 and runs the opening steps. Putting the
    // overshoot back, such as 0.05 for a clock at 4.05 and end 4, keeps repeats in time.
    const double carried = m_elapsed - script.end;
    m_layer.repeatScript();
    m_elapsed = carried;
    return true;
}
