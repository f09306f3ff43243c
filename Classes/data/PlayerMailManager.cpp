// Mailbox replies and operations.
#include "data/PlayerMailManager.h"

#include "core/GameDelegate.h"

#include "msg_mail.pb.h"

#include <algorithm>

// Keeps the mailbox sorted by descending mail index. Both replies merge their entries by mail
// index and then sort again, because new mails are added at the end. A new list does not empty the
// old one: a mail it does not mention stays until it is removed by its index.
PlayerMailManager::PlayerMailManager()
{
    registerHandler(MakeDelegate(this, &PlayerMailManager::onRspMail));
    registerHandler(MakeDelegate(this, &PlayerMailManager::onRspOptMail));
}

int PlayerMailManager::onReqMail()
{
    qv::req_mail req;
    req.set_userid(userId());
    return send(req);
}

int PlayerMailManager::onReqOptMail(int opt, int index)
{
    qv::req_opt_mail req;
    req.set_opt(opt);
    // A negative index leaves the field unset, for operations that name no single mail: opt 4 with
    // index -1 sends the opt alone.
    if (index >= 0) req.set_index(index);
    return send(req);
}

QuorGameObjMail* PlayerMailManager::getMailByListIndex(int listIndex) const
{
    if (listIndex < 0 || listIndex >= getMailCount()) return nullptr;
    return m_mails[static_cast<size_t>(listIndex)].get();
}

QuorGameObjMail* PlayerMailManager::getMailByMailIndex(int mailIndex) const
{
    for (const auto& mail : m_mails)
        if (mail->index == mailIndex) return mail.get();
    return nullptr;
}

// Erasing keeps the order of the others, so no sort is needed afterwards, but pointers to the
// removed mail become invalid.
void PlayerMailManager::removeMailByMailIndex(int mailIndex)
{
    auto it = std::find_if(m_mails.begin(), m_mails.end(), [&](const auto& m) { return m->index == mailIndex; });
    if (it != m_mails.end()) m_mails.erase(it);
}

void PlayerMailManager::apply(const qv::obj_mail& entry)
{
    QuorGameObjMail* mail = getMailByMailIndex(entry.index());
    if (!mail) {
        m_mails.push_back(std::make_unique<QuorGameObjMail>());
        mail = m_mails.back().get();
    }
    mail->apply(entry);
}

void PlayerMailManager::sortMails()
{
    // Indexes 3, 9, 5 become 9, 5, 3, which puts the highest at list position 0.
    std::stable_sort(m_mails.begin(), m_mails.end(), [](const auto& a, const auto& b) { return a->index > b->index; });
}

bool PlayerMailManager::onRspMail(const qv::rsp_mail& message)
{
    listArrived = true;
    for (const qv::obj_mail& entry : message.mails()) apply(entry);
    sortMails();
    return true;
}

bool PlayerMailManager::onRspOptMail(const qv::rsp_opt_mail& rsp)
{
    if (rsp.res().has_tip()) showTip(rsp.res().tip());
    for (const qv::obj_mail& entry : rsp.mails()) {
        // The opt of each entry decides, so one reply can remove some mails and update others.
        // Even opt 1, kOptDeleteAll, removes only the mail its entry names.
        if (entry.opt() == 1 || entry.opt() == 2)
            removeMailByMailIndex(entry.index());
        else
            apply(entry);
    }
    sortMails();
    m_listeners.invokeAll(delegateArg(rsp));
    return true;
}
