/*
 * Checks which callbacks of the common manager are called, kept or deleted by server notices, a
 * hall entry and the manager's end. Most notices travel through the hub by deliver(), while a
 * closed connection is played by calling onRspSocketClose() directly. Delegates handed to the
 * manager belong to it from then on, and the tallies show when each one is deleted. A restart
 * notice sets a flag that changes how a later close is handled, so the order of these steps
 * matters.
 */
#include "data/PlayerCommManager.h"

#include "Classes/data/PlayerHubFixture.h"

#include "msg_gainitem.pb.h"
#include "msg_leveltask.pb.h"
#include "msg_serverrestart.pb.h"
#include "msg_share.pb.h"

using namespace playertest;

namespace {

using RestartListener = GameDelegateFor<const qv::rsp_server_restart&>;
using GainListener = GameDelegateFor<const qv::rsp_gain_item&>;

class PlayerCommManagerTest : public PlayerHubTest {
protected:
    void SetUp() override
    {
        PlayerHubTest::SetUp();
        comm();
    }
    void TearDown() override
    {
        PlayerCommManager::removeSelf();
        PlayerHubTest::TearDown();
    }
    PlayerCommManager* comm() { return PlayerCommManager::getInstance(); }

    void restart()
    {
        qv::rsp_server_restart notice;
        notice.set_userid(kOwnUserId);
        notice.set_serverid(9301);
        deliver(notice);
    }
};

}  // namespace

TEST_F(PlayerCommManagerTest, ARestartNoticeHoldsBackTheConnectionClosedCallbackUntilTheNextHallEntry)
{
    Tally restartListener, closed;
    comm()->appendServerRestartDelegate(new CountedDelegate<RestartListener>(restartListener));
    comm()->setSocketCloseDelegate(new CountedDelegate(closed));
    // True says that the close counts as an ordinary one, which holds with or without a callback
    // set.
    EXPECT_TRUE(comm()->onRspSocketClose(nullptr));
    EXPECT_EQ(closed.calls, 1);

    restart();
    EXPECT_EQ(restartListener.calls, 1);
    EXPECT_TRUE(comm()->isServerRestarting());
    // The restart flag swallows the close: the result is false and the callback count stays at 1.
    EXPECT_FALSE(comm()->onRspSocketClose(nullptr));
    EXPECT_EQ(closed.calls, 1);

    // The next hall entry: flag clear, listeners and the connection-closed callback gone.
    Tally levelAward, take;
    comm()->setLevelAwardDelegate(new CountedDelegate<GameDelegateFor<const qv::rsp_level_award&>>(levelAward));
    comm()->setTakeLevelAwardDelegate(new CountedDelegate(take));
    // Clears the flag and deletes the restart listeners and the close callback, but keeps the two
    // level-award callbacks. Those are set just before, so that their survival can be seen.
    comm()->initDefault();
    EXPECT_EQ(restartListener.alive, 0);
    EXPECT_EQ(closed.alive, 0);
    EXPECT_EQ(levelAward.alive, 1);
    EXPECT_EQ(take.alive, 1);
    EXPECT_TRUE(comm()->onRspSocketClose(nullptr)) << "nothing set: still reported";
    Tally again;
    // The earlier close callback is deleted, so a new one has to be set before a close can be
    // heard again.
    comm()->setSocketCloseDelegate(new CountedDelegate(again));
    comm()->onRspSocketClose(nullptr);
    EXPECT_EQ(again.calls, 1);

    // The manager's end deletes every callback it holds, the level-award ones included.
    PlayerCommManager::removeSelf();
    EXPECT_EQ(levelAward.alive, 0);
    EXPECT_EQ(take.alive, 0);
    EXPECT_EQ(again.alive, 0);
}

TEST_F(PlayerCommManagerTest, NoticesReachTheirListenersAndCallbacks)
{
    Tally gain, level, take, other;
    // Held as a base pointer, because that is what the removal below is given; appending needs the
    // typed listener, hence the cast.
    GameDelegateBase* gainListener = new CountedDelegate<GainListener>(gain);
    comm()->appendGainItemDelegate(static_cast<GainListener*>(gainListener));
    qv::rsp_gain_item gained;
    gained.set_userid(kOwnUserId);
    deliver(gained);
    EXPECT_EQ(gain.calls, 1);

    // Removing a listener that was never appended changes nothing; the appended one goes.
    CountedDelegate stranger(other);
    comm()->removeGainItemDelegate(&stranger);
    comm()->removeServerRestartDelegate(&stranger);
    deliver(gained);
    EXPECT_EQ(gain.calls, 2);
    comm()->removeGainItemDelegate(gainListener);
    EXPECT_EQ(gain.alive, 0);

    qv::rsp_level_award award;
    award.set_userid(kOwnUserId);
    deliver(award);  // no callback: dropped
    comm()->setLevelAwardDelegate(new CountedDelegate<GameDelegateFor<const qv::rsp_level_award&>>(level));
    deliver(award);
    EXPECT_EQ(level.calls, 1);
    // Setting null deletes the callback held so far, so the caller must not delete it or use it
    // afterwards.
    comm()->setLevelAwardDelegate(nullptr);
    EXPECT_EQ(level.alive, 0);

    comm()->setTakeLevelAwardDelegate(new CountedDelegate(take));
    qv::rsp_take_level_award taken;
    taken.set_result(true);
    deliver(taken);
    EXPECT_EQ(take.calls, 1);

    qv::rsp_share_finish shared;
    shared.set_userid(kOwnUserId);
    shared.set_result(true);
    deliver(shared);  // received and ignored
}

TEST_F(PlayerCommManagerTest, ListenersAreTakenBackByReceiverWhetherOrNotAHallEntryDeletedThem)
{
    // Two owners; the first one's listeners go by receiver, the second one's stay and still hear.
    Tally first, second;
    // A counted delegate names its tally as receiver, so the address of a tally stands for an
    // owner here.
    comm()->appendGainItemDelegate(new CountedDelegate<GainListener>(first));
    comm()->appendServerRestartDelegate(new CountedDelegate<RestartListener>(first));
    comm()->appendGainItemDelegate(new CountedDelegate<GainListener>(second));
    comm()->removeDelegatesOf(&first);
    // One call took the owner's listeners out of two lists, gain item and restart, without needing
    // their pointers.
    EXPECT_EQ(first.alive, 0);
    qv::rsp_gain_item gained;
    gained.set_userid(kOwnUserId);
    deliver(gained);
    EXPECT_EQ(first.calls, 0);
    EXPECT_EQ(second.calls, 1);

    // A hall entry deleted the second one's already: taking it back again touches nothing.
    comm()->initDefault();
    EXPECT_EQ(second.alive, 0);
    comm()->removeDelegatesOf(&second);
    deliver(gained);
    // The notice still arrives after the hall entry but finds no listener, so the count stays at
    // 1.
    EXPECT_EQ(second.calls, 1);
}

TEST_F(PlayerCommManagerTest, RequestsCarryTheOwnId)
{
    // Each request is read back before the next is made, and expectRequest() checks its type as
    // well as giving its id.
    comm()->onReqLevelAward();
    EXPECT_EQ(expectRequest<qv::req_level_award>().userid(), kOwnUserId);
    comm()->onReqTakeLevelAward();
    EXPECT_EQ(expectRequest<qv::req_take_level_award>().userid(), kOwnUserId);
    comm()->onReqShareFinish();
    EXPECT_EQ(expectRequest<qv::req_share_finish>().userid(), kOwnUserId);
}
