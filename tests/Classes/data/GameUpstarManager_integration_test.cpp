/*
 * Tests the star-up table and the star-up request. Configuration replies are merged into rows
 * keyed by sprite and level, written to upstar.db and read back with initDafult, with checks on
 * what memory and file hold at each stage. The star-up answer takes another path: it shows a tip
 * and goes on to appended listeners, without touching the table.
 */
#include "data/GameUpstarManager.h"

#include "Classes/data/RefDataFixture.h"

#include "msg_spirite.pb.h"
#include "msg_upstarconf.pb.h"

namespace {

class Listener {
public:
    bool onUpstar(void* message)
    {
        // The delegate passes an untyped pointer, so this cast is right only while the listener is
        // attached to the star-up answer and to no other message.
        results.push_back(static_cast<qv::rsp_spirite_upstar*>(message)->result().result());
        return true;
    }
    std::vector<int> results;
};

// Each pair in `costs` is an item id and a count. The returned row belongs to the reply and lets a
// caller add span or value, which stay absent otherwise.
qv::obj_upstar* addRow(qv::rsp_upstar_conf& reply, int sprite, int level, std::vector<std::pair<int, int>> costs)
{
    qv::obj_upstar* row = reply.add_obj();
    row->set_spiritid(sprite);
    row->set_starlevel(level);
    for (auto [id, count] : costs) {
        qv::obj_itemcnt* item = row->add_items();
        item->set_itemid(id);
        item->set_itemcount(count);
    }
    return row;
}

class GameUpstarManagerTest : public RefDataFixture {
protected:
    void SetUp() override
    {
        RefDataFixture::SetUp();
        upstar = GameUpstarManager::getInstance();
        upstar->initDafult();
        // The returned list is dropped on purpose: the call clears what initDafult sent, so that
        // the star-up test meets its own request first.
        pendingRequests();
    }
    void TearDown() override
    {
        GameUpstarManager::removeSelf();
        RefDataFixture::TearDown();
    }
    void reply(const qv::rsp_upstar_conf& message)
    {
        // Asks again before delivering, because the handler from the previous request went with
        // its reply. The first reply of a test can use the request that initDafult made.
        upstar->onReqUpstarConf();
        deliver(message);
    }

    GameUpstarManager* upstar = nullptr;
};

TEST_F(GameUpstarManagerTest, RowsAreKeyedBySpriteAndLevelAndCostsSurviveTheFile)
{
    qv::rsp_upstar_conf first;
    first.set_userid(4242);
    first.set_updatetime(12);
    addRow(first, 1001, 1, {{840001, 3}, {800001, 100}})->set_span(2);
    qv::obj_upstar* second = addRow(first, 1001, 2, {{840001, 6}});
    second->set_span(3);
    second->set_value(250);
    second->set_valuetype(1);
    addRow(first, 1002, 1, {});  // no costs: an empty list, in memory and after a load
    deliver(first);
    EXPECT_TRUE(upstar->isComplete());
    // Sprite id 0 counts the rows of all sprites: two for 1001 and one for 1002. Any other id
    // counts its own rows.
    EXPECT_EQ(upstar->getUpstarCount(0), 3);
    EXPECT_EQ(upstar->getUpstarCount(1001), 2);

    // (1001, 2) again: it replaces only that row; its cost is updated in place, and a span left out
    // becomes 0.
    qv::rsp_upstar_conf later;
    later.set_userid(4242);
    addRow(later, 1001, 2, {{840001, 5}});
    // Lists 800001 alone, with 120 instead of 100, and leaves out the 840001 cost that the first
    // reply gave this level.
    addRow(later, 1001, 1, {{800001, 120}});
    reply(later);
    EXPECT_EQ(upstar->getUpstarCount(0), 3);
    QuorGameObjUpstar* level1 = upstar->getUpstarById(1001, 1);
    QuorGameObjUpstar* level2 = upstar->getUpstarById(1001, 2);
    EXPECT_EQ(level2->getItemById(840001)->getCount(), 5);
    EXPECT_EQ(level2->span, 0);
    EXPECT_EQ(level2->value, 0);
    // A cost no longer listed stays until the next load, which reads the row's new BLOB.
    ASSERT_EQ(level1->items.size(), 2);
    EXPECT_EQ(level1->getItemById(840001)->getCount(), 3);
    // Both later rows had a sprite and level already stored, so they replaced rows and the count
    // stays at three.
    EXPECT_EQ(queryInt("upstar.db", "SELECT COUNT(*) FROM tUpstar"), 3);

    upstar->initDafult();
    ASSERT_EQ(upstar->getUpstarCount(0), 3);
    // Fetched again after the load, since the earlier pointers belong to the rows from before it.
    level1 = upstar->getUpstarById(1001, 1);
    ASSERT_EQ(level1->items.size(), 1);
    EXPECT_EQ(level1->items.at(0)->getId(), 800001);
    EXPECT_EQ(level1->items.at(0)->getCount(), 120);
    // The first reply gave this level a span of 2; the later row had none, and 0 is what was
    // stored.
    EXPECT_EQ(level1->span, 0);
    EXPECT_EQ(upstar->getUpstarById(1002, 1)->items.size(), 0);
    EXPECT_EQ(upstar->getUpstarById(1003, 1), nullptr);
    EXPECT_EQ(upstar->getUpstarByIndex(-1), nullptr);
}

TEST_F(GameUpstarManagerTest, StoredCostsThatDoNotParseLoadAsAnEmptyList)
{
    qv::rsp_upstar_conf first;
    first.set_userid(4242);
    addRow(first, 1001, 1, {{840001, 3}});
    deliver(first);
    // The BLOB is the whole row; one whose cost entry lacks its count is not a complete message.
    qv::obj_upstar broken;
    broken.set_spiritid(1001);
    broken.set_starlevel(1);
    broken.add_items()->set_itemid(840001);
    // The partial form is needed because the entry has no count, and the normal serializer insists
    // on a complete message.
    const std::string bytes = broken.SerializePartialAsString();
    SQLiteDB db;
    ASSERT_TRUE(db.open((m_data + "upstar.db").c_str(), true));
    SQLiteQuery update = db.query("UPDATE tUpstar SET fItems = ? WHERE fId = 1001");
    update << SQLiteBlob(bytes.data(), static_cast<int>(bytes.size()));
    ASSERT_TRUE(update.exec());
    upstar->initDafult();
    // The row itself survives with its sprite and level; a cost list that cannot be parsed costs
    // only the list.
    ASSERT_NE(upstar->getUpstarById(1001, 1), nullptr);
    EXPECT_EQ(upstar->getUpstarById(1001, 1)->items.size(), 0);
}

TEST_F(GameUpstarManagerTest, EmptyReplyOpensNoFile)
{
    // The set-up may have created the file, so it is removed first; finding it later would then be
    // the reply's doing.
    engine::FileUtils::getInstance()->removeFile(m_data + "upstar.db");
    qv::rsp_upstar_conf empty;
    empty.set_userid(4242);
    empty.set_updatetime(50);
    // False means no rows were applied. The reply still completes the loading, but its update time
    // of 50 is not recorded.
    EXPECT_FALSE(upstar->onRspUpstarConf(empty));
    EXPECT_TRUE(upstar->isComplete());
    EXPECT_FALSE(engine::FileUtils::getInstance()->isFileExist(m_data + "upstar.db"));
    EXPECT_EQ(GameUpdateTime::getInstance()->getUpdateTime("qv.rsp_upstar_conf"), 0);
}

TEST_F(GameUpstarManagerTest, StarUpAnswerShowsTheTipAndReachesTheListeners)
{
    // A toast needs a running scene with a main layer to appear on.
    engine::Layer* layer = runSceneWithMainLayer();
    Listener listener;
    upstar->appendDelegate(MakeDelegate(&listener, &Listener::onUpstar));
    upstar->onReqSpriteUpstar(1001);
    qv::req_spirite_upstar request;
    ASSERT_TRUE(nextRequestAs(request));
    EXPECT_EQ(request.spiriteid(), 1001);
    qv::rsp_spirite_upstar refused;
    refused.mutable_result()->set_result(1);
    refused.mutable_result()->set_tip("not enough stones");
    deliver(refused);
    qv::rsp_spirite_upstar done;
    done.mutable_result()->set_result(0);
    // Delivered without a second request: unlike the configuration handler, the star-up handler
    // stays registered after an answer.
    deliver(done);
    EXPECT_EQ(listener.results, (std::vector<int>{1, 0}));
    // Both answers reached the listener, but the second has no tip and so adds no toast.
    EXPECT_EQ(toastCount(layer), 1);

    // Removed here while the local listener still exists, because the manager holds a delegate
    // that points to it.
    GameUpstarManager::removeSelf();
    upstar = nullptr;
    EXPECT_FALSE(hub->removeAndDestroyMsgHandler("qv.rsp_spirite_upstar"));
}

}  // namespace
