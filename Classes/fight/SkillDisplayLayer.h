// The skill preview the lobby's fighter screens embed: one fighter's looping frame animation and the
// scripted particle show of one of its active skills, repeated, or played once and reported when a
// finish callback is set. The layer's content size is the stage the scripts lay out on.
#pragma once

#include "core/GameDelegateSlot.h"
#include "engine/nodes/Layer.h"
#include "fight/SkillDisplayPlayer.h"

#include <set>
#include <string>
#include <vector>

namespace engine {
class Sprite;
}
class GameDelegateBase;
class ParticleEffect;

class SkillDisplayLayer : public engine::Layer {
public:
    // The stage margin the scripts place figures by.
    static constexpr float kMargin = 100;

    // A layer of content size `size`, empty until showSkill. Autoreleased; null when it cannot be made.
    static SkillDisplayLayer* create(const engine::Size& size);
    SkillDisplayLayer() : m_player(*this) {}
    // Deletes the callback and releases every sheet the layer holds.
    ~SkillDisplayLayer() override;
    bool init() override;

    // Replaces the running show by the script of `spriteId`'s skill: the first-skill script when
    // `skillId` is the fighter's first active skill, the second-skill script otherwise. The sheets
    // loaded so far are released first; the ids are kept even when nothing can be shown (a fighter
    // without scripts or without a record: one log line, an empty layer). A missing frame sheet (one
    // log line per sheet and layer) gives figures without frames; the script runs and ends as usual.
    void showSkill(int skillId, int spriteId, float scale);
    // Stores the callback invoked at the end of every show instead of starting it over (owned; the
    // previous one is deleted; null clears). Safe from inside the callback itself.
    void setCallback(GameDelegateBase* callback);
    bool hasCallback() const { return static_cast<bool>(m_finishCallback); }
    // -1 and 0 before the first showSkill.
    int getSpriteId() const { return m_spriteId; }
    int getSkillId() const { return m_skillId; }
    float getScale() const { return m_scale; }
    float getMargin() const { return m_margin; }

    // Invokes the stored callback, if any, with this layer as its argument. The callback may call
    // showSkill, remove the layer or release the last reference to it: the layer lives on to the end
    // of the frame.
    void finishCallback();
    // A new sprite running the fighter's frames "role<id>_fps<n>.png" (0.1 s each, forever), showing
    // the first at once; its sheet is loaded first when this layer has not loaded it. Autoreleased;
    // without frames it shows nothing.
    engine::Sprite* createFpsSprite(int spriteId);
    // Hides `node` (null: nothing).
    void onHideEffect(engine::Node* node);

    // The fighters whose frame sheets this layer holds, in load order.
    const std::vector<int>& getLoadedSheets() const { return m_loadedSheets; }
    // The show now running, for the screens' tests.
    const SkillDisplayPlayer& player() const { return m_player; }

    void update(float dt) override;

private:
    friend class SkillDisplayPlayer;

    // For the player: a copy of the effect at full quality, position type relative; null (one log
    // line per name and layer) when its file is missing.
    ParticleEffect* createEffect(const std::string& name);
    // For the player: empties the layer and builds the running script again from its start.
    void repeatScript();
    // Loads the fighter's sheet unless this layer holds it; false when the sheet cannot be had (told
    // once per layer).
    bool loadSheet(int spriteId);
    void releaseSheets();
    void clearStage();
    void runScript(const SkillDisplayScript& script);

    GameDelegateSlot m_finishCallback;
    int m_spriteId = -1;
    int m_skillId = 0;
    float m_scale = 1.0f;
    std::vector<int> m_loadedSheets;
    float m_margin = kMargin;
    SkillDisplayPlayer m_player;
    std::set<std::string> m_missingEffects;
    std::set<int> m_missingSheets;
};
