// The mail reader: the sender, title, body (scrolling when taller than its window) and attachments of
// one mail, with delete and take. Both send the operation and close at once; the mailbox rebuilds
// itself on the reply. A player's body is shown as typed; a system mail's body keeps its markup.
#pragma once

#include "dialog/ModalLayer.h"

#include <vector>

namespace engine {
class Node;
class ScrollView;
}  // namespace engine
class QuorGameObjMail;

class DialogMailInfo : public ModalLayer {
public:
    using DialogBase::init;
    static constexpr int VEIL_ALPHA = 150;
    static constexpr float PANEL_WIDTH = 700;
    static constexpr float PANEL_HEIGHT = 550;
    static constexpr float INNER_WIDTH = 650;
    static constexpr float INNER_HEIGHT = 346;
    static constexpr float BODY_MAX_HEIGHT = 165;
    static constexpr float BODY_VIEW_WIDTH = 560;
    static constexpr float BODY_LINE_WIDTH = 500;
    static constexpr float ATTACHMENT_STEP = 80;
    // Texts of table 0.
    static constexpr int TEXT_FROM = 95;
    static constexpr int TEXT_TITLE = 96;
    static constexpr int TEXT_BODY = 97;
    static constexpr int TEXT_ATTACHMENTS = 98;
    static constexpr int TEXT_SYSTEM = 100;
    static constexpr int TEXT_DELETE = 250;
    static constexpr int TEXT_TAKE = 251;
    static constexpr int TEXT_NOTHING_TO_TAKE = 253;
    // The take button's tag: whether the mail has attachments.
    static constexpr int TAG_TAKE_NOTHING = 0;
    static constexpr int TAG_TAKE_ITEMS = 1;

    static DialogMailInfo* create(QuorGameObjMail* mail);
    bool init(QuorGameObjMail* mail) { return initItem(mail); }
    bool initItem(QuorGameObjMail* mail);

    void onClickClose(engine::Node* sender);
    void onClickDelete(engine::Node* sender);
    void onClickGet(engine::Node* sender);

    int getMailIndex() const { return m_mailIndex; }
    engine::Node* getPanel() const { return m_panel; }
    engine::Node* getInnerFrame() const { return m_inner; }
    engine::Node* getHeader() const { return m_header; }
    engine::Node* getBody() const { return m_body; }
    // The body's scroll window, or null when the body fits.
    engine::ScrollView* getBodyView() const { return m_bodyView; }
    engine::Node* getAttachmentsLabel() const { return m_attachmentsLabel; }
    // The picture of attachment slot `slot`, or null.
    engine::Node* getAttachment(int slot) const;
    engine::Node* getDeleteButton() const { return m_delete; }
    engine::Node* getTakeButton() const { return m_take; }
    engine::Node* getCloseButton() const { return m_close; }

private:
    void buildTexts(const QuorGameObjMail& mail);

    int m_mailIndex = 0;
    engine::Node* m_panel = nullptr;
    engine::Node* m_inner = nullptr;
    engine::Node* m_header = nullptr;
    engine::Node* m_body = nullptr;
    engine::ScrollView* m_bodyView = nullptr;
    engine::Node* m_attachmentsLabel = nullptr;
    engine::Node* m_delete = nullptr;
    engine::Node* m_take = nullptr;
    engine::Node* m_close = nullptr;
    std::vector<engine::Node*> m_attachments;
};
