// Where the boxes go that must stand over whatever the running scene shows: the connection's quit
// boxes and, while a battle runs, the reconnect overlay. The lobby's dialogs sit in its dialog layer
// at z 500; the waiting overlay, the toasts and the battle's loading screen at z 10000 of a root layer.
#pragma once

namespace engine {
class Node;
}

namespace AboveDialogs {

// Above every dialog, overlay and loading screen of a scene's root layer.
constexpr int Z = 20000;

// The running scene's root layer (tag TAG_SCENE_MAIN_LAYER), or null while there is none.
engine::Node* runningRootLayer();
// Adds `box` to the running scene's root layer at Z; false (the box untouched) without one.
bool addToRunningScene(engine::Node* box);

}  // namespace AboveDialogs
