// The shared modal message box: a dimmed full-screen layer with a framed panel, a title, a block
// of rich text and one or two buttons. The choice reaches the caller's delegate as a
// DialogCommonResult; the box then closes.
#pragma once

#include "Widget/DialogCommonResult.h"
#include "engine/nodes/LayerColor.h"

class GameDelegateBase;

namespace engine {
class Event;
class Touch;
enum class KeyCode : int;
}  // namespace engine

// Main thread only.
class DialogCommon : public engine::LayerColor {
public:
    // Tag of the node getBg() finds (one a caller added under the box).
    static constexpr int TAG_BG = 1000;

    // A box with a cancel button (frame name and caption node, or both null), an OK button
    // (likewise), the message `content` (rich-text markup; null or empty for none), a panel of
    // `size` points (it grows to fit the text) and a title node (null: text 45 of table 0).
    // Autoreleased; null when it cannot be built. Callers then set `delegate` and the user values
    // and add the box where they want it.
    static DialogCommon* create(const char* cancelFrame, engine::Node* cancelLabel, const char* okFrame,
                                engine::Node* okLabel, const char* content, const engine::Size& size,
                                engine::Node* title);

    // Logs "create DialogCommon~~~~~~~~~~~~~~~~~".
    DialogCommon();
    // Deletes the delegate; logs "destroy DialogCommon~~~~~~~~~~~~~~~~~".
    ~DialogCommon() override;

    virtual bool initSelf(const char* cancelFrame, engine::Node* cancelLabel, const char* okFrame,
                          engine::Node* okLabel, const char* content, const engine::Size& size, engine::Node* title);
    // OK plays sound 11, cancel sound 5; both hand {button, user values} to the delegate, then
    // the box leaves its parent (unless the delegate already removed it).
    virtual void onMenuOkClick(engine::Ref* sender);
    virtual void onMenuCancelClick(engine::Ref* sender);
    // Plays sound 1 and removes the box.
    void onCloseCallBack(engine::Ref* sender);
    // The dimming at opacity 150 (true) or 0 (false).
    void setBlackBg(bool black);
    // The box's child tagged TAG_BG, or null.
    engine::Node* getBg() const;

    // The box takes every touch.
    virtual bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    virtual void onTouchMoved(engine::Touch* touch, engine::Event* event);
    virtual void onTouchEnded(engine::Touch* touch, engine::Event* event);
    // Every key stops here; the back key closes the box without sound or delegate.
    virtual void onKeyReleased(engine::KeyCode code, engine::Event* event);

    // The panel (the framed sprite the rest sits on) and the text block, for placement.
    engine::Node* getPanel() const { return m_panel; }
    engine::Node* getTextBlock() const { return m_text; }

    // Owned; invoked with a DialogCommonResult* on a button press.
    GameDelegateBase* delegate = nullptr;
    int userValue1 = 0;
    int userValue2 = 0;
    int userValue3 = 0;
    int userValue4 = -1;

private:
    void press(int button, int soundId);

    engine::Node* m_panel = nullptr;  // children
    engine::Node* m_text = nullptr;
};
