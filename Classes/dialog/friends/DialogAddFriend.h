// The add-friend pop-up of the friends panel: the player types another player's six-digit id and asks
// for friendship. The entry shows on a label over the edit box; the pop-up stays open after a request,
// and the server's answer comes as a toast of the friend service and a row of the friends panel.
#pragma once

#include "dialog/ModalLayer.h"

namespace engine {
class Node;
}
class MaskedEditField;

class DialogAddFriend : public ModalLayer {
public:
    static constexpr float PANEL_WIDTH = 545;
    static constexpr float PANEL_HEIGHT = 400;
    static constexpr int MAX_ENTRY_LENGTH = 10;

    static DialogAddFriend* create();
    bool init() override { return initItem(); }
    bool initItem();

    // OK: an id that is not six digits above zero gets a toast; a good one is sent (and stays typed).
    void onClickSure(engine::Node* sender);
    void onClickClose(engine::Node* sender);

    engine::Node* getPanel() const { return m_panel; }
    engine::Node* getInnerPanel() const { return m_inner; }
    engine::Node* getInputFrame() const { return m_inputFrame; }
    MaskedEditField* getField() const { return m_field; }
    engine::Node* getOkButton() const { return m_ok; }
    engine::Node* getCloseButton() const { return m_close; }

private:
    engine::Node* m_panel = nullptr;
    engine::Node* m_inner = nullptr;
    engine::Node* m_inputFrame = nullptr;
    MaskedEditField* m_field = nullptr;
    engine::Node* m_ok = nullptr;
    engine::Node* m_close = nullptr;
};
