/*
 * Checks how the charge manager merges offer lists, keeps the first-charge flags and sends,
 * refuses or answers orders. The channel and the SDK index come from stub methods on the shared
 * Java bridge, which SetUp() installs before the hub fixture starts. Replies are handed in with
 * deliver(), and what the manager sends is read back from the request queue. The order tests also
 * count living callbacks, because the manager owns the callback it is given and has to delete it
 * on refusal, replacement and removal.
 */
#include "data/PlayerChargeManager.h"

#include "Classes/data/PlayerHubFixture.h"
#include "core/ChargeHelperAndroid.h"
#include "core/PayInfo.h"
#include "host/JavaBridge.h"
#include "host/JavaMethods.h"

#include "msg_charge.pb.h"

using namespace playertest;

namespace {

using OrderCallback = GameDelegateFor<const qv::rsp_charge_order&>;

// Keeps the process-wide Java bridge from carrying stubs between tests: it is cleared before the
// first stub is set and again after the hub has gone.
class PlayerChargeManagerTest : public PlayerHubTest {
protected:
    void SetUp() override
    {
        host::JavaBridge::shared().clear();
        setChannel("mi");
        setJava("getSdkIndex", "7");
        PlayerHubTest::SetUp();
        // Fetching the instance creates the manager, so it exists before a test delivers its first
        // reply.
        charge();
    }
    void TearDown() override
    {
        // The manager and the payment helper are removed while the hub still exists.
        PlayerChargeManager::removeSelf();
        ChargeHelperAndroid::removeSelf();
        PlayerHubTest::TearDown();
        host::JavaBridge::shared().clear();
    }
    PlayerChargeManager* charge() { return PlayerChargeManager::getInstance(); }

    static void setJava(const char* name, const std::string& text)
    {
        // The text is captured by value, so the stub stays valid after the caller's string has
        // gone. Setting the same name again replaces the answer, which setChannel() uses in
        // mid-test.
        host::JavaBridge::shared().setMethod(
            host::kClassNbxHelper, name, host::kSigString,
            [text](const std::vector<host::JavaValue>&) { return host::JavaValue::string(text); });
    }
    static void setChannel(const std::string& name) { setJava("getChannel", name); }

    static qv::obj_charge_item* offer(qv::rsp_charge_list& list, int id, int type, int money)
    {
        qv::obj_charge_item* item = list.add_items();
        item->set_chargeid(id);
        item->set_listtype(type);
        item->set_money(money);
        // Whole-number division: a price of 600 gives 60 diamonds.
        item->set_userdiamond(money / 10);
        item->set_givediamond(0);
        item->set_img("charge.png");
        item->set_sdkindex(7);
        // The list owns the item; the pointer is returned so that a test can add optional fields
        // to it.
        return item;
    }
    void orderAnswer(const char* orderId)
    {
        qv::rsp_charge_order answer;
        answer.set_userid(kOwnUserId);
        answer.set_result(true);
        answer.set_orderid(orderId);
        deliver(answer);
    }
};

}  // namespace

TEST_F(PlayerChargeManagerTest, OfferListsMergeByIdAndOffersNeverLeave)
{
    Recorder listCallback;
    charge()->setChargeDelegate(listCallback.make());
    charge()->onReqChargeList();
    const auto req = expectRequest<qv::req_charge_list>();
    EXPECT_EQ(req.userid(), kOwnUserId);
    EXPECT_EQ(req.channel(), "mi");
    // The 7 comes from the getSdkIndex stub.
    EXPECT_EQ(req.sdkapplist(), "index=7&");
    setChannel(std::string(200, 'c'));
    charge()->onReqChargeList();
    // Of the 200 characters set above, 127 are sent.
    EXPECT_EQ(expectRequest<qv::req_charge_list>().channel(), std::string(127, 'c')) << "a long name is cut";

    qv::rsp_charge_list list;
    list.set_userid(kOwnUserId);
    offer(list, 11, QuorGameObjChargeItem::kListNormal, 600)->set_sdkpaycode("p11");
    offer(list, 12, QuorGameObjChargeItem::kListSpecial, 100)->set_feename("first");
    offer(list, 11, QuorGameObjChargeItem::kListNormal, 680);  // a repeat: the later entry wins
    deliver(list);
    EXPECT_EQ(listCallback.calls(), 1);
    // Three entries, but id 11 appears twice, so two offers remain.
    ASSERT_EQ(charge()->getChargeCount(), 2);
    QuorGameObjChargeItem* eleven = charge()->getChargeByChargeId(11);
    EXPECT_EQ(eleven->money, 680);
    EXPECT_EQ(eleven->sdkpaycode, "p11") << "an absent optional text keeps its value";
    EXPECT_NE(ChargeHelperAndroid::getPayInfo(11), nullptr) << "the payment bridge knows the offers";

    qv::rsp_charge_list later;
    later.set_userid(kOwnUserId);
    offer(later, 13, QuorGameObjChargeItem::kListNormal, 3000);
    deliver(later);
    EXPECT_EQ(charge()->getChargeByChargeId(11), eleven) << "same record, same address";
    // The second list names only 13, yet 11 and 12 stay: lists add and update but do not remove.
    EXPECT_EQ(charge()->getChargeCount(), 3);
    const struct {
        int type;
        std::vector<int> ids;
    } byType[] = {{QuorGameObjChargeItem::kListNormal, {11, 13}}, {QuorGameObjChargeItem::kListSpecial, {12}}, {3, {}}};
    // Type 3 has no offers and gives an empty list.
    for (const auto& c : byType) {
        std::vector<int> ids;
        for (auto* o : charge()->getChargeListByType(c.type)) ids.push_back(o->chargeid);
        EXPECT_EQ(ids, c.ids) << "type " << c.type;
    }
    // With three offers the indexes run from 0 to 2, so 3 is the first one past the end.
    EXPECT_EQ(charge()->getChargeByIndex(3), nullptr);
    EXPECT_EQ(charge()->getChargeByIndex(-1), nullptr);
}

TEST_F(PlayerChargeManagerTest, StateFlagsFollowTheFieldsTheReplyCarries)
{
    EXPECT_EQ(charge()->initDefault(), 1);
    // initDefault() asks for the offer list first and the charge state second.
    EXPECT_EQ(nextRequest().typeName, "qv.req_charge_list");
    EXPECT_EQ(expectRequest<qv::req_mycharge>().userid(), kOwnUserId);

    Recorder listener;
    charge()->appendMyChargeDelegate(listener.make());
    // The rows build on each other, because an absent field keeps the flag from the row before.
    // Row 3 sends dayfirst 0 and clears the daily flag alone; row 4 sends isfirst 2, which counts
    // as false just as 0 would.
    const struct {
        int dayfirst, isfirst;  // -1: absent
        bool daily, first;
    } cases[] = {{1, 1, true, true}, {-1, -1, true, true}, {0, -1, false, true}, {-1, 2, false, false}};
    int calls = 0;
    for (const auto& c : cases) {
        qv::rsp_mycharge state;
        state.set_userid(kOwnUserId);
        if (c.dayfirst >= 0) state.set_dayfirst(c.dayfirst);
        if (c.isfirst >= 0) state.set_isfirst(c.isfirst);
        deliver(state);
        EXPECT_EQ(charge()->isFirstCharge(), c.daily);
        EXPECT_EQ(charge()->hasFirstCharge(), c.first);
        // The listener hears each reply, even the second one, which carries neither field.
        EXPECT_EQ(listener.calls(), ++calls);
    }
    EXPECT_FALSE(charge()->isComplete()) << "no list yet";
    qv::rsp_charge_list list;
    list.set_userid(kOwnUserId);
    deliver(list);
    // An empty list is enough: what counts is that both replies have arrived, not that there are
    // offers.
    EXPECT_TRUE(charge()->isComplete());
}

TEST_F(PlayerChargeManagerTest, ATestChannelSendsNoOrder)
{
    qv::rsp_charge_list list;
    list.set_userid(kOwnUserId);
    offer(list, 11, 1, 600);
    deliver(list);
    QuorGameObjChargeItem* item = charge()->getChargeByChargeId(11);

    // A channel is refused when it begins with "test" in lower case. "tes" is too short, "TEST"
    // differs in case and "mytest" has the word in the wrong place.
    const struct {
        const char* channel;
        bool refused;
    } cases[] = {{"test", true}, {"test_channel", true}, {"tes", false}, {"TEST", false}, {"mytest", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.channel);
        setChannel(c.channel);
        DialogWaiting::getInstance(nullptr, false);
        // The overlay is put up before each order, so a refusal can be seen to take it down.
        DialogWaiting::show();
        Tally callback;
        const int sent = charge()->onReqOrder(item, new CountedDelegate<OrderCallback>(callback));
        if (c.refused) {
            EXPECT_EQ(sent, 0);
            EXPECT_EQ(callback.alive, 0) << "the callback is deleted";
            EXPECT_EQ(DialogWaiting::getInstance(nullptr, false)->getParent(), nullptr);
            // A refused order leaves nothing waiting for an answer: no handler, no request and no
            // callback.
            EXPECT_FALSE(charge()->holdsHandler("qv.rsp_charge_order"));
            EXPECT_TRUE(noMoreRequests());
            EXPECT_EQ(toasts().back(), "common 300");
        } else {
            EXPECT_EQ(sent, 1);
            const auto req = expectRequest<qv::req_charge_order>();
            EXPECT_EQ(req.channel(), c.channel);
            EXPECT_EQ(req.feeid(), 11);
            EXPECT_EQ(req.fee(), 600);
            EXPECT_EQ(req.sdkid(), 7);
            EXPECT_EQ(req.userid(), kOwnUserId);
            EXPECT_NE(DialogWaiting::getInstance(nullptr, false)->getParent(), nullptr)
                << "the overlay is the caller's while an order is under way";
            // Taken down by the test, since a sent order leaves it up.
            DialogWaiting::hide();
        }
    }
}

TEST_F(PlayerChargeManagerTest, TheLatestOrderTakesTheFirstAnswerAndLaterAnswersAreDropped)
{
    qv::rsp_charge_list list;
    list.set_userid(kOwnUserId);
    offer(list, 11, 1, 600);
    deliver(list);
    QuorGameObjChargeItem* item = charge()->getChargeByChargeId(11);

    Tally first, second;
    charge()->onReqOrder(item, new CountedDelegate<OrderCallback>(first));
    charge()->onReqOrder(item, new CountedDelegate<OrderCallback>(second));
    EXPECT_EQ(nextRequest().typeName, "qv.req_charge_order");
    EXPECT_EQ(nextRequest().typeName, "qv.req_charge_order");
    // The callback of the first order is deleted uncalled, although both requests went out.
    EXPECT_EQ(first.alive, 0) << "replaced by the second order";
    orderAnswer("A-1");
    EXPECT_EQ(second.calls, 1);
    // The handler leaves with the first answer, which is why A-2 below reaches nobody.
    EXPECT_FALSE(charge()->holdsHandler("qv.rsp_charge_order"));
    orderAnswer("A-2");
    EXPECT_EQ(second.calls, 1);
    EXPECT_EQ(second.alive, 1) << "kept until the next order";

    // An order still waiting when the manager goes leaves no handler behind.
    Tally third;
    // This order also replaces the second callback, which had been kept until now.
    charge()->onReqOrder(item, new CountedDelegate<OrderCallback>(third));
    PlayerChargeManager::removeSelf();
    EXPECT_EQ(third.alive, 0);
    EXPECT_EQ(second.alive, 0);
    // The hub is asked directly because the manager has gone; false means that there was no
    // handler to remove.
    EXPECT_FALSE(hub->removeAndDestroyMsgHandler("qv.rsp_charge_order"));
}
