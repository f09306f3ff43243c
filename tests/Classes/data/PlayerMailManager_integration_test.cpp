/*
 * Delivers mailbox and operation replies to the mail singleton and checks the list it keeps, the
 * moment its listeners run and the requests it sends. Mails are keyed by their index and listed
 * from the highest down. A reply merges into that list, so mails it does not mention stay until an
 * operation result deletes them. Order is checked by reading the indices back through the public
 * getters.
 */
#include "data/PlayerMailManager.h"

#include "Classes/data/PlayerHubFixture.h"

#include "msg_mail.pb.h"

using namespace playertest;

namespace {

class PlayerMailManagerTest : public PlayerHubTest {
protected:
    void SetUp() override
    {
        PlayerHubTest::SetUp();
        // Creates the manager, and with it the handlers, before a test can deliver anything.
        mail();
    }
    void TearDown() override
    {
        PlayerMailManager::removeSelf();
        PlayerHubTest::TearDown();
    }
    PlayerMailManager* mail() { return PlayerMailManager::getInstance(); }

    // The count is derived from the item id, so 800002 comes with a count of 2 and an attachment
    // can be told apart by either value. A null title leaves the field unset.
    static void addMail(google::protobuf::RepeatedPtrField<qv::obj_mail>* mails, int index, int opt,
                        std::initializer_list<int> items, const char* title = nullptr)
    {
        qv::obj_mail* m = mails->Add();
        m->set_index(index);
        m->set_opt(opt);
        if (title) m->set_title(title);
        for (int id : items) {
            qv::obj_itemcnt* item = m->add_items();
            item->set_itemid(id);
            item->set_itemcount(id % 100);
        }
    }
    std::vector<int> order()
    {
        std::vector<int> out;
        for (int i = 0; i < mail()->getMailCount(); ++i) out.push_back(mail()->getMailByListIndex(i)->index);
        return out;
    }
};

}  // namespace

TEST_F(PlayerMailManagerTest, MailboxIsHighestIndexFirstAndRepeatsReplaceAttachments)
{
    qv::rsp_mail box;
    box.set_userid(kOwnUserId);
    addMail(box.mutable_mails(), 3, 0, {800001}, "three");
    addMail(box.mutable_mails(), 7, 0, {800002, 800001, 840001});
    addMail(box.mutable_mails(), 5, 0, {});
    deliver(box);
    EXPECT_TRUE(mail()->listArrived);
    // Sent as 3, 7, 5 and kept as 7, 5, 3, so the order does not depend on the reply.
    EXPECT_EQ(order(), (std::vector<int>{7, 5, 3}));
    EXPECT_EQ(mail()->getMailByListIndex(0)->items.size(), 3);
    EXPECT_EQ(mail()->getMailByListIndex(3), nullptr);
    EXPECT_EQ(mail()->getMailByListIndex(-1), nullptr);

    qv::rsp_mail again;
    again.set_userid(kOwnUserId);
    // Mail 7 had three attachments and now gets two. They replace the old ones in the order of the
    // reply, so 840002 is first and 800002, with its count of 2, second.
    addMail(again.mutable_mails(), 7, 0, {840002, 800002});
    addMail(again.mutable_mails(), 9, 0, {});
    deliver(again);
    EXPECT_EQ(order(), (std::vector<int>{9, 7, 5, 3})) << "mails the reply does not name stay";
    const QuorGameObjMail* seven = mail()->getMailByMailIndex(7);
    ASSERT_EQ(seven->items.size(), 2);
    EXPECT_EQ(seven->items.at(0)->getId(), 840002);
    EXPECT_EQ(seven->items.at(1)->getCount(), 2);
    EXPECT_EQ(mail()->getMailByMailIndex(3)->title, "three");
}

TEST_F(PlayerMailManagerTest, OperationResultsDeleteOrUpdateThenCallTheListeners)
{
    qv::rsp_mail box;
    box.set_userid(kOwnUserId);
    for (int index : {3, 5, 7}) addMail(box.mutable_mails(), index, 0, {800001});
    deliver(box);

    // The cases run in sequence on one mailbox: mail 4, added by the third, is still listed in the
    // fourth. Opt 0 adds or updates, 1 and 2 delete, and 3 keeps the mail but takes its
    // attachments.
    const struct {
        const char* name;
        int index, opt;
        std::vector<int> order;
        int itemsOf5;  // -1: mail 5 is gone
    } cases[] = {
        {"take: mail stays without attachments", 5, 3, {7, 5, 3}, 0},
        {"unknown mail deleted: nothing changes", 4, 1, {7, 5, 3}, 0},
        {"unknown mail updated: it is added", 4, 0, {7, 5, 4, 3}, 0},
        {"delete", 5, 2, {7, 4, 3}, -1},
    };
    Recorder listener;
    std::vector<std::vector<int>> seen;
    // The order is read inside the callback, so a listener called before the list was updated
    // would record the old one.
    listener.then = [&](void*) { seen.push_back(order()); };
    mail()->appendDelegate(listener.make());
    int calls = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        qv::rsp_opt_mail rsp;
        rsp.mutable_res()->set_result(0);
        addMail(rsp.mutable_mails(), c.index, c.opt, {});
        deliver(rsp);
        EXPECT_EQ(listener.calls(), ++calls);
        EXPECT_EQ(seen.back(), c.order) << "the listeners see the updated list";
        const QuorGameObjMail* five = mail()->getMailByMailIndex(5);
        // Using -1 for a missing mail keeps it apart from a mail that is there with 0 attachments.
        EXPECT_EQ(five ? five->items.size() : -1, c.itemsOf5);
    }

    // A refusal names no mails but still reaches the listeners, so a screen waiting on them is not
    // left hanging. The four results before it had no tip, which is why there is one toast.
    qv::rsp_opt_mail refused;
    refused.mutable_res()->set_result(1);
    refused.mutable_res()->set_tip("mailbox is busy");
    deliver(refused);
    EXPECT_EQ(toasts(), (std::vector<std::string>{"mailbox is busy"}));
    EXPECT_EQ(listener.calls(), calls + 1);
}

TEST_F(PlayerMailManagerTest, RequestsSendTheIndexOnlyWhenItIsAMail)
{
    mail()->onReqMail();
    EXPECT_EQ(expectRequest<qv::req_mail>().userid(), kOwnUserId);
    // The limit lies between -1 and 0: index 0 counts as a mail and is sent, -1 is left out.
    const struct {
        int opt, index;
        bool hasIndex;
    } cases[] = {{4, -1, false}, {1, -1, false}, {2, 0, true}, {3, 12, true}};
    for (const auto& c : cases) {
        mail()->onReqOptMail(c.opt, c.index);
        const auto req = expectRequest<qv::req_opt_mail>();
        EXPECT_EQ(req.opt(), c.opt);
        EXPECT_EQ(req.has_index(), c.hasIndex);
        // An unset index also reads as 0, so the case with index 0 is told from an absent one by
        // has_index alone.
        EXPECT_EQ(req.index(), c.hasIndex ? c.index : 0);
    }
    mail()->removeMailByMailIndex(99);  // absent: nothing
    EXPECT_EQ(mail()->getMailCount(), 0);
}
