// The article catalogue and the owned articles.
#include "data/GameArticleManager.h"

#include "core/GameDelegate.h"
#include "core/GameUpdateTime.h"
#include "data/GameRefTable.h"
#include "data/QuorGameObjArticleColor.h"
#include "data/QuorGameObjArticleFixBox.h"
#include "data/QuorGameObjArticleProp.h"
#include "data/QuorGameObjArticleRandBox.h"
#include "data/QuorGameObjArticleSkin.h"
#include "data/QuorGameObjArticleSprite.h"

#include "msg_articles.pb.h"

namespace {

// The stored update time is filed under this name: onReqArticles reads it and onRspArticles writes
// it through commitReply, so both must use the same string.
constexpr const char* kRspArticles = "qv.rsp_articles";

// The column order is a contract: loadDB reads columns 0 to 4 by position and onRspArticles binds
// five values in the order of the REPLACE. Since fId is the primary key, storing an id again
// overwrites its row.
const GameRefTableDef kTable = {
    "articles.db",
    "CREATE TABLE IF NOT EXISTS tArticels(   fId INTEGER PRIMARY KEY,   fName TEXT,   fDesc TEXT,   fIcon "
    "TEXT,\tfData BLOB);",
    "SELECT * FROM tArticels",
    "REPLACE INTO tArticels(fId, fName, fDesc, fIcon, fData) VALUES(?,?,?,?,?)",
};

}  // namespace

GameArticleManager::GameArticleManager()
{
    registerHandler(MakeDelegate(this, &GameArticleManager::onRspMyArticles));
}

void GameArticleManager::initDafult()
{
    // Both flags fall before the requests go out, so isComplete() stays false until the new
    // replies are in.
    m_articlesReplied = false;
    m_myArticlesReplied = false;
    m_articles.clear();
    // The table is loaded before the request, because the reply brings only changed articles and
    // is merged over these records.
    loadDB();
    onReqArticles();
    onReqMyArticles();
}

void GameArticleManager::loadDB()
{
    Index ids = index();
    GameRefTable::load(kTable, [&](const SQLiteResult& row) {
        const int id = row.getInt(0);
        QuorGameObjArticle* record = findOrAppend(ids, id);
        record->id = id;
        record->name = GameRefTable::text(row, 1);
        record->desc = GameRefTable::text(row, 2);
        record->icon = GameRefTable::text(row, 3);
        // The raw bytes are kept besides being handed to setExtendData, because onRspArticles
        // writes them back to the table.
        record->extdata = GameRefTable::blob(row, 4);
        record->setExtendData(record->extdata);
    });
}

int GameArticleManager::onReqArticles()
{
    // Registered anew for each request, since onRspArticles removes it when the reply comes.
    registerHandler(MakeDelegate(this, &GameArticleManager::onRspArticles));
    qv::req_articles request;
    request.set_userid(userId());
    request.set_updatetime(GameUpdateTime::getInstance()->getUpdateTime(kRspArticles));
    return send(request);
}

int GameArticleManager::onReqMyArticles()
{
    qv::req_my_articles request;
    request.set_userid(userId());
    return send(request);
}

std::unique_ptr<QuorGameObjArticle> GameArticleManager::createArticles(int id)
{
    // The integer division picks the class: 820015 / 10000 is 82, a sprite. A kind not listed gets
    // the plain base record, so the result is never null.
    switch (getArticleClass(id)) {
    case 81:
        return std::make_unique<QuorGameObjArticleColor>();
    case 82:
        return std::make_unique<QuorGameObjArticleSprite>();
    case 84:
        return std::make_unique<QuorGameObjArticleProp>();
    case 85:
        return std::make_unique<QuorGameObjArticleSkin>();
    case 88:
        return std::make_unique<QuorGameObjArticleFixBox>();
    case 89:
        return std::make_unique<QuorGameObjArticleRandBox>();
    default:
        return std::make_unique<QuorGameObjArticle>();
    }
}

QuorGameObjArticle* GameArticleManager::getArticleById(int id) const
{
    return m_articles.find([id](const QuorGameObjArticle& a) { return a.id == id; });
}

QuorGameObjMyArticle* GameArticleManager::getMyArticleById(int id) const
{
    return m_myArticles.find([id](const QuorGameObjMyArticle& a) { return a.itemid == id; });
}

GameArticleManager::Index GameArticleManager::index() const
{
    return Index(m_articles, [](const QuorGameObjArticle& a) { return a.id; });
}

// Appends and index additions must go together: a record missing from the index would be appended
// a second time when its id comes up again.
QuorGameObjArticle* GameArticleManager::findOrAppend(Index& ids, int id)
{
    QuorGameObjArticle* record = ids.find(id);
    if (!record) {
        record = m_articles.append(createArticles(id));
        ids.add(id, record);
    }
    return record;
}

QuorGameObjArticle* GameArticleManager::mergeRow(Index& ids, const qv::obj_articles& row)
{
    QuorGameObjArticle* record = findOrAppend(ids, row.articlesid());
    record->id = row.articlesid();
    // A field the row does not carry keeps its earlier value, so a row with only a new icon leaves
    // the loaded name and description alone.
    copyIf(row.has_name(), record->name, row.name());
    copyIf(row.has_desc(), record->desc, row.desc());
    copyIf(row.has_icon(), record->icon, row.icon());
    if (row.has_extdata()) {
        record->extdata = row.extdata();
        record->setExtendData(row.extdata());
    }
    return record;
}

bool GameArticleManager::onRspArticles(const qv::rsp_articles& reply)
{
    unregisterHandler<qv::rsp_articles>();
    // Set before the empty check, so a reply saying that nothing changed still completes the load.
    m_articlesReplied = true;
    if (reply.articles_size() == 0) return false;
    GameRefTableWriter writer(kTable);
    Index ids = index();
    for (const qv::obj_articles& row : reply.articles()) {
        const QuorGameObjArticle* record = mergeRow(ids, row);
        // The merged record is written, not the message row: REPLACE rewrites all columns, and
        // fields absent from the message would otherwise be lost from the table.
        writer.row() << record->id << record->name.c_str() << record->desc.c_str() << record->icon.c_str()
                     << SQLiteBlob(record->extdata.data(), static_cast<int>(record->extdata.size()));
        writer.store();
    }
    writer.commitReply(kRspArticles, reply.has_updatetime(), reply.updatetime());
    return true;
}

bool GameArticleManager::onRspMyArticles(const qv::rsp_my_articles& reply)
{
    m_myArticlesReplied = true;
    for (const qv::obj_my_article& entry : reply.articles()) {
        // Owned articles are merged by item id; those the message does not mention stay as they
        // were.
        QuorGameObjMyArticle* record = getMyArticleById(entry.itemid());
        if (!record) record = m_myArticles.emplace();
        record->itemid = entry.itemid();
        record->index = entry.index();
        record->itemcount = entry.itemcount();
    }
    m_listeners.invokeAll(delegateArg(reply));
    return true;
}
