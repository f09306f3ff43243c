// The lobby's mailbox: one row per mail of the player's mailbox (highest mail index at the top) with
// its title and attachments; a row opens the mail in the reader. Delete all and take all act on the
// whole mailbox. Every mail-operation reply (also those the reader caused) rebuilds the rows from the
// mailbox and shows them from the top.
#pragma once

#include "dialog/ModalLayer.h"

namespace engine {
class MenuItem;
class Node;
class ScrollView;
}  // namespace engine
namespace qv {
class rsp_opt_mail;
}
class MenuSimple;
class QuorGameObjMail;

class SceneDialogMail : public ModalLayer {
public:
    using DialogBase::init;
    static constexpr int VEIL_ALPHA = 125;
    static constexpr float PANEL_WIDTH = 900;
    static constexpr float PANEL_HEIGHT = 650;
    static constexpr float INNER_WIDTH = 830;
    static constexpr float INNER_HEIGHT = 455;
    static constexpr float INNER_TOP_GAP = 85;
    static constexpr float ROW_HEIGHT = 120;
    static constexpr float ROW_BACKGROUND_HEIGHT = 110;
    static constexpr float ATTACHMENT_STEP = 100;

    SceneDialogMail();
    static SceneDialogMail* create();
    bool init() override;

    // Rebuilds the rows from the mailbox.
    void initList();
    // The mail-operation listener: the take sound, the waiting overlay goes, the rows are rebuilt and
    // shown from the top.
    bool onRspOptMail(const qv::rsp_opt_mail& reply);

    void onClickClose(engine::Node* sender);
    void onClickDeleteAll(engine::Node* sender);
    void onClickOneKey(engine::Node* sender);
    void onClickMail(engine::Node* sender);

    engine::Node* getPanel() const { return m_panel; }
    engine::Node* getInnerFrame() const { return m_inner; }
    engine::Node* getCloseButton() const { return m_close; }
    engine::Node* getDeleteAllButton() const { return m_deleteAll; }
    engine::Node* getTakeAllButton() const { return m_takeAll; }
    engine::Node* getHintPicture() const { return m_hint; }
    engine::ScrollView* getScrollView() const { return m_scroll; }
    MenuSimple* getListMenu() const { return m_list; }
    // The row of list index `index` (0 at the top), or null.
    engine::MenuItem* getRow(int index) const;

private:
    engine::MenuItem* createItem(QuorGameObjMail* mail);

    engine::Node* m_panel = nullptr;
    engine::Node* m_inner = nullptr;
    engine::Node* m_close = nullptr;
    engine::Node* m_deleteAll = nullptr;
    engine::Node* m_takeAll = nullptr;
    engine::Node* m_hint = nullptr;
    engine::ScrollView* m_scroll = nullptr;
    MenuSimple* m_list = nullptr;
};
