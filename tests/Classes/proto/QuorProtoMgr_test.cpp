// The id table: every class with a wire id maps to it and back, and the table's edges stay closed.
#include "proto/QuorProtoMgr.h"

#include <climits>
#include <iterator>
#include <string>

#include <gtest/gtest.h>

#include "AllMessages.h"

namespace {

// Checks the two lookups of QuorProtoMgr, name to id and id to name, against two lists.
// kIdsWithClass ties ids to generated message classes and takes each name from the class itself,
// while kAllNames spells out the name for every id by position, including ids that have no class
// here. The tests run the lookups in both directions over these lists and then probe ids and names
// that lie just outside them. No state is passed between the tests, so their order does not
// matter.
struct IdCase {
    int id;
    // Points to the default instance that protobuf owns and keeps for the life of the program, so
    // nothing here frees it. The test uses it just to ask for the type name.
    const google::protobuf::MessageLite* prototype;
};

// The ids whose messages have a class; the other sixteen ids are the servers' own traffic.
const IdCase kIdsWithClass[] = {
    {0, &qv::req_register::default_instance()},
    {1, &qv::rsp_register::default_instance()},
    {2, &qv::req_login::default_instance()},
    {3, &qv::rsp_login::default_instance()},
    {4, &qv::req_presence_hall::default_instance()},
    {5, &qv::rsp_presence_hall::default_instance()},
    {6, &qv::req_hall::default_instance()},
    {7, &qv::rsp_hall::default_instance()},
    {8, &qv::req_confstring::default_instance()},
    {9, &qv::rsp_confstring::default_instance()},
    {10, &qv::req_articles::default_instance()},
    {11, &qv::rsp_articles::default_instance()},
    {12, &qv::req_spirite::default_instance()},
    {13, &qv::rsp_spirit::default_instance()},
    {14, &qv::req_my_spirite::default_instance()},
    {15, &qv::rsp_my_spirite::default_instance()},
    {16, &qv::req_upstar_conf::default_instance()},
    {17, &qv::rsp_upstar_conf::default_instance()},
    {18, &qv::req_skill_effect::default_instance()},
    {19, &qv::rsp_skill_effect::default_instance()},
    {20, &qv::req_active_skill::default_instance()},
    {21, &qv::rsp_active_skill::default_instance()},
    {22, &qv::req_passive_skill::default_instance()},
    {23, &qv::rsp_passive_skill::default_instance()},
    {24, &qv::req_gift_skill::default_instance()},
    {25, &qv::rsp_gift_skill::default_instance()},
    {26, &qv::req_npc::default_instance()},
    {27, &qv::rsp_npc::default_instance()},
    {28, &qv::req_heart::default_instance()},
    {29, &qv::rsp_heart::default_instance()},
    {30, &qv::req_gameserver::default_instance()},
    {31, &qv::rsp_gameserver::default_instance()},
    {32, &qv::req_presence_game::default_instance()},
    {33, &qv::rsp_chose_room::default_instance()},
    {34, &qv::rsp_presenceout_game::default_instance()},
    {35, &qv::req_chose_spirite::default_instance()},
    {36, &qv::rsp_chose_spirite::default_instance()},
    {37, &qv::rsp_goto_battle::default_instance()},
    {38, &qv::req_attr_effect::default_instance()},
    {39, &qv::rsp_attr_effect::default_instance()},
    {40, &qv::req_match_game::default_instance()},
    {41, &qv::rsp_match_game::default_instance()},
    {42, &qv::req_cancel_match::default_instance()},
    {43, &qv::rsp_cancel_match::default_instance()},
    {44, &qv::rsp_notiry_match_success::default_instance()},
    {55, &qv::rsp_commtip::default_instance()},
    {56, &qv::req_offline::default_instance()},
    {57, &qv::req_move::default_instance()},
    {58, &qv::rsp_notify_move::default_instance()},
    {59, &qv::req_skill::default_instance()},
    {60, &qv::rsp_notify_skill::default_instance()},
    {61, &qv::rsp_fight_scene::default_instance()},
    {62, &qv::req_revise_time::default_instance()},
    {63, &qv::rsp_revise_time::default_instance()},
    {64, &qv::rsp_notify_trigger_effect::default_instance()},
    {65, &qv::rsp_fight_result::default_instance()},
    {66, &qv::rsp_fight_rank::default_instance()},
    {67, &qv::req_shop::default_instance()},
    {68, &qv::rsp_shop::default_instance()},
    {69, &qv::req_buy_shopitem::default_instance()},
    {70, &qv::rsp_buy_shopitem::default_instance()},
    {71, &qv::req_my_articles::default_instance()},
    {72, &qv::rsp_my_articles::default_instance()},
    {73, &qv::req_my_friend::default_instance()},
    {74, &qv::rsp_my_friend::default_instance()},
    {75, &qv::req_opt_friend::default_instance()},
    {76, &qv::rsp_opt_friend::default_instance()},
    {77, &qv::req_change_nick::default_instance()},
    {78, &qv::rsp_change_nick::default_instance()},
    {79, &qv::req_opt_teamroom::default_instance()},
    {80, &qv::rsp_teamroom::default_instance()},
    {81, &qv::req_invite_game::default_instance()},
    {82, &qv::rsp_invite_game::default_instance()},
    {83, &qv::rsp_beinvite_game::default_instance()},
    {84, &qv::req_agree_invite::default_instance()},
    {85, &qv::rsp_opt_teamroom::default_instance()},
    {88, &qv::req_chat::default_instance()},
    {89, &qv::rsp_chat::default_instance()},
    {90, &qv::req_mail::default_instance()},
    {91, &qv::rsp_mail::default_instance()},
    {92, &qv::req_opt_mail::default_instance()},
    {93, &qv::rsp_opt_mail::default_instance()},
    {96, &qv::obj_user::default_instance()},
    {97, &qv::rsp_norify_moveskill::default_instance()},
    {98, &qv::req_moveskill_info::default_instance()},
    {99, &qv::rsp_moveskill_info::default_instance()},
    {100, &qv::req_grade::default_instance()},
    {101, &qv::rsp_grade::default_instance()},
    {102, &qv::req_re_connect::default_instance()},
    {103, &qv::rsp_re_connect::default_instance()},
    {104, &qv::req_change_skill_direction::default_instance()},
    {105, &qv::rsp_change_skill_direction::default_instance()},
    {106, &qv::rsp_stop_moveskill::default_instance()},
    {107, &qv::rsp_fight_tip::default_instance()},
    {108, &qv::req_head::default_instance()},
    {109, &qv::rsp_head::default_instance()},
    {110, &qv::req_myhead::default_instance()},
    {111, &qv::rsp_myhead::default_instance()},
    {112, &qv::req_change_head::default_instance()},
    {113, &qv::rsp_change_head::default_instance()},
    {114, &qv::req_spirite_upstar::default_instance()},
    {115, &qv::rsp_spirite_upstar::default_instance()},
    {116, &qv::req_rank::default_instance()},
    {117, &qv::rsp_rank::default_instance()},
    {118, &qv::rsp_login_prize::default_instance()},
    {119, &qv::req_open_login_prize::default_instance()},
    {120, &qv::rsp_open_login_prize::default_instance()},
    {121, &qv::req_charge_list::default_instance()},
    {122, &qv::rsp_charge_list::default_instance()},
    {123, &qv::req_mycharge::default_instance()},
    {124, &qv::rsp_mycharge::default_instance()},
    {125, &qv::req_login_prize::default_instance()},
    {128, &qv::req_fight_ping::default_instance()},
    {129, &qv::rsp_fight_ping::default_instance()},
    {130, &qv::req_charge_order::default_instance()},
    {131, &qv::rsp_charge_order::default_instance()},
    {132, &qv::req_mycheckin::default_instance()},
    {133, &qv::rsp_mycheckin::default_instance()},
    {134, &qv::req_checkin::default_instance()},
    {135, &qv::rsp_checkin::default_instance()},
    {136, &qv::req_spirite_rank::default_instance()},
    {137, &qv::rsp_spirite_rank::default_instance()},
    {138, &qv::req_myguidelist::default_instance()},
    {139, &qv::rsp_myguidelist::default_instance()},
    {140, &qv::req_finish_guide::default_instance()},
    {141, &qv::rsp_season_award::default_instance()},
    {142, &qv::req_spirite_star_rank::default_instance()},
    {143, &qv::rsp_spirite_star_rank::default_instance()},
    {144, &qv::req_update::default_instance()},
    {145, &qv::rsp_update::default_instance()},
    {146, &qv::req_cdkey_award::default_instance()},
    {147, &qv::rsp_cdkey_award::default_instance()},
    {148, &qv::req_free_spirite::default_instance()},
    {149, &qv::rsp_free_spirite::default_instance()},
    {150, &qv::req_flog_rank::default_instance()},
    {151, &qv::rsp_flog_rank::default_instance()},
    {152, &qv::rsp_change_flog::default_instance()},
    {153, &qv::req_near_player::default_instance()},
    {154, &qv::rsp_near_player::default_instance()},
    {155, &qv::req_world_chat::default_instance()},
    {156, &qv::rsp_world_chat::default_instance()},
    {157, &qv::req_chat_content::default_instance()},
    {158, &qv::rsp_chat_content::default_instance()},
    {159, &qv::req_share_finish::default_instance()},
    {160, &qv::rsp_share_finish::default_instance()},
    {161, &qv::rsp_gain_item::default_instance()},
    {162, &qv::rsp_server_restart::default_instance()},
    {163, &qv::req_apply_invite::default_instance()},
    {164, &qv::rsp_wait_goto_battle::default_instance()},
    {165, &qv::rsp_chose_info::default_instance()},
    {166, &qv::req_myseven::default_instance()},
    {167, &qv::rsp_myseven::default_instance()},
    {168, &qv::req_take_seven_award::default_instance()},
    {169, &qv::rsp_take_seven_award::default_instance()},
    {170, &qv::req_my_task::default_instance()},
    {171, &qv::rsp_my_task::default_instance()},
    {172, &qv::req_task_award::default_instance()},
    {173, &qv::rsp_task_award::default_instance()},
    {174, &qv::req_task_active_award::default_instance()},
    {175, &qv::rsp_task_active_award::default_instance()},
    {176, &qv::req_level_award::default_instance()},
    {177, &qv::rsp_level_award::default_instance()},
    {178, &qv::req_take_level_award::default_instance()},
    {179, &qv::rsp_take_level_award::default_instance()},
};

// The whole table, by id.
const char* const kAllNames[] = {
    // 0-9
    "qv.req_register",
    "qv.rsp_register",
    "qv.req_login",
    "qv.rsp_login",
    "qv.req_presence_hall",
    "qv.rsp_presence_hall",
    "qv.req_hall",
    "qv.rsp_hall",
    "qv.req_confstring",
    "qv.rsp_confstring",
    // 10-19
    "qv.req_articles",
    "qv.rsp_articles",
    "qv.req_spirite",
    "qv.rsp_spirit",
    "qv.req_my_spirite",
    "qv.rsp_my_spirite",
    "qv.req_upstar_conf",
    "qv.rsp_upstar_conf",
    "qv.req_skill_effect",
    "qv.rsp_skill_effect",
    // 20-29
    "qv.req_active_skill",
    "qv.rsp_active_skill",
    "qv.req_passive_skill",
    "qv.rsp_passive_skill",
    "qv.req_gift_skill",
    "qv.rsp_gift_skill",
    "qv.req_npc",
    "qv.rsp_npc",
    "qv.req_heart",
    "qv.rsp_heart",
    // 30-39
    "qv.req_gameserver",
    "qv.rsp_gameserver",
    "qv.req_presence_game",
    "qv.rsp_chose_room",
    "qv.rsp_presenceout_game",
    "qv.req_chose_spirite",
    "qv.rsp_chose_spirite",
    "qv.rsp_goto_battle",
    "qv.req_attr_effect",
    "qv.rsp_attr_effect",
    // 40-49
    "qv.req_match_game",
    "qv.rsp_match_game",
    "qv.req_cancel_match",
    "qv.rsp_cancel_match",
    "qv.rsp_notiry_match_success",
    "qv.req_queryuser",
    "qv.rsp_queryuser",
    "qv.req_notiry_present_game",
    "qv.rsp_notiry_present_game",
    "qv.req_userinfo",
    // 50-59
    "qv.rsp_userinfo",
    "qv.req_initplaygameuser",
    "qv.rsp_initplaygameuser",
    "qv.req_appgamestart",
    "qv.rsp_appgamestart",
    "qv.rsp_commtip",
    "qv.req_offline",
    "qv.req_move",
    "qv.rsp_notify_move",
    "qv.req_skill",
    // 60-69
    "qv.rsp_notify_skill",
    "qv.rsp_fight_scene",
    "qv.req_revise_time",
    "qv.rsp_revise_time",
    "qv.rsp_notify_trigger_effect",
    "qv.rsp_fight_result",
    "qv.rsp_fight_rank",
    "qv.req_shop",
    "qv.rsp_shop",
    "qv.req_buy_shopitem",
    // 70-79
    "qv.rsp_buy_shopitem",
    "qv.req_my_articles",
    "qv.rsp_my_articles",
    "qv.req_my_friend",
    "qv.rsp_my_friend",
    "qv.req_opt_friend",
    "qv.rsp_opt_friend",
    "qv.req_change_nick",
    "qv.rsp_change_nick",
    "qv.req_opt_teamroom",
    // 80-89
    "qv.rsp_teamroom",
    "qv.req_invite_game",
    "qv.rsp_invite_game",
    "qv.rsp_beinvite_game",
    "qv.req_agree_invite",
    "qv.rsp_opt_teamroom",
    "qv.req_notiry_gameserver_match_success",
    "qv.rsp_notiry_gameserver_match_success",
    "qv.req_chat",
    "qv.rsp_chat",
    // 90-99
    "qv.req_mail",
    "qv.rsp_mail",
    "qv.req_opt_mail",
    "qv.rsp_opt_mail",
    "qv.req_settleuser",
    "qv.rsp_settleuser",
    "qv.obj_user",
    "qv.rsp_norify_moveskill",
    "qv.req_moveskill_info",
    "qv.rsp_moveskill_info",
    // 100-109
    "qv.req_grade",
    "qv.rsp_grade",
    "qv.req_re_connect",
    "qv.rsp_re_connect",
    "qv.req_change_skill_direction",
    "qv.rsp_change_skill_direction",
    "qv.rsp_stop_moveskill",
    "qv.rsp_fight_tip",
    "qv.req_head",
    "qv.rsp_head",
    // 110-119
    "qv.req_myhead",
    "qv.rsp_myhead",
    "qv.req_change_head",
    "qv.rsp_change_head",
    "qv.req_spirite_upstar",
    "qv.rsp_spirite_upstar",
    "qv.req_rank",
    "qv.rsp_rank",
    "qv.rsp_login_prize",
    "qv.req_open_login_prize",
    // 120-129
    "qv.rsp_open_login_prize",
    "qv.req_charge_list",
    "qv.rsp_charge_list",
    "qv.req_mycharge",
    "qv.rsp_mycharge",
    "qv.req_login_prize",
    "qv.req_notify_charge",
    "qv.rsq_notify_charge",
    "qv.req_fight_ping",
    "qv.rsp_fight_ping",
    // 130-139
    "qv.req_charge_order",
    "qv.rsp_charge_order",
    "qv.req_mycheckin",
    "qv.rsp_mycheckin",
    "qv.req_checkin",
    "qv.rsp_checkin",
    "qv.req_spirite_rank",
    "qv.rsp_spirite_rank",
    "qv.req_myguidelist",
    "qv.rsp_myguidelist",
    // 140-149
    "qv.req_finish_guide",
    "qv.rsp_season_award",
    "qv.req_spirite_star_rank",
    "qv.rsp_spirite_star_rank",
    "qv.req_update",
    "qv.rsp_update",
    "qv.req_cdkey_award",
    "qv.rsp_cdkey_award",
    "qv.req_free_spirite",
    "qv.rsp_free_spirite",
    // 150-159
    "qv.req_flog_rank",
    "qv.rsp_flog_rank",
    "qv.rsp_change_flog",
    "qv.req_near_player",
    "qv.rsp_near_player",
    "qv.req_world_chat",
    "qv.rsp_world_chat",
    "qv.req_chat_content",
    "qv.rsp_chat_content",
    "qv.req_share_finish",
    // 160-169
    "qv.rsp_share_finish",
    "qv.rsp_gain_item",
    "qv.rsp_server_restart",
    "qv.req_apply_invite",
    "qv.rsp_wait_goto_battle",
    "qv.rsp_chose_info",
    "qv.req_myseven",
    "qv.rsp_myseven",
    "qv.req_take_seven_award",
    "qv.rsp_take_seven_award",
    // 170-179
    "qv.req_my_task",
    "qv.rsp_my_task",
    "qv.req_task_award",
    "qv.rsp_task_award",
    "qv.req_task_active_award",
    "qv.rsp_task_active_award",
    "qv.req_level_award",
    "qv.rsp_level_award",
    "qv.req_take_level_award",
    "qv.rsp_take_level_award",
};

// Starts from the compiled classes, so a message that is renamed in the schema but not in the id
// table fails here. The round trip is name to id, then the expected id back to a name, with both
// results compared to the row.
TEST(QuorProtoMgr, EveryClassWithAnIdMapsToItAndBack)
{
    // The table has 180 ids, 0 to 179, and sixteen of them have no class: 45 to 54, 86, 87, 94,
    // 95, 126 and 127. That leaves 164 rows. The fixed number catches a row that gets lost, which
    // the loop alone would pass over in silence.
    ASSERT_EQ(std::size(kIdsWithClass), 164u);
    // The position in the list is not the id, because ids without a class are left out: the row
    // after id 44 is id 55. Each row therefore carries its own id.
    for (const IdCase& c : kIdsWithClass) {
        // Gives the full name with the package, such as "qv.req_login" for id 2, which is the form
        // the table uses. It works on MessageLite, so the lite runtime without descriptors is
        // enough. The local string keeps the characters alive for the c_str() call below.
        const std::string typeName = c.prototype->GetTypeName();
        EXPECT_EQ(QuorProtoMgr::getProtoIndex(typeName.c_str()), c.id) << typeName;
        // Looks up the expected id from the row, not the result of the call above, so each
        // direction is judged on its own and a failure shows which one is off.
        const char* name = QuorProtoMgr::getProtoName(c.id);
        // Must stop the test on null, because comparing a std::string with a null pointer on the
        // next line is undefined.
        ASSERT_NE(name, nullptr) << c.id;
        // One side is a std::string, so this compares the characters and not two addresses.
        EXPECT_EQ(typeName, name) << c.id;
    }
}

// Walks the ids instead of the classes, so it also reaches the sixteen ids that the test above
// cannot cover. A name lookup returns a single id, so if two ids shared a name, at least one of
// them would fail to come back as itself.
TEST(QuorProtoMgr, EveryIdIsTheOnlyOneWithItsName)
{
    for (int id = 0; id < QuorProtoMgr::kProtoCount; ++id) {
        const char* name = QuorProtoMgr::getProtoName(id);
        // Guards the next line, which reads from the pointer. A gap in the table ends the test
        // here with the id in the message.
        ASSERT_NE(name, nullptr) << id;
        // Takes exactly three characters and does not look for the end of the string first, so it
        // relies on the name being at least that long.
        EXPECT_EQ(std::string(name, 3), "qv.") << id;
        // For id 45 the name is "qv.req_queryuser", and looking that name up has to give 45 again.
        EXPECT_EQ(QuorProtoMgr::getProtoIndex(name), id) << name;
    }
}

// The round trip alone cannot tell when two names without a class have changed places: with 45 and
// 46 swapped, both lookups would still agree with each other. Comparing with a fixed list by
// position catches that.
TEST(QuorProtoMgr, TheTableHoldsEveryNameAtItsId)
{
    // The list is indexed by id below, so both sizes have to match before the loop or it could
    // read past the end. A name added to the table without one in the list, or the other way
    // round, also stops here.
    ASSERT_EQ(std::size(kAllNames), static_cast<size_t>(QuorProtoMgr::kProtoCount));
    for (int id = 0; id < QuorProtoMgr::kProtoCount; ++id) {
        const char* name = QuorProtoMgr::getProtoName(id);
        ASSERT_NE(name, nullptr) << id;
        // Compares characters, not pointers. The spelling has to match exactly, including forms
        // such as "qv.rsp_notiry_match_success" at 44 and "qv.rsq_notify_charge" at 127, so
        // tidying a name on one side breaks the test.
        EXPECT_STREQ(name, kAllNames[id]) << id;
    }
}

// Tests both edges from each side: the first and last ids must have a name, and the values next to
// them must give null rather than a read outside the table.
TEST(QuorProtoMgr, IdsOutsideTheTableHaveNoName)
{
    EXPECT_STREQ(QuorProtoMgr::getProtoName(0), "qv.req_register");
    // The last valid id, one below the count of 180; an off-by-one in the upper check would lose
    // this name.
    EXPECT_STREQ(QuorProtoMgr::getProtoName(179), "qv.rsp_take_level_award");
    // 180 is the first id past the end and -1 the first before the start. -1 is also what
    // getProtoIndex() returns for an unknown name, so a failed lookup passed straight on gives
    // null. 65535 is the largest unsigned 16-bit value, and the two int limits would show a range
    // check that overflows.
    for (int id : {180, -1, 65535, INT_MAX, INT_MIN}) EXPECT_EQ(QuorProtoMgr::getProtoName(id), nullptr) << id;
}

// The name lookup has to match the whole string exactly. The accepted names come first, so the -1
// results further down cannot come from a lookup that refuses everything.
TEST(QuorProtoMgr, NamesOutsideTheTableHaveNoId)
{
    // This name has neither the req_ nor the rsp_ form, yet it holds an id, so names cannot be
    // filtered by those prefixes.
    EXPECT_EQ(QuorProtoMgr::getProtoIndex("qv.obj_user"), 96);
    // The reply at 13 is spelled without the final e that its request at 12, "qv.req_spirite",
    // carries. Deriving one name from the other would miss it.
    EXPECT_EQ(QuorProtoMgr::getProtoIndex("qv.rsp_spirit"), 13);
    // Near misses of id 0 make up most of the middle: no package, other letter case in the package
    // or the name, a trailing space, and the last letter cut off. The last four are well-formed
    // names in the package that do not occur in kAllNames, so a correct prefix alone must not be
    // enough.
    const char* unknown[] = {nullptr,
                             "",
                             "qv.",
                             "req_register",  // without the package prefix
                             "QV.req_register",
                             "qv.REQ_REGISTER",
                             "qv.req_register ",
                             "qv.req_registe",
                             "qv.rsp_appserverdown",
                             "qv.rsp_account_relogin",
                             "qv.obj_result",
                             "qv.obj_itemcnt"};
    // The first entry is a null pointer, for which the lookup must return -1 like for the rest.
    // The message chooses a text of its own for that entry instead of streaming the null pointer.
    for (const char* name : unknown) EXPECT_EQ(QuorProtoMgr::getProtoIndex(name), -1) << (name ? name : "(null)");
}

}  // namespace
