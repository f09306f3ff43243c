// Fighters in several states on the sample map, offscreen: the own fighter at full health with a
// status effect, a rival at low health with a status and a buff, a dead third fighter. Checks where the
// bodies and bars sit and writes the picture to the gallery.
#include "tests/Classes/fight/FightTestFixture.h"

#include "fight/FightBlood.h"
#include "fight/FightMap.h"
#include "fight/FightMember.h"
#include "fight/FightPlayer.h"
#include "support/ScreenCheck.h"

#include "msg_fight.pb.h"
#include "msg_skill.pb.h"

#include <sqlite3.h>

namespace {

using testsupport::kAny;
using testsupport::ScreenCheck;

// Used both for the sprite table and for the expected boxes and bar heights, so the two change
// together.
constexpr float kRadius = 40;

// Runs the battle with an offscreen picture attached, so that tests can measure and look at what
// was really drawn. The sprite and buff tables are filled before the scene loads, and fighters are
// then put into the wanted state by ordinary scene pushes.
class FighterScreens : public FightTest {
protected:
    // Only stores the outcome; each test asserts it first, since without a GL context nothing
    // could be measured.
    void attachView() override { attached = screen.attach(); }

    static void bodiesOfRadius40()
    {
        qv::rsp_spirit table;
        for (int id = 1001; id <= 1005; ++id) {
            qv::obj_spirite* row = table.add_spirites();
            row->set_spiriteid(id);
            row->set_isopen(1);
            row->set_view(300);
            // Gives the five sprites the same radius, so the expected 80 x 80 boxes hold whichever
            // of them a fighter wears.
            row->set_volume(static_cast<int>(kRadius));
        }
        GameRoleManager::getInstance()->onRspSprite(table);
    }

    static void buffTable()
    {
        sqlite3* db = nullptr;
        // SQLite creates the file if it is not there yet.
        ASSERT_EQ(sqlite3_open(GameComm::getDBFilePath("localdata.db").c_str(), &db), SQLITE_OK);
        sqlite3_exec(db,
                     "CREATE TABLE tBuff(fId INTEGER PRIMARY KEY, fBuff INTEGER, fFile TEXT, fPositionType INTEGER, "
                     "fSound TEXT); INSERT INTO tBuff VALUES(1, 4, 'buff_speed', 1, '');",
                     nullptr, nullptr, nullptr);
        sqlite3_close(db);
        // Has to come after the insert, because this call loads the buffs from the table. The
        // row's bit value 4 is what the rival's push sets below.
        PlayerLocalDataManager::getInstance()->loadBuffDB();
    }

    // Sends a scene push with a single fighter and opt 0, which refreshes a fighter already on the
    // map.
    static void push(int uid, int sprite, int blood, int status, int buffs)
    {
        qv::rsp_fight_scene scene;
        scene.set_info(0);
        scene.set_synchtime(0);
        qv::obj_fightuser* member = scene.add_members();
        member->set_userid(uid);
        member->set_opt(0);
        qv::obj_fight_spirite* s = member->mutable_objspirite();
        s->set_spiriteid(sprite);
        s->set_blood(blood);
        s->set_status(status);
        s->set_buffs(buffs);
        fight()->onRspFightScene(scene);
    }

    ScreenCheck screen;
    bool attached = false;
};

TEST_F(FighterScreens, FightersInSeveralStates)
{
    ASSERT_TRUE(attached) << "no offscreen GL context";
    bodiesOfRadius40();
    buffTable();
    startBattle(41, 100, 150);
    SceneFight* layer = enterAndLoad();
    ASSERT_NE(layer, nullptr);
    FightMap* map = FightMap::getInstance();
    ASSERT_NE(map, nullptr);
    // Three states: the own fighter full with a status that does not hold it, the rival at 80 of
    // 500 with a holding status and buff bit 4, and the third at 0 with the death bit 0x8.
    push(kMe, 1001, 500, 0x400, 0);
    push(kRival, 1002, 80, 0x2, 0x4);
    push(kThird, 1003, 0, 0x8, 0);
    FightPlayer* me = map->getMyself();
    FightMember* rival = map->getMemberByUid(kRival, false);
    FightMember* third = map->getMemberByUid(kThird, false);
    ASSERT_TRUE(me && rival && third);
    // Gives bodies, bars and effects some frames to reach their places before they are measured.
    stepFrames(20);

    // The own fighter at (700, 500) is at the window's centre; the map root sits at (-33, -125).
    const engine::Vec2 offset(-33, -125);
    const engine::Size body(2 * kRadius, 2 * kRadius);
    FightBlood* myBar = map->getBloodByUid(kMe);
    FightBlood* rivalBar = map->getBloodByUid(kRival);
    FightBlood* thirdBar = map->getBloodByUid(kThird);
    ASSERT_TRUE(myBar && rivalBar && thirdBar);
    const float barAbove = kRadius + 2 + 7;  // half the body, 2 points, half the 14-point bar
    // Map points become window points by adding the offset: the rival at (900, 400) is expected at
    // (867, 275) and its bar 40 + 2 + 7 = 49 higher, at 324. The height and size of the name
    // depend on the font, so kAny leaves them open.
    screen.expect({{"own fighter", me, {667, 375}, body},
                   {"rival", rival, engine::Vec2(900, 400) + offset, body},
                   {"own bar", myBar, {667, 375 + barAbove}, {84, 14}},
                   {"rival's bar", rivalBar, engine::Vec2(900, 400 + barAbove) + offset, {84, 14}},
                   {"rival's name", rival->getChildByTag(FightMember::TAG_NAME), {900 - 33, kAny}, {kAny, kAny}}});
    EXPECT_FLOAT_EQ(myBar->getFill(), 100);
    // 80 of 500 is 16 percent.
    EXPECT_FLOAT_EQ(rivalBar->getFill(), 16);
    EXPECT_NE(me->getChildByTag(300008), nullptr) << "own status effect";
    EXPECT_NE(rival->getChildByTag(300003), nullptr) << "rival's status effect";
    // The tag of a buff is 400001 plus its bit value, here 4.
    EXPECT_NE(rival->getBuffHolder()->getChildByTag(400001 + 4), nullptr) << "rival's buff";
    EXPECT_FALSE(third->getBody()->isVisible()) << "the dead fighter is hidden";
    EXPECT_FALSE(thirdBar->isVisible());
    EXPECT_NE(third->getChildByTag(300002), nullptr) << "the death effect plays";
    EXPECT_FALSE(screen.screenshot("battle_fighters").empty());
}

TEST_F(FighterScreens, AFighterThatVanishesInItsMoveSkillIsDrawnAgainWhenItEnds)
{
    ASSERT_TRUE(attached) << "no offscreen GL context";
    bodiesOfRadius40();
    // A dash of 100 + 300 + 100 ms.
    constexpr int kDash = 701;
    qv::rsp_active_skill skills;
    qv::obj_active_skill* row = skills.add_skills();
    row->set_skillid(kDash);
    row->set_skillname("m");
    row->set_skilldesc("d");
    GameSkillManager::getInstance()->onRspActiveSkill(skills);
    qv::rsp_moveskill_info moves;
    moves.set_userid(kMe);
    qv::obj_moveskill_info* dash = moves.add_infos();
    dash->set_skillid(kDash);
    dash->set_qseffecttime(100);
    dash->set_action(1);
    dash->set_actiontime(300);
    dash->set_maxmove(100);
    dash->set_endeffecttime(100);
    GameSkillManager::getInstance()->onRspMoveSkillInfo(moves);
    // The rival wears the sample's orange body; it is the fighter that vanishes (sprite 1014) here.
    startBattle(41, 100, 150);
    // Set on the record before the scene loads, so the body is built from sheet 1003. Line by line
    // below, only the fighter's own spriteId becomes 1014, which brings in the vanishing rule
    // without another picture.
    fight()->getMemberByUserId(kRival)->getFightSprite()->spiriteid = 1003;
    SceneFight* layer = enterAndLoad();
    ASSERT_NE(layer, nullptr);
    FightMap* map = FightMap::getInstance();
    FightMember* rival = map->getMemberByUid(kRival, false);
    ASSERT_NE(rival, nullptr);
    rival->spriteId = 1014;
    stepFrames(2);
    const engine::Node* body = bodyPicture(rival);
    // Without this check, a body that was never drawn would pass the later "not drawn" checks.
    screen.expectDrawn("rival's body before", body);

    qv::rsp_norify_moveskill msg;
    msg.set_skilluserid(kRival);
    msg.set_skillid(kDash);
    msg.set_direction(0);
    // From (900, 400) this is 100 to the right, exactly the dash's greatest reach.
    msg.set_pt(GameComm::makeFightPt(1000, 400));
    msg.set_time(0);
    fight()->onRspNotifyMoveSkill(msg);
    // 12 frames are 0.2 s at 60 a second, inside the middle phase of the dash, which runs from 0.1
    // to 0.4 s.
    stepFrames(12);
    ASSERT_TRUE(rival->inMoveSkill);
    screen.expectNotDrawn("rival's body while it dashes", body);
    screen.expectNotDrawn("rival's bar while it dashes", map->getBloodByUid(kRival));
    // 42 frames in total are 0.7 s, past the full 0.5 s of the dash. Body, bar and name must each
    // be back, since they are separate nodes.
    stepFrames(30);
    ASSERT_FALSE(rival->inMoveSkill);
    screen.expectDrawn("rival's body after", body);
    screen.expectDrawn("rival's bar after", map->getBloodByUid(kRival));
    screen.expectDrawn("rival's name after", rival->getChildByTag(FightMember::TAG_NAME));
    rival->spriteId = 1003;  // its own sheet goes with it
}

}  // namespace
