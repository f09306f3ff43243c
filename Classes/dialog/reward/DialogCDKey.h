// The gift-code box: the player types a code and redeems it. The box talks to the server itself: it
// sends the code and hears the reply through a hub handler of its own, held exactly while it lives. A
// redeemed code shows its items with the rewards list and closes the box; a refused one keeps the
// code typed for correction.
#pragma once

#include "engine/ui/EditBoxDelegate.h"
#include "engine/ui/MenuItem.h"

#include "dialog/FramedPopup.h"
#include "dialog/ModalLayer.h"

#include <string>

namespace engine {
class EditBox;
class Node;
}  // namespace engine
namespace qv {
class rsp_cdkey_award;
}

class DialogCDKey : public ModalLayer, public engine::EditBoxDelegate {
public:
    static constexpr int VEIL_ALPHA = 150;
    static constexpr float PANEL_WIDTH = 600;
    static constexpr float PANEL_HEIGHT = 440;
    static constexpr int MAX_CODE_LENGTH = 64;

    DialogCDKey();
    static DialogCDKey* create();
    bool init() override { return initItem(); }
    bool initItem();
    ~DialogCDKey() override;

    // OK: the OK sound; an empty code gets the hint as a toast, any other is redeemed.
    void onClickSure(engine::Node* sender);
    // Shows the waiting block and sends the code as typed (refused, with a log line, when longer than
    // MAX_CODE_LENGTH).
    void onReqAward(const std::string& code);
    // The reply: the overlay goes; a redeemed code shows its items and closes the box.
    bool onRspAward(const qv::rsp_cdkey_award& reply);
    // The close button: the close sound, then closes.
    void onClickClose(engine::Node* sender);
    void onClearEditText();

    void editBoxEditingDidBegin(engine::EditBox*) override {}
    void editBoxEditingDidEnd(engine::EditBox*) override {}
    void editBoxReturn(engine::EditBox*) override {}

    engine::Node* getPanel() const { return m_popup.frame; }
    engine::Node* getInnerFrame() const { return m_popup.inner; }
    engine::Node* getInputFrame() const { return m_inputFrame; }
    engine::EditBox* getEditBox() const { return m_edit; }
    engine::Node* getOkButton() const { return m_popup.okButton; }
    engine::Node* getCloseButton() const { return m_popup.closeButton; }

private:
    FramedPopup m_popup;
    engine::Node* m_inputFrame = nullptr;
    engine::EditBox* m_edit = nullptr;
};
