// The NPC table, kept in "npc.db" and refreshed from the server, for lookups by id and position.
#pragma once

#include "data/GameDataManager.h"
#include "data/GameRecordIndex.h"
#include "data/GameRecordList.h"
#include "data/QuorGameObjNpc.h"

namespace qv {
class obj_npc;
class rsp_npc;
}  // namespace qv

class GameNpcManager : public GameDataManager<GameNpcManager> {
public:
    // The start-up load: clears the reply flag and the list, reads the table, asks for the changes.
    void initDafult();
    bool isComplete() const { return m_replied; }

    // Appends one record per row of tNpc.
    void loadDB();
    // Registers the one-shot "qv.rsp_npc" handler and sends req_npc with the stored update time.
    int onReqNpc();

    int getNpcCount() const { return m_npcs.size(); }
    QuorGameObjNpc* getNpcByIndex(int index) const { return m_npcs.at(index); }
    QuorGameObjNpc* getNpcById(int id) const;

    bool onRspNpc(const qv::rsp_npc& message);

private:
    friend class GameDataManager<GameNpcManager>;
    GameNpcManager() = default;
    ~GameNpcManager() override = default;

    QuorGameObjNpc* mergeRow(GameRecordIndex<QuorGameObjNpc>& ids, const qv::obj_npc& row);

    bool m_replied = false;
    GameRecordList<QuorGameObjNpc> m_npcs;
};
