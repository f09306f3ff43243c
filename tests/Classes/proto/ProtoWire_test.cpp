// What the parser accepts and what requests look like on the wire: peers and stored blobs rely on both.
#include <initializer_list>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "msg_commtip.pb.h"
#include "msg_fight.pb.h"
#include "msg_heart.pb.h"
#include "msg_invite.pb.h"
#include "msg_mail.pb.h"
#include "msg_presentgame.pb.h"
#include "msg_quorregister.pb.h"
#include "msg_spirite.pb.h"
#include "msg_task.pb.h"

namespace {

using google::protobuf::MessageLite;

std::string bytes(std::initializer_list<unsigned char> list)
{
    return std::string(list.begin(), list.end());
}

// Parses like the frame reader does: a fresh copy of the prototype, the whole size given.
bool parses(const MessageLite& prototype, const std::string& payload)
{
    std::unique_ptr<MessageLite> msg(prototype.New());
    return msg->ParseFromArray(payload.data(), static_cast<int>(payload.size()));
}

struct ParseCase {
    const char* what;
    const MessageLite& prototype;
    std::string payload;
    bool accepted;
};

TEST(ProtoWire, ParseAcceptance)
{
    const ParseCase cases[] = {
        {"no required field, empty payload", qv::rsp_heart::default_instance(), "", true},
        {"required field missing", qv::req_heart::default_instance(), "", false},
        {"required field present", qv::req_heart::default_instance(), bytes({0x08, 0x05}), true},
        {"zero padding after the last field", qv::req_heart::default_instance(), bytes({0x08, 0x05, 0x00}), false},
        {"cut inside a varint", qv::req_heart::default_instance(), bytes({0x08, 0x85}), false},
        {"cut inside a string", qv::rsp_commtip::default_instance(), bytes({0x0a, 0x03, 'a'}), false},
        {"optional record absent", qv::rsp_login::default_instance(), bytes({0x08, 0x00}), true},
        // logininf present without its required sessionkey and recommandserver
        {"nested record lacks a required field", qv::rsp_login::default_instance(), bytes({0x08, 0x00, 0x22, 0x00}),
         false},
        {"nested record complete", qv::rsp_login::default_instance(),
         bytes({0x08, 0x00, 0x22, 0x05, 0x0a, 0x01, 'k', 0x10, 0x01}), true},
        // a fighter without its required sprite state inside a repeated field
        {"repeated record lacks a required field", qv::rsp_goto_battle::default_instance(),
         bytes({0x08, 0x01, 0x10, 0x02, 0x20, 0x03, 0x1a, 0x04, 0x08, 0x07, 0x10, 0x01}), false},
        {"skill push without its stage", qv::rsp_notify_skill::default_instance(),
         bytes({0x08, 0x01, 0x10, 0x02, 0x30, 0x03}), true},
        {"unknown field 7 is skipped", qv::obj_task_item::default_instance(), bytes({0x08, 0x01, 0x38, 0x09}), true},
        {"unpacked repeated int32", qv::rsp_free_spirite::default_instance(),
         bytes({0x08, 0x01, 0x10, 0x65, 0x10, 0x66}), true},
        {"packed repeated int32", qv::rsp_free_spirite::default_instance(), bytes({0x08, 0x01, 0x12, 0x02, 0x65, 0x66}),
         true},
    };
    for (const ParseCase& c : cases) EXPECT_EQ(parses(c.prototype, c.payload), c.accepted) << c.what;
}

TEST(ProtoWire, AbsentFieldsReadAsDefaults)
{
    qv::rsp_login login;
    ASSERT_TRUE(login.ParseFromString(bytes({0x08, 0x00})));
    EXPECT_FALSE(login.has_logininf());
    EXPECT_EQ(&login.logininf(), &qv::obj_login::default_instance());
    EXPECT_EQ(login.logininf().sessionkey(), "");
    EXPECT_EQ(login.logininf().recommandserver(), 0);
    EXPECT_EQ(login.logininf().enterservers_size(), 0);
    EXPECT_FALSE(login.has_tip());
    EXPECT_FALSE(login.newuser());

    // Readers take a missing stage as -1, so it must read as absent rather than fail the push.
    qv::rsp_notify_skill skill;
    ASSERT_TRUE(skill.ParseFromString(bytes({0x08, 0x01, 0x10, 0x02, 0x30, 0x03})));
    EXPECT_FALSE(skill.has_action());
    EXPECT_EQ(skill.skillid(), 2);
}

TEST(ProtoWire, PackedAndUnpackedRepeatedInt32ReadAlike)
{
    for (const std::string& payload :
         {bytes({0x08, 0x01, 0x10, 0x65, 0x10, 0x66}), bytes({0x08, 0x01, 0x12, 0x02, 0x65, 0x66})}) {
        qv::rsp_free_spirite free;
        ASSERT_TRUE(free.ParseFromString(payload));
        ASSERT_EQ(free.spirites_size(), 2);
        EXPECT_EQ(free.spirites(0), 101);
        EXPECT_EQ(free.spirites(1), 102);
    }
}

// Requests are serialised without the required-field check, as the hub sends them.
std::string wire(const MessageLite& msg)
{
    std::string out = msg.SerializePartialAsString();
    EXPECT_EQ(out.size(), msg.ByteSizeLong());
    return out;
}

TEST(ProtoWire, GoldenRequests)
{
    qv::req_move stop;
    stop.set_info(41 + 2 * 256 + 3 * 65536);
    stop.set_direction(-1);
    // A negative int32 takes ten bytes on the wire.
    EXPECT_EQ(wire(stop),
              bytes({0x08, 0xa9, 0x84, 0x0c, 0x10, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0x01}));

    qv::req_login login;
    login.set_username("ab");
    login.set_pwd("");  // an empty password is still carried
    login.set_apkver(1001);
    login.set_imsi("");
    login.set_imei("");
    login.set_platid(1);
    login.set_loginsdk(1);
    login.set_languageid(0);
    login.set_realsdk(1);
    login.set_realchannel("test");
    EXPECT_EQ(wire(login), bytes({0x0a, 0x02, 'a',  'b',  0x12, 0x00, 0x18, 0xe9, 0x07, 0x22, 0x00, 0x2a, 0x00, 0x30,
                                  0x01, 0x38, 0x01, 0x40, 0x00, 0x48, 0x01, 0x52, 0x04, 't',  'e',  's',  't'}));

    // Repeated scalars go unpacked, one tag per element.
    qv::req_invite_game invite;
    invite.set_roomid(7);
    invite.add_userlist(300);
    invite.add_userlist(5);
    EXPECT_EQ(wire(invite), bytes({0x08, 0x07, 0x10, 0xac, 0x02, 0x10, 0x05}));

    qv::req_opt_mail deleteAll;
    deleteAll.set_opt(1);
    EXPECT_EQ(wire(deleteAll), bytes({0x08, 0x01}));

    // A request missing a required field is still sent, without that field.
    qv::req_move incomplete;
    incomplete.set_info(5);
    EXPECT_FALSE(incomplete.IsInitialized());
    EXPECT_EQ(wire(incomplete), bytes({0x08, 0x05}));

    qv::req_presence_game presence;
    presence.set_userid(1);
    presence.set_action(qv::req_presence_game::ACT_GAME_OUT);
    presence.set_modelid(41);
    presence.set_roomid(2);
    presence.set_serverid(9300);
    presence.set_teamid(3);
    EXPECT_TRUE(presence.IsInitialized());  // languageid is optional
    presence.clear_serverid();
    EXPECT_FALSE(presence.IsInitialized());
}

}  // namespace
