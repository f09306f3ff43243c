/*
 * Checks how the rank singleton stores the grade and fog rankings and how it passes on the two
 * sprite rankings. Each stored ranking has its own entries, its own record for the player and its
 * own arrival flag, and loading is complete once both have arrived. Sprite rankings are not kept:
 * they go straight to a callback that the manager owns, or are dropped if none is set.
 */
#include "data/PlayerRankManager.h"

#include "Classes/data/PlayerHubFixture.h"

#include "msg_rank.pb.h"

using namespace playertest;

namespace {

class PlayerRankManagerTest : public PlayerHubTest {
protected:
    void SetUp() override
    {
        PlayerHubTest::SetUp();
        ranks();
    }
    void TearDown() override
    {
        PlayerRankManager::removeSelf();
        PlayerHubTest::TearDown();
    }
    PlayerRankManager* ranks() { return PlayerRankManager::getInstance(); }

    // A null name leaves the field unset. The returned entry belongs to the message, so the caller
    // can add further fields before delivering it.
    static qv::obj_grade_info* entry(qv::obj_grade_rank* ranking, int rank, const char* name)
    {
        qv::obj_grade_info* info = ranking->add_graderank();
        info->set_rank(rank);
        if (name) info->set_name(name);
        return info;
    }
};

}  // namespace

TEST_F(PlayerRankManagerTest, EntriesRepeatingARankCollapseIntoTheLastOne)
{
    Recorder callback;
    ranks()->setDelegate(callback.make());
    qv::rsp_rank rsp;
    rsp.set_userid(kOwnUserId);
    qv::obj_grade_info* first = entry(rsp.mutable_graderank(), 3, "first");
    first->set_grade(12);
    first->set_star(4);
    entry(rsp.mutable_graderank(), 1, "other");
    // This entry repeats rank 3 with nothing but a user id, so a name, grade or star found later
    // could only be left over from the first one.
    entry(rsp.mutable_graderank(), 3, nullptr)->set_userid(99);
    deliver(rsp);

    EXPECT_EQ(callback.calls(), 1);
    // Ranks 3, 1, 3 end as two records. Rank 3 keeps its first position, index 0, but holds the
    // values of the last entry.
    ASSERT_EQ(ranks()->getGradeCount(), 2);
    const QuorGameObjGradeInfo* three = ranks()->getGradeByRank(3);
    EXPECT_EQ(three, ranks()->getGradeByIndex(0));
    EXPECT_EQ(three->userid, 99);
    EXPECT_EQ(three->name, "") << "not the first entry's values";
    EXPECT_EQ(three->grade, 0);
    EXPECT_EQ(three->star, 0);
    // The reply had no selfrank, so there is no record for the player.
    EXPECT_EQ(ranks()->getMyGrade(), nullptr);
    EXPECT_EQ(ranks()->getGradeByIndex(-1), nullptr);
    EXPECT_EQ(ranks()->getGradeByIndex(2), nullptr);
    // The fog ranking has not come yet, and both are needed.
    EXPECT_FALSE(ranks()->isComplete());

    // The fog ranking is its own; a reply without graderank leaves it empty.
    qv::rsp_flog_rank fog;
    fog.set_userid(kOwnUserId);
    entry(fog.mutable_graderank(), 0, "fog top");
    // The player's own rank is kept apart from the entries: it is 17 while the list holds one
    // entry, whose rank 0 is accepted as it is.
    fog.mutable_graderank()->mutable_selfrank()->set_rank(17);
    deliver(fog);
    EXPECT_TRUE(ranks()->isComplete());
    EXPECT_EQ(ranks()->getFogGradeCount(), 1);
    ASSERT_NE(ranks()->getMyFogGrade(), nullptr);
    EXPECT_EQ(ranks()->getMyFogGrade()->rank, 17);
    EXPECT_EQ(ranks()->getGradeCount(), 2);

    // Sent without graderank, this must clear both the fog entries and the player's own fog
    // record.
    qv::rsp_flog_rank none;
    none.set_userid(kOwnUserId);
    deliver(none);
    EXPECT_EQ(ranks()->getFogGradeCount(), 0);
    EXPECT_EQ(ranks()->getMyFogGrade(), nullptr);
    EXPECT_TRUE(ranks()->isComplete()) << "arrival flags never clear";
}

TEST_F(PlayerRankManagerTest, SpriteRankingsAreRelayedOnly)
{
    ranks()->onReqSpriteRank(820003);
    EXPECT_EQ(expectRequest<qv::req_spirite_rank>().spiriteid(), 820003);
    ranks()->onReqStarRank(820004);
    EXPECT_EQ(expectRequest<qv::req_spirite_star_rank>().spiriteid(), 820004);
    // One call sends two requests, the grade ranking first and the fog ranking second, and they
    // are expected in that order.
    EXPECT_EQ(ranks()->initDefault(), 1);
    EXPECT_EQ(expectRequest<qv::req_rank>().userid(), kOwnUserId);
    EXPECT_EQ(expectRequest<qv::req_flog_rank>().userid(), kOwnUserId);

    qv::rsp_spirite_rank mastery;
    mastery.set_userid(kOwnUserId);
    deliver(mastery);  // no callback: dropped
    Tally first, second, star;
    // Setting a second callback deletes the first, so only the second may be called later.
    ranks()->setSpriteRankDelegate(new CountedDelegate<GameDelegateFor<const qv::rsp_spirite_rank&>>(first));
    ranks()->setSpriteRankDelegate(new CountedDelegate<GameDelegateFor<const qv::rsp_spirite_rank&>>(second));
    EXPECT_EQ(first.alive, 0);
    ranks()->setStarRankDelegate(new CountedDelegate<GameDelegateFor<const qv::rsp_spirite_star_rank&>>(star));
    deliver(mastery);
    qv::rsp_spirite_star_rank stars;
    stars.set_userid(kOwnUserId);
    deliver(stars);
    EXPECT_EQ(second.calls, 1);
    EXPECT_EQ(star.calls, 1);
    // Passing on the sprite replies has left the stored ranking untouched.
    EXPECT_EQ(ranks()->getGradeCount(), 0);
    PlayerRankManager::removeSelf();
    EXPECT_EQ(second.alive, 0);
    EXPECT_EQ(star.alive, 0);
}
