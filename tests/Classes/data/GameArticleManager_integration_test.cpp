/*
 * Checks how GameArticleManager turns server replies into article records, held both in memory and
 * in articles.db. The usual path is a request, a reply built with addRow and handed over through
 * deliver, then a look at the manager, the table tArticels and the time stored in GameUpdateTime.
 * The manager is a singleton, so TearDown removes it, and reloaded() swaps it for a new one to
 * show that the file alone can rebuild what memory held. Owned articles travel in a message of
 * their own, which is merged first and then passed to the registered listeners.
 */
#include "data/GameArticleManager.h"

#include "data/QuorGameObjArticleFixBox.h"
#include "data/QuorGameObjArticleRandBox.h"
#include "data/QuorGameObjArticleSprite.h"

#include "Classes/data/RefDataFixture.h"
#include "support/LogCapture.h"

#include <array>
#include <typeinfo>

#include "msg_articles.pb.h"
#include "obj_articles.pb.h"

namespace {

// Packs a sprite id into the bytes that a sprite row carries as extdata; the 1004 packed for row
// 820004 has to come back as its spriteid.
std::string spriteExtra(int spriteId)
{
    qv::obj_articles_spirite extra;
    extra.set_spiriteid(spriteId);
    return extra.SerializeAsString();
}

// Each entry is read by position: article id, smallest count, largest count, rate. So {800001, 1,
// 5, 30} gives 1 to 5 of article 800001 at rate 30. All four fields are set because contents
// lacking one of them may not parse.
std::string boxExtra(const std::vector<std::array<int, 4>>& entries)
{
    qv::obj_articles_box box;
    for (const auto& e : entries) {
        qv::obj_articles_boxitem* item = box.add_items();
        item->set_articleid(e[0]);
        item->set_mincount(e[1]);
        item->set_maxcount(e[2]);
        item->set_rate(e[3]);
    }
    return box.SerializeAsString();
}

// A null name leaves the field unset, which is not the same as an empty name: an unset field must
// keep what is stored. The returned row belongs to the reply, so callers may add icon, desc or
// extdata through it only while the reply lives.
qv::obj_articles* addRow(qv::rsp_articles& reply, int id, const char* name)
{
    qv::obj_articles* row = reply.add_articles();
    row->set_articlesid(id);
    if (name) row->set_name(name);
    return row;
}

// Notes how many owned articles the manager holds at the moment of each call. The count is taken
// inside the callback, so a manager that called its listeners before merging would be caught with
// the old number.
class ArticleListener {
public:
    bool onMyArticles(void* message)
    {
        counts.push_back(GameArticleManager::getInstance()->getMyArticlesCount());
        last = static_cast<qv::rsp_my_articles*>(message);
        return true;
    }
    std::vector<int> counts;
    qv::rsp_my_articles* last = nullptr;
};

class GameArticleManagerTest : public RefDataFixture {
protected:
    void TearDown() override
    {
        // Removing the manager takes its handlers off the hub, so it happens before the fixture
        // takes down its own part.
        GameArticleManager::removeSelf();
        RefDataFixture::TearDown();
    }
    // A fresh manager that reads the file again.
    GameArticleManager* reloaded()
    {
        // The old manager is gone after this, so callers must fetch their pointer again. Only
        // loadDB runs on the new one, with no request and no reply, so whatever it holds was read
        // from the file.
        GameArticleManager::removeSelf();
        GameArticleManager* manager = GameArticleManager::getInstance();
        manager->loadDB();
        return manager;
    }
};

TEST_F(GameArticleManagerTest, ReplyRowsReachTheFileAndComeBackWithTheirKinds)
{
    // The time stored under the reply's message name goes out with the request, 77 here. Once the
    // rows are written, the reply's own time, 90, takes its place.
    GameUpdateTime::getInstance()->addUpdateTime("qv.rsp_articles", 77);
    GameArticleManager* manager = GameArticleManager::getInstance();
    manager->initDafult();
    qv::req_articles request;
    ASSERT_TRUE(nextRequestAs(request));
    EXPECT_EQ(request.userid(), 4242);
    EXPECT_EQ(request.updatetime(), 77);
    qv::req_my_articles mine;
    ASSERT_TRUE(nextRequestAs(mine));
    EXPECT_EQ(mine.userid(), 4242);

    qv::rsp_articles reply;
    reply.set_userid(4242);
    reply.set_updatetime(90);
    // The kind follows from the id divided by 10000: 820004 gives 82, a sprite; 890001 gives 89, a
    // random box; 880001 gives 88, a fixed box; and 7 gives 0.
    addRow(reply, 800001, "gold")->set_icon("gold.png");
    addRow(reply, 820004, "sprite")->set_extdata(spriteExtra(1004));
    addRow(reply, 890001, "random box")->set_extdata(boxExtra({{800001, 1, 5, 30}, {840001, 2, 2, 70}}));
    addRow(reply, 880001, "fixed box")->set_extdata(boxExtra({{800002, 10, 10, 100}}));
    addRow(reply, 830001, nullptr)->set_desc("kind 83");
    addRow(reply, 7, "kind 0");
    deliver(reply);
    // One reply with rows uses up the handler. A further reply needs a new onReqArticles first,
    // which is why the duplicate test calls it before each delivery.
    EXPECT_FALSE(manager->holdsHandler("qv.rsp_articles"));
    EXPECT_EQ(GameUpdateTime::getInstance()->getUpdateTime("qv.rsp_articles"), 90);

    // Runs once on the records built from the reply and once on those read back from the file, so
    // both ways of making a record must agree. A failed ASSERT leaves only the lambda, not the
    // whole test.
    auto check = [](GameArticleManager* m) {
        ASSERT_EQ(m->getArticlesCount(), 6);
        EXPECT_EQ(m->getArticleById(800001)->icon, "gold.png");
        auto* sprite = dynamic_cast<QuorGameObjArticleSprite*>(m->getArticleById(820004));
        ASSERT_NE(sprite, nullptr);
        EXPECT_EQ(sprite->spriteid, 1004);
        auto* rand = dynamic_cast<QuorGameObjArticleRandBox*>(m->getArticleById(890001));
        ASSERT_NE(rand, nullptr);
        ASSERT_EQ(rand->items.size(), 2u);
        EXPECT_EQ(rand->items[1]->articleid, 840001);
        EXPECT_EQ(rand->items[1]->rate, 70);
        auto* fix = dynamic_cast<QuorGameObjArticleFixBox*>(m->getArticleById(880001));
        ASSERT_NE(fix, nullptr);
        EXPECT_EQ(fix->items[0]->maxcount, 10);
        // Kinds without a class of their own, and ids below 10000, are plain articles.
        const QuorGameObjArticle* kind83 = m->getArticleById(830001);
        const QuorGameObjArticle* kind0 = m->getArticleById(7);
        // typeid compares the exact class. A dynamic_cast to the base would also succeed for a
        // sprite or a box and prove nothing.
        EXPECT_EQ(typeid(*kind83), typeid(QuorGameObjArticle));
        EXPECT_EQ(kind83->desc, "kind 83");
        EXPECT_EQ(kind83->name, "");
        EXPECT_EQ(typeid(*kind0), typeid(QuorGameObjArticle));
        // Six records make 0 to 5 the valid positions; anything outside, like an unknown id, gives
        // null.
        EXPECT_EQ(m->getArticleByIndex(-1), nullptr);
        EXPECT_EQ(m->getArticleByIndex(6), nullptr);
        EXPECT_EQ(m->getArticleById(1), nullptr);
    };
    check(manager);
    check(reloaded());
}

TEST_F(GameArticleManagerTest, EmptyReplyChangesNothingButCountsAsTheReply)
{
    GameUpdateTime::getInstance()->addUpdateTime("qv.rsp_articles", 5);
    GameArticleManager* manager = GameArticleManager::getInstance();
    manager->initDafult();
    qv::rsp_articles reply;
    reply.set_userid(4242);
    reply.set_updatetime(99);
    // Called directly instead of through deliver so that the return value can be seen. With no
    // rows nothing is written, so the stored time stays 5 although the reply says 99.
    EXPECT_FALSE(manager->onRspArticles(reply));
    EXPECT_FALSE(manager->isComplete());  // the owned articles have not come yet
    EXPECT_EQ(GameUpdateTime::getInstance()->getUpdateTime("qv.rsp_articles"), 5);
    EXPECT_EQ(queryInt("articles.db", "SELECT COUNT(*) FROM tArticels"), 0);

    qv::rsp_my_articles mine;
    mine.set_userid(4242);
    deliver(mine);
    // Both replies have now come, and neither had a row: arrival is what counts for isComplete,
    // not content.
    EXPECT_TRUE(manager->isComplete());
    // A second start-up load waits for both replies again.
    manager->initDafult();
    EXPECT_FALSE(manager->isComplete());
}

TEST_F(GameArticleManagerTest, DuplicateIdsAndOmittedFieldsKeepFileAndMemoryAlike)
{
    GameArticleManager* manager = GameArticleManager::getInstance();
    manager->onReqArticles();
    qv::rsp_articles first;
    first.set_userid(4242);
    addRow(first, 890001, "box")->set_extdata(boxExtra({{1, 1, 1, 10}, {2, 2, 2, 20}}));
    addRow(first, 800001, "gold")->set_icon("a.png");
    addRow(first, 800001, "gold again");  // merges into the same record and replaces the row
    deliver(first);
    ASSERT_EQ(manager->getArticlesCount(), 2);
    EXPECT_EQ(manager->getArticleById(800001)->name, "gold again");
    // The third row has no icon, so the merge keeps "a.png" from the second while the name is
    // replaced.
    EXPECT_EQ(manager->getArticleById(800001)->icon, "a.png");
    EXPECT_EQ(queryInt("articles.db", "SELECT COUNT(*) FROM tArticels"), 2);

    // A later row without name or extdata: the box keeps its contents, also after a reload; a box
    // that lists a subset keeps the old entries in memory and updates those listed again.
    manager->onReqArticles();
    qv::rsp_articles second;
    second.set_userid(4242);
    addRow(second, 890001, nullptr)->set_desc("new desc");
    deliver(second);
    auto check = [](GameArticleManager* m) {
        auto* box = dynamic_cast<QuorGameObjArticleRandBox*>(m->getArticleById(890001));
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->name, "box");
        EXPECT_EQ(box->desc, "new desc");
        EXPECT_EQ(box->items.size(), 2u);
    };
    check(manager);
    check(reloaded());
    // reloaded() destroyed the manager this pointer named, so it is fetched again before use.
    manager = GameArticleManager::getInstance();
    manager->onReqArticles();
    qv::rsp_articles third;
    third.set_userid(4242);
    // Entry 2 is updated where it stands and entry 1 is left alone, so the order holds and
    // items[1] now has a maxcount of 6.
    addRow(third, 890001, nullptr)->set_extdata(boxExtra({{2, 5, 6, 50}}));
    deliver(third);
    auto* box = dynamic_cast<QuorGameObjArticleRandBox*>(manager->getArticleById(890001));
    ASSERT_EQ(box->items.size(), 2u);
    EXPECT_EQ(box->items[0]->articleid, 1);
    EXPECT_EQ(box->items[1]->maxcount, 6);
    // Contents that do not parse (an entry without its rate) change nothing.
    qv::obj_articles_box broken;
    broken.add_items()->set_articleid(3);
    // The partial form writes a message whose required fields are missing, which SerializeAsString
    // does not accept.
    box->setExtendData(broken.SerializePartialAsString());
    EXPECT_EQ(box->items.size(), 2u);
}

TEST_F(GameArticleManagerTest, FailedWriteKeepsTheUpdateTimeSoTheRowsAreAskedForAgain)
{
    GameUpdateTime::getInstance()->addUpdateTime("qv.rsp_articles", 10);
    // The table is made ahead of the manager so that refuseWritesAfter has something to act on.
    execOn("articles.db",
           "CREATE TABLE IF NOT EXISTS tArticels(   fId INTEGER PRIMARY KEY,   fName TEXT,   fDesc TEXT,   fIcon "
           "TEXT,\tfData BLOB);");
    // With a limit of 1, the first row gets in and the second is refused. The count of 0 below
    // therefore shows that the first was undone as well.
    refuseWritesAfter("articles.db", "tArticels", 1);
    GameArticleManager* manager = GameArticleManager::getInstance();
    manager->initDafult();
    // Clears away the start-up requests, so that nextRequestAs further down finds the one sent
    // after the failure.
    pendingRequests();
    qv::rsp_articles reply;
    reply.set_userid(4242);
    reply.set_updatetime(20);
    addRow(reply, 800001, "gold");
    addRow(reply, 800002, "diamond");
    deliver(reply);
    // Memory has the rows; the file has none of them (the transaction went back whole).
    EXPECT_EQ(manager->getArticlesCount(), 2);
    EXPECT_EQ(queryInt("articles.db", "SELECT COUNT(*) FROM tArticels"), 0);
    // Had the time moved to 20, the next request would claim rows that the file does not hold.
    EXPECT_EQ(GameUpdateTime::getInstance()->getUpdateTime("qv.rsp_articles"), 10);
    manager->onReqArticles();
    qv::req_articles request;
    ASSERT_TRUE(nextRequestAs(request));
    EXPECT_EQ(request.updatetime(), 10);
}

TEST_F(GameArticleManagerTest, FileThatCannotBeOpenedStillGivesTheRowsToMemory)
{
    // A directory bearing the database's name makes opening the file fail. The log capture starts
    // before initDafult so that it also sees an early failure.
    ASSERT_TRUE(engine::FileUtils::getInstance()->createDirectory(m_data + "articles.db/", 0700));
    GameArticleManager* manager = GameArticleManager::getInstance();
    testsupport::LogCapture log;
    manager->initDafult();
    qv::rsp_articles reply;
    reply.set_userid(4242);
    reply.set_updatetime(20);
    addRow(reply, 800001, "gold");
    deliver(reply);
    EXPECT_EQ(manager->getArticleById(800001)->name, "gold");
    EXPECT_EQ(GameUpdateTime::getInstance()->getUpdateTime("qv.rsp_articles"), 0);
    EXPECT_GE(log.count("cannot open"), 1);
}

TEST_F(GameArticleManagerTest, ListenerMayRemoveTheManagerDuringThePush)
{
    // Destroys the manager from inside its own notification, so the code that calls the listeners
    // must not touch the manager once a callback has removed it.
    struct Remover {
        bool onPush(void*)
        {
            ++calls;
            GameArticleManager::removeSelf();
            return true;
        }
        int calls = 0;
    } remover;
    GameArticleManager::getInstance()->appendDelegate(MakeDelegate(&remover, &Remover::onPush));
    qv::rsp_my_articles push;
    push.set_userid(4242);
    deliver(push);
    deliver(push);  // no handler any more: dropped
    EXPECT_EQ(remover.calls, 1);
    EXPECT_FALSE(GameArticleManager::hasInstance());
}

TEST_F(GameArticleManagerTest, OwnedArticlesMergeInPlaceAndReachTheListeners)
{
    GameArticleManager* manager = GameArticleManager::getInstance();
    ArticleListener listener;
    // The pointer is kept because removeDelegate finds the listener by it.
    GameDelegateBase* callback = MakeDelegate(&listener, &ArticleListener::onMyArticles);
    manager->appendDelegate(callback);
    qv::rsp_my_articles reply;
    reply.set_userid(4242);
    for (auto [index, id, count] : {std::array<int, 3>{1, 800001, 100}, {2, 840001, 3}}) {
        qv::obj_my_article* a = reply.add_articles();
        a->set_index(index);
        a->set_itemid(id);
        a->set_itemcount(count);
    }
    deliver(reply);
    qv::rsp_my_articles push;
    push.set_userid(4242);
    qv::obj_my_article* a = push.add_articles();
    // Index 1 is known and is updated in place, and index 3 is new, so the count goes from 2 to 3
    // and the listener records {2, 3}.
    a->set_index(1);
    a->set_itemid(800001);
    a->set_itemcount(0);
    a = push.add_articles();
    a->set_index(3);
    a->set_itemid(840002);
    a->set_itemcount(1);
    deliver(push);
    EXPECT_EQ(listener.counts, (std::vector<int>{2, 3}));
    ASSERT_EQ(manager->getMyArticlesCount(), 3);
    // getMyArticleByIndex takes a position, not the index from the message: position 0 holds the
    // record whose index is 1.
    EXPECT_EQ(manager->getMyArticleByIndex(0)->itemid, 800001);
    EXPECT_EQ(manager->getMyArticleByIndex(0)->itemcount, 0);  // kept, with its count
    EXPECT_EQ(manager->getMyArticleById(840002)->index, 3);
    EXPECT_EQ(manager->getMyArticleByIndex(-1), nullptr);

    manager->removeDelegate(callback);
    deliver(push);
    EXPECT_EQ(listener.counts.size(), 2u);
}

TEST_F(GameArticleManagerTest, RemovingTheManagerTakesBackEveryRegistration)
{
    GameArticleManager::getInstance()->initDafult();
    GameArticleManager::removeSelf();
    // The hub returns false when there is no handler to take off. initDafult had put both there,
    // so false means that the manager removed them itself.
    EXPECT_FALSE(hub->removeAndDestroyMsgHandler("qv.rsp_articles"));
    EXPECT_FALSE(hub->removeAndDestroyMsgHandler("qv.rsp_my_articles"));
}

}  // namespace
