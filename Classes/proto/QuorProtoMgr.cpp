// The fixed table of message type names; a message's wire id is its index here.
#include "proto/QuorProtoMgr.h"

#include <cstring>

namespace {

// Translates between message ids and type names, in both directions, through one constant array.
// The position of a string is its id: getProtoName indexes the array directly, and getProtoIndex
// searches it by calling getProtoName for one id after another. Nothing is built at run time and
// no state changes, so the two can be called in any order. Inserting, removing or moving a row
// shifts the ids of other rows, and both ends of a connection must agree on them; a new message
// therefore belongs at the end, with kProtoCount raised by one.
const char* const protoNameTable[QuorProtoMgr::kProtoCount] = {
    "qv.req_register",                         // 0
    "qv.rsp_register",                         // 1
    "qv.req_login",                            // 2
    "qv.rsp_login",                            // 3
    "qv.req_presence_hall",                    // 4
    "qv.rsp_presence_hall",                    // 5
    "qv.req_hall",                             // 6
    "qv.rsp_hall",                             // 7
    "qv.req_confstring",                       // 8
    "qv.rsp_confstring",                       // 9
    "qv.req_articles",                         // 10
    "qv.rsp_articles",                         // 11
    "qv.req_spirite",                          // 12
    "qv.rsp_spirit",                           // 13
    "qv.req_my_spirite",                       // 14
    "qv.rsp_my_spirite",                       // 15
    "qv.req_upstar_conf",                      // 16
    "qv.rsp_upstar_conf",                      // 17
    "qv.req_skill_effect",                     // 18
    "qv.rsp_skill_effect",                     // 19
    "qv.req_active_skill",                     // 20
    "qv.rsp_active_skill",                     // 21
    "qv.req_passive_skill",                    // 22
    "qv.rsp_passive_skill",                    // 23
    "qv.req_gift_skill",                       // 24
    "qv.rsp_gift_skill",                       // 25
    "qv.req_npc",                              // 26
    "qv.rsp_npc",                              // 27
    "qv.req_heart",                            // 28
    "qv.rsp_heart",                            // 29
    "qv.req_gameserver",                       // 30
    "qv.rsp_gameserver",                       // 31
    "qv.req_presence_game",                    // 32
    "qv.rsp_chose_room",                       // 33
    "qv.rsp_presenceout_game",                 // 34
    "qv.req_chose_spirite",                    // 35
    "qv.rsp_chose_spirite",                    // 36
    "qv.rsp_goto_battle",                      // 37
    "qv.req_attr_effect",                      // 38
    "qv.rsp_attr_effect",                      // 39
    "qv.req_match_game",                       // 40
    "qv.rsp_match_game",                       // 41
    "qv.req_cancel_match",                     // 42
    "qv.rsp_cancel_match",                     // 43
    "qv.rsp_notiry_match_success",             // 44
    "qv.req_queryuser",                        // 45
    "qv.rsp_queryuser",                        // 46
    "qv.req_notiry_present_game",              // 47
    "qv.rsp_notiry_present_game",              // 48
    "qv.req_userinfo",                         // 49
    "qv.rsp_userinfo",                         // 50
    "qv.req_initplaygameuser",                 // 51
    "qv.rsp_initplaygameuser",                 // 52
    "qv.req_appgamestart",                     // 53
    "qv.rsp_appgamestart",                     // 54
    "qv.rsp_commtip",                          // 55
    "qv.req_offline",                          // 56
    "qv.req_move",                             // 57
    "qv.rsp_notify_move",                      // 58
    "qv.req_skill",                            // 59
    "qv.rsp_notify_skill",                     // 60
    "qv.rsp_fight_scene",                      // 61
    "qv.req_revise_time",                      // 62
    "qv.rsp_revise_time",                      // 63
    "qv.rsp_notify_trigger_effect",            // 64
    "qv.rsp_fight_result",                     // 65
    "qv.rsp_fight_rank",                       // 66
    "qv.req_shop",                             // 67
    "qv.rsp_shop",                             // 68
    "qv.req_buy_shopitem",                     // 69
    "qv.rsp_buy_shopitem",                     // 70
    "qv.req_my_articles",                      // 71
    "qv.rsp_my_articles",                      // 72
    "qv.req_my_friend",                        // 73
    "qv.rsp_my_friend",                        // 74
    "qv.req_opt_friend",                       // 75
    "qv.rsp_opt_friend",                       // 76
    "qv.req_change_nick",                      // 77
    "qv.rsp_change_nick",                      // 78
    "qv.req_opt_teamroom",                     // 79
    "qv.rsp_teamroom",                         // 80
    "qv.req_invite_game",                      // 81
    "qv.rsp_invite_game",                      // 82
    "qv.rsp_beinvite_game",                    // 83
    "qv.req_agree_invite",                     // 84
    "qv.rsp_opt_teamroom",                     // 85
    "qv.req_notiry_gameserver_match_success",  // 86
    "qv.rsp_notiry_gameserver_match_success",  // 87
    "qv.req_chat",                             // 88
    "qv.rsp_chat",                             // 89
    "qv.req_mail",                             // 90
    "qv.rsp_mail",                             // 91
    "qv.req_opt_mail",                         // 92
    "qv.rsp_opt_mail",                         // 93
    "qv.req_settleuser",                       // 94
    "qv.rsp_settleuser",                       // 95
    "qv.obj_user",                             // 96
    "qv.rsp_norify_moveskill",                 // 97
    "qv.req_moveskill_info",                   // 98
    "qv.rsp_moveskill_info",                   // 99
    "qv.req_grade",                            // 100
    "qv.rsp_grade",                            // 101
    "qv.req_re_connect",                       // 102
    "qv.rsp_re_connect",                       // 103
    "qv.req_change_skill_direction",           // 104
    "qv.rsp_change_skill_direction",           // 105
    "qv.rsp_stop_moveskill",                   // 106
    "qv.rsp_fight_tip",                        // 107
    "qv.req_head",                             // 108
    "qv.rsp_head",                             // 109
    "qv.req_myhead",                           // 110
    "qv.rsp_myhead",                           // 111
    "qv.req_change_head",                      // 112
    "qv.rsp_change_head",                      // 113
    "qv.req_spirite_upstar",                   // 114
    "qv.rsp_spirite_upstar",                   // 115
    "qv.req_rank",                             // 116
    "qv.rsp_rank",                             // 117
    "qv.rsp_login_prize",                      // 118
    "qv.req_open_login_prize",                 // 119
    "qv.rsp_open_login_prize",                 // 120
    "qv.req_charge_list",                      // 121
    "qv.rsp_charge_list",                      // 122
    "qv.req_mycharge",                         // 123
    "qv.rsp_mycharge",                         // 124
    "qv.req_login_prize",                      // 125
    "qv.req_notify_charge",                    // 126
    "qv.rsq_notify_charge",                    // 127
    "qv.req_fight_ping",                       // 128
    "qv.rsp_fight_ping",                       // 129
    "qv.req_charge_order",                     // 130
    "qv.rsp_charge_order",                     // 131
    "qv.req_mycheckin",                        // 132
    "qv.rsp_mycheckin",                        // 133
    "qv.req_checkin",                          // 134
    "qv.rsp_checkin",                          // 135
    "qv.req_spirite_rank",                     // 136
    "qv.rsp_spirite_rank",                     // 137
    "qv.req_myguidelist",                      // 138
    "qv.rsp_myguidelist",                      // 139
    "qv.req_finish_guide",                     // 140
    "qv.rsp_season_award",                     // 141
    "qv.req_spirite_star_rank",                // 142
    "qv.rsp_spirite_star_rank",                // 143
    "qv.req_update",                           // 144
    "qv.rsp_update",                           // 145
    "qv.req_cdkey_award",                      // 146
    "qv.rsp_cdkey_award",                      // 147
    "qv.req_free_spirite",                     // 148
    "qv.rsp_free_spirite",                     // 149
    "qv.req_flog_rank",                        // 150
    "qv.rsp_flog_rank",                        // 151
    "qv.rsp_change_flog",                      // 152
    "qv.req_near_player",                      // 153
    "qv.rsp_near_player",                      // 154
    "qv.req_world_chat",                       // 155
    "qv.rsp_world_chat",                       // 156
    "qv.req_chat_content",                     // 157
    "qv.rsp_chat_content",                     // 158
    "qv.req_share_finish",                     // 159
    "qv.rsp_share_finish",                     // 160
    "qv.rsp_gain_item",                        // 161
    "qv.rsp_server_restart",                   // 162
    "qv.req_apply_invite",                     // 163
    "qv.rsp_wait_goto_battle",                 // 164
    "qv.rsp_chose_info",                       // 165
    "qv.req_myseven",                          // 166
    "qv.rsp_myseven",                          // 167
    "qv.req_take_seven_award",                 // 168
    "qv.rsp_take_seven_award",                 // 169
    "qv.req_my_task",                          // 170
    "qv.rsp_my_task",                          // 171
    "qv.req_task_award",                       // 172
    "qv.rsp_task_award",                       // 173
    "qv.req_task_active_award",                // 174
    "qv.rsp_task_active_award",                // 175
    "qv.req_level_award",                      // 176
    "qv.rsp_level_award",                      // 177
    "qv.req_take_level_award",                 // 178
    "qv.rsp_take_level_award",                 // 179
};

}  // namespace

// Looks an id up in constant time and answers null instead of reading outside the array: 3 gives
// qv.rsp_login, 179 gives the last row, 180 and -1 give null. A caller has to test for null before
// using the result as a C string. Ids can't be derived from one another: qv.req_login is 2 and
// qv.rsp_login is 3, but qv.req_login_prize is 125 while qv.rsp_login_prize is 118, and
// qv.obj_user at 96 has neither prefix. Go through the name, not through id + 1.
const char* QuorProtoMgr::getProtoName(int id)
{
    // Unsigned test: every negative id is out of range too.
    if (static_cast<unsigned>(id) >= static_cast<unsigned>(kProtoCount)) return nullptr;
    // Here id lies within 0..kProtoCount - 1. The string has static storage: it stays valid for
    // the whole run, may be kept without copying and must not be freed or written to.
    return protoNameTable[id];
}

// Finds an id by comparing the name with one row after another from 0 upwards, so the cost grows
// with the id: qv.rsp_login is found on the fourth comparison, and an unknown name costs all 180.
// The table is constant, so a caller that needs an id often can keep the result. The failure value
// -1 is no row's id, and getProtoName answers null for it, so a failed lookup can't turn into
// another message's name. Stored in an unsigned 16-bit field it would become 65535, so test it
// first.
int QuorProtoMgr::getProtoIndex(const char* name)
{
    // strcmp needs two real strings, so a null name is turned away before the loop. An empty
    // string passes this test and simply matches no row.
    if (!name) return -1;
    // Ascending order decides what happens if a name is ever entered twice: the lower id is
    // returned, and the higher one can't be reached by name although getProtoName still answers
    // for it. Names have to stay unique for the trip from id to name and back to end at the same
    // id.
    for (int id = 0; id < kProtoCount; ++id) {
        const char* entry = getProtoName(id);
        // The array's size is set by kProtoCount, not by its rows. If the constant is raised
        // without adding strings, the language fills the tail with null pointers, and the search
        // ends at the first of them before strcmp could read through it. More rows than
        // kProtoCount don't compile.
        if (!entry) return -1;
        // The whole string has to match, so a name that begins like a shorter one isn't mistaken
        // for it: qv.req_login_prize passes row 2, qv.req_login, and goes on to 125. Spelling must
        // follow the table exactly, such as qv.rsp_spirit at 13 beside qv.req_spirite at 12.
        if (std::strcmp(entry, name) == 0) return id;
    }
    return -1;
}
