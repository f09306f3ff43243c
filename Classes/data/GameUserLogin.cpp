// The player record's exchanges with the servers: login and guest registration on the login
// connection, and the nickname change on the game connection.
#include "data/GameUser.h"

#include "engine/Log.h"
#include "engine/platform/StoredSettings.h"

#include "Widget/DialogTip.h"
#include "core/ChargeHelperAndroid.h"
#include "core/GameDelegate.h"
#include "core/GameDelegateBase.h"
#include "core/GameManager.h"
#include "core/NbxPhoneUtils.h"
#include "data/QuorGameObjUser.h"

#include "msg_quorhall.pb.h"
#include "msg_quorregister.pb.h"

#include <algorithm>
#include <cstring>

namespace {

// Device facts as the requests carry them: at most 127 characters.
struct DeviceIds {
    char imsi[128] = {};
    char imei[128] = {};
    DeviceIds()
    {
        // Both buffers start zeroed, so an id that is not filled in is sent as empty text.
        NbxPhoneUtils::getImsi(imsi, sizeof(imsi));
        NbxPhoneUtils::getImei(imei, sizeof(imei));
    }
};

void showTip(const std::string& tip)
{
    DialogTip::getInstance()->addTip(tip, nullptr);
}

}  // namespace

int GameUser::login(GameDelegateFor<const qv::rsp_login&>* callback, const char* name, const char* password,
                    int loginSdk, int realSdk)
{
    if (callback) m_loginCallback.set(callback);
    GameManager* hub = GameManager::getInstance();
    // Registered before the request is sent, so the handler is in place whenever the reply
    // arrives.
    hub->regMsgHandler(MakeDelegate(this, &GameUser::onRspLogin));

    const DeviceIds device;
    char channel[128] = {};
    NbxPhoneUtils::getChannel(channel, sizeof(channel));
    qv::req_login request;
    // Only null falls back to the current pair; an empty name or password is sent as given.
    request.set_username(name ? std::string(name) : getUserName());
    request.set_pwd(password ? std::string(password) : getPassWord());
    request.set_apkver(NbxPhoneUtils::getApkVersion());
    request.set_imsi(device.imsi);
    request.set_imei(device.imei);
    request.set_loginsdk(loginSdk);
    request.set_platid(1);
    request.set_languageid(hub->languageId);
    request.set_realchannel(channel);
    request.set_realsdk(realSdk);
    return hub->sendMessage(1, false, &request);
}

bool GameUser::onRspLogin(const qv::rsp_login& reply)
{
    GameManager* hub = GameManager::getInstance();
    hub->removeAndDestroyMsgHandler<qv::rsp_login>();
    if (reply.has_tip()) showTip(reply.tip());
    bool updateAnyway = false;

    // Cleared for every reply, so after a refused login no servers or notices of an earlier one
    // remain.
    clearAnnouns();
    clearEnterServers();
    // Fields the reply does not carry keep their earlier value here, as with the creation time
    // below; the new-user flag instead falls back to false.
    if (reply.has_userid()) userId = reply.userid();
    if (reply.has_username()) {
        // With the other login methods the stored account name is left alone, so a name from such
        // a reply does not replace the player's own.
        if (getLastAccountType() == ACCOUNT_PASSWORD) {
            setUserName(reply.username());
            saveUserName();
        }
        char cls[128] = {};
        char method[128] = {};
        // Only the yes or no answer is used here; the two buffers just satisfy the call. The name
        // passed on is the current one, which already is the reply's name for account type 1.
        if (ChargeHelperAndroid::needLogin3rdAccont(cls, sizeof(cls), method, sizeof(method))) {
            NbxPhoneUtils::saveUserNameToSDK(getUserName().c_str());
        }
    }
    if (reply.has_pwd()) {
        setPassWord(reply.pwd());
        savePassWord();
    }
    if (reply.has_createtime()) createTime = reply.createtime();
    newUser = reply.has_newuser() && reply.newuser();

    if (!reply.has_updateinf()) {
        if (reply.result() == qv::rsp_login::RESULT_SUCCESS) {
            // Must follow the name and password updates above: for account type 1 it copies the
            // current pair into the locally saved one, which would otherwise keep the values from
            // before this reply.
            saveLastAccountType();
            if (reply.has_logininf()) {
                const qv::obj_login& info = reply.logininf();
                char key[8] = {};
                // Copies at most 8 bytes and leaves the rest zero: a 5-byte key gets three zero
                // bytes, a 12-byte key is cut to its first 8. Without the limit a short key would
                // be read past its end.
                std::memcpy(key, info.sessionkey().data(), std::min<size_t>(sizeof(key), info.sessionkey().size()));
                setSessionKey(key);
                recommendServerId = info.recommandserver();
                // The recommended server is preselected; since the selection goes into the frame
                // headers, it has a value before the player chooses.
                selectedServerId = info.recommandserver();
                for (const qv::obj_enterserver& entry : info.enterservers()) {
                    QuorGameObjEnterServer server;
                    server.entersrvid = entry.entersrvid();
                    server.enterip = entry.enterip();
                    server.enterport = entry.enterport();
                    server.servername = entry.servername();
                    addEnterServer(server);
                }
                if (info.has_tztime()) hub->setTimezoneDiff(info.tztime());
            }
        }
        if (reply.has_servertime()) hub->setServerTime(reply.servertime());
    } else {
        // An update comes first: whatever result the server wrote, the caller must not go on as if
        // logged in, and no session from an earlier login stays usable.
        if (reply.result() != qv::rsp_login::RESULT_UPDATE) {
            engine::log("GameUser: login reply offers an update with result %d; taken as an update", reply.result());
            updateAnyway = true;
        }
        const char none[8] = {};
        setSessionKey(none);
    }

    // Notices are taken whatever the result, so a refused login or an offered update can still
    // show them.
    for (const qv::obj_announ& entry : reply.message()) {
        QuorGameObjAnnoun notice;
        notice.title = entry.title();
        notice.content = entry.content();
        notice.begintime = entry.begintime();
        notice.endtime = entry.endtime();
        addAnnoun(notice);
    }
    // The callback runs last, when the record already holds everything from the reply. The reply
    // is const, so the changed result goes into a local copy that lives only during the call; a
    // callback must not keep a reference to it.
    if (updateAnyway) {
        qv::rsp_login update(reply);
        update.set_result(qv::rsp_login::RESULT_UPDATE);
        m_loginCallback.invoke(update);
    } else {
        m_loginCallback.invoke(reply);
    }
    return true;
}

int GameUser::regNewUser(GameDelegateFor<const qv::rsp_register&>* callback)
{
    if (callback) m_registerCallback.set(callback);
    GameManager* hub = GameManager::getInstance();
    // The reply handler is registered anew for each request, because onRspRegister removes it.
    hub->regMsgHandler(MakeDelegate(this, &GameUser::onRspRegister));

    const DeviceIds device;
    qv::req_register request;
    request.set_apkver(NbxPhoneUtils::getApkVersion());
    request.set_platid(1);
    request.set_imsi(device.imsi);
    request.set_imei(device.imei);
    request.set_languageid(hub->languageId);
    return hub->sendMessage(1, false, &request);
}

bool GameUser::onRspRegister(const qv::rsp_register& reply)
{
    // One reply per request: a stray second one must not overwrite the account just stored.
    GameManager::getInstance()->removeAndDestroyMsgHandler<qv::rsp_register>();
    if (reply.result()) {
        // Both values go into the current pair first, since saveAccount stores that pair and takes
        // no arguments. A field missing from the reply leaves the present value, which is then
        // stored again.
        if (reply.has_username()) setUserName(reply.username());
        if (reply.has_pwd()) setPassWord(reply.pwd());
        // Stored first, so that the callback knows whether this device keeps the account.
        saveAccount();
        engine::StoredSettings::getInstance()->flush();
    }
    // A refusal reaches the caller too: it is waiting for an answer.
    m_registerCallback.invoke(reply);
    // Shown after the callback, whereas onRspLogin shows its tip before anything else.
    if (reply.has_tip()) showTip(reply.tip());
    return true;
}

void GameUser::dropCallbacksOf(const void* receiver)
{
    // Each slot is emptied only if its callback belongs to this receiver, so one that another
    // screen has set since then survives. The request itself is not cancelled: its reply is still
    // applied to the record.
    m_loginCallback.clearIfReceiver(receiver);
    m_registerCallback.clearIfReceiver(receiver);
}

int GameUser::onReqChangeNick(const char* nickname)
{
    qv::req_change_nick request;
    // Null is sent as an empty nickname.
    request.set_nickname(nickname ? nickname : "");
    return GameManager::getInstance()->sendMessage(2, false, &request);
}

void GameUser::appendChangeNickNotify(GameDelegateFor<const qv::rsp_change_nick&>* listener)
{
    m_changeNickListeners.append(listener);
}

void GameUser::removeChangeNickNotify(GameDelegateBase* listener)
{
    m_changeNickListeners.remove(listener);
}

bool GameUser::onRspChangeNick(const qv::rsp_change_nick& reply)
{
    // Result 0 means success. Before the first obj_user has arrived there is no profile to change,
    // and the reply then only reaches the listeners.
    if (reply.result() == 0 && reply.has_nickname() && getGameUserdata()) {
        getGameUserdata()->nickname = reply.nickname();
    }
    // Called after the profile was updated, so a listener reading the profile finds the new
    // nickname. Refusals are passed on too, and listeners must look at the result.
    m_changeNickListeners.invokeAll(reply);
    return true;
}
