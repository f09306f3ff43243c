/*
 * Checks how the guide manager keeps one record per kind and lets a finish made on the client
 * stand against later server lists. guideList() plays the server, and the records are then looked
 * up by kind or by position. Finishing a kind both sends a request and changes the local record,
 * so the order of finish and list matters.
 */
#include "data/PlayerGuideManager.h"

#include "Classes/data/PlayerHubFixture.h"

#include "msg_guide.pb.h"

using namespace playertest;

namespace {

class PlayerGuideManagerTest : public PlayerHubTest {
protected:
    void SetUp() override
    {
        PlayerHubTest::SetUp();
        guide();
    }
    void TearDown() override
    {
        PlayerGuideManager::removeSelf();
        PlayerHubTest::TearDown();
    }
    PlayerGuideManager* guide() { return PlayerGuideManager::getInstance(); }

    void guideList(std::initializer_list<std::pair<int, int>> kinds)  // {type, status}
    {
        qv::rsp_myguidelist rsp;
        rsp.set_userid(kOwnUserId);
        // Numbering restarts at 100 in each list, so kind 1, named first, carries index 100 both
        // times.
        int index = 100;
        for (const auto& k : kinds) {
            qv::obj_guideitem* item = rsp.add_items();
            item->set_index(index++);
            item->set_type(static_cast<qv::GUIDE_TYPE>(k.first));
            item->set_status(k.second);
        }
        deliver(rsp);
    }
};

}  // namespace

TEST_F(PlayerGuideManagerTest, AKindFinishedHereSurvivesALaterList)
{
    EXPECT_EQ(guide()->getGuideByType(qv::GUIDE_TYPE_1), nullptr);
    guide()->onReqMyGuideList();
    EXPECT_EQ(expectRequest<qv::req_myguidelist>().userid(), kOwnUserId);
    EXPECT_FALSE(guide()->isComplete());
    guideList({{1, 0}, {2, 0}, {1, 1}});
    // Turns true although kinds 1 and 2 still have status 0, so it tells that a list has arrived
    // and not that the guides are finished.
    EXPECT_TRUE(guide()->isComplete());
    ASSERT_NE(guide()->getGuideByType(1), nullptr);
    EXPECT_EQ(guide()->getGuideByType(1)->status, 0) << "a kind named twice: the first entry";
    // Three entries of two kinds make two records, at positions 0 and 1.
    EXPECT_EQ(guide()->getGuideByIndex(2), nullptr);

    guide()->onReqFinishguideByType(1);
    EXPECT_EQ(expectRequest<qv::req_finish_guide>().index(), 1) << "the kind travels in index";
    // The status changes as the request goes out, with no reply awaited.
    EXPECT_EQ(guide()->getGuideByType(1)->status, 1);

    guideList({{1, 0}, {3, 0}});
    // The server's 0 for a known kind does not overwrite the local 1.
    EXPECT_EQ(guide()->getGuideByType(1)->status, 1);
    EXPECT_EQ(guide()->getGuideByType(1)->index, 100);
    EXPECT_EQ(guide()->getGuideByIndex(2)->type, 3) << "only new kinds are added";

    guide()->onReqFinishguideByType(0);  // no record: still told to the server
    EXPECT_EQ(expectRequest<qv::req_finish_guide>().index(), 0);
}

TEST_F(PlayerGuideManagerTest, TheFirstGameCallbackGetsTheManager)
{
    guide()->onQuorFirstGameDelagete();  // none: nothing
    Recorder callback;
    guide()->setFirstGameDelegate(callback.make());
    // The manager passes itself as the argument, so the callback can work without looking it up.
    guide()->onQuorFirstGameDelagete();
    ASSERT_EQ(callback.calls(), 1);
    EXPECT_EQ(callback.args[0], guide());
    guide()->setIsGuiding(true);
    EXPECT_TRUE(guide()->isGuiding);
}
