// The settings pop-up of the lobby and the battle: music on or off, sound effects on or off, and the
// particle-effect quality (high, middle, low). Every change is written to the settings file at once.
#pragma once

#include "engine/nodes/Layer.h"

namespace engine {
class Event;
class Ref;
class Sprite;
class Touch;
}  // namespace engine

class DialogSetting : public engine::Layer {
public:
    // Tags of the controls.
    static constexpr int TAG_CLOSE = 20000;
    static constexpr int TAG_MUSIC = 20001;
    static constexpr int TAG_SOUND = 20002;
    static constexpr int TAG_QUALITY_HIGH = 20003;
    static constexpr int TAG_QUALITY_MIDDLE = 20004;
    static constexpr int TAG_QUALITY_LOW = 20005;
    // Tag of the panel that holds everything (the menu of controls is its child).
    static constexpr int TAG_PANEL = 20010;
    static constexpr int TAG_MENU = 20011;

    // Builds the dialog, autoreleased; the caller adds it on top of its scene.
    static DialogSetting* create();
    // Always true.
    bool init() override;

    // The one handler of the six controls, by the sender's tag.
    void onMenuClick(engine::Ref* sender);

    // The dialog claims every touch, so nothing beneath reacts while it is open.
    bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    void onTouchMoved(engine::Touch* touch, engine::Event* event);
    void onTouchEnded(engine::Touch* touch, engine::Event* event);
    void onEnter() override;
    void onExit() override;

    // The marker on the chosen quality option.
    engine::Sprite* getSelectionMarker() const { return selectionMarker; }

private:
    engine::Sprite* selectionMarker = nullptr;  // a child of the menu
};
