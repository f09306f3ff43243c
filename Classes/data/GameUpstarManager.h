// The star-up table ("upstar.db": per sprite and star level, the cost and the gain) and the player's
// star-up request.
#pragma once

#include "core/GameDelegateList.h"
#include "data/GameDataManager.h"
#include "data/GameRecordList.h"
#include "data/QuorGameObjUpstar.h"

namespace qv {
class rsp_spirite_upstar;
class rsp_upstar_conf;
}  // namespace qv

class GameUpstarManager : public GameDataManager<GameUpstarManager> {
public:
    // The start-up load: deletes the rows and clears the reply flag, registers the star-up answer's
    // handler (kept until the manager goes), reads the table, asks for the changes.
    void initDafult();
    bool isComplete() const { return m_replied; }

    // Appends one record per row of tUpstar.
    void loadDB();
    // Registers the one-shot "qv.rsp_upstar_conf" handler and sends req_upstar_conf with the stored
    // update time.
    int onReqUpstarConf();
    // Asks to raise the sprite's stars; the answer goes to the listeners.
    int onReqSpriteUpstar(int spiriteid);

    // With spriteid above 0 the rows of that sprite, else all rows.
    int getUpstarCount(int spriteid) const;
    QuorGameObjUpstar* getUpstarByIndex(int index) const { return m_rows.at(index); }
    QuorGameObjUpstar* getUpstarById(int spriteid, int starlevel) const;

    // Listeners (owned from then on) of every star-up answer; removing deletes the listener, nothing
    // when it is not listed.
    void appendDelegate(GameDelegateBase* listener) { m_listeners.append(listener); }
    void removeDelegate(GameDelegateBase* listener) { m_listeners.remove(listener); }

    bool onRspUpstarConf(const qv::rsp_upstar_conf& message);
    bool onRspSpriteUpstar(const qv::rsp_spirite_upstar& message);

private:
    friend class GameDataManager<GameUpstarManager>;
    GameUpstarManager() = default;
    ~GameUpstarManager() override = default;

    bool m_replied = false;
    GameRecordList<QuorGameObjUpstar> m_rows;
    GameDelegateList m_listeners;
};
