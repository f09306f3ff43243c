// Plays one preview script on the skill preview layer: builds the script's nodes, runs its steps on
// the layer's clock (moves are driven by the same clock, so a step that follows a move sees it
// finished) and runs the common ending at the script's end time.
#pragma once

#include "engine/actions/CardinalSpline.h"
#include "engine/base/Geometry.h"
#include "engine/base/RefPtr.h"
#include "engine/nodes/Node.h"
#include "fight/SkillDisplayScript.h"

#include <vector>

class ParticleEffect;
class SkillDisplayLayer;

class SkillDisplayPlayer {
public:
    explicit SkillDisplayPlayer(SkillDisplayLayer& layer) : m_layer(layer) {}
    ~SkillDisplayPlayer();
    SkillDisplayPlayer(const SkillDisplayPlayer&) = delete;
    SkillDisplayPlayer& operator=(const SkillDisplayPlayer&) = delete;

    // Builds `script` on the layer, whose children the caller has removed, at time 0; the steps of
    // time 0 run with the next advance (advance(0) runs them at once). The script must outlive the run.
    void start(const SkillDisplayScript& script, const SkillDisplayStage& stage);
    // Forgets the run; its nodes stay wherever they are.
    void clear();
    // Moves the show on by `dt` seconds and runs every step that falls due, in time order. At the end
    // time the common ending runs: the layer's finish callback (which may replace this run or remove
    // the layer; nothing of the run is touched after it), or the script again from its start (or from
    // its loop time), with the rest of the frame's time carried over.
    void advance(float dt);

    const SkillDisplayScript* script() const { return m_script; }
    // Seconds since the script (or its repetition) started.
    double elapsed() const { return m_elapsed; }
    // The node built for a slot: a stand-in plain node for an effect whose file is missing, null
    // outside the script.
    engine::Node* node(int slot) const;

private:
    struct Motion {
        int slot = 0;
        double start = 0;
        float duration = 0;
        engine::Vec2 from, to;
        engine::RefPtr<engine::CardinalSplineTo> spline;
    };

    void build(size_t slot);
    engine::Vec2 resolve(const SkillDisplayPoint& p) const;
    int nextDueStep() const;
    void runStep(int index);
    void runAction(const SkillDisplayAction& action, double when);
    void startMotion(Motion motion);
    void updateMotions(double t);
    // False when the ending handed control away (the finish callback ran).
    bool runEnding();

    SkillDisplayLayer& m_layer;
    const SkillDisplayScript* m_script = nullptr;
    SkillDisplayStage m_stage;
    double m_elapsed = 0;
    bool m_ended = false;
    std::vector<engine::RefPtr<engine::Node>> m_nodes;
    std::vector<ParticleEffect*> m_effects;  // the effect of each slot, or null; held through m_nodes
    std::vector<double> m_next;              // next time of each step; infinity once done
    std::vector<Motion> m_motions;
};
