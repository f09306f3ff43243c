// One row of the friends list: head, nick, id line, online mark and the row's buttons (refuse and
// accept for a request, gold and chat for a friend, delete in delete mode). The row keeps the friend's
// user id, not the record: the friend service owns the records and may drop them.
//
// How the panel uses it: FriendRow::create(record, size, list view, onButton) into a cell of the list,
// refresh(entry) with each reply that names the friend, setDeleteMode() when the mode changes, and
// show(record) when the cell is reused for another friend.
#pragma once

#include "engine/render/Sprite.h"

#include <functional>

namespace engine {
class Label;
class MenuItem;
class ScrollView;

}  // namespace engine
namespace qv {
class obj_friend;
}
class MenuSimple;
struct QuorGameObjFriend;

class FriendRow : public engine::Node {
public:
    static constexpr int TAG_ROW = 30000;
    static constexpr int TAG_BACKGROUND = 30010;
    static constexpr int TAG_HEAD = 30011;
    static constexpr int TAG_NICK = 30012;
    static constexpr int TAG_ID_LINE = 30013;
    static constexpr int TAG_STATUS = 30014;
    static constexpr int TAG_MENU = 30020;
    static constexpr int TAG_CHAT = 30021;
    static constexpr int TAG_GOLD = 30022;
    static constexpr int TAG_DELETE = 30023;
    static constexpr int TAG_ACCEPT = 30024;
    static constexpr int TAG_REFUSE = 30025;
    static constexpr float BACKGROUND_HEIGHT = 88;

    // A button of the row was pressed: its tag and the friend's user id.
    using OnButton = std::function<void(int tag, int userId)>;

    using engine::Node::init;
    // A row of `size` for `record`; its menu answers touches only inside `list`'s view.
    static FriendRow* create(const QuorGameObjFriend& record, const engine::Size& size, engine::ScrollView* list,
                             bool deleteMode, OnButton onButton);
    bool init(const QuorGameObjFriend& record, const engine::Size& size, engine::ScrollView* list, bool deleteMode,
              OnButton onButton);

    // Applies each field `entry` carries; `record` is the merged record of the friend.
    void refresh(const qv::obj_friend& entry, const QuorGameObjFriend& record);
    // Shows another friend (or the same one afresh), reusing the row's nodes. `textButtons`: a
    // request shows the text buttons a reply gives it, not the list's pictures.
    void show(const QuorGameObjFriend& record, bool deleteMode, bool textButtons);
    // The row no longer stands for its friend (user id 0) until show() is called again.
    void forget() { m_userId = 0; }
    void setDeleteMode(bool on);

    int getUserId() const { return m_userId; }
    bool isOnline() const { return m_online; }
    engine::Node* getBackground() const { return m_background; }
    engine::Node* getHead() const { return m_head; }
    engine::Label* getNick() const { return m_nick; }
    engine::Label* getIdLine() const { return m_idLine; }
    engine::Node* getStatus() const { return m_status; }
    // The button of `tag` (30021 to 30025), or null when the row has none.
    engine::MenuItem* getButton(int tag) const;

private:
    void buildButtons(int relation, bool refreshed);
    void setHead(int iconId);
    void setStatus(bool online);
    void setIdLine(int grade);
    engine::MenuItem* imageButton(const char* frame, int tag);
    engine::MenuItem* textButton(int textId, const engine::Color4B& colour, int tag);
    engine::MenuItem* iconItem(const char* frame, int tag, bool iconAtRight);
    void applyVisibility();

    int m_userId = 0;
    bool m_online = false;
    bool m_sendGold = true;
    bool m_deleteMode = false;
    engine::Node* m_background = nullptr;
    engine::Node* m_headFrame = nullptr;
    engine::Sprite* m_head = nullptr;
    engine::Node* m_status = nullptr;
    engine::Label* m_nick = nullptr;
    engine::Label* m_idLine = nullptr;
    MenuSimple* m_menu = nullptr;
    OnButton m_onButton;
};
