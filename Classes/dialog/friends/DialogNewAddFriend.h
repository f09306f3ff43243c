// The confirmation to ask a player met elsewhere (a world-chat head, the team room's player pop-up) for
// friendship: it shows the player's name and sends the request on confirm.
#pragma once

#include "dialog/ModalLayer.h"

#include <string>

namespace engine {
class Label;
class Node;
}  // namespace engine

class DialogNewAddFriend : public ModalLayer {
public:
    static constexpr float PANEL_WIDTH = 565;
    static constexpr float PANEL_HEIGHT = 362;

    static DialogNewAddFriend* create(int userId, const char* name);
    using DialogBase::init;
    bool init(int userId, const char* name) { return initItem(userId, name); }
    bool initItem(int userId, const char* name);

    // Sends the request for the player and closes.
    void onClickSure(engine::Node* sender);
    void onClickClose(engine::Node* sender);

    int getUserId() const { return m_userId; }
    engine::Node* getPanel() const { return m_panel; }
    engine::Node* getWhitePanel() const { return m_white; }
    engine::Label* getQuestion() const { return m_question; }
    engine::Node* getSureButton() const { return m_sure; }
    engine::Node* getCancelButton() const { return m_cancel; }
    engine::Node* getCloseButton() const { return m_close; }

private:
    int m_userId = 0;
    engine::Node* m_panel = nullptr;
    engine::Node* m_white = nullptr;
    engine::Label* m_question = nullptr;
    engine::Node* m_sure = nullptr;
    engine::Node* m_cancel = nullptr;
    engine::Node* m_close = nullptr;
};
