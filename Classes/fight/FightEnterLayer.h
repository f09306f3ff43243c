// The battle loading screen: covers the battle scene from its push until the battle's resources are in
// memory. It lists the battle sheets, the map's tiles and the members' skill effects, loads one entry a
// frame, animates its bar toward the loaded share, changes its tip every 2 seconds and stays at least
// 3 seconds; then it calls the battle scene back and removes itself.
#pragma once

#include "engine/nodes/Layer.h"

#include "fight/FightLoadList.h"

#include <vector>

class GameDelegateBase;
namespace engine {
class Label;
class ProgressTimer;
}  // namespace engine

class FightEnterLayer : public engine::Layer {
public:
    // Takes `callback` (the battle scene's init), invoked with null once loading is done.
    static FightEnterLayer* create(GameDelegateBase* callback);
    // Deletes the callback if it never ran.
    ~FightEnterLayer() override;
    using engine::Layer::init;
    bool initItem(GameDelegateBase* callback);
    bool init(GameDelegateBase* callback) { return initItem(callback); }

    // The loading step, once per frame.
    void update(float dt) override;
    void onProgressCallback();
    void onChangeTip();
    void onReadyInFight();

    // A random tip of table 3; "" when the table is empty.
    static std::string randomTip();

    const std::vector<enterFightData>& getResourceList() const { return resources; }
    const std::vector<enterFightData>& getParticleList() const { return particles; }
    int getLoadedCount() const { return loaded; }
    int getElapsedMs() const { return elapsed; }
    engine::ProgressTimer* getProgressBar() const { return progressBar; }
    engine::Label* getProgressLabel() const { return progressLabel; }
    engine::Label* getTipLabel() const { return tipLabel; }

private:
    void loadEntry(int index);
    void finish(float delay);
    void setProgressText(int percent);

    GameDelegateBase* callback = nullptr;  // owned
    engine::ProgressTimer* progressBar = nullptr;
    engine::Label* progressLabel = nullptr;
    engine::Label* tipLabel = nullptr;
    std::vector<enterFightData> resources;
    std::vector<enterFightData> particles;
    int loaded = 0;
    bool animating = false;
    int elapsed = 0;
    int shownPercent = -1;
};
