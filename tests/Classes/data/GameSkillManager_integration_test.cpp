/*
 * Checks how skill data travels from server replies into memory and skill.db, and back out of the
 * file. The fixture's initDafult leaves five requests outstanding; a test answers them through
 * deliver or by calling the handlers directly, then often calls initDafult again so that what it
 * reads comes from the file. Handlers are used up by their reply, so a second reply of the same
 * kind needs a new request first. Merged records in memory and stored rows can differ, and several
 * tests pin down where.
 */
#include "data/GameSkillManager.h"

#include "Classes/data/RefDataFixture.h"

#include "msg_skill.pb.h"
#include "msg_skilleffect.pb.h"

namespace {

// Fills in id, name and description and returns the row, which the reply owns, so that a caller
// can chain the field under test, as in addActive(reply, 102)->set_cdtype(1).
qv::obj_active_skill* addActive(qv::rsp_active_skill& reply, int id)
{
    qv::obj_active_skill* row = reply.add_skills();
    row->set_skillid(id);
    row->set_skillname("skill " + std::to_string(id));
    row->set_skilldesc("");
    return row;
}

class GameSkillManagerTest : public RefDataFixture {
protected:
    void SetUp() override
    {
        RefDataFixture::SetUp();
        skills = GameSkillManager::getInstance();
        skills->initDafult();
        // The order matters to this comparison: the five requests are expected exactly as listed,
        // one for each kind of skill data.
        EXPECT_EQ(pendingRequests(),
                  (std::vector<std::string>{"qv.req_active_skill", "qv.req_passive_skill", "qv.req_gift_skill",
                                            "qv.req_skill_effect", "qv.req_moveskill_info"}));
    }
    void TearDown() override
    {
        GameSkillManager::removeSelf();
        RefDataFixture::TearDown();
    }

    GameSkillManager* skills = nullptr;
};

TEST_F(GameSkillManagerTest, CompleteOnceAllFiveRepliesCameWithOrWithoutRows)
{
    qv::rsp_active_skill active;
    active.set_userid(4242);
    qv::rsp_passive_skill passive;
    passive.set_userid(4242);
    qv::rsp_gift_skill gift;
    gift.set_userid(4242);
    qv::rsp_skill_effect effect;
    effect.set_userid(4242);
    effect.set_updatetime(70);
    qv::rsp_moveskill_info move;
    move.set_userid(4242);
    // The return value tells whether the reply brought rows, not whether loading is complete.
    // These four are empty and return false, while a single passive reply with one row returns
    // true in the failed-write test.
    EXPECT_FALSE(skills->onRspActiveSkill(active));
    EXPECT_FALSE(skills->onRspPassiveSkill(passive));
    EXPECT_FALSE(skills->onRspGiftSkill(gift));
    EXPECT_FALSE(skills->onRspSkillEffect(effect));
    // Four of five replies are in, so the manager still waits; empty replies count towards the
    // five.
    EXPECT_FALSE(skills->isComplete());
    qv::obj_moveskill_info* info = move.add_infos();
    info->set_skillid(9);
    info->set_qseffect("dash_start");
    info->set_maxmove(300);
    info->set_endmusic("land");
    move.set_updatetime(40);
    EXPECT_TRUE(skills->onRspMoveSkillInfo(move));
    EXPECT_TRUE(skills->isComplete());
    // The effect reply carried update time 70 but no rows, so nothing is recorded for it; the move
    // reply had a row, so its 40 is.
    EXPECT_EQ(GameUpdateTime::getInstance()->getUpdateTime("qv.rsp_skill_effect"), 0);
    EXPECT_EQ(GameUpdateTime::getInstance()->getUpdateTime("qv.rsp_moveskill_info"), 40);
    // Handled once: the registrations are gone.
    EXPECT_FALSE(skills->holdsHandler("qv.rsp_moveskill_info"));

    // A second call starts over: completeness is reset for the new round of requests, and the one
    // row below is read back from the file.
    skills->initDafult();
    EXPECT_FALSE(skills->isComplete());
    ASSERT_EQ(skills->getMoveSkillInfoCount(), 1);
    const QuorGameObjMoveSkillInfo* loaded = skills->getSkillMoveSkillInfoById(9);
    EXPECT_EQ(loaded->qseffect, "dash_start");
    EXPECT_EQ(loaded->maxmove, 300);
    EXPECT_EQ(loaded->endmusic, "land");
    // The reply never set movemusic; it loads as an empty string.
    EXPECT_EQ(loaded->movemusic, "");
    EXPECT_EQ(skills->getSkillMoveSkillInfoByIndex(1), nullptr);
    EXPECT_EQ(skills->getSkillMoveSkillInfoByIndex(-1), nullptr);
}

TEST_F(GameSkillManagerTest, ActiveSkillAimRecordLivesInTheBlob)
{
    qv::rsp_active_skill reply;
    reply.set_userid(4242);
    qv::obj_active_skill* aimed = addActive(reply, 101);
    aimed->set_cd(4000);
    aimed->set_indicate(2);
    // Type and maxdis are the fields set here; perdis is left out and has to read 0 after the
    // load.
    aimed->mutable_appear()->set_type(4);
    aimed->mutable_appear()->set_maxdis(600);
    addActive(reply, 102)->set_cdtype(1);
    deliver(reply);
    // A later row without appear keeps the aim record, in memory and in the file.
    skills->onReqActiveSkill();
    qv::rsp_active_skill later;
    later.set_userid(4242);
    addActive(later, 101)->set_cd(3500);
    deliver(later);

    skills->initDafult();
    ASSERT_EQ(skills->getActiveSkillCount(), 2);
    const QuorGameObjActiveSkill* a = skills->getActiveSkillById(101);
    // The later row changes cd from 4000 to 3500 and says nothing about indicate, which therefore
    // keeps its 2.
    EXPECT_EQ(a->cd, 3500);
    EXPECT_EQ(a->indicate, 2);
    ASSERT_NE(a->appear, nullptr);
    EXPECT_EQ(a->appear->type, 4);
    EXPECT_EQ(a->appear->maxdis, 600);
    EXPECT_EQ(a->appear->perdis, 0);
    // A skill that never had an aim record gets a null pointer after the load, not an empty
    // record, so callers have to check for it.
    EXPECT_EQ(skills->getActiveSkillById(102)->appear, nullptr);
    EXPECT_EQ(skills->getActiveSkillById(102)->cdtype, 1);
}

TEST_F(GameSkillManagerTest, GiftColoursMergeByKindAndComeBackFromTheBlob)
{
    qv::rsp_gift_skill reply;
    reply.set_userid(4242);
    qv::obj_gift_skill* gift = reply.add_skills();
    gift->set_skillid(301);
    gift->set_skillname("gift");
    gift->set_skilldesc("d");
    for (int kind : {1, 2}) {
        // Kind 1 gets value 10 and kind 2 gets value 20, both with rate 50.
        qv::obj_to_color* c = gift->add_tocolor();
        c->set_tocolortype(kind);
        c->set_value(kind * 10);
        c->set_rate(50);
    }
    qv::obj_gift_skill* bare = reply.add_skills();
    bare->set_skillid(302);
    bare->set_skillname("bare");
    bare->set_skilldesc("");
    // The same id twice in one reply: both rows written, the second merged into the same record.
    qv::obj_gift_skill* again = reply.add_skills();
    // `gift` is still valid after two more add_skills calls, because a repeated message field
    // keeps its elements in place as it grows. The copy takes over id, name and description; the
    // colours are then replaced.
    again->CopyFrom(*gift);
    again->clear_tocolor();
    qv::obj_to_color* changed = again->add_tocolor();
    changed->set_tocolortype(2);
    changed->set_value(99);
    qv::obj_to_color* added = again->add_tocolor();
    added->set_tocolortype(3);
    deliver(reply);
    const QuorGameObjGiftSkill* merged = skills->getGiftSkillById(301);
    ASSERT_EQ(skills->getGiftSkillCount(), 2);
    // Kind 1 stays from the first row, kind 2 is updated from 20 to 99 and kind 3 is appended,
    // which makes three.
    ASSERT_EQ(merged->tocolor.size(), 3);
    EXPECT_EQ(merged->tocolor.at(1)->value, 99);
    EXPECT_EQ(merged->tocolor.at(1)->rate, 50);  // not in the second row: kept
    EXPECT_EQ(merged->tocolor.at(2)->tocolortype, 3);
    // Three rows were sent, but 301 came twice and its second write replaced the first, leaving
    // 301 and 302.
    EXPECT_EQ(queryInt("skill.db", "SELECT COUNT(*) FROM tGiftSkill"), 2);

    skills->initDafult();
    const QuorGameObjGiftSkill* loaded = skills->getGiftSkillById(301);
    ASSERT_EQ(loaded->tocolor.size(), 2);  // the stored row is the second one
    // Kind 1 was in the first row alone, so it is gone after the load and kind 2 moves up to
    // position 0.
    EXPECT_EQ(loaded->tocolor.at(0)->tocolortype, 2);
    EXPECT_EQ(loaded->tocolor.at(0)->value, 99);
    EXPECT_EQ(skills->getGiftSkillById(302)->tocolor.size(), 0);
}

TEST_F(GameSkillManagerTest, SkillEffectScaleDurationAndEffectTypes)
{
    qv::rsp_skill_effect reply;
    reply.set_userid(4242);
    qv::obj_skill_effect* half = reply.add_effects();
    half->set_effectid(501);
    // Scale arrives in ten-thousandths: 5000 / 10000 gives 0.5. Effect 502 sends none and gets
    // 1.0.
    half->set_scale(5000);
    half->set_lasttime(800);
    half->set_overtype(1);
    half->set_long_(120);
    half->set_sound("boom");
    qv::obj_effect_type* type = half->add_effecttypes();
    type->set_effecttype(7);
    type->set_long_(30);
    type->set_value(-20);
    reply.add_effects()->set_effectid(502);
    deliver(reply);
    EXPECT_FLOAT_EQ(skills->getSkillEffectById(501)->scale, 0.5f);
    EXPECT_FLOAT_EQ(skills->getSkillEffectById(502)->scale, 1.0f);

    // A zero duration leaves the one the effect has, in memory and in the file.
    skills->onReqSkillEffect();
    qv::rsp_skill_effect later;
    later.set_userid(4242);
    qv::obj_skill_effect* zero = later.add_effects();
    // Copying the whole row makes the duration the one difference, so a lost value can be traced
    // to the zero.
    zero->CopyFrom(*half);
    zero->set_lasttime(0);
    deliver(later);
    EXPECT_EQ(skills->getSkillEffectById(501)->lasttime, 800);
    // The column is queried before initDafult runs, which shows that the write itself kept 800 and
    // not a later load.
    EXPECT_EQ(queryInt("skill.db", "SELECT fLastTime FROM tSkillEffect WHERE fId = 501"), 800);

    skills->initDafult();
    const QuorGameObjSkillEffect* e = skills->getSkillEffectById(501);
    EXPECT_EQ(e->lasttime, 800);
    EXPECT_FLOAT_EQ(e->scale, 0.5f);
    EXPECT_EQ(e->selfdestroy, 1);
    EXPECT_EQ(e->long_, 120);
    EXPECT_EQ(e->sound, "boom");
    // Type 7 was sent in both replies, yet one entry is stored: the list does not grow with
    // repeats.
    ASSERT_EQ(e->effecttypes.size(), 1);
    EXPECT_EQ(e->effecttypes.at(0)->long_, 30);
    EXPECT_EQ(e->effecttypes.at(0)->value, -20);
    EXPECT_FLOAT_EQ(skills->getSkillEffectById(502)->scale, 1.0f);
    EXPECT_EQ(skills->getSkillEffectById(502)->effecttypes.size(), 0);
}

TEST_F(GameSkillManagerTest, FailedWriteKeepsTheUpdateTimeButMergesTheRows)
{
    // The replacement table lacks the columns a passive skill needs, so the database still opens
    // but writing the row fails.
    execOn("skill.db", "DROP TABLE tPassiveSkill; CREATE TABLE tPassiveSkill(fId INTEGER PRIMARY KEY, fName TEXT);");
    GameUpdateTime::getInstance()->addUpdateTime("qv.rsp_passive_skill", 11);
    qv::rsp_passive_skill reply;
    reply.set_userid(4242);
    reply.set_updatetime(12);
    qv::obj_passive_skill* row = reply.add_skills();
    row->set_skillid(201);
    row->set_skillname("p");
    row->set_skilldesc("");
    row->set_effectid(9);
    EXPECT_TRUE(skills->onRspPassiveSkill(reply));
    EXPECT_EQ(skills->getPassiveSkillById(201)->effectid, 9);
    // The reply's 12 is not recorded, because the file does not hold its rows; with 11 kept, the
    // recorded time still matches the file.
    EXPECT_EQ(GameUpdateTime::getInstance()->getUpdateTime("qv.rsp_passive_skill"), 11);
    EXPECT_EQ(queryInt("skill.db", "SELECT COUNT(*) FROM tPassiveSkill"), 0);
}

TEST_F(GameSkillManagerTest, RemovingTheManagerWithRequestsPendingLeavesNoHandler)
{
    GameSkillManager::removeSelf();
    // The pointer now dangles, so it is cleared; TearDown calls the static removeSelf and does not
    // need it.
    skills = nullptr;
    for (const char* name : {"qv.rsp_active_skill", "qv.rsp_passive_skill", "qv.rsp_gift_skill", "qv.rsp_skill_effect",
                             "qv.rsp_moveskill_info"})
        EXPECT_FALSE(hub->removeAndDestroyMsgHandler(name)) << name;
    // A late reply finds no handler and is dropped.
    qv::rsp_active_skill late;
    late.set_userid(4242);
    addActive(late, 1);
    deliver(late);
    // Handling the late reply must not bring the singleton back to life either.
    EXPECT_FALSE(GameSkillManager::hasInstance());
}

}  // namespace
