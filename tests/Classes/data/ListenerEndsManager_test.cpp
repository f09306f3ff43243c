// Managers that call their listeners and then touch their own state: a listener may end the manager,
// end it and make a new one, or take itself back, from inside its call.
#include "data/GameFightManager.h"
#include "data/GamePresenceManager.h"
#include "data/PlayerChatManager.h"
#include "data/PlayerFriendManager.h"
#include "data/PlayerInviteManager.h"

#include <gtest/gtest.h>

#include "Classes/data/BattleRelayFixture.h"

#include "msg_chat.pb.h"
#include "msg_fight.pb.h"
#include "msg_friend.pb.h"
#include "msg_invite.pb.h"
#include "msg_presentgame.pb.h"

#include <functional>
#include <string>
#include <vector>

namespace {

// User id of the other player in the pushes: the removed friend, the team member who left, the
// sender of the chat line and the fighter who leaves the battle.
constexpr int kOther = 9;

// One manager that calls listeners: how a recorder listens and takes itself back, the push that
// reaches it, and what its handler does after the listeners.
struct ManagerCase {
    const char* name;
    // Registers the recorder with the current manager and returns the closure that undoes exactly
    // that registration, so the test can take the listener back without knowing the manager's
    // delegate type.
    std::function<std::function<void()>(CallRecorder&)> listen;
    std::function<void()> deliver;
    std::function<void()> end;
    std::function<unsigned long long()> make;
    // True once the handler finished its work after the listeners.
    std::function<bool()> settled;
    // Marks a manager made by the listener; true while the mark is intact (the old handler left it alone).
    std::function<void()> mark;
    std::function<bool()> markIntact;
};

// Yields the generation number of the instance getInstance() returns. Two managers are told apart
// by this number and not by address, because a new object may land where the old one was.
template <class M> unsigned long long makeManager()
{
    return M::getInstance()->generation();
}

enum class Listener { EndsTheManager, EndsItAndMakesANewOne, TakesItselfBack };

class ListenerEndsManagerTest : public BattleRelayFixture {
protected:
    // Ends these three managers before the base fixture is torn down, also when a test stops
    // halfway through a round. After a full run they have already been ended, so removeSelf() is
    // called here with no manager left.
    void TearDown() override
    {
        PlayerFriendManager::removeSelf();
        PlayerInviteManager::removeSelf();
        PlayerChatManager::removeSelf();
        BattleRelayFixture::TearDown();
    }

    static ManagerCase friends()
    {
        ManagerCase c;
        c.name = "friend";
        c.listen = [](CallRecorder& rec) -> std::function<void()> {
            GameDelegateFor<const qv::rsp_opt_friend&>* d = rec.make();
            PlayerFriendManager::getInstance()->appendFriendDelegate(d);
            // Captures the pointer by value, since the closure is called after listen has returned
            // and its local d is gone.
            return [d] { PlayerFriendManager::getInstance()->removeFriendDelegate(d); };
        };
        c.deliver = [] {
            qv::rsp_opt_friend push;
            push.mutable_result()->set_result(0);
            push.set_opt(2);  // a removal: the record goes once the listeners saw it
            push.mutable_friend_()->set_userid(kOther);
            PlayerFriendManager::getInstance()->onRspOptFriend(push);
        };
        c.end = [] { PlayerFriendManager::removeSelf(); };
        c.make = makeManager<PlayerFriendManager>;
        c.settled = [] { return PlayerFriendManager::getInstance()->getFriendCount(true, true) == 0; };
        return c;
    }
    static ManagerCase invites()
    {
        ManagerCase c;
        c.name = "invite";
        c.listen = [](CallRecorder& rec) -> std::function<void()> {
            GameDelegateFor<const qv::rsp_teamroom&>* d = rec.make();
            PlayerInviteManager::getInstance()->appendDelegate(d);
            return [d] { PlayerInviteManager::getInstance()->removeDelegate(d); };
        };
        c.deliver = [] {
            qv::rsp_teamroom push;
            push.set_action(2);
            qv::obj_member_info* member = push.add_members();
            member->set_opt(PlayerInviteManager::kMemberLeft);
            member->mutable_user()->set_userid(kOther);
            PlayerInviteManager::getInstance()->onRspTeamRoom(push);
        };
        c.end = [] { PlayerInviteManager::removeSelf(); };
        c.make = makeManager<PlayerInviteManager>;
        c.settled = [] { return PlayerInviteManager::getInstance()->getListCount() == 0; };
        return c;
    }
    static ManagerCase chat()
    {
        ManagerCase c;
        c.name = "chat";
        c.listen = [](CallRecorder& rec) -> std::function<void()> {
            GameDelegateBase* d = rec.make();
            PlayerChatManager::getInstance()->appendDelegate(d);
            return [d] { PlayerChatManager::getInstance()->removeDelegate(d); };
        };
        c.deliver = [] {
            qv::rsp_chat push;
            push.set_uid(kUserId);
            qv::obj_chat* line = push.add_obj();
            line->set_fromuid(kOther);
            line->set_touid(kUserId);
            line->set_msg("hi");
            PlayerChatManager::getInstance()->onRspChat(push);
        };
        c.end = [] { PlayerChatManager::removeSelf(); };
        c.make = makeManager<PlayerChatManager>;
        // The pushed line goes through newMessages; an empty list shows that the handler got past
        // its listeners and finished with it.
        c.settled = [] { return PlayerChatManager::getInstance()->newMessages.empty(); };
        return c;
    }
    static ManagerCase presence()
    {
        ManagerCase c;
        c.name = "presence";
        c.listen = [](CallRecorder& rec) -> std::function<void()> {
            GamePresenceManager::getInstance()->setCancelMatchGameDelegate(rec.make());
            // This manager has a single delegate slot, so taking back means setting it to null and
            // no pointer has to be remembered.
            return [] { GamePresenceManager::getInstance()->setCancelMatchGameDelegate(nullptr); };
        };
        c.deliver = [] {
            // Set to a nonzero value before every push, so that the 0 settled looks for comes from
            // the handler's clearing and not from a fresh manager.
            GamePresenceManager::getInstance()->modelId = 41;
            qv::rsp_cancel_match push;
            push.set_result(0);  // cancelled: the match ids are cleared after the callback
            GamePresenceManager::getInstance()->onRsqCancelMatch(push);
        };
        c.end = [] { GamePresenceManager::removeSelf(); };
        c.make = makeManager<GamePresenceManager>;
        c.settled = [] { return GamePresenceManager::getInstance()->modelId == 0; };
        // 51 differs from the 41 set by deliver and from the cleared 0. If the old handler ran on
        // into the new manager, its clearing would turn 51 into 0 and markIntact would return
        // false.
        c.mark = [] { GamePresenceManager::getInstance()->modelId = 51; };
        c.markIntact = [] { return GamePresenceManager::getInstance()->modelId == 51; };
        return c;
    }
    static ManagerCase battleRelay()
    {
        ManagerCase c;
        c.name = "battle relay";
        c.listen = [](CallRecorder& rec) -> std::function<void()> {
            GameFightManager::getInstance()->setFightSceneDelegate(rec.make());
            return [] { GameFightManager::getInstance()->setFightSceneDelegate(nullptr); };
        };
        // The fighter kOther is in the battle; the scene push says it left (removed after the callback).
        auto withOther = [] {
            qv::rsp_goto_battle start;
            addMember(start, kOther, 1);
            GameFightManager::getInstance()->initData(start);
        };
        // Puts the fighter back before each push, so a second deliver again has someone to remove.
        // The lambda is copied in because the local withOther ends with this function.
        c.deliver = [withOther] {
            withOther();
            qv::rsp_fight_scene scene;
            qv::obj_fightuser* leaver = scene.add_members();
            leaver->set_userid(kOther);
            leaver->set_opt(2);
            GameFightManager::getInstance()->onRspFightScene(scene);
        };
        c.end = [] { GameFightManager::removeSelf(); };
        c.make = makeManager<GameFightManager>;
        c.settled = [] { return GameFightManager::getInstance()->getMemberByUserId(kOther) == nullptr; };
        // The new manager gets the same fighter the old handler is about to remove. If that
        // removal hit the new manager, the lookup in markIntact would return null.
        c.mark = withOther;
        c.markIntact = [] { return GameFightManager::getInstance()->getMemberByUserId(kOther) != nullptr; };
        return c;
    }
};

}  // namespace

// Runs each of the five managers against each of the three listener behaviours, 15 rounds in all.
// A round makes a manager, registers a recorder, delivers one push during which the recorder acts
// on the manager, then checks what the handler did afterwards.
TEST_F(ListenerEndsManagerTest, TheHandlerGoesOnOnlyWhileItsOwnManagerIsAlive)
{
    const ManagerCase managers[] = {friends(), invites(), chat(), presence(), battleRelay()};
    const struct {
        Listener kind;
        const char* name;
    } listeners[] = {
        {Listener::EndsTheManager, "ends the manager"},
        {Listener::EndsItAndMakesANewOne, "ends it and makes a new one"},
        {Listener::TakesItselfBack, "takes itself back"},
    };
    for (const ManagerCase& m : managers) {
        for (const auto& listener : listeners) {
            SCOPED_TRACE(std::string(m.name) + ": the listener " + listener.name);
            const Listener kind = listener.kind;
            const unsigned long long first = m.make();
            CallRecorder rec;
            std::function<void()> takeBack = m.listen(rec);
            // Declared outside the callback, which writes it by reference; it stays 0 unless the
            // listener makes a new manager.
            unsigned long long remade = 0;
            // Runs inside m.deliver(), while the manager's handler is still on the call stack.
            // Capturing by reference is fine because the locals of this round outlive both deliver
            // calls.
            rec.then = [&](void*) {
                if (kind == Listener::TakesItselfBack) {
                    takeBack();
                    return;
                }
                m.end();
                if (kind == Listener::EndsItAndMakesANewOne) {
                    remade = m.make();
                    // Marked before control returns to the old handler, so anything that handler
                    // still does to the new manager comes after the mark and shows.
                    if (m.mark) m.mark();
                }
            };
            m.deliver();
            EXPECT_EQ(rec.calls(), 1);

            // A listener that just ends the manager has no branch here: settled would go through
            // getInstance() and look at another manager. That round passes when deliver returns
            // with one recorded call.
            if (kind == Listener::EndsItAndMakesANewOne) {
                EXPECT_NE(remade, first);
                if (m.markIntact) {
                    EXPECT_TRUE(m.markIntact()) << "the old handler worked on the new manager";
                }
            } else if (kind == Listener::TakesItselfBack) {
                EXPECT_TRUE(m.settled()) << "the handler's own work after the listeners";
                // The same push again, now with no listener registered; the count has to stay at
                // 1.
                m.deliver();
                EXPECT_EQ(rec.calls(), 1) << "taken back: not called again";
            }
            // Ends the manager while the recorder still exists, so no registration outlives it and
            // the next round starts with a new manager. After a listener that ended the manager,
            // this is a second end in a row, which removeSelf() has to accept.
            m.end();
        }
    }
}
