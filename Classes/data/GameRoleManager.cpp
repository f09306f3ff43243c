// Sprites: the table, the owned and the free ones.
#include "data/GameRoleManager.h"

#include "core/GameDelegate.h"
#include "core/GameUpdateTime.h"
#include "data/GameRefTable.h"
#include "data/PlayerLocalDataManager.h"

#include "msg_spirite.pb.h"

#include <algorithm>
#include <cmath>

namespace {

// Keeps three lists: the sprite table, the sprites the player owns and the ids that are free for
// now. The table is read from the local database first and then brought up to date by a server
// reply, whose rows are merged in memory and written back in one transaction. Owned sprites are
// accepted only when the table already holds them as open, so the table has to be loaded before
// that reply is handled. Owned and free ids then decide the order in which sprites are offered for
// selection.
constexpr const char* kRspSprite = "qv.rsp_spirit";

// The column order ties several places together. SELECT * returns the columns as CREATE TABLE
// lists them and loadSpriteDB reads them by position, while both bindSprite overloads follow the
// order in REPLACE. A new column has to be added in all of them, and an existing file keeps its
// old layout because CREATE TABLE IF NOT EXISTS does not alter it. The primary key on fId is what
// makes REPLACE overwrite a sprite's earlier row.
const GameRefTableDef kTable = {
    "sprite.db",
    "CREATE TABLE IF NOT EXISTS tSprite(   fId INTEGER PRIMARY KEY,   fName TEXT,   fDesc TEXT,   fColor INTEGER,   "
    "fInitStar INTEGER,   fView INTEGER,   fSpeed INTEGER,   fVolume INTEGER,   fInitAttack INTEGER,   fInitDefense "
    "INTEGER,   fInitBlood INTEGER,   fInitMaxBlood INTEGER,   fRunBlood INTEGER,   fActiveSkill1 INTEGER,   "
    "fActiveSkill2 INTEGER,   fGiftSkill INTEGER,   fColorType INTEGER,   fInitBulletCnt INTEGER,   fMaxBulletCnt "
    "INTEGER,   fAddBulletTime INTEGER,   fAddBulletCnt INTEGER,\tfSkin INTEGER,\tfSpriteType INTEGER,\tfIsOpen "
    "INTEGER,\tfWuXing INTEGER,\tfSound TEXT,\tfActiveSkill3 INTEGER,\tfScale\tINTEGER);",
    "SELECT * FROM tSprite",
    "REPLACE INTO tSprite(fId, fName, fDesc, fColor, fInitStar, fView, fSpeed, fVolume, fInitAttack, fInitDefense, "
    "fInitBlood, fInitMaxBlood, fRunBlood, fActiveSkill1, fActiveSkill2, fGiftSkill, fColorType, fInitBulletCnt, "
    "fMaxBulletCnt, fAddBulletTime, fAddBulletCnt, fSkin, fSpriteType, fIsOpen, fWuXing, fSound, fActiveSkill3, "
    "fScale) VALUES(?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)",
};

// The 28 columns in table order, from a record.
void bindSprite(SQLiteQuery& q, const QuorGameObjSprite& s)
{
    // The scale is stored as a whole number of ten-thousandths, so 1.25 becomes 12500. Rounding
    // matters: 0.7 held as a float is slightly less than 0.7, and cutting off the fraction would
    // store 6999 instead of 7000.
    q << s.id << s.name.c_str() << s.desc.c_str() << s.color << s.initstar << s.view << s.speed << s.volume
      << s.initattack << s.initdefense << s.initblood << s.initmaxblood << s.runblood << s.activeskill1
      << s.activeskill2 << s.giftskill << s.colortype << s.initbulletcnt << s.maxbulletcnt << s.addbullettime
      << s.addbulletcnt << s.skin << s.spritetype << (s.isopen ? 1 : 0) << s.wuxing << s.sound.c_str() << s.activeskill3
      << static_cast<int>(std::lround(s.scale * 10000.0));
}

// The same from a row that is stored but not kept in memory: absent fields as 0 or an empty text.
void bindSprite(SQLiteQuery& q, const qv::obj_spirite& r)
{
    // The message already carries the scale in ten-thousandths, so it is bound unchanged here,
    // unlike the record's float.
    q << r.spiriteid() << r.name().c_str() << r.desc().c_str() << r.color() << r.initstar() << r.view() << r.speed()
      << r.volume() << r.initattack() << r.initdefense() << r.initblood() << r.initmaxblood() << r.runblood()
      << r.activeskill1() << r.activeskill2() << r.giftskill() << r.colortype() << r.initbulletcnt() << r.maxbulletcnt()
      << r.addbullettime() << r.addbulletcnt() << r.skin() << r.spritetype() << r.isopen() << r.wuxing()
      << r.sound().c_str() << r.activeskill3() << r.scale();
}

}  // namespace

// These two handlers are registered once and serve every later reply. The handler for the table
// reply is registered by onReqSprite instead, because it removes itself after one reply.
GameRoleManager::GameRoleManager()
{
    registerHandler(MakeDelegate(this, &GameRoleManager::onRspMySprite));
    registerHandler(MakeDelegate(this, &GameRoleManager::onRspFreeSprite));
}

// Clearing the lists deletes their records, so sprite pointers fetched earlier must not be used
// after this call. It also drops the listeners, so screens have to add theirs again. The owned
// list is not requested here and stays empty until an owned-sprite reply arrives.
void GameRoleManager::initDafult()
{
    m_sprites.clear();
    m_mySprites.clear();
    m_mySpriteListeners.clear();
    m_freeSpriteListeners.clear();
    m_freeSprites.clear();
    // The lists are rebuilt: wait for their replies again, and do not take the rebuilt owned list
    // for newly obtained sprites.
    m_spriteReplied = false;
    m_mySpriteReplied = false;
    m_freeSpriteReplied = false;
    m_firstMySpritePending = true;
    // The stored rows have to be in memory before the reply comes, because mergeRow fills the
    // fields a reply leaves out from the record it finds.
    loadSpriteDB();
    onReqSprite();
    onReqFreeSprite();
}

// Appends without looking for ids already present, so the list must be empty beforehand, as
// initDafult makes sure.
void GameRoleManager::loadSpriteDB()
{
    GameRefTable::load(kTable, [this](const SQLiteResult& row) {
        // Column 23 is fIsOpen. Closed sprites stay in the file but get no record, so
        // getSpriteById returns null for them.
        if (row.getInt(23) <= 0) return;
        QuorGameObjSprite* s = m_sprites.emplace();
        int c = 0;
        s->id = row.getInt(c++);
        s->name = GameRefTable::text(row, c++);
        s->desc = GameRefTable::text(row, c++);
        // These 20 fields are columns 3 to 22 in table order, which leaves the counter at 23 for
        // fIsOpen. Moving an entry would silently load values into the wrong fields.
        for (int* field : {&s->color,        &s->initstar,      &s->view,         &s->speed,        &s->volume,
                           &s->initattack,   &s->initdefense,   &s->initblood,    &s->initmaxblood, &s->runblood,
                           &s->activeskill1, &s->activeskill2,  &s->giftskill,    &s->colortype,    &s->initbulletcnt,
                           &s->maxbulletcnt, &s->addbullettime, &s->addbulletcnt, &s->skin,         &s->spritetype})
            *field = row.getInt(c++);
        s->isopen = row.getInt(c++) > 0;
        s->wuxing = row.getInt(c++);
        s->sound = GameRefTable::text(row, c++);
        s->activeskill3 = row.getInt(c++);
        s->scale = static_cast<float>(row.getInt(c) / 10000.0);
    });
}

// The handler is registered before the send so that it is in place when the reply comes. The
// update time sent is the one commitReply stored under the same name, so it matches the rows that
// reached the file.
int GameRoleManager::onReqSprite()
{
    registerHandler(MakeDelegate(this, &GameRoleManager::onRspSprite));
    qv::req_spirite request;
    request.set_userid(userId());
    request.set_updatetime(GameUpdateTime::getInstance()->getUpdateTime(kRspSprite));
    return send(request);
}

int GameRoleManager::onReqMySprite()
{
    qv::req_my_spirite request;
    request.set_userid(userId());
    return send(request);
}

int GameRoleManager::onReqFreeSprite()
{
    qv::req_free_spirite request;
    request.set_userid(userId());
    return send(request);
}

QuorGameObjSprite* GameRoleManager::getSpriteById(int id) const
{
    return m_sprites.find([id](const QuorGameObjSprite& s) { return s.id == id; });
}

// An id that is not in the table counts as not open.
bool GameRoleManager::checkOpenSprite(int id) const
{
    const QuorGameObjSprite* sprite = getSpriteById(id);
    return sprite && sprite->isopen;
}

// Null means the player does not own the sprite; the sorting and selection code uses this as its
// ownership test.
QuorGameObjMySprite* GameRoleManager::getMySpriteById(int spriteid) const
{
    return m_mySprites.find([spriteid](const QuorGameObjMySprite& s) { return s.spriteid == spriteid; });
}

int GameRoleManager::getFreeSpriteByIndex(int index) const
{
    return index >= 0 && index < getFreeSpriteCount() ? m_freeSprites[static_cast<size_t>(index)] : -1;
}

bool GameRoleManager::hasFreeSprite(int id) const
{
    return std::find(m_freeSprites.begin(), m_freeSprites.end(), id) != m_freeSprites.end();
}

// Three passes put each sprite in exactly one group: owned, then free but not owned, then the
// rest, with table order kept inside each group. With sprites 1, 2, 3, 4, owned 3 and free 2 and
// 3, the result is 3, 2, 1, 4. The pointers still belong to the table and must not be deleted by
// the caller.
void GameRoleManager::getCanSelectSprites(std::vector<QuorGameObjSprite*>& out) const
{
    out.clear();
    for (const auto& s : m_sprites)
        if (getMySpriteById(s->id)) out.push_back(s.get());
    for (const auto& s : m_sprites)
        if (!getMySpriteById(s->id) && hasFreeSprite(s->id)) out.push_back(s.get());
    for (const auto& s : m_sprites)
        if (!getMySpriteById(s->id) && !hasFreeSprite(s->id)) out.push_back(s.get());
}

// Unlike getCanSelectSprites, this gives the caller its own copies, so changing them does not
// touch the owned list.
void GameRoleManager::getCanSelectMySprites(std::vector<std::unique_ptr<QuorGameObjMySprite>>& out) const
{
    out.clear();
    for (const auto& mine : m_mySprites) {
        auto copy = std::make_unique<QuorGameObjMySprite>();
        copy->spriteid = mine->spriteid;
        copy->star = mine->star;
        copy->skin = mine->skin;
        copy->mastery = mine->mastery;
        out.push_back(std::move(copy));
    }
    for (int id : m_freeSprites) {
        // A sprite both owned and free is already in the output with its real star and skin. One
        // that is only free gets a record with just its id set and the other fields at their
        // defaults.
        if (getMySpriteById(id)) continue;
        auto free = std::make_unique<QuorGameObjMySprite>();
        free->spriteid = id;
        out.push_back(std::move(free));
    }
}

// Only fields present in the row overwrite the record, so a row with just an id and a speed
// changes the speed and keeps the rest. The record returned is therefore complete and can be
// written back as a full table row.
QuorGameObjSprite* GameRoleManager::mergeRow(GameRecordIndex<QuorGameObjSprite>& ids, const qv::obj_spirite& r)
{
    QuorGameObjSprite* s = ids.find(r.spiriteid());
    // The new record goes into the list and the index together. Without the index entry, a second
    // row with the same id in one reply would append a duplicate.
    if (!s) ids.add(r.spiriteid(), s = m_sprites.emplace());
    s->id = r.spiriteid();
    copyIf(r.has_name(), s->name, r.name());
    copyIf(r.has_desc(), s->desc, r.desc());
    copyIf(r.has_color(), s->color, r.color());
    copyIf(r.has_initstar(), s->initstar, r.initstar());
    copyIf(r.has_view(), s->view, r.view());
    copyIf(r.has_speed(), s->speed, r.speed());
    copyIf(r.has_volume(), s->volume, r.volume());
    copyIf(r.has_initattack(), s->initattack, r.initattack());
    copyIf(r.has_initdefense(), s->initdefense, r.initdefense());
    copyIf(r.has_initblood(), s->initblood, r.initblood());
    // A zero maximum is no value: the record keeps the one it has.
    copyIf(r.initmaxblood() != 0, s->initmaxblood, r.initmaxblood());
    copyIf(r.has_runblood(), s->runblood, r.runblood());
    copyIf(r.has_activeskill1(), s->activeskill1, r.activeskill1());
    copyIf(r.has_activeskill2(), s->activeskill2, r.activeskill2());
    copyIf(r.has_giftskill(), s->giftskill, r.giftskill());
    copyIf(r.has_colortype(), s->colortype, r.colortype());
    copyIf(r.has_initbulletcnt(), s->initbulletcnt, r.initbulletcnt());
    copyIf(r.has_maxbulletcnt(), s->maxbulletcnt, r.maxbulletcnt());
    copyIf(r.has_addbullettime(), s->addbullettime, r.addbullettime());
    copyIf(r.has_addbulletcnt(), s->addbulletcnt, r.addbulletcnt());
    copyIf(r.has_skin(), s->skin, r.skin());
    copyIf(r.has_spritetype(), s->spritetype, r.spritetype());
    copyIf(r.has_isopen(), s->isopen, r.isopen() > 0);
    copyIf(r.has_wuxing(), s->wuxing, r.wuxing());
    copyIf(r.has_sound(), s->sound, r.sound());
    copyIf(r.has_activeskill3(), s->activeskill3, r.activeskill3());
    copyIf(r.has_scale(), s->scale, static_cast<float>(r.scale() / 10000.0));
    return s;
}

bool GameRoleManager::onRspSprite(const qv::rsp_spirit& reply)
{
    // The table reply is handled once per request; onReqSprite registers the handler again. The
    // reply flag is set before the check for rows, so an empty reply also counts as an answer, and
    // it opens no file and leaves the update time alone.
    unregisterHandler<qv::rsp_spirit>();
    m_spriteReplied = true;
    if (reply.spirites_size() == 0) return false;
    GameRefTableWriter writer(kTable);
    GameRecordIndex<QuorGameObjSprite> ids(m_sprites, [](const QuorGameObjSprite& s) { return s.id; });
    // For an open sprite the merged record is bound rather than the received row. REPLACE rewrites
    // all 28 columns, so binding a partial row would overwrite the stored values of its absent
    // fields with zeros and empty texts.
    for (const qv::obj_spirite& row : reply.spirites()) {
        // Every row is stored; only an open one is kept in memory.
        if (row.has_isopen() && row.isopen() == 1)
            bindSprite(writer.row(), *mergeRow(ids, row));
        else
            bindSprite(writer.row(), row);
        // After one refused row the writer skips the later ones and the commit rolls all of them
        // back. Merging in memory carries on regardless, so the session still uses the new values.
        writer.store();
    }
    // The update time moves only when the rows are in the file. After a failed write the next
    // request carries the old time.
    writer.commitReply(kRspSprite, reply.has_updatetime(), reply.updatetime());
    return true;
}

// Moves owned sprites to the front. The sort is stable, so with 1, 2, 3, 4 and only 3 owned the
// order becomes 3, 1, 2, 4. Positions in the list change, but record pointers stay valid because
// only the owning pointers move.
void GameRoleManager::sortSpriteListByMySprite()
{
    m_sprites.stableSort([this](const QuorGameObjSprite& a, const QuorGameObjSprite& b) {
        return getMySpriteById(a.id) && !getMySpriteById(b.id);
    });
}

// Entries are merged into the owned list and nothing is removed: with 1 and 2 owned, a reply with
// 2 and 3 leaves 1, 2 and 3.
bool GameRoleManager::onRspMySprite(const qv::rsp_my_spirite& reply)
{
    m_mySpriteReplied = true;
    for (const qv::obj_myspirite& entry : reply.spirites()) {
        if (!checkOpenSprite(entry.spiriteid())) continue;
        QuorGameObjMySprite* mine = getMySpriteById(entry.spiriteid());
        if (!mine) {
            mine = m_mySprites.emplace();
            // Only sprites that appear after the first reply are reported as new. The first reply
            // merely fills the list, and without this test everything already owned would be
            // reported at each start.
            if (!m_firstMySpritePending) PlayerLocalDataManager::getInstance()->appendNewHead(entry.spiriteid());
        }
        mine->spriteid = entry.spiriteid();
        mine->star = entry.star();
        copyIf(entry.has_skin(), mine->skin, entry.skin());
        copyIf(entry.has_mastery(), mine->mastery, entry.mastery());
    }
    // Sorting comes before the listeners run, so they see the new order. The pending flag drops
    // only after the loop, so it covers every entry of the first reply, and an empty first reply
    // ends it too.
    sortSpriteListByMySprite();
    m_firstMySpritePending = false;
    m_mySpriteListeners.invokeAll(delegateArg(reply));
    return true;
}

bool GameRoleManager::onRspFreeSprite(const qv::rsp_free_spirite& reply)
{
    m_freeSpriteReplied = true;
    // Replaces the whole list, unlike the owned sprites, so an id missing from the reply stops
    // being free. The ids are not checked against the sprite table, so getSpriteById may return
    // null for one of them.
    m_freeSprites.assign(reply.spirites().begin(), reply.spirites().end());
    m_freeSpriteListeners.invokeAll(delegateArg(reply));
    return true;
}
