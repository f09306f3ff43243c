// The invitation box: another player invites this one into a team room. It shows the server's text
// (the box grows for a long one), refuse and accept; accepting asks the server to join the room (the
// lobby then opens the room and closes this box). The lobby tags it TAG_DIALOG_INVITE and, when a
// further invitation arrives while it is open, updates it in place (setInviter, setTip).
#pragma once

#include "dialog/ModalLayer.h"

#include <string>

class WidgetRichText;
namespace engine {
class MenuItem;
class Node;
}  // namespace engine

class DialogInvite : public ModalLayer {
public:
    using DialogBase::init;
    static constexpr float BOX_WIDTH = 640;
    static constexpr float BOX_HEIGHT = 450;
    static constexpr float INNER_WIDTH = 590;
    static constexpr float TEXT_WIDTH = 510;
    static constexpr int TEXT_TITLE = 45;

    // Null when the layer cannot be built. It sets no tag itself.
    static DialogInvite* create(int fromId, int roomId, std::string tip);
    bool initItem(int fromId, int roomId, const std::string& tip);

    // The invitation it answers: the inviting player and the room offered.
    void setInviter(int fromId, int roomId);
    // Replaces the shown text (centred again in the inner panel).
    void setTip(std::string text);

    // Accept: the OK sound, the waiting block and the join request; the box closes.
    void onClickSure(engine::Node* sender);
    // Refuse or close: the cancel sound; the box closes and nothing is sent.
    void onClickCancel(engine::Node* sender);

    int getFromId() const { return m_fromId; }
    int getRoomId() const { return m_roomId; }
    WidgetRichText* getTipText() const { return m_tipText; }
    engine::Node* getBox() const { return m_box; }
    engine::Node* getInnerPanel() const { return m_inner; }
    engine::MenuItem* getAcceptButton() const { return m_accept; }
    engine::MenuItem* getRefuseButton() const { return m_refuse; }
    engine::MenuItem* getCloseButton() const { return m_close; }

    // The inner panel's and the box's heights for a text block `textHeight` high.
    static float innerHeightFor(float textHeight);
    static float boxHeightFor(float textHeight);

private:
    void centreTip();

    int m_fromId = 0;
    int m_roomId = 0;
    WidgetRichText* m_tipText = nullptr;
    engine::Node* m_box = nullptr;
    engine::Node* m_inner = nullptr;
    engine::MenuItem* m_accept = nullptr;
    engine::MenuItem* m_refuse = nullptr;
    engine::MenuItem* m_close = nullptr;
};
