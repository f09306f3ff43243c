// The team room the player is in (room id and members), the room requests and the invitations.
#pragma once

#include "core/GameTypedList.h"
#include "core/GameTypedSlot.h"
#include "data/GameDataManager.h"
#include "data/QuorGameObjMemberInfo.h"

#include <memory>
#include <vector>

namespace qv {
class rsp_beinvite_game;
class rsp_invite_game;
class rsp_opt_teamroom;
class rsp_teamroom;
}  // namespace qv

class PlayerInviteManager : public GameDataManager<PlayerInviteManager> {
public:
    // req_opt_teamroom actions and rsp_teamroom states.
    static constexpr int kActionCreate = 0;
    static constexpr int kActionLeave = 1;
    static constexpr int kMemberLeft = 1;
    static constexpr int kCaptain = 0;

    // Room id 0 and no members.
    void clearData();

    int getListCount() const { return static_cast<int>(m_members.size()); }
    // The member at `index`, or null outside the list.
    QuorGameObjMemberInfo* getListByIndex(int index) const;
    // The first member whose profile has that user id, or null.
    QuorGameObjMemberInfo* getListByUId(int userid) const;
    // The first member with memtype 0, or null.
    QuorGameObjMemberInfo* getCaptain() const;
    // True when the logged-in player is a member with memtype 0.
    bool isCaptain() const;
    int getRoomId() const { return m_roomId; }

    // Sends req_opt_teamroom {action}; leaving adds the current room id, creating adds `modelId`
    // unless it is -1.
    int onReqOptTeamRoom(int action, int modelId);
    // Sends req_invite_game {current room id, the user ids in order}.
    int onReqIniviteGame(const std::vector<int>& userIds);
    // Sends req_agree_invite {the inviter, roomid}.
    int onReqAgreeInvite(int touserid, int roomid);
    // Sends req_apply_invite {own id, roomid}.
    int onReqApplyInvite(int roomid);

    // Team-room listeners (owned once appended): each rsp_teamroom after the merge, before members
    // that left are removed.
    void appendDelegate(GameDelegateFor<const qv::rsp_teamroom&>* listener) { m_roomListeners.append(listener); }
    void removeDelegate(GameDelegateBase* listener) { m_roomListeners.remove(listener); }
    // The invitation callback (owned; the previous one is deleted, null clears): each rsp_beinvite_game.
    void setBeInviteDelegate(GameDelegateFor<const qv::rsp_beinvite_game&>* callback)
    {
        m_inviteCallback.set(callback);
    }

    bool onRspTeamRoom(const qv::rsp_teamroom& message);
    bool onRspInviteGame(const qv::rsp_invite_game& message);
    bool onRspBeInviteGame(const qv::rsp_beinvite_game& message);
    bool onRspOptTeamRoom(const qv::rsp_opt_teamroom& message);

private:
    friend class GameDataManager<PlayerInviteManager>;
    PlayerInviteManager();
    ~PlayerInviteManager() override = default;

    int m_roomId = 0;
    std::vector<std::unique_ptr<QuorGameObjMemberInfo>> m_members;
    GameTypedList<const qv::rsp_teamroom&> m_roomListeners;
    GameTypedSlot<const qv::rsp_beinvite_game&> m_inviteCallback;
};
