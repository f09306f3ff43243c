// The small pop-up over a player's name in the world chat, while the own player is in a team room:
// add the player as a friend, or invite the player into the own room. A tap ending outside it closes
// it without sending anything.
//
// How the world chat opens it: `DialogPopInvite::create(userId, name)`, place it (its content size
// is its panel's, its position the lower-left corner) and add it over the chat, e.g. with
// GameComm::addDialogSceneToMainLayer.
#pragma once

#include "dialog/ModalLayer.h"

#include <string>

namespace engine {
class MenuItem;
class Node;
}  // namespace engine

class DialogPopInvite : public ModalLayer {
public:
    using DialogBase::init;
    static constexpr float PANEL_WIDTH = 120;
    static constexpr float PANEL_HEIGHT = 110;
    static constexpr int TEXT_ADD_FRIEND = 59;
    static constexpr int TEXT_INVITE = 161;
    static constexpr int TEXT_ALREADY_FRIEND = 376;

    // About the player `userId` named `name` (copied; null is an empty name); null when it cannot be
    // built.
    static DialogPopInvite* create(int userId, const char* name);
    bool initItem(int userId, const char* name);

    // A friend already: toast text 376 and the pop-up stays; otherwise the add-friend confirmation
    // opens and the pop-up closes.
    void onClickAddFriend(engine::Node* sender);
    // Invites the player into the own room and closes.
    void onClickInvite(engine::Node* sender);

    int getUserId() const { return m_userId; }
    const std::string& getUserName() const { return m_userName; }
    engine::Node* getPanel() const { return m_panel; }
    engine::MenuItem* getAddFriendButton() const { return m_addFriend; }
    engine::MenuItem* getInviteButton() const { return m_invite; }

private:
    engine::Node* m_panel = nullptr;
    engine::MenuItem* m_addFriend = nullptr;
    engine::MenuItem* m_invite = nullptr;
    int m_userId = 0;
    std::string m_userName;
};
