// The player record and its stored account.
#include "data/GameUser.h"

#include "engine/Log.h"
#include "engine/platform/StoredSettings.h"
#include "engine/platform/Value.h"

#include "host/CredentialStore.h"

#include "core/ChargeHelperAndroid.h"
#include "core/GameDelegate.h"
#include "core/GameManager.h"
#include "data/QuorGameObjUser.h"

#include "msg_quorhall.pb.h"
#include "msg_quorregister.pb.h"

#include <cstdio>

namespace {

const char kUserName[] = "UserName";
const char kUserNameTest[] = "UserName_test";
const char kPassWord[] = "PassWord";
const char kPassWordTest[] = "PassWord_test";
const char kAccountType[] = "accountType";

// The record the payment bridge asks for the payer's id.
GameUser* g_payer = nullptr;

int payerUserId()
{
    return g_payer ? g_payer->getUserId() : 0;
}

// The password stored under `key`. An earlier release kept passwords in the stored settings in the clear:
// such an entry is moved into the credential storage and deleted, once it is safely there.
std::string loadPassword(engine::StoredSettings& settings, host::CredentialStore& store, const char* key)
{
    std::optional<std::string> secret = store.read(key);
    if (!settings.hasKey(key)) return secret.value_or(std::string());

    const std::string plain = settings.getStringForKey(key);
    // Only this release writes the credential storage, so a secret already there is newer than a plain
    // entry that an interrupted move left behind.
    if (secret) {
        engine::log("GameUser: dropping a leftover plain \"%s\" from the stored settings", key);
    } else {
        if (!plain.empty() && !store.store(key, plain)) {
            engine::log("GameUser: could not move \"%s\" into protected storage; it stays for now", key);
            return plain;
        }
        engine::log("GameUser: moved \"%s\" from the stored settings into protected storage", key);
        secret = plain;
    }
    settings.deleteValueForKey(key);
    settings.flush();
    return *secret;
}

}  // namespace

GameUser::GameUser()
{
    g_payer = this;
    ChargeHelperAndroid::setUserIdSource(&payerUserId);
    GameManager::getInstance()->regMsgHandler(MakeDelegate(this, &GameUser::onRspChangeNick));
}

GameUser::~GameUser()
{
    if (g_payer == this) {
        g_payer = nullptr;
        ChargeHelperAndroid::setUserIdSource(nullptr);
    }
    // While the hub is being destroyed it deletes its handlers itself.
    if (GameManager* hub = GameManager::peekInstance()) {
        hub->removeAndDestroyMsgHandler<qv::rsp_change_nick>();
        // A login or registration still pending must not reach a deleted record.
        hub->removeAndDestroyMsgHandler<qv::rsp_login>();
        hub->removeAndDestroyMsgHandler<qv::rsp_register>();
    }
}

void GameUser::loadUserDefault()
{
    engine::StoredSettings& settings = *engine::StoredSettings::getInstance();
    std::shared_ptr<host::CredentialStore> store = host::CredentialStore::shared();
    m_account.name = settings.getStringForKey(kUserName);
    m_testAccount.name = settings.getStringForKey(kUserNameTest);
    m_account.password = loadPassword(settings, *store, kPassWord);
    m_testAccount.password = loadPassword(settings, *store, kPassWordTest);
    m_localAccount = m_account;
    m_localTestAccount = m_testAccount;
    m_accountType = settings.getStringForKey(kAccountType);
}

void GameUser::setLastAccountType(Account_Type type)
{
    char text[16];
    std::snprintf(text, sizeof(text), "%d", static_cast<int>(type));
    m_accountType = text;
}

int GameUser::getLastAccountType() const
{
    return static_cast<int>(engine::leadingInteger(m_accountType));
}

void GameUser::saveLastAccountType()
{
    engine::StoredSettings& settings = *engine::StoredSettings::getInstance();
    settings.setStringForKey(kAccountType, m_accountType);
    settings.flush();
    if (getLastAccountType() == ACCOUNT_PASSWORD) {
        if (isTestServer)
            m_localTestAccount = m_testAccount;
        else
            m_localAccount = m_account;
    }
}

std::string GameUser::getUserName() const
{
    return current().name;
}

std::string GameUser::getPassWord() const
{
    return current().password;
}

std::string GameUser::getLocalUserName() const
{
    return local().name;
}

std::string GameUser::getLocalPassWord() const
{
    return local().password;
}

void GameUser::setUserName(const std::string& name)
{
    current().name = name;
}

void GameUser::setPassWord(const std::string& password)
{
    current().password = password;
}

void GameUser::saveUserName()
{
    engine::StoredSettings& settings = *engine::StoredSettings::getInstance();
    settings.setStringForKey(isTestServer ? kUserNameTest : kUserName, current().name);
    settings.flush();
}

bool GameUser::savePassWord()
{
    const char* key = isTestServer ? kPassWordTest : kPassWord;
    m_accountKept = host::CredentialStore::shared()->store(key, current().password);
    if (!m_accountKept) {
        engine::log("GameUser: could not keep \"%s\" in protected storage", key);
        return false;
    }
    // Never leave an older copy in the clear beside the protected one.
    engine::StoredSettings& settings = *engine::StoredSettings::getInstance();
    if (settings.hasKey(key)) {
        settings.deleteValueForKey(key);
        settings.flush();
    }
    return true;
}

bool GameUser::saveAccount()
{
    saveUserName();
    return savePassWord();
}

bool GameUser::getLoginKey(char*)
{
    return true;
}

const QuorGameObjEnterServer* GameUser::getEnterserverById(int id) const
{
    for (const QuorGameObjEnterServer& server : m_enterServers) {
        if (server.entersrvid == id) return &server;
    }
    return nullptr;
}

void GameUser::setGameUserdata(const qv::obj_user& user)
{
    if (!m_profile) {
        m_profile = std::make_unique<QuorGameObjUser>(this);
        m_profile->resetData(user);
    }
    m_profile->freshData(user);
}
