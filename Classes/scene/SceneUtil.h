// Small helpers every screen of the flow shares: scene wrapping, the start sheets, the framed pop-up, sprites from
// sheet frames, labels in the game font and text-table lookups.
#pragma once

#include "engine/base/Color.h"
#include "engine/nodes/Node.h"

#include <functional>
#include <string>

namespace engine {
class Label;
class Menu;
class MenuItem;
class Scene;
class Sprite;
}  // namespace engine

namespace SceneUtil {

constexpr int TAG_ROOT_LAYER = 9100002;
constexpr const char* FONT = "fonts/FZY3JW.TTF";

// Loads the sheets the start pages show: the login sheet (owned by the login layer) and the
// common sheets kept for the whole run.
void loadStartSheets();
// The framed pop-up body: a "new_dialogbg.png" frame of `width` x `height` at the centre of the
// visible area, with its inner panel (handed out through `inner` when given) and title decoration;
// added to `parent` and returned.
engine::Node* framedPanel(engine::Node* parent, float width, float height, engine::Node** inner = nullptr);
// The frame alone: scale-nine "new_dialogbg.png" (cap insets 90, 188, 1, 1) of `width` x `height` at the
// centre of the visible area, added to `parent` and returned.
engine::Node* dialogFrame(engine::Node* parent, float width, float height);
// A scene tagged `sceneTag` holding `layer` tagged 9100002; null when `layer` is null.
engine::Scene* wrapInScene(engine::Node* layer, int sceneTag);
// Adds "<base>.plist" / "<base>.png" to the engine's sprite-frame cache (frames removed by the owner).
void addSheetToCache(const std::string& base);
void removeSheetFromCache(const std::string& base);
// A sprite of the named frame; an empty sprite (and a log line) when the frame is missing.
engine::Sprite* frameSprite(const std::string& frameName);
// A label in the game font.
engine::Label* label(const std::string& text, float size);
// A button label: game font, colour, white shadow at (2, -2).
engine::Label* buttonLabel(const std::string& text, float size, const engine::Color4B& color);
// Text `id` of text table `table`; "" when missing.
const char* str(int id, int table = 0);
// The running scene's root layer (tag 9100002), or null.
engine::Node* runningRootLayer();
// Toasts `text` on the running scene's root layer.
void toast(const std::string& text);
// A button of the named frame that shrinks to 0.95 while pressed; `label` (may be null) is centred on it.
engine::MenuItem* scaleButton(const std::string& frameName, std::function<void(engine::Node*)> callback,
                              engine::Node* label = nullptr, const std::string& disabledFrame = std::string());
// The same from a picture file.
engine::MenuItem* scaleButtonFile(const std::string& file, std::function<void(engine::Node*)> callback);
// Makes `node` modal: a swallowing one-by-one listener at scene-graph priority takes every touch;
// `began` (optional) runs first on each touch begin.
void makeModal(engine::Node* node, std::function<void()> began = nullptr);
// A window-size menu at (0, 0).
engine::Menu* fullMenu();
// The running scene's tag, or -1.
int runningSceneTag();

}  // namespace SceneUtil
