// The friends and chat screens as the gallery shows them: a friend with an unread message and a friend
// request, a short conversation, world lines from another player, the player and the system.
#pragma once

#include "core/GameManager.h"
#include "data/GameUser.h"
#include "data/PlayerChatManager.h"
#include "data/PlayerFriendManager.h"
#include "dialog/friends/DialogChat.h"
#include "dialog/friends/DialogWorldMsg.h"
#include "dialog/friends/SceneDialogFriend.h"
#include "engine/base/Director.h"
#include "msg_chat.pb.h"
#include "msg_friend.pb.h"

namespace socialseed {

// Fills the friend and chat services with fixed data and opens the screens on top of it. The
// seeding helpers build protobuf replies and hand them to the same handlers that take the server's
// messages, so the panels read their usual state. Each opener seeds first and creates its panel
// afterwards. The data lives in the singleton managers, so it outlasts the panel that was opened.
constexpr int kOwn = 10001, kOwl = 100002, kElk = 100004;

inline void friends()
{
    GameManager::getInstance()->getGameUser()->setUserId(kOwn);
    qv::rsp_my_friend list;
    list.set_userid(kOwn);
    struct Row {
        int id;
        int relation;
        const char* nick;
        int online;
    };
    // The offline request comes before the online friend, so the order on screen has to come from
    // the panel and not from this list.
    for (const Row& r : {Row{kElk, 1, "Quiet Elk", 0}, Row{kOwl, 2, "Calm Owl", 1}}) {
        qv::obj_friend* f = list.add_friends();
        f->set_userid(r.id);
        f->set_relation(r.relation);
        f->set_nick(r.nick);
        f->set_iconid(1006);
        f->set_grade(2);
        f->set_sendgold(0);
        f->set_online(r.online);
    }
    PlayerFriendManager::getInstance()->onRspMyFriend(list);
}

inline void chat(int from, int to, const char* text)
{
    qv::rsp_chat rsp;
    rsp.set_uid(from);
    qv::obj_chat* c = rsp.add_obj();
    c->set_fromuid(from);
    c->set_touid(to);
    c->set_msg(text);
    PlayerChatManager::getInstance()->onRspChat(rsp);
}

inline void world(int from, const char* text, const char* nick, int type)
{
    qv::rsp_world_chat rsp;
    qv::obj_world_msg* m = rsp.mutable_msg();
    m->set_fromuid(from);
    m->set_msg(text);
    m->set_nick(nick);
    m->set_iconid(1006);
    m->set_grade(2);
    m->set_type(type);
    // A fixed time keeps the picture the same from run to run.
    m->set_time(1700000000);
    PlayerChatManager::getInstance()->onRspWorldChat(rsp);
}

// Runs the frames of a side panel's slide.
inline engine::Node* settled(engine::Node* panel)
{
    // Forty steps of 1/60 s advance the director by about 0.67 s.
    for (int i = 0; i < 40; ++i) engine::Director::getInstance()->step(1.0f / 60);
    return panel;
}

inline engine::Node* friendsPanel()
{
    friends();
    chat(kOwl, kOwn, "Hi!");
    return SceneDialogFriend::open();
}

inline engine::Node* privateChat()
{
    // The friend list has to be in place before getFriendByUid below looks up the chat partner.
    friends();
    chat(kOwl, kOwn, "Hi!");
    chat(kOwn, kOwl, "Hello");
    DialogChat* panel = DialogChat::create(PlayerFriendManager::getInstance()->getFriendByUid(kOwl));
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    // The x is the window's right edge. The y is half the window less half the panel, so a 600
    // high panel in a 720 high window gets y 60.
    panel->setPosition(win.width, win.height / 2 - panel->getContentSize().height / 2);
    GameComm::addDialogSceneToMainLayer(panel);
    return panel;
}

inline engine::Node* worldChat()
{
    // The friend list isn't seeded here, so the own id must be set for the player's line to be
    // told from the others.
    GameManager::getInstance()->getGameUser()->setUserId(kOwn);
    world(0, "Welcome to the world chat.", "System", 1);
    // The markup in the text must show up as typed, because a player's line may not colour itself.
    world(kOwl, "Anyone for a match? {c #ff0000}not red{/c}", "Calm Owl", 0);
    world(kOwn, "Me!", "Swift Fox", 0);
    return DialogWorldMsg::open();
}

}  // namespace socialseed
