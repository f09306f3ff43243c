// Team-room pushes, room requests and invitations.
#include "data/PlayerInviteManager.h"

#include "Widget/DialogWaiting.h"
#include "core/GameDelegate.h"

#include "msg_invite.pb.h"

#include <algorithm>

// Mirrors the team room from rsp_teamroom pushes: each push is merged into the member list, shown
// to the listeners, and then members that left are dropped. The requests only read the stored room
// id and change no state here. The replies to the room and invite requests leave the room alone
// too, and a received invitation goes to a single callback.
PlayerInviteManager::PlayerInviteManager()
{
    registerHandler(MakeDelegate(this, &PlayerInviteManager::onRspTeamRoom));
    registerHandler(MakeDelegate(this, &PlayerInviteManager::onRspInviteGame));
    registerHandler(MakeDelegate(this, &PlayerInviteManager::onRspBeInviteGame));
    registerHandler(MakeDelegate(this, &PlayerInviteManager::onRspOptTeamRoom));
}

// Destroys the member records, so pointers obtained from the list getters must not be used after
// it.
void PlayerInviteManager::clearData()
{
    m_roomId = 0;
    m_members.clear();
}

QuorGameObjMemberInfo* PlayerInviteManager::getListByIndex(int index) const
{
    if (index < 0 || index >= getListCount()) return nullptr;
    return m_members[static_cast<size_t>(index)].get();
}

QuorGameObjMemberInfo* PlayerInviteManager::getListByUId(int userid) const
{
    for (const auto& member : m_members)
        if (member->user && member->user->userid == userid) return member.get();
    return nullptr;
}

QuorGameObjMemberInfo* PlayerInviteManager::getCaptain() const
{
    for (const auto& member : m_members)
        if (member->memtype == kCaptain) return member.get();
    return nullptr;
}

// Before the first push, or when the own id is not among the members, the lookup gives null and
// the answer is false.
bool PlayerInviteManager::isCaptain() const
{
    const QuorGameObjMemberInfo* me = getListByUId(userId());
    return me && me->memtype == kCaptain;
}

int PlayerInviteManager::onReqOptTeamRoom(int action, int modelId)
{
    qv::req_opt_teamroom req;
    req.set_action(action);
    // Each optional field goes with one action only: in room 12, action 1 with model id 5 sends
    // the action and room id 12, and the 5 is ignored.
    if (action == kActionLeave) req.set_roomid(m_roomId);
    if (action == kActionCreate && modelId != -1) req.set_modelid(modelId);
    return send(req);
}

int PlayerInviteManager::onReqIniviteGame(const std::vector<int>& userIds)
{
    qv::req_invite_game req;
    req.set_roomid(m_roomId);
    for (int id : userIds) req.add_userlist(id);
    return send(req);
}

int PlayerInviteManager::onReqAgreeInvite(int touserid, int roomid)
{
    qv::req_agree_invite req;
    req.set_touserid(touserid);
    req.set_roomid(roomid);
    return send(req);
}

int PlayerInviteManager::onReqApplyInvite(int roomid)
{
    qv::req_apply_invite req;
    req.set_userid(userId());
    req.set_roomid(roomid);
    return send(req);
}

bool PlayerInviteManager::onRspTeamRoom(const qv::rsp_teamroom& rsp)
{
    // A create push starts from an empty room, while other pushes are changes to the present list,
    // and members they do not mention stay. This has to run before the room id is stored, because
    // clearData() resets the id to 0.
    if (rsp.action() == kActionCreate) clearData();
    if (rsp.has_roomid()) m_roomId = rsp.roomid();
    for (const qv::obj_member_info& entry : rsp.members()) {
        QuorGameObjMemberInfo* member = getListByUId(entry.user().userid());
        if (!member) {
            m_members.push_back(std::make_unique<QuorGameObjMemberInfo>());
            member = m_members.back().get();
        }
        member->opt = entry.opt();
        // A member's profile has no owner: filling it never touches the player's own record.
        if (!member->user) member->user = std::make_unique<QuorGameObjUser>();
        member->user->resetData(entry.user());
        // An entry without memtype keeps the role known so far; copying the unset field would
        // overwrite it with the field's default.
        if (entry.has_memtype()) member->memtype = entry.memtype();
    }

    // A listener may end this manager's life during the calls. The token is taken beforehand so
    // that the check after them can return without touching m_members.
    const AliveToken alive = aliveToken();
    m_roomListeners.invokeAll(rsp);
    if (!alive) return true;

    // Removal comes last so that listeners can still look up who left. The remaining members keep
    // their order: opt values 0, 1, 0 leave the first and the third.
    m_members.erase(
        std::remove_if(m_members.begin(), m_members.end(), [](const auto& m) { return m->opt == kMemberLeft; }),
        m_members.end());
    return true;
}

bool PlayerInviteManager::onRspInviteGame(const qv::rsp_invite_game& message)
{
    const qv::obj_result& result = message.result();
    if (result.has_tip()) showTip(result.tip());
    return true;
}

bool PlayerInviteManager::onRspBeInviteGame(const qv::rsp_beinvite_game& message)
{
    m_inviteCallback.invoke(message);
    return true;
}

bool PlayerInviteManager::onRspOptTeamRoom(const qv::rsp_opt_teamroom& message)
{
    // The waiting dialog closes on any reply, with or without a tip. The room itself changes only
    // when an rsp_teamroom push arrives.
    DialogWaiting::hide();
    const qv::obj_result& result = message.result();
    if (result.has_tip()) showTip(result.tip());
    return true;
}
