// The private conversation with one friend: a side panel that slides in from the right over the
// friends panel, shows the stored messages as bubbles (the player's own on the right) and sends new
// lines. Showing a message marks it read, which clears the friends panel's unread dot. It lives in the
// lobby's dialog layer under TAG_DIALOG_PRIVATE_CHAT.
#pragma once

#include "dialog/SidePanel.h"

#include <vector>

namespace engine {
class EditBox;
class Node;
class ScrollView;
}  // namespace engine
struct QuorGameObjChat;
struct QuorGameObjFriend;
class UserChat;

class DialogChat : public SidePanel {
public:
    static constexpr float PANEL_WIDTH = 610;
    static constexpr float LIST_HEIGHT = 590;
    static constexpr float STRIP_HEIGHT = 66;
    static constexpr int MAX_LINE_LENGTH = 100;
    // The widest text of a bubble; narrower where the list is narrower.
    static constexpr float MAX_TEXT_WIDTH = 675;

    // The conversation with `friendRecord` (copied: the panel keeps the id only). The opener places it
    // just off the right edge and adds it; it slides in once it is on the stage.
    static DialogChat* create(const QuorGameObjFriend* friendRecord);
    using DialogBase::init;
    bool init(const QuorGameObjFriend* friendRecord) { return initItem(friendRecord); }
    bool initItem(const QuorGameObjFriend* friendRecord);
    void onEnter() override;

    // Sends the typed line (nothing when empty) and empties the box.
    void onClickSend(engine::Node* sender);
    // Adds the new messages between the friend and the player.
    bool onRspChat(void* reply);

    int getFriendId() const { return m_friendId; }
    engine::Node* getBackground() const { return m_background; }
    engine::Node* getTitleBar() const { return m_titleBar; }
    engine::Node* getListBackground() const { return m_listBackground; }
    engine::Node* getStrip() const { return m_strip; }
    engine::ScrollView* getListView() const { return m_listView; }
    engine::Node* getListContainer() const { return m_listContainer; }
    engine::EditBox* getEditBox() const { return m_edit; }
    engine::Node* getSendButton() const { return m_send; }
    // The items in list order, oldest first.
    const std::vector<engine::Node*>& getItems() const { return m_items; }
    // The bubble of an item (null for an empty item).
    static engine::Node* bubbleOf(engine::Node* item);

private:
    engine::Node* createChatItem(QuorGameObjChat* message);
    void restack();

    int m_friendId = 0;
    bool m_slideStarted = false;
    UserChat* m_conversation = nullptr;  // owned by the chat service
    engine::Node* m_background = nullptr;
    engine::Node* m_titleBar = nullptr;
    engine::Node* m_listBackground = nullptr;
    engine::Node* m_strip = nullptr;
    engine::ScrollView* m_listView = nullptr;
    engine::Node* m_listContainer = nullptr;
    engine::EditBox* m_edit = nullptr;
    engine::Node* m_send = nullptr;
    std::vector<engine::Node*> m_items;  // children of the container
};
