// The skill tables: loads, requests and replies.
#include "data/GameSkillManager.h"

#include "core/GameDelegate.h"
#include "core/GameManager.h"
#include "core/GameUpdateTime.h"
#include "data/GameRefTable.h"

#include "msg_skill.pb.h"
#include "msg_skilleffect.pb.h"

#include <cmath>

namespace {

// Keeps five skill tables in memory and in "skill.db", and updates both from server replies.
// initDafult fills the records from the database and then sends five requests, which carry the
// update time stored for their reply type. A reply is merged field by field into the records, and
// the merged records are written back for the next start to load. These names are the keys of the
// stored update times: a request reads its time under the name its reply handler commits it by, so
// both sides must use the same constant.
constexpr const char* kRspActive = "qv.rsp_active_skill";
constexpr const char* kRspPassive = "qv.rsp_passive_skill";
constexpr const char* kRspGift = "qv.rsp_gift_skill";
constexpr const char* kRspEffect = "qv.rsp_skill_effect";
constexpr const char* kRspMove = "qv.rsp_moveskill_info";

// The strings are, in order, the database file, the CREATE, the SELECT and the REPLACE. SELECT *
// returns columns in the order CREATE declares them, and the loader reads them by position, so a
// column added or moved here must be followed in the REPLACE list, the loader and the reply
// handler. IF NOT EXISTS leaves a table already on disk as it is, so a changed CREATE text does
// not alter it.
const GameRefTableDef kActiveTable = {
    "skill.db",
    "CREATE TABLE IF NOT EXISTS tActiveSkill(   fId INTEGER PRIMARY KEY,   fName TEXT,   fDesc TEXT,   fCDType "
    "INTEGER,   fCD INTEGER,   fContinueTime INTEGER,   fAction INTEGER,   fActionAttr INTEGER,   fCastType INTEGER,  "
    " fEffectId INTEGER,   fConsumeBullet INTEGER,   fSkillType\tINTEGER,   fThirdSkillId\tINTEGER,   "
    "fRang\tINTEGER,   fIndicate INTEGER,\tfAppear BLOB);",
    "SELECT * FROM tActiveSkill",
    "REPLACE INTO tActiveSkill(fId, fName, fDesc, fCDType, fCD, fContinueTime, fAction, fActionAttr, fCastType, "
    "fEffectId, fConsumeBullet, fSkillType, fThirdSkillId, fRang, fIndicate, fAppear) "
    "VALUES(?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)",
};

// fId is the primary key, so REPLACE overwrites the row with that id instead of adding a second
// one.
const GameRefTableDef kPassiveTable = {
    "skill.db",
    "CREATE TABLE IF NOT EXISTS tPassiveSkill(   fId INTEGER PRIMARY KEY,   fName TEXT,   fDesc TEXT,   fEffectId "
    "INTEGER);",
    "SELECT * FROM tPassiveSkill",
    "REPLACE INTO tPassiveSkill(fId, fName, fDesc, fEffectId) VALUES(?,?,?,?)",
};

// The colours of a gift skill are a list, which has no column of its own: fToColor holds a
// serialized obj_gift_skill from which the loader takes them.
const GameRefTableDef kGiftTable = {
    "skill.db",
    "CREATE TABLE IF NOT EXISTS tGiftSkill(   fId INTEGER PRIMARY KEY,   fName TEXT,   fDesc TEXT,   fToColor "
    "BLOB);",
    "SELECT * FROM tGiftSkill",
    "REPLACE INTO tGiftSkill(fId, fName, fDesc, fToColor) VALUES(?,?,?,?)",
};

// Two columns need conversion: fEffectTypes holds a serialized obj_skill_effect, and fScale holds
// the scale times 10000 as an integer.
const GameRefTableDef kEffectTable = {
    "skill.db",
    "CREATE TABLE IF NOT EXISTS tSkillEffect(   fId INTEGER PRIMARY KEY,\tfShowFile TEXT,   fDesc TEXT,   fIsFollow "
    "INTEGER,   fBallistic INTEGER,   fSpreadangle INTEGER,   fDistance INTEGER,   fSpeed INTEGER,   fLastTime "
    "INTEGER,   fBumpType INTEGER,   fToWho INTEGER,   fLong INTEGER,   fWide INTEGER,   fRangType INTEGER,   fCount "
    "INTEGER,   fCollisonEffectId INTEGER,   fOverEffectId INTEGER,\tfSelfDestroy INTEGER,\tfAnchor "
    "INTEGER,\tfRotateSpeed INTEGER,\tfSound TEXT,   fEffectTypes BLOB,\tfScale INTEGER);",
    "SELECT * FROM tSkillEffect",
    "REPLACE INTO tSkillEffect(fId, fShowFile, fDesc, fIsFollow, fBallistic, fSpreadangle, fDistance, fSpeed, "
    "fLastTime, fBumpType, fToWho, fLong, fWide, fRangType, fCount, fCollisonEffectId, fOverEffectId, fSelfDestroy, "
    "fAnchor, fRotateSpeed, fSound, fEffectTypes, fScale) VALUES(?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)",
};

// Plain integers and texts only, so this table needs no serialized message. The REPLACE has 16
// placeholders, which must match the 16 values the reply handler streams.
const GameRefTableDef kMoveTable = {
    "skill.db",
    "CREATE TABLE IF NOT EXISTS tMoveSkillInfo(   fId INTEGER PRIMARY KEY,\tfQsEffect TEXT,   fQsEffectTime "
    "INTEGER,   fEndEffect TEXT,   fEndEffectTime INTEGER,   fAction INTEGER,   fActionEffect TEXT,   fActionTime "
    "INTEGER,   fMaxMove INTEGER,   fCanCroce INTEGER,   fQsCreateEffid INTEGER,   fActionCreateEffid INTEGER,   "
    "fEndCreateEffid INTEGER,   fQsMusic TEXT,   fMoveMusic TEXT,   fEndMusic TEXT);",
    "SELECT * FROM tMoveSkillInfo",
    "REPLACE INTO tMoveSkillInfo(fId, fQsEffect, fQsEffectTime, fEndEffect, fEndEffectTime, fAction, fActionEffect, "
    "fActionTime, fMaxMove, fCanCroce, fQsCreateEffid, fActionCreateEffid, fEndCreateEffid, fQsMusic, fMoveMusic, "
    "fEndMusic) VALUES(?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)",
};

// The length is passed along because serialized messages can contain zero bytes, which would cut
// off a C string. The pointer refers to the caller's string, so callers keep that string unchanged
// until the row is stored.
SQLiteBlob blobOf(const std::string& bytes)
{
    return SQLiteBlob(bytes.data(), static_cast<int>(bytes.size()));
}

// Turns a scale into the integer kept in fScale; loadDBSkillEffect divides by 10000 again.
// Rounding matters because a float is often slightly below its decimal value: 0.29f times 10000 is
// just under 2900, which a plain cast would cut to 2899.
int scaleToInt(float scale)
{
    return static_cast<int>(std::lround(scale * 10000.0));
}

// The request every skill table sends: the user and the stored update time of its reply.
template <class Request> int sendTableRequest(Request& request, const char* replyTypeName, int userId)
{
    // Works for any request type that has these two setters. The result is whatever sendMessage
    // returns, which the onReq methods hand on to their callers.
    request.set_userid(userId);
    request.set_updatetime(GameUpdateTime::getInstance()->getUpdateTime(replyTypeName));
    return GameManager::getInstance()->sendMessage(2, false, &request);
}

}  // namespace

// Starts the tables afresh, and the order matters. The lists are emptied first because the loaders
// append records without looking for an existing id, so a second run would otherwise list the
// skills twice. The requests come last, so that replies are merged into the loaded records.
// Pointers obtained from the getters before this call must not be used after it.
void GameSkillManager::initDafult()
{
    m_activeReplied = m_passiveReplied = m_giftReplied = m_effectReplied = m_moveReplied = false;
    m_active.clear();
    m_passive.clear();
    m_gift.clear();
    m_effects.clear();
    m_moves.clear();
    loadDBActiveSkill();
    loadDBPassiveSkill();
    loadDBGiftSkill();
    loadDBSkillEffect();
    loadDBMoveSkillInfo();
    onReqActiveSkill();
    onReqPassiveSkill();
    onReqGiftSkill();
    onReqSkillEffect();
    onReqMoveSkillInfo();
}

// True once all five replies have arrived since the last initDafult. A reply without rows counts
// too, so this does not say that any table has records.
bool GameSkillManager::isComplete() const
{
    return m_activeReplied && m_passiveReplied && m_giftReplied && m_effectReplied && m_moveReplied;
}

// Searches the records by id. The result still belongs to the list, and later replies change that
// same record in place.
QuorGameObjActiveSkill* GameSkillManager::getActiveSkillById(int id) const
{
    return m_active.find([id](const QuorGameObjActiveSkill& s) { return s.skillid == id; });
}

QuorGameObjPassiveSkill* GameSkillManager::getPassiveSkillById(int id) const
{
    return m_passive.find([id](const QuorGameObjPassiveSkill& s) { return s.skillid == id; });
}

QuorGameObjGiftSkill* GameSkillManager::getGiftSkillById(int id) const
{
    return m_gift.find([id](const QuorGameObjGiftSkill& s) { return s.skillid == id; });
}

// Effects are keyed by effectid, not by skillid as in the other four tables.
QuorGameObjSkillEffect* GameSkillManager::getSkillEffectById(int id) const
{
    return m_effects.find([id](const QuorGameObjSkillEffect& e) { return e.effectid == id; });
}

QuorGameObjMoveSkillInfo* GameSkillManager::getSkillMoveSkillInfoById(int id) const
{
    return m_moves.find([id](const QuorGameObjMoveSkillInfo& m) { return m.skillid == id; });
}

// ---- Loading ----

void GameSkillManager::loadDBActiveSkill()
{
    // Runs once per row of the SELECT and appends one record for it. The captured this is used
    // only while the load is running.
    GameRefTable::load(kActiveTable, [this](const SQLiteResult& row) {
        QuorGameObjActiveSkill* s = m_active.emplace();
        s->skillid = row.getInt(0);
        s->skillname = GameRefTable::text(row, 1);
        s->skilldesc = GameRefTable::text(row, 2);
        // The twelve integer columns 3 to 14 are read in one pass, so the order of this list must
        // be the column order: cdtype takes column 3, cd column 4, and indicate column 14.
        int c = 3;
        for (int* field : {&s->cdtype, &s->cd, &s->continuetime, &s->action, &s->actionattr, &s->casttype, &s->effectid,
                           &s->consumebullet, &s->skilltype, &s->thirdskillid, &s->rang, &s->indicate})
            *field = row.getInt(c++);
        // Column 15 holds a whole obj_active_skill message, of which only the appear part is used;
        // the other fields come from their own columns. A blob that does not parse, or has no
        // appear, leaves the skill without that record.
        qv::obj_active_skill stored;
        if (stored.ParseFromString(GameRefTable::blob(row, 15)) && stored.has_appear())
            s->setAppearType(stored.appear());
    });
}

void GameSkillManager::loadDBPassiveSkill()
{
    // Column 3 is the last one here, so the whole record comes from plain columns.
    GameRefTable::load(kPassiveTable, [this](const SQLiteResult& row) {
        QuorGameObjPassiveSkill* s = m_passive.emplace();
        s->skillid = row.getInt(0);
        s->skillname = GameRefTable::text(row, 1);
        s->skilldesc = GameRefTable::text(row, 2);
        s->effectid = row.getInt(3);
    });
}

void GameSkillManager::loadDBGiftSkill()
{
    GameRefTable::load(kGiftTable, [this](const SQLiteResult& row) {
        QuorGameObjGiftSkill* s = m_gift.emplace();
        s->skillid = row.getInt(0);
        s->skillname = GameRefTable::text(row, 1);
        s->skilldesc = GameRefTable::text(row, 2);
        // Parsed as the full skill message, but only the colours are taken from it. When parsing
        // fails the skill still loads, with its id and texts and no colours.
        qv::obj_gift_skill stored;
        if (stored.ParseFromString(GameRefTable::blob(row, 3)))
            for (const qv::obj_to_color& entry : stored.tocolor()) s->appendToColor(entry);
    });
}

void GameSkillManager::loadDBSkillEffect()
{
    GameRefTable::load(kEffectTable, [this](const SQLiteResult& row) {
        QuorGameObjSkillEffect* e = m_effects.emplace();
        e->effectid = row.getInt(0);
        e->showfile = GameRefTable::text(row, 1);
        e->desc = GameRefTable::text(row, 2);
        // The seventeen integer columns 3 to 19 follow the order of the CREATE: isfollow takes
        // column 3, selfdestroy column 17 and rotatespeed column 19. Swapping two entries would
        // compile and silently exchange their values.
        int c = 3;
        for (int* field : {&e->isfollow, &e->ballistic, &e->spreadangle, &e->distance, &e->speed, &e->lasttime,
                           &e->bumptype, &e->towho, &e->long_, &e->wide, &e->rangetype, &e->count, &e->collisoneffectid,
                           &e->overeffectid, &e->selfdestroy, &e->anchor, &e->rotatespeed})
            *field = row.getInt(c++);
        e->sound = GameRefTable::text(row, 20);
        // As with the other blobs, the message is a container: only its effect types are read
        // back, since the remaining fields have columns.
        qv::obj_skill_effect stored;
        if (stored.ParseFromString(GameRefTable::blob(row, 21)))
            for (const qv::obj_effect_type& entry : stored.effecttypes()) e->appendEffectType(entry);
        // Undoes scaleToInt: a stored 12500 becomes 1.25. Dividing by the double 10000.0 keeps the
        // fraction that an integer division would drop.
        e->scale = static_cast<float>(row.getInt(22) / 10000.0);
    });
}

void GameSkillManager::loadDBMoveSkillInfo()
{
    // Texts and integers alternate in this table, so the columns are read one by one by number.
    // The numbers must follow the CREATE order, from fId at 0 to fEndMusic at 15.
    GameRefTable::load(kMoveTable, [this](const SQLiteResult& row) {
        QuorGameObjMoveSkillInfo* m = m_moves.emplace();
        m->skillid = row.getInt(0);
        m->qseffect = GameRefTable::text(row, 1);
        m->qseffecttime = row.getInt(2);
        m->endeffect = GameRefTable::text(row, 3);
        m->endeffecttime = row.getInt(4);
        m->action = row.getInt(5);
        m->actioneffect = GameRefTable::text(row, 6);
        m->actiontime = row.getInt(7);
        m->maxmove = row.getInt(8);
        m->cancroce = row.getInt(9);
        m->qscreateeffid = row.getInt(10);
        // The record spells this field actionceateeffid; it belongs to the column
        // fActionCreateEffid.
        m->actionceateeffid = row.getInt(11);
        m->endcreateeffid = row.getInt(12);
        m->qsmusic = GameRefTable::text(row, 13);
        m->movemusic = GameRefTable::text(row, 14);
        m->endmusic = GameRefTable::text(row, 15);
    });
}

// ---- Requests ----

int GameSkillManager::onReqActiveSkill()
{
    // Registered before sending, so that the handler is in place when the reply comes. The reply
    // handler unregisters itself, which is why a request registers it anew.
    registerHandler(MakeDelegate(this, &GameSkillManager::onRspActiveSkill));
    qv::req_active_skill request;
    return sendTableRequest(request, kRspActive, userId());
}

int GameSkillManager::onReqPassiveSkill()
{
    registerHandler(MakeDelegate(this, &GameSkillManager::onRspPassiveSkill));
    qv::req_passive_skill request;
    return sendTableRequest(request, kRspPassive, userId());
}

int GameSkillManager::onReqGiftSkill()
{
    registerHandler(MakeDelegate(this, &GameSkillManager::onRspGiftSkill));
    qv::req_gift_skill request;
    return sendTableRequest(request, kRspGift, userId());
}

int GameSkillManager::onReqSkillEffect()
{
    // The constant passed below must name the same reply type as the handler registered here, or
    // the request would carry another table's update time.
    registerHandler(MakeDelegate(this, &GameSkillManager::onRspSkillEffect));
    qv::req_skill_effect request;
    return sendTableRequest(request, kRspEffect, userId());
}

int GameSkillManager::onReqMoveSkillInfo()
{
    registerHandler(MakeDelegate(this, &GameSkillManager::onRspMoveSkillInfo));
    qv::req_moveskill_info request;
    return sendTableRequest(request, kRspMove, userId());
}

// ---- Replies ----

QuorGameObjActiveSkill* GameSkillManager::mergeActive(GameRecordIndex<QuorGameObjActiveSkill>& ids,
                                                      const qv::obj_active_skill& r)
{
    // Finds the record for this id or creates one. A new record goes into the index at once, so a
    // second row with the same id in one reply finds it instead of adding a twin. The assignment
    // inside the add call also sets s for the lines below.
    QuorGameObjActiveSkill* s = ids.find(r.skillid());
    if (!s) ids.add(r.skillid(), s = m_active.emplace());
    s->skillid = r.skillid();
    // A field the row does not carry keeps its value in memory. If the skill has cd 8 and the row
    // brings only a name, the name changes and cd stays 8.
    copyIf(r.has_skillname(), s->skillname, r.skillname());
    copyIf(r.has_skilldesc(), s->skilldesc, r.skilldesc());
    copyIf(r.has_cdtype(), s->cdtype, r.cdtype());
    copyIf(r.has_cd(), s->cd, r.cd());
    copyIf(r.has_continuetime(), s->continuetime, r.continuetime());
    copyIf(r.has_action(), s->action, r.action());
    copyIf(r.has_actionattr(), s->actionattr, r.actionattr());
    copyIf(r.has_casttype(), s->casttype, r.casttype());
    copyIf(r.has_effectid(), s->effectid, r.effectid());
    copyIf(r.has_consumebullet(), s->consumebullet, r.consumebullet());
    copyIf(r.has_skilltype(), s->skilltype, r.skilltype());
    copyIf(r.has_thirdskillid(), s->thirdskillid, r.thirdskillid());
    copyIf(r.has_rang(), s->rang, r.rang());
    copyIf(r.has_indicate(), s->indicate, r.indicate());
    // The aim record is a nested message, so it is handed over whole instead of field by field.
    if (r.has_appear()) s->setAppearType(r.appear());
    return s;
}

bool GameSkillManager::onRspActiveSkill(const qv::rsp_active_skill& reply)
{
    // The handler serves one reply. The flag is set before the check for rows, because an empty
    // reply also completes this table; it returns false and opens no writer, so the stored rows
    // and update time stay as they are.
    unregisterHandler<qv::rsp_active_skill>();
    m_activeReplied = true;
    if (reply.skills_size() == 0) return false;
    GameRefTableWriter writer(kActiveTable);
    // Declared outside the loop because blobOf takes a pointer into it: the bytes have to stay in
    // place until the row is stored.
    std::string bytes;
    // Built from the records already loaded, so rows can be matched by id without searching the
    // list again for each one. The index holds record pointers while the list grows.
    GameRecordIndex<QuorGameObjActiveSkill> ids(m_active, [](const QuorGameObjActiveSkill& s) { return s.skillid; });
    for (const qv::obj_active_skill& row : reply.skills()) {
        const QuorGameObjActiveSkill* s = mergeActive(ids, row);
        // The stored row keeps the aim record the skill has in memory when this row does not repeat it.
        qv::obj_active_skill stored(row);
        // REPLACE rewrites the entire database row, blob included. Without this copy, a row that
        // changes only the name would drop the aim record from the database, and the next start
        // would load the skill without it.
        if (!row.has_appear() && s->appear) {
            qv::obj_effect_appear_type* appear = stored.mutable_appear();
            appear->set_type(s->appear->type);
            appear->set_perdis(s->appear->perdis);
            appear->set_mindis(s->appear->mindis);
            appear->set_maxdis(s->appear->maxdis);
        }
        // The partial form serializes the message without checking that its required fields are
        // set.
        bytes = stored.SerializePartialAsString();
        // The values come from the merged record, not from the reply row, because fields missing
        // in the row would otherwise overwrite good columns with defaults. Their order must be
        // that of the REPLACE column list, ending with the blob as the sixteenth value.
        writer.row() << s->skillid << s->skillname.c_str() << s->skilldesc.c_str() << s->cdtype << s->cd
                     << s->continuetime << s->action << s->actionattr << s->casttype << s->effectid << s->consumebullet
                     << s->skilltype << s->thirdskillid << s->rang << s->indicate << blobOf(bytes);
        writer.store();
    }
    // Hands over the update time under the name that the next onReqActiveSkill reads it by,
    // together with whether the reply has one at all. It comes after the loop, once the rows have
    // been stored.
    writer.commitReply(kRspActive, reply.has_updatetime(), reply.updatetime());
    return true;
}

bool GameSkillManager::onRspPassiveSkill(const qv::rsp_passive_skill& reply)
{
    unregisterHandler<qv::rsp_passive_skill>();
    m_passiveReplied = true;
    if (reply.skills_size() == 0) return false;
    GameRefTableWriter writer(kPassiveTable);
    GameRecordIndex<QuorGameObjPassiveSkill> ids(m_passive, [](const QuorGameObjPassiveSkill& s) { return s.skillid; });
    for (const qv::obj_passive_skill& row : reply.skills()) {
        // The same find-or-create step as in mergeActive, written in place because the record has
        // few fields.
        QuorGameObjPassiveSkill* s = ids.find(row.skillid());
        if (!s) ids.add(row.skillid(), s = m_passive.emplace());
        s->skillid = row.skillid();
        copyIf(row.has_skillname(), s->skillname, row.skillname());
        copyIf(row.has_skilldesc(), s->skilldesc, row.skilldesc());
        copyIf(row.has_effectid(), s->effectid, row.effectid());
        // Written from the record, so a row that brings only effectid still stores the name and
        // description known before.
        writer.row() << s->skillid << s->skillname.c_str() << s->skilldesc.c_str() << s->effectid;
        writer.store();
    }
    writer.commitReply(kRspPassive, reply.has_updatetime(), reply.updatetime());
    return true;
}

bool GameSkillManager::onRspGiftSkill(const qv::rsp_gift_skill& reply)
{
    unregisterHandler<qv::rsp_gift_skill>();
    m_giftReplied = true;
    if (reply.skills_size() == 0) return false;
    GameRefTableWriter writer(kGiftTable);
    std::string bytes;
    GameRecordIndex<QuorGameObjGiftSkill> ids(m_gift, [](const QuorGameObjGiftSkill& s) { return s.skillid; });
    for (const qv::obj_gift_skill& row : reply.skills()) {
        QuorGameObjGiftSkill* s = ids.find(row.skillid());
        if (!s) ids.add(row.skillid(), s = m_gift.emplace());
        // Needed for a new record, which has no id yet; for one found in the index it changes
        // nothing.
        s->skillid = row.skillid();
        copyIf(row.has_skillname(), s->skillname, row.skillname());
        copyIf(row.has_skilldesc(), s->skilldesc, row.skilldesc());
        for (const qv::obj_to_color& entry : row.tocolor()) s->appendToColor(entry);
        bytes = row.SerializePartialAsString();
        writer.row() << s->skillid << s->skillname.c_str() << s->skilldesc.c_str() << blobOf(bytes);
        writer.store();
    }
    writer.commitReply(kRspGift, reply.has_updatetime(), reply.updatetime());
    return true;
}

QuorGameObjSkillEffect* GameSkillManager::mergeEffect(GameRecordIndex<QuorGameObjSkillEffect>& ids,
                                                      const qv::obj_skill_effect& r)
{
    // Finds or creates the record by effectid and adds new ones to the index at once, so repeated
    // rows within a reply end up in one record.
    QuorGameObjSkillEffect* e = ids.find(r.effectid());
    if (!e) ids.add(r.effectid(), e = m_effects.emplace());
    e->effectid = r.effectid();
    copyIf(r.has_showfile(), e->showfile, r.showfile());
    copyIf(r.has_desc(), e->desc, r.desc());
    copyIf(r.has_isfollow(), e->isfollow, r.isfollow());
    copyIf(r.has_ballistic(), e->ballistic, r.ballistic());
    copyIf(r.has_spreadangle(), e->spreadangle, r.spreadangle());
    copyIf(r.has_distance(), e->distance, r.distance());
    copyIf(r.has_speed(), e->speed, r.speed());
    // A zero duration is no value: the effect keeps the one it has.
    copyIf(r.lasttime() != 0, e->lasttime, r.lasttime());
    copyIf(r.has_bumptype(), e->bumptype, r.bumptype());
    copyIf(r.has_towho(), e->towho, r.towho());
    copyIf(r.has_long_(), e->long_, r.long_());
    copyIf(r.has_wide(), e->wide, r.wide());
    copyIf(r.has_rangetype(), e->rangetype, r.rangetype());
    copyIf(r.has_count(), e->count, r.count());
    copyIf(r.has_collisoneffectid(), e->collisoneffectid, r.collisoneffectid());
    copyIf(r.has_overeffectid(), e->overeffectid, r.overeffectid());
    // The message calls this value overtype, while the record and the column fSelfDestroy use the
    // other name.
    copyIf(r.has_overtype(), e->selfdestroy, r.overtype());
    copyIf(r.has_anchor(), e->anchor, r.anchor());
    copyIf(r.has_rotatespeed(), e->rotatespeed, r.rotatespeed());
    copyIf(r.has_sound(), e->sound, r.sound());
    // The message carries the scale in ten-thousandths, the same unit as fScale: 15000 becomes
    // 1.5. The record itself holds the real factor, so it is converted back when the row is
    // written.
    copyIf(r.has_scale(), e->scale, static_cast<float>(r.scale() / 10000.0));
    for (const qv::obj_effect_type& entry : r.effecttypes()) e->appendEffectType(entry);
    return e;
}

bool GameSkillManager::onRspSkillEffect(const qv::rsp_skill_effect& reply)
{
    unregisterHandler<qv::rsp_skill_effect>();
    m_effectReplied = true;
    if (reply.effects_size() == 0) return false;
    GameRefTableWriter writer(kEffectTable);
    std::string bytes;
    GameRecordIndex<QuorGameObjSkillEffect> ids(m_effects, [](const QuorGameObjSkillEffect& e) { return e.effectid; });
    for (const qv::obj_skill_effect& row : reply.effects()) {
        // The merge comes first, because the values written below are those of the updated record,
        // including the ones this row left out.
        const QuorGameObjSkillEffect* e = mergeEffect(ids, row);
        bytes = row.SerializePartialAsString();
        // Twenty-three values in the order of the REPLACE list. The blob comes before the scale,
        // matching columns 21 and 22 in the loader.
        writer.row() << e->effectid << e->showfile.c_str() << e->desc.c_str() << e->isfollow << e->ballistic
                     << e->spreadangle << e->distance << e->speed << e->lasttime << e->bumptype << e->towho << e->long_
                     << e->wide << e->rangetype << e->count << e->collisoneffectid << e->overeffectid << e->selfdestroy
                     << e->anchor << e->rotatespeed << e->sound.c_str() << blobOf(bytes) << scaleToInt(e->scale);
        writer.store();
    }
    writer.commitReply(kRspEffect, reply.has_updatetime(), reply.updatetime());
    return true;
}

bool GameSkillManager::onRspMoveSkillInfo(const qv::rsp_moveskill_info& reply)
{
    unregisterHandler<qv::rsp_moveskill_info>();
    m_moveReplied = true;
    if (reply.infos_size() == 0) return false;
    GameRefTableWriter writer(kMoveTable);
    GameRecordIndex<QuorGameObjMoveSkillInfo> ids(m_moves, [](const QuorGameObjMoveSkillInfo& m) { return m.skillid; });
    // Merges and stores row by row: a known skillid updates its record, an unknown one adds a
    // record, and fields absent from the row keep their values.
    for (const qv::obj_moveskill_info& r : reply.infos()) {
        QuorGameObjMoveSkillInfo* m = ids.find(r.skillid());
        if (!m) ids.add(r.skillid(), m = m_moves.emplace());
        m->skillid = r.skillid();
        copyIf(r.has_qseffect(), m->qseffect, r.qseffect());
        copyIf(r.has_qseffecttime(), m->qseffecttime, r.qseffecttime());
        copyIf(r.has_endeffect(), m->endeffect, r.endeffect());
        copyIf(r.has_endeffecttime(), m->endeffecttime, r.endeffecttime());
        copyIf(r.has_action(), m->action, r.action());
        copyIf(r.has_actioneffect(), m->actioneffect, r.actioneffect());
        copyIf(r.has_actiontime(), m->actiontime, r.actiontime());
        copyIf(r.has_maxmove(), m->maxmove, r.maxmove());
        copyIf(r.has_cancroce(), m->cancroce, r.cancroce());
        copyIf(r.has_qscreateeffid(), m->qscreateeffid, r.qscreateeffid());
        copyIf(r.has_actionceateeffid(), m->actionceateeffid, r.actionceateeffid());
        copyIf(r.has_endcreateeffid(), m->endcreateeffid, r.endcreateeffid());
        copyIf(r.has_qsmusic(), m->qsmusic, r.qsmusic());
        copyIf(r.has_movemusic(), m->movemusic, r.movemusic());
        copyIf(r.has_endmusic(), m->endmusic, r.endmusic());
        // The c_str pointers refer to the record's own strings, which stay unchanged until store
        // runs; the next row is merged only after that.
        writer.row() << m->skillid << m->qseffect.c_str() << m->qseffecttime << m->endeffect.c_str() << m->endeffecttime
                     << m->action << m->actioneffect.c_str() << m->actiontime << m->maxmove << m->cancroce
                     << m->qscreateeffid << m->actionceateeffid << m->endcreateeffid << m->qsmusic.c_str()
                     << m->movemusic.c_str() << m->endmusic.c_str();
        writer.store();
    }
    // Completes the reply under kRspMove, the name onReqMoveSkillInfo passes when it looks up the
    // time to send.
    writer.commitReply(kRspMove, reply.has_updatetime(), reply.updatetime());
    return true;
}
