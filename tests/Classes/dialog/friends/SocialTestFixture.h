// The dialog world for the friends and chat screens: the text table ("text <id>", so toasts show),
// friend records, private messages and world lines fed to their services as the server's messages.
#pragma once

#include "tests/Classes/Widget/MainLayerScene.h"
#include "tests/Classes/dialog/DialogTestFixture.h"

#include "data/PlayerChatManager.h"
#include "data/PlayerFriendManager.h"
#include "msg_chat.pb.h"
#include "msg_friend.pb.h"
#include "obj_user.pb.h"

#include <fstream>
#include <string>
#include <vector>

// Gives tests of the friends and chat screens a logged-in player and short ways to feed the
// services. The helpers build protobuf messages and call the managers' reply handlers directly, so
// a test drives the screens through the path a server message takes after decoding. SetUp must
// have run first, since it sets the user the messages refer to. The remaining helpers step the
// frames and read back what the lobby shows.
class SocialTest : public DialogTest {
protected:
    static constexpr int kOwn = 10001;

    // One friend in short form; entry() turns it into the protobuf record and adds the same icon
    // and grade for all.
    struct Friend {
        int userId;
        int relation;
        const char* nick;
        bool online;
        bool sendGold;
    };

    void SetUp() override
    {
        // The base fixture comes first, as the steps below use the world it prepares.
        DialogTest::SetUp();
        writeNumberedTexts();
        qv::obj_user user;
        user.set_userid(kOwn);
        user.set_icon(1001);
        GameManager::getInstance()->getGameUser()->setGameUserdata(user);
        GameManager::getInstance()->getGameUser()->setUserId(kOwn);
    }

    static qv::obj_friend entry(const Friend& f)
    {
        qv::obj_friend e;
        e.set_userid(f.userId);
        e.set_relation(f.relation);
        e.set_nick(f.nick);
        e.set_iconid(1001);
        e.set_grade(1);
        e.set_sendgold(f.sendGold ? 1 : 0);
        e.set_online(f.online ? 1 : 0);
        return e;
    }
    static void seedFriends(const std::vector<Friend>& friends)
    {
        qv::rsp_my_friend list;
        list.set_userid(kOwn);
        // add_friends returns an element owned by the list, and the record is copied into it. An
        // empty vector sends a reply without friends.
        for (const Friend& f : friends) *list.add_friends() = entry(f);
        PlayerFriendManager::getInstance()->onRspMyFriend(list);
    }
    // A friend-operation reply or push carrying `entry`.
    static void pushFriend(int opt, const qv::obj_friend& e)
    {
        qv::rsp_opt_friend rsp;
        // Result 0 marks the operation as successful.
        rsp.mutable_result()->set_result(0);
        rsp.set_opt(opt);
        *rsp.mutable_friend_() = e;
        PlayerFriendManager::getInstance()->onRspOptFriend(rsp);
    }
    // A record with nothing but the id, for replies that name a friend without describing it. The
    // other fields keep their protobuf defaults, so relation, nick and online read as unset.
    static qv::obj_friend only(int userId)
    {
        qv::obj_friend e;
        e.set_userid(userId);
        return e;
    }
    // The sender is written both as the reply's uid and as the line's fromuid. Swapping from and
    // to gives the other side of the same conversation.
    static void pushChat(int from, int to, const std::string& text)
    {
        qv::rsp_chat rsp;
        rsp.set_uid(from);
        qv::obj_chat* chat = rsp.add_obj();
        chat->set_fromuid(from);
        chat->set_touid(to);
        chat->set_msg(text);
        PlayerChatManager::getInstance()->onRspChat(rsp);
    }
    // Type 0 is an ordinary player's line. The time is fixed, so two lines pushed in a row carry
    // the same one.
    static void pushWorld(int from, const std::string& text, const std::string& nick, int type = 0)
    {
        qv::rsp_world_chat rsp;
        qv::obj_world_msg* line = rsp.mutable_msg();
        line->set_fromuid(from);
        line->set_msg(text);
        line->set_nick(nick);
        line->set_iconid(1001);
        line->set_grade(1);
        line->set_type(type);
        line->set_time(1700000000);
        PlayerChatManager::getInstance()->onRspWorldChat(rsp);
    }
    // Lets a side panel finish its slide.
    void slideDone() { stepFrames(40, 1.0f / 60); }
    std::vector<std::string> toasts() const { return widgettest::toastTextsOn(lobby); }
    // Walks the dialog layer from its last child down and returns the first one of type T, so a
    // dialog of another type lying above is skipped. Gives null when none is open.
    template <class T> T* topDialog() const
    {
        const auto& children = dialogLayer()->getChildren();
        for (auto it = children.rbegin(); it != children.rend(); ++it)
            if (auto* dialog = dynamic_cast<T*>(*it)) return dialog;
        return nullptr;
    }
};
