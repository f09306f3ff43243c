// The star-up table and the star-up request.
#include "data/GameUpstarManager.h"

#include "core/GameDelegate.h"
#include "core/GameUpdateTime.h"
#include "data/GameRecordIndex.h"
#include "data/GameRefTable.h"

#include <cstdint>

#include "msg_spirite.pb.h"
#include "msg_upstarconf.pb.h"

namespace {

constexpr const char* kRspUpstarConf = "qv.rsp_upstar_conf";

// The five texts and the code below share one column order: loadDB reads columns 0 to 5 and
// onRspUpstarConf binds its six values in the same sequence, so a new or moved column must change
// in all of these places. The primary key (fId, fLv) lets REPLACE overwrite the row of a sprite
// and level already stored.
const GameRefTableDef kTable = {
    "upstar.db",
    "CREATE TABLE IF NOT EXISTS tUpstar(   fId INTEGER,   fLv INTEGER,   fSpan INTEGER,   fValue "
    "INTEGER,\tfValueType INTEGER,   fItems BLOB,CONSTRAINT pKey PRIMARY KEY (fId,fLv));",
    "SELECT * FROM tUpstar",
    "REPLACE INTO tUpstar(fId, fLv, fSpan, fValue, fValueType, fItems) VALUES(?,?,?,?,?,?)",
};

}  // namespace

void GameUpstarManager::initDafult()
{
    // Emptied first because loadDB only appends; a second call would otherwise list each stored
    // row twice.
    m_rows.clear();
    m_replied = false;
    registerHandler(MakeDelegate(this, &GameUpstarManager::onRspSpriteUpstar));
    // Stored rows are read before the request goes out, so the reply is merged into a filled list
    // and needs to carry only what changed.
    loadDB();
    onReqUpstarConf();
}

void GameUpstarManager::loadDB()
{
    GameRefTable::load(kTable, [this](const SQLiteResult& row) {
        QuorGameObjUpstar* record = m_rows.emplace();
        record->spriteid = row.getInt(0);
        record->starlevel = row.getInt(1);
        record->span = row.getInt(2);
        record->value = row.getInt(3);
        record->valuetype = row.getInt(4);
        // The cost list has no columns: it lives in the whole row kept as the BLOB.
        qv::obj_upstar stored;
        // A BLOB that does not parse leaves the record in the list with its five column values but
        // without cost items.
        if (stored.ParseFromString(GameRefTable::blob(row, 5)))
            for (const qv::obj_itemcnt& item : stored.items()) record->appendItem(item);
    });
}

int GameUpstarManager::onReqUpstarConf()
{
    registerHandler(MakeDelegate(this, &GameUpstarManager::onRspUpstarConf));
    qv::req_upstar_conf request;
    request.set_userid(userId());
    request.set_updatetime(GameUpdateTime::getInstance()->getUpdateTime(kRspUpstarConf));
    return send(request);
}

int GameUpstarManager::onReqSpriteUpstar(int spiriteid)
{
    qv::req_spirite_upstar request;
    request.set_spiriteid(spiriteid);
    return send(request);
}

int GameUpstarManager::getUpstarCount(int spriteid) const
{
    if (spriteid <= 0) return m_rows.size();
    int count = 0;
    for (const auto& row : m_rows)
        if (row->spriteid == spriteid) ++count;
    return count;
}

QuorGameObjUpstar* GameUpstarManager::getUpstarById(int spriteid, int starlevel) const
{
    return m_rows.find([=](const QuorGameObjUpstar& r) { return r.spriteid == spriteid && r.starlevel == starlevel; });
}

bool GameUpstarManager::onRspUpstarConf(const qv::rsp_upstar_conf& reply)
{
    // This handler serves one request; onReqUpstarConf registers it again for the next one.
    unregisterHandler<qv::rsp_upstar_conf>();
    m_replied = true;
    // An empty reply still counts as answered, so isComplete() turns true, but the table and the
    // stored update time stay as they were.
    if (reply.obj_size() == 0) return false;
    GameRefTableWriter writer(kTable);
    std::string bytes;
    auto keyOf = [](int sprite, int level) {
        // Sprite in the upper 32 bits, level in the lower: sprite 5 at level 3 gives 5 *
        // 4294967296 + 3 = 21474836483. The unsigned cast keeps a negative level from spreading
        // its sign bits over the sprite half.
        return (static_cast<int64_t>(sprite) << 32) | static_cast<uint32_t>(level);
    };
    GameRecordIndex<QuorGameObjUpstar, int64_t> rows(
        m_rows, [&](const QuorGameObjUpstar& r) { return keyOf(r.spriteid, r.starlevel); });
    for (const qv::obj_upstar& row : reply.obj()) {
        QuorGameObjUpstar* record = rows.find(keyOf(row.spiritid(), row.starlevel()));
        // A new record also enters the index, so a pair repeated within one reply updates the same
        // record instead of adding a second.
        if (!record) rows.add(keyOf(row.spiritid(), row.starlevel()), record = m_rows.emplace());
        record->spriteid = row.spiritid();
        record->starlevel = row.starlevel();
        record->span = row.span();
        record->value = row.value();
        record->valuetype = row.valuetype();
        for (const qv::obj_itemcnt& item : row.items()) record->appendItem(item);
        // The whole message is serialized because loadDB takes the cost items from it. The blob is
        // built from a pointer into this string, which therefore stays unchanged until store() has
        // run.
        bytes = row.SerializePartialAsString();
        writer.row() << record->spriteid << record->starlevel << record->span << record->value << record->valuetype
                     << SQLiteBlob(bytes.data(), static_cast<int>(bytes.size()));
        writer.store();
    }
    writer.commitReply(kRspUpstarConf, reply.has_updatetime(), reply.updatetime());
    return true;
}

bool GameUpstarManager::onRspSpriteUpstar(const qv::rsp_spirite_upstar& reply)
{
    // The tip and the listeners do not depend on success: a refused star-up reaches the listeners
    // as well, and they must check the result themselves.
    if (reply.result().has_tip()) showTip(reply.result().tip());
    m_listeners.invokeAll(delegateArg(reply));
    return true;
}
