// The player's mailbox, highest mail index first, and the mailbox operations.
#pragma once

#include "core/GameDelegateList.h"
#include "data/GameDataManager.h"
#include "data/QuorGameObjMail.h"

#include <memory>
#include <vector>

namespace qv {
class rsp_mail;
class rsp_opt_mail;
}  // namespace qv

class PlayerMailManager : public GameDataManager<PlayerMailManager> {
public:
    // req_opt_mail operations as the screens send them.
    static constexpr int kOptDeleteAll = 1;
    static constexpr int kOptDelete = 2;
    static constexpr int kOptTake = 3;
    static constexpr int kOptTakeAll = 4;

    // Sends req_mail {own id}.
    int onReqMail();
    // Sends req_opt_mail {opt, and index when it is 0 or more}.
    int onReqOptMail(int opt, int index);

    int getMailCount() const { return static_cast<int>(m_mails.size()); }
    // The mail at `listIndex` (0 = highest index), or null outside the list.
    QuorGameObjMail* getMailByListIndex(int listIndex) const;
    // The first mail with that mail index, or null.
    QuorGameObjMail* getMailByMailIndex(int mailIndex) const;
    // Removes and deletes the first mail with that mail index; nothing when absent.
    void removeMailByMailIndex(int mailIndex);

    // Mail-operation listeners (owned once appended): each rsp_opt_mail after the list was updated.
    void appendDelegate(GameDelegateBase* listener) { m_listeners.append(listener); }
    void removeDelegate(GameDelegateBase* listener) { m_listeners.remove(listener); }

    bool onRspMail(const qv::rsp_mail& message);
    bool onRspOptMail(const qv::rsp_opt_mail& message);

    // True once an rsp_mail arrived.
    bool listArrived = false;

private:
    friend class GameDataManager<PlayerMailManager>;
    PlayerMailManager();
    ~PlayerMailManager() override = default;

    void apply(const qv::obj_mail& entry);
    void sortMails();

    GameDelegateList m_listeners;
    std::vector<std::unique_ptr<QuorGameObjMail>> m_mails;
};
