// The prototype registry and the list of message types the client can receive.
#include "core/GameMessagePool.h"

#include "msg_articles.pb.h"
#include "msg_cdkey.pb.h"
#include "msg_charge.pb.h"
#include "msg_chat.pb.h"
#include "msg_checkin.pb.h"
#include "msg_commtip.pb.h"
#include "msg_fight.pb.h"
#include "msg_friend.pb.h"
#include "msg_gainitem.pb.h"
#include "msg_grade.pb.h"
#include "msg_guide.pb.h"
#include "msg_head.pb.h"
#include "msg_heart.pb.h"
#include "msg_invite.pb.h"
#include "msg_leveltask.pb.h"
#include "msg_loginprize.pb.h"
#include "msg_mail.pb.h"
#include "msg_npc.pb.h"
#include "msg_presentgame.pb.h"
#include "msg_quorhall.pb.h"
#include "msg_quorregister.pb.h"
#include "msg_rank.pb.h"
#include "msg_season.pb.h"
#include "msg_serverrestart.pb.h"
#include "msg_seven.pb.h"
#include "msg_share.pb.h"
#include "msg_shop.pb.h"
#include "msg_skill.pb.h"
#include "msg_skilleffect.pb.h"
#include "msg_spirite.pb.h"
#include "msg_task.pb.h"
#include "msg_update.pb.h"
#include "msg_upstarconf.pb.h"
#include "obj_user.pb.h"

namespace {

// Null until the first getInstance() and again after destroy(), so a later getInstance() builds an
// empty pool that needs initPrototype() once more.
GameMessagePool* g_pool = nullptr;

}  // namespace

GameMessagePool* GameMessagePool::getInstance()
{
    if (!g_pool) g_pool = new GameMessagePool();
    return g_pool;
}

// Harmless when no pool exists, since deleting null does nothing. Pointers to the pool handed out
// earlier, such as the one each decoder receives in GameManager::connectServer, dangle after this
// call.
void GameMessagePool::destroy()
{
    delete g_pool;
    g_pool = nullptr;
}

// Files one prototype under two keys: the type name, which CreateMessageLite searches, and the
// wire id, the key a received frame carries. The pointer itself is stored, not a copy, so the
// prototype has to outlive the pool; protobuf's default instances do. Null is ignored.
void GameMessagePool::appendPrototype(const google::protobuf::MessageLite* prototype)
{
    if (!prototype) return;
    const std::string name = prototype->GetTypeName();
    // A second prototype of the same name replaces the first, so registering the whole list again
    // does no harm.
    m_prototypes[name] = prototype;
    const int id = QuorProtoMgr::getProtoIndex(name.c_str());
    // A negative index means the name has no wire id. Such a type can still be created by name,
    // but it gets no entry by id.
    if (id >= 0) m_byId[id] = prototype;
}

// New() makes an empty message of the prototype's own class, which the caller then owns and must
// delete. A name that was not registered gives null, so the result has to be checked. The lookup
// uses find because indexing the map would insert an empty entry for an unknown name.
google::protobuf::MessageLite* GameMessagePool::CreateMessageLite(const std::string& typeName) const
{
    auto it = m_prototypes.find(typeName);
    return it == m_prototypes.end() ? nullptr : it->second->New();
}

// Has to run before the first frame arrives; GameManager::init() calls it at launch. A type
// missing from this list fails quietly: GameMessage::takeFrame accepts its known id but finds no
// prototype and copies no payload, getMsg(0) then returns null, and onHandler skips the frame
// without calling the handler registered for it. A new receivable message therefore needs an entry
// here as well as a wire id and a handler.
void GameMessagePool::initPrototype()
{
    // The array is needed just during this call, while the default instances it points to are
    // static objects of the generated code, shared and read-only. They serve as patterns for New()
    // and are not filled with received data. Besides the rsp_ messages the list holds obj_user,
    // which is registered in the same way.
    const google::protobuf::MessageLite* const prototypes[] = {
        &qv::rsp_articles::default_instance(),
        &qv::rsp_my_articles::default_instance(),
        &qv::rsp_npc::default_instance(),
        &qv::rsp_spirit::default_instance(),
        &qv::rsp_my_spirite::default_instance(),
        &qv::rsp_free_spirite::default_instance(),
        &qv::rsp_active_skill::default_instance(),
        &qv::rsp_passive_skill::default_instance(),
        &qv::rsp_gift_skill::default_instance(),
        &qv::rsp_moveskill_info::default_instance(),
        &qv::rsp_skill_effect::default_instance(),
        &qv::rsp_upstar_conf::default_instance(),
        &qv::rsp_spirite_upstar::default_instance(),
        &qv::rsp_heart::default_instance(),
        &qv::rsp_register::default_instance(),
        &qv::rsp_login::default_instance(),
        &qv::rsp_confstring::default_instance(),
        &qv::rsp_presence_hall::default_instance(),
        &qv::rsp_hall::default_instance(),
        &qv::rsp_gameserver::default_instance(),
        &qv::rsp_account_relogin::default_instance(),
        &qv::rsp_appserverdown::default_instance(),
        &qv::rsp_change_nick::default_instance(),
        &qv::rsp_commtip::default_instance(),
        &qv::rsp_match_game::default_instance(),
        &qv::rsp_cancel_match::default_instance(),
        &qv::rsp_notiry_match_success::default_instance(),
        &qv::rsp_chose_room::default_instance(),
        &qv::rsp_presenceout_game::default_instance(),
        &qv::rsp_chose_spirite::default_instance(),
        &qv::rsp_goto_battle::default_instance(),
        &qv::rsp_wait_goto_battle::default_instance(),
        &qv::rsp_chose_info::default_instance(),
        &qv::rsp_fight_scene::default_instance(),
        &qv::rsp_notify_move::default_instance(),
        &qv::rsp_notify_skill::default_instance(),
        &qv::rsp_notify_trigger_effect::default_instance(),
        &qv::rsp_revise_time::default_instance(),
        &qv::rsp_fight_result::default_instance(),
        &qv::rsp_fight_rank::default_instance(),
        &qv::rsp_norify_moveskill::default_instance(),
        &qv::rsp_re_connect::default_instance(),
        &qv::rsp_change_skill_direction::default_instance(),
        &qv::rsp_stop_moveskill::default_instance(),
        &qv::rsp_fight_tip::default_instance(),
        &qv::rsp_fight_ping::default_instance(),
        &qv::rsp_change_flog::default_instance(),
        &qv::rsp_shop::default_instance(),
        &qv::rsp_buy_shopitem::default_instance(),
        &qv::rsp_my_friend::default_instance(),
        &qv::rsp_opt_friend::default_instance(),
        &qv::rsp_near_player::default_instance(),
        &qv::rsp_opt_teamroom::default_instance(),
        &qv::rsp_teamroom::default_instance(),
        &qv::rsp_invite_game::default_instance(),
        &qv::rsp_beinvite_game::default_instance(),
        &qv::rsp_chat::default_instance(),
        &qv::rsp_world_chat::default_instance(),
        &qv::rsp_chat_content::default_instance(),
        &qv::rsp_mail::default_instance(),
        &qv::rsp_opt_mail::default_instance(),
        &qv::obj_user::default_instance(),
        &qv::rsp_grade::default_instance(),
        &qv::rsp_head::default_instance(),
        &qv::rsp_myhead::default_instance(),
        &qv::rsp_change_head::default_instance(),
        &qv::rsp_rank::default_instance(),
        &qv::rsp_spirite_rank::default_instance(),
        &qv::rsp_spirite_star_rank::default_instance(),
        &qv::rsp_flog_rank::default_instance(),
        &qv::rsp_login_prize::default_instance(),
        &qv::rsp_open_login_prize::default_instance(),
        &qv::rsp_charge_list::default_instance(),
        &qv::rsp_mycharge::default_instance(),
        &qv::rsp_charge_order::default_instance(),
        &qv::rsp_checkin::default_instance(),
        &qv::rsp_mycheckin::default_instance(),
        &qv::rsp_myguidelist::default_instance(),
        &qv::rsp_season_award::default_instance(),
        &qv::rsp_cdkey_award::default_instance(),
        &qv::rsp_update::default_instance(),
        &qv::rsp_share_finish::default_instance(),
        &qv::rsp_server_restart::default_instance(),
        &qv::rsp_gain_item::default_instance(),
        &qv::rsp_myseven::default_instance(),
        &qv::rsp_take_seven_award::default_instance(),
        &qv::rsp_my_task::default_instance(),
        &qv::rsp_task_award::default_instance(),
        &qv::rsp_task_active_award::default_instance(),
        &qv::rsp_level_award::default_instance(),
        &qv::rsp_take_level_award::default_instance(),
    };
    // The order of the entries does not matter, because each has a type name of its own and
    // lookups go by key.
    for (const google::protobuf::MessageLite* prototype : prototypes) appendPrototype(prototype);
}
