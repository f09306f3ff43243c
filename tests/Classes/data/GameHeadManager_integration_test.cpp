/*
 * Checks the avatar tables and an avatar change by delivering replies through the fixture and
 * reading the queued requests between steps. A table reply sets off the request for the owned
 * avatars, whose entries then take their file names from the table, so the table has to arrive
 * first. A later initDafult on the same manager rebuilds the table from the stored rows.
 */
#include "data/GameHeadManager.h"

#include "data/QuorGameObjUser.h"

#include "Classes/data/RefDataFixture.h"

#include "msg_head.pb.h"
#include "obj_user.pb.h"

namespace {

class Listener {
public:
    // A template, so that one counter can serve delegates of different reply types; MakeDelegate
    // is given the wanted instantiation.
    template <class Reply> bool onCall(const Reply&)
    {
        ++calls;
        return true;
    }
    int calls = 0;
};

class GameHeadManagerTest : public RefDataFixture {
protected:
    void TearDown() override
    {
        GameHeadManager::removeSelf();
        RefDataFixture::TearDown();
    }
};

TEST_F(GameHeadManagerTest, AvatarTableReplyAlwaysAsksForTheOwnedAvatars)
{
    GameHeadManager* heads = GameHeadManager::getInstance();
    heads->initDafult();
    EXPECT_EQ(pendingRequests(), (std::vector<std::string>{"qv.req_head"}));
    qv::rsp_head empty;
    empty.set_userid(4242);
    // A table without rows still counts as a complete reply and still leads to the request for the
    // owned avatars.
    deliver(empty);
    EXPECT_TRUE(heads->isComplete());
    EXPECT_EQ(pendingRequests(), (std::vector<std::string>{"qv.req_myhead"}));

    heads->onReqHead();
    // Reading the queue empties it, so the check after the next reply sees only what that reply
    // caused.
    pendingRequests();
    qv::rsp_head table;
    table.set_userid(4242);
    qv::obj_head* row = table.add_heads();
    row->set_headid(11);
    row->set_file("head11.png");
    table.add_heads()->set_headid(12);  // no file: none
    deliver(table);
    EXPECT_EQ(pendingRequests(), (std::vector<std::string>{"qv.req_myhead"}));

    Listener listener;
    auto* callback = MakeDelegate(&listener, &Listener::onCall<qv::rsp_myhead>);
    heads->appendMyHeadDelegate(callback);
    Listener stranger;
    GameDelegateBase* notListed = MakeDelegate(&stranger, &Listener::onCall<qv::rsp_myhead>);
    heads->removeMyHeadDelegate(notListed);  // not listed: nothing happens
    // A delegate that was never appended still belongs to the test, which has to free it.
    delete notListed;
    qv::rsp_myhead mine;
    mine.set_userid(4242);
    qv::obj_head* owned = mine.add_heads();
    owned->set_headid(11);
    owned->set_file("ignored.png");
    mine.add_heads()->set_headid(99);  // not in the table
    deliver(mine);
    EXPECT_EQ(listener.calls, 1);
    ASSERT_EQ(heads->getMyHeadCount(), 2);
    // The owned reply said "ignored.png", but the table's name wins. Avatar 99 is not in the table
    // and is kept all the same, with an empty file.
    EXPECT_EQ(heads->getMyHeadById(11)->file, "head11.png");
    EXPECT_EQ(heads->getMyHeadById(99)->file, "");
    EXPECT_EQ(heads->getHeadById(12)->file, "");

    heads->initDafult();
    ASSERT_EQ(heads->getHeadCount(), 2);
    EXPECT_EQ(heads->getHeadByIndex(0)->file, "head11.png");
}

TEST_F(GameHeadManagerTest, AvatarChangeShowsTheTipAndSetsTheProfileIcon)
{
    engine::Layer* layer = runSceneWithMainLayer();
    qv::obj_user user;
    user.set_userid(4242);
    hub->getGameUser()->setGameUserdata(user);
    // A non-zero start makes a wrong overwrite visible: the first reply sets no headid, and
    // copying that would change the 5.
    hub->getGameUser()->getGameUserdata()->icon = 5;
    GameHeadManager* heads = GameHeadManager::getInstance();
    Listener listener;
    heads->appendChangeHeadDelegate(MakeDelegate(&listener, &Listener::onCall<qv::rsp_change_head>));
    qv::rsp_change_head quiet;
    quiet.mutable_result()->set_result(0);
    deliver(quiet);
    EXPECT_EQ(toastCount(layer), 0);
    EXPECT_EQ(hub->getGameUser()->getGameUserdata()->icon, 5);
    qv::rsp_change_head changed;
    changed.mutable_result()->set_result(0);
    changed.mutable_result()->set_tip("avatar changed");
    changed.set_headid(12);
    deliver(changed);
    EXPECT_EQ(toastCount(layer), 1);
    EXPECT_EQ(hub->getGameUser()->getGameUserdata()->icon, 12);
    // Both replies reach the listener, including the one that showed no tip and changed no icon.
    EXPECT_EQ(listener.calls, 2);
}

}  // namespace
