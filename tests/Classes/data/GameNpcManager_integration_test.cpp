/*
 * Follows the cancross flag through its three states in a reply, absent, false and true, into
 * memory, into npc.db and back through a second initDafult. For a new NPC an absent flag means
 * true, while for a known one it leaves the value alone. The file is queried after each delivery,
 * before the reload, so a failure points to either the write or the read.
 */
#include "data/GameNpcManager.h"

#include "Classes/data/RefDataFixture.h"

#include "msg_npc.pb.h"

namespace {

class GameNpcManagerTest : public RefDataFixture {
protected:
    void TearDown() override
    {
        GameNpcManager::removeSelf();
        RefDataFixture::TearDown();
    }
};

TEST_F(GameNpcManagerTest, NpcCanCrossAbsentFalseAndTrueSurviveTheFile)
{
    GameNpcManager* npcs = GameNpcManager::getInstance();
    npcs->initDafult();
    pendingRequests();
    qv::rsp_npc reply;
    reply.set_userid(4242);
    qv::obj_npc* absent = reply.add_npcs();
    absent->set_npcid(1);
    // With cancross left unset, the file must hold 1 for this NPC, the same value as for one sent
    // as true.
    absent->set_long_(40);
    qv::obj_npc* blocked = reply.add_npcs();
    blocked->set_npcid(2);
    blocked->set_cancross(false);
    blocked->set_npcname("wall");
    qv::obj_npc* open = reply.add_npcs();
    open->set_npcid(3);
    open->set_cancross(true);
    open->set_delaytime(250);
    deliver(reply);
    EXPECT_EQ(queryInt("npc.db", "SELECT fCanCross FROM tNpc WHERE fId = 1"), 1);
    EXPECT_EQ(queryInt("npc.db", "SELECT fCanCross FROM tNpc WHERE fId = 2"), 0);
    EXPECT_EQ(queryInt("npc.db", "SELECT fCanCross FROM tNpc WHERE fId = 3"), 1);

    // A row for a blocking NPC that leaves cancross out keeps it blocking, in memory and in the file.
    npcs->onReqNpc();
    qv::rsp_npc later;
    later.set_userid(4242);
    later.add_npcs()->set_npcid(2);
    deliver(later);
    EXPECT_FALSE(npcs->getNpcById(2)->cancross);
    // The later row carried nothing but the id, so a kept name shows that rows are merged field by
    // field.
    EXPECT_EQ(npcs->getNpcById(2)->name, "wall");
    EXPECT_EQ(queryInt("npc.db", "SELECT fCanCross FROM tNpc WHERE fId = 2"), 0);

    npcs->initDafult();
    ASSERT_EQ(npcs->getNpcCount(), 3);
    EXPECT_TRUE(npcs->getNpcById(1)->cancross);
    EXPECT_EQ(npcs->getNpcById(1)->long_, 40);
    EXPECT_FALSE(npcs->getNpcById(2)->cancross);
    EXPECT_EQ(npcs->getNpcById(2)->name, "wall");
    EXPECT_TRUE(npcs->getNpcById(3)->cancross);
    EXPECT_EQ(npcs->getNpcById(3)->delaytime, 250);
    // Three rows fill the indexes 0 to 2, so 3 is the first one past the end.
    EXPECT_EQ(npcs->getNpcByIndex(3), nullptr);
}

}  // namespace
