// Avatars: the table, the owned ones and the change of the player's avatar.
#include "data/GameHeadManager.h"

#include "core/GameDelegate.h"
#include "core/GameManager.h"
#include "core/GameUpdateTime.h"
#include "data/GameRecordIndex.h"
#include "data/GameRefTable.h"
#include "data/GameUser.h"
#include "data/QuorGameObjUser.h"

#include "msg_head.pb.h"

namespace {

// Holds two avatar lists: the full table, loaded from head.db and then refreshed by the server,
// and the avatars the player owns, which come from the server alone and are not written to the
// database. The table's reply sets off the request for the owned ones, whose picture files are
// then looked up in the table. A change of avatar is a separate exchange that ends in the player's
// profile.
constexpr const char* kRspHead = "qv.rsp_head";

const GameRefTableDef kTable = {
    "head.db",
    "CREATE TABLE IF NOT EXISTS tHead(   fId INTEGER PRIMARY KEY,   fFile TEXT);",
    "SELECT * FROM tHead",
    "REPLACE INTO tHead(fId, fFile) VALUES(?,?)",
};

}  // namespace

GameHeadManager::GameHeadManager()
{
    // These two stay registered, while the handler for the table reply is added by each onReqHead
    // and taken out when its reply comes.
    registerHandler(MakeDelegate(this, &GameHeadManager::onRspMyHead));
    registerHandler(MakeDelegate(this, &GameHeadManager::onRspChangeHead));
}

void GameHeadManager::initDafult()
{
    m_replied = false;
    m_heads.clear();
    loadDB();
    onReqHead();
}

void GameHeadManager::loadDB()
{
    GameRefTable::load(kTable, [this](const SQLiteResult& row) {
        QuorGameObjHead* record = m_heads.emplace();
        record->headid = row.getInt(0);
        record->file = GameRefTable::text(row, 1);
    });
}

int GameHeadManager::onReqHead()
{
    registerHandler(MakeDelegate(this, &GameHeadManager::onRspHead));
    qv::req_head request;
    request.set_userid(userId());
    request.set_updatetime(GameUpdateTime::getInstance()->getUpdateTime(kRspHead));
    return send(request);
}

int GameHeadManager::onReqMyHead()
{
    qv::req_myhead request;
    request.set_userid(userId());
    return send(request);
}

// Nothing changes locally yet: the profile's icon waits for the head id in the reply.
int GameHeadManager::onReqChangeHead(int headid)
{
    qv::req_change_head request;
    request.set_headid(headid);
    return send(request);
}

QuorGameObjHead* GameHeadManager::getHeadById(int headid) const
{
    return m_heads.find([headid](const QuorGameObjHead& h) { return h.headid == headid; });
}

QuorGameObjHead* GameHeadManager::getMyHeadById(int headid) const
{
    return m_myHeads.find([headid](const QuorGameObjHead& h) { return h.headid == headid; });
}

bool GameHeadManager::onRspHead(const qv::rsp_head& reply)
{
    unregisterHandler<qv::rsp_head>();
    m_replied = true;
    // The owned avatars are asked for after every avatar-table reply, with or without rows.
    onReqMyHead();
    // Leaves before commitReply, so an empty reply writes neither rows nor an update time to the
    // table.
    if (reply.heads_size() == 0) return false;
    GameRefTableWriter writer(kTable);
    GameRecordIndex<QuorGameObjHead> heads(m_heads, [](const QuorGameObjHead& h) { return h.headid; });
    for (const qv::obj_head& row : reply.heads()) {
        QuorGameObjHead* record = heads.find(row.headid());
        if (!record) heads.add(row.headid(), record = m_heads.emplace());
        record->headid = row.headid();
        // An absent file clears it: the avatar's picture is what the row says.
        record->file = row.file();
        writer.row() << record->headid << record->file.c_str();
        writer.store();
    }
    writer.commitReply(kRspHead, reply.has_updatetime(), reply.updatetime());
    return true;
}

bool GameHeadManager::onRspMyHead(const qv::rsp_myhead& reply)
{
    // Entries are merged by id, so a repeated one refreshes its record, and owned avatars that the
    // reply does not list stay.
    for (const qv::obj_head& entry : reply.heads()) {
        QuorGameObjHead* record = getMyHeadById(entry.headid());
        if (!record) record = m_myHeads.emplace();
        record->headid = entry.headid();
        // Only the id is taken from the entry; the file is copied from the table as it stands now.
        // An id the table lacks gets an empty file, and a later table row does not fill it in
        // until the next owned-avatar reply.
        const QuorGameObjHead* known = getHeadById(entry.headid());
        record->file = known ? known->file : std::string();
    }
    m_myHeadListeners.invokeAll(reply);
    return true;
}

bool GameHeadManager::onRspChangeHead(const qv::rsp_change_head& reply)
{
    if (reply.result().has_tip()) showTip(reply.result().tip());
    // Without a head id the profile keeps its icon. The listeners are called either way, so they
    // must look at the reply to tell a change from a refusal.
    if (reply.has_headid()) {
        QuorGameObjUser* profile = GameManager::getInstance()->getGameUser()->getGameUserdata();
        if (profile) profile->icon = reply.headid();
    }
    m_changeHeadListeners.invokeAll(reply);
    return true;
}
