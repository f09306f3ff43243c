/*
 * Tests the sprite table, the owned list and the free list, which the role manager builds from
 * three separate replies, and the ways they combine. The table has to come first, because an owned
 * sprite counts only if the table holds it as open; owned replies then move those sprites to the
 * front. The file sprite.db also keeps rows that are not open, which matters when a second
 * initDafult reads it back.
 */
#include "data/GameRoleManager.h"

#include "data/PlayerLocalDataManager.h"

#include "Classes/data/RefDataFixture.h"

#include "msg_spirite.pb.h"

namespace {

class GameRoleManagerTest : public RefDataFixture {
protected:
    void SetUp() override
    {
        RefDataFixture::SetUp();
        roles = GameRoleManager::getInstance();
        roles->initDafult();
        // Reading the queue also empties it, so the tests start with no request pending. The owned
        // sprites are not among the requests made at this point.
        EXPECT_EQ(pendingRequests(), (std::vector<std::string>{"qv.req_spirite", "qv.req_free_spirite"}));
    }
    void TearDown() override
    {
        GameRoleManager::removeSelf();
        // The marks for new sprites live in this separate singleton and would otherwise carry over
        // into the next test.
        PlayerLocalDataManager::removeSelf();
        RefDataFixture::TearDown();
    }

    // A sprite-table reply of open sprites with these ids, in this order.
    void openSprites(const std::vector<int>& ids)
    {
        // Each table delivered by this helper follows a request of its own, since a test may
        // deliver several after a single initDafult.
        roles->onReqSprite();
        qv::rsp_spirit reply;
        for (int id : ids) {
            qv::obj_spirite* row = reply.add_spirites();
            row->set_spiriteid(id);
            // Needed for the row to be kept in memory: a row without isopen goes to the file
            // alone.
            row->set_isopen(1);
        }
        deliver(reply);
    }
    void own(const std::vector<int>& ids)
    {
        qv::rsp_my_spirite reply;
        reply.set_userid(4242);
        for (int id : ids) {
            qv::obj_myspirite* entry = reply.add_spirites();
            entry->set_spiriteid(id);
            // The star follows from the id, so 2 gets 2 and 20 gets 0, which lets a test tell
            // whose star an entry carries.
            entry->set_star(id % 5);
        }
        deliver(reply);
    }
    void setFree(const std::vector<int>& ids)
    {
        qv::rsp_free_spirite reply;
        reply.set_userid(4242);
        // Free sprites are bare ids in the reply. An empty vector therefore delivers a valid reply
        // that empties the list.
        for (int id : ids) reply.add_spirites(id);
        deliver(reply);
    }
    std::vector<int> tableOrder() const
    {
        std::vector<int> ids;
        for (int i = 0; i < roles->getSpriteCount(); ++i) ids.push_back(roles->getSpriteByIndex(i)->id);
        return ids;
    }

    GameRoleManager* roles = nullptr;
};

TEST_F(GameRoleManagerTest, OnlyOpenRowsAreKeptAndTheFileMatchesMemory)
{
    // Seeds an older time, so the 8 expected below must have come from the reply.
    GameUpdateTime::getInstance()->addUpdateTime("qv.rsp_spirit", 3);
    qv::rsp_spirit reply;
    reply.set_updatetime(8);
    qv::obj_spirite* big = reply.add_spirites();
    big->set_spiriteid(1001);
    big->set_isopen(1);
    // The scale is sent in ten-thousandths: 15000 becomes 1.5, and a row that leaves it out gets
    // 1.0.
    big->set_scale(15000);
    big->set_name("big");
    big->set_sound("roar");
    big->set_initmaxblood(500);
    qv::obj_spirite* plain = reply.add_spirites();
    plain->set_spiriteid(1002);
    plain->set_isopen(1);
    reply.add_spirites()->set_spiriteid(1003);  // no isopen: stored, not kept
    qv::obj_spirite* two = reply.add_spirites();
    two->set_spiriteid(1004);
    // A live reply keeps a row only when isopen is exactly 1, while a load from the file takes any
    // non-zero value. Sprite 1004 is therefore missing from the table now and appears after the
    // second initDafult.
    two->set_isopen(2);
    deliver(reply);
    EXPECT_TRUE(roles->hasSpriteReply());
    EXPECT_EQ(GameUpdateTime::getInstance()->getUpdateTime("qv.rsp_spirit"), 8);
    EXPECT_EQ(tableOrder(), (std::vector<int>{1001, 1002}));
    EXPECT_FLOAT_EQ(roles->getSpriteById(1001)->scale, 1.5f);
    EXPECT_FLOAT_EQ(roles->getSpriteById(1002)->scale, 1.0f);
    EXPECT_EQ(roles->getSpriteById(1002)->spritetype, 32);
    // All four rows are in the file although memory holds two.
    EXPECT_EQ(queryInt("sprite.db", "SELECT COUNT(*) FROM tSprite"), 4);

    // A zero maximum blood leaves the record's value, in memory and in the file.
    roles->onReqSprite();
    qv::rsp_spirit later;
    qv::obj_spirite* again = later.add_spirites();
    again->set_spiriteid(1001);
    again->set_isopen(1);
    again->set_initmaxblood(0);
    deliver(later);
    EXPECT_EQ(roles->getSpriteById(1001)->initmaxblood, 500);
    EXPECT_EQ(queryInt("sprite.db", "SELECT fInitMaxBlood FROM tSprite WHERE fId = 1001"), 500);

    // Changes the file behind the manager's back, so that losing 1002 afterwards proves the table
    // was read again from the file.
    execOn("sprite.db", "UPDATE tSprite SET fIsOpen = 0 WHERE fId = 1002");
    roles->initDafult();
    // 1002 is closed now and 1003 never was open; 1004's isopen of 2 is read as open.
    EXPECT_EQ(tableOrder(), (std::vector<int>{1001, 1004}));
    const QuorGameObjSprite* loaded = roles->getSpriteById(1001);
    EXPECT_EQ(loaded->name, "big");
    EXPECT_EQ(loaded->sound, "roar");
    EXPECT_FLOAT_EQ(loaded->scale, 1.5f);
    EXPECT_TRUE(loaded->isopen);
    EXPECT_FALSE(roles->checkOpenSprite(1002));
    EXPECT_EQ(roles->getSpriteByIndex(-1), nullptr);
}

TEST_F(GameRoleManagerTest, OwnedSpritesGoFirstAndKeepTheirOrder)
{
    openSprites({1, 2, 3, 4});
    own({3, 99});  // 99 is not an open sprite: ignored
    EXPECT_TRUE(roles->hasMySpriteReply());
    EXPECT_EQ(tableOrder(), (std::vector<int>{3, 1, 2, 4}));
    EXPECT_EQ(roles->getMySpriteCount(), 1);
    EXPECT_EQ(roles->getMySpriteById(99), nullptr);

    // Past sixteen sprites the order within each group stays as well.
    std::vector<int> many;
    // Common std::sort implementations use insertion sort for up to sixteen elements, which
    // happens to keep equal ones in order. With 24 sprites an unstable sort would show.
    for (int id = 5; id <= 24; ++id) many.push_back(id);
    openSprites(many);
    own({20, 6});
    // The second table added to the first, giving 3, 1, 2, 4, 5 and so on up to 24. Sprite 3 stays
    // owned although the last reply left it out, and 6 comes before 20 because the table's order
    // counts, not the reply's.
    std::vector<int> expected = {3, 6, 20, 1, 2, 4};
    for (int id = 5; id <= 24; ++id)
        if (id != 6 && id != 20) expected.push_back(id);
    EXPECT_EQ(tableOrder(), expected);
}

TEST_F(GameRoleManagerTest, OnlySpritesGainedAfterTheFirstOwnedReplyAreMarkedNew)
{
    openSprites({1, 2, 7});
    PlayerLocalDataManager* marks = PlayerLocalDataManager::getInstance();
    own({1, 2});
    // The first owned reply is the starting stock, so it marks nothing although both sprites are
    // new to the manager.
    EXPECT_FALSE(marks->hasNewHeadById(-1));
    own({1, 2, 7});
    EXPECT_TRUE(marks->hasNewHeadById(7));
    EXPECT_FALSE(marks->hasNewHeadById(1));
    marks->removeNewHead(7);
    // Sprite 7 is already owned and its mark was just removed; naming it again must not bring the
    // mark back.
    own({7});
    EXPECT_FALSE(marks->hasNewHeadById(-1));

    // A new hall entry rebuilds the owned list: its first reply is not news either, and the reply
    // flags wait for the new replies.
    roles->initDafult();
    EXPECT_FALSE(roles->hasSpriteReply());
    EXPECT_FALSE(roles->hasMySpriteReply());
    openSprites({1, 2, 7});
    own({1, 2, 7});
    EXPECT_FALSE(marks->hasNewHeadById(-1));
}

TEST_F(GameRoleManagerTest, SelectableSpritesOwnedThenFreeThenTheRest)
{
    openSprites({1, 2, 3, 4});
    setFree({4, 2});
    own({2});
    std::vector<QuorGameObjSprite*> sprites;
    roles->getCanSelectSprites(sprites);
    std::vector<int> ids;
    for (QuorGameObjSprite* s : sprites) ids.push_back(s->id);
    // Sprite 2 is both owned and free and is listed once, among the owned. Then comes 4 as free,
    // and 1 and 3 follow in table order.
    EXPECT_EQ(ids, (std::vector<int>{2, 4, 1, 3}));
    // These pointers are the table's own records, so the caller must not free them.
    EXPECT_EQ(sprites[0], roles->getSpriteById(2));

    std::vector<std::unique_ptr<QuorGameObjMySprite>> mine;
    mine.push_back(std::make_unique<QuorGameObjMySprite>());  // the caller's old entries go
    roles->getCanSelectMySprites(mine);
    ASSERT_EQ(mine.size(), 2u);
    EXPECT_EQ(mine[0]->spriteid, 2);
    EXPECT_EQ(mine[0]->star, 2);
    // Here the caller owns the entries through unique_ptr, so they have to be copies. Handing out
    // the manager's own record would free it twice.
    EXPECT_NE(mine[0].get(), roles->getMySpriteById(2));
    EXPECT_EQ(mine[1]->spriteid, 4);
    // Sprite 4 is free but not owned, so its entry is made for the caller with no stars; the own
    // helper would have given it 4.
    EXPECT_EQ(mine[1]->star, 0);

    EXPECT_TRUE(roles->hasFreeSprite(4));
    // Indexes follow the order of the reply, 4 then 2, and one outside 0 to 1 gives -1.
    EXPECT_EQ(roles->getFreeSpriteByIndex(1), 2);
    EXPECT_EQ(roles->getFreeSpriteByIndex(2), -1);
    EXPECT_EQ(roles->getFreeSpriteByIndex(-1), -1);
    setFree({});
    // An empty reply still sets the flag, which tells having no free sprites apart from still
    // waiting for the answer.
    EXPECT_TRUE(roles->hasFreeSpriteReply());
    EXPECT_EQ(roles->getFreeSpriteCount(), 0);
}

}  // namespace
