// The player record: the account names and passwords of the normal and the test login server, the login
// method, the session key and ids that steer every frame, the servers and notices of the last login reply,
// and the player's own profile; the exchanges that fill it: login, guest registration and nickname change.
#pragma once

#include "core/GameTypedList.h"
#include "core/GameTypedSlot.h"
#include "data/QuorGameObjAnnoun.h"
#include "data/QuorGameObjEnterServer.h"

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace qv {
class obj_user;
class rsp_change_nick;
class rsp_login;
class rsp_register;
}  // namespace qv

class GameDelegateBase;
class QuorGameObjUser;

// The login method, kept as decimal text under "accountType".
enum Account_Type {
    ACCOUNT_CHOOSE = 0,    // the player picks an account
    ACCOUNT_PASSWORD = 1,  // account name and password
    ACCOUNT_WECHAT = 2,
    ACCOUNT_QQ = 3,
};

// Owned by the messaging hub (GameManager::getGameUser()). Main thread only.
//
// Stored account: the names and the account type live in the engine's stored settings ("UserName",
// "UserName_test", "accountType"); the passwords live in the host's protected credential storage under
// "PassWord" and "PassWord_test". A password an earlier release left in the stored settings is moved into
// the credential storage when the account is loaded, and deleted from the settings.
class GameUser {
public:
    // While it lives, the record is the payment bridge's source of the payer's user id. It registers its
    // "qv.rsp_change_nick" handler with the hub; the destructor removes it.
    GameUser();
    virtual ~GameUser();

    // Logs in on the login connection, which must be open: sends req_login (cipher mode 1) with `name` and
    // `password`, or the current pair of the chosen server for null, and registers the one-shot
    // "qv.rsp_login" handler. `callback` (owned) replaces the login callback; null keeps the held one. The
    // callback hears the reply after it was applied to this record; a reply that offers an update reaches
    // it with `result` RESULT_UPDATE and leaves the record without a session. Returns what the hub's
    // sendMessage returned (0 when nothing was sent).
    virtual int login(GameDelegateFor<const qv::rsp_login&>* callback, const char* name, const char* password,
                      int loginSdk, int realSdk);
    // Asks the login server for a guest account (req_register, cipher mode 1) with the callback rule of
    // login; an accepted reply's account becomes the current pair of the chosen server and is stored
    // before the callback hears it (isAccountKept() then tells whether the store took it); a refused one
    // reaches the callback too, changing nothing. The "qv.rsp_register" handler is removed once its
    // reply has been handled. Returns the send result.
    virtual int regNewUser(GameDelegateFor<const qv::rsp_register&>* callback);

    // Deletes the login or register callback when its receiver is `receiver`; a screen that handed one
    // over calls this as it goes, so that a late reply cannot reach it.
    void dropCallbacksOf(const void* receiver);

    // Sends req_change_nick (cipher mode 2); the send result.
    int onReqChangeNick(const char* nickname);
    // Listeners (owned from then on) told of every rsp_change_nick, after a successful change was applied
    // to the profile; removal unlinks and deletes the given listener (nothing when it is not listed).
    void appendChangeNickNotify(GameDelegateFor<const qv::rsp_change_nick&>* listener);
    void removeChangeNickNotify(GameDelegateBase* listener);

    // Reply handlers (the message as void*, valid during the call); true.
    bool onRspLogin(const qv::rsp_login& message);
    bool onRspRegister(const qv::rsp_register& message);
    bool onRspChangeNick(const qv::rsp_change_nick& message);
    GameUser(const GameUser&) = delete;
    GameUser& operator=(const GameUser&) = delete;

    // Loads the stored account into the current and the locally saved pairs of both servers, and the
    // account type; moves old plain passwords (see above). An absent entry reads as the empty text.
    void loadUserDefault();

    // Remembers the login method in memory.
    void setLastAccountType(Account_Type type);
    // The login method's number (0 when none is stored).
    int getLastAccountType() const;
    // Writes "accountType" and flushes the stored settings; for account type 1 also copies the current pair
    // of the chosen server (isTestServer) into its locally saved pair.
    void saveLastAccountType();

    // Copies of the current pair of the chosen server.
    std::string getUserName() const;
    std::string getPassWord() const;
    // Copies of the pair this device remembers for the chosen server (what the login dialog offers).
    std::string getLocalUserName() const;
    std::string getLocalPassWord() const;
    // Replace the current name or password of the chosen server, in memory.
    void setUserName(const std::string& name);
    void setPassWord(const std::string& password);
    // Stores the current name of the chosen server ("UserName" or "UserName_test") and flushes.
    void saveUserName();
    // Stores the current password of the chosen server in the credential storage; false (with a log line
    // naming only the key) when it could not be kept.
    bool savePassWord();
    // False since a password could not be kept: the account then lives in memory for this session
    // only, until a later save succeeds.
    bool isAccountKept() const { return m_accountKept; }
    // Stores the current pair of the chosen server again (the player's retry); isAccountKept().
    bool saveAccount();
    // A stored account name whose password this device does not have (it could not be kept, or the
    // storage lost it): the account must not be replaced by a new guest without the player's word.
    bool hasUnreadableAccount() const { return !current().name.empty() && current().password.empty(); }

    int getUserId() const { return userId; }
    void setUserId(int id) { userId = id; }
    // Copies the 8-byte session key into `out`; true.
    bool getSessionKey(char* out) const
    {
        std::memcpy(out, m_sessionKey, sizeof(m_sessionKey));
        return true;
    }
    // Takes 8 bytes from `key`.
    void setSessionKey(const char* key) { std::memcpy(m_sessionKey, key, sizeof(m_sessionKey)); }
    // Does nothing; true.
    bool getLoginKey(char* out);

    // The game servers of the last login reply, in order. Pointers stay valid until the list changes.
    const std::vector<QuorGameObjEnterServer>& getEnterServers() const { return m_enterServers; }
    void addEnterServer(const QuorGameObjEnterServer& server) { m_enterServers.push_back(server); }
    void clearEnterServers() { m_enterServers.clear(); }
    // The server with that id from the last login reply, or null.
    const QuorGameObjEnterServer* getEnterserverById(int id) const;

    // The notices of the last login reply, in order.
    const std::vector<QuorGameObjAnnoun>& getAnnouns() const { return m_announs; }
    void addAnnoun(const QuorGameObjAnnoun& notice) { m_announs.push_back(notice); }
    void clearAnnouns() { m_announs.clear(); }

    // The first call creates the profile from `user` (absent fields at their defaults, gameServerId
    // following it); every call then copies the fields `user` carries.
    void setGameUserdata(const qv::obj_user& user);
    // The own profile, or null before the first obj_user arrived.
    QuorGameObjUser* getGameUserdata() const { return m_profile.get(); }

    // 0 until a login reply carries one; the user id of every request and frame header.
    int userId = 0;
    static constexpr int kHallServerId = 9300;
    // 9300, never changed.
    int hallServerId = kHallServerId;
    // The player's game server; 9300 until set.
    int gameServerId = kHallServerId;
    // Written into every frame header; switched between the hall and the game server.
    int targetServerId = kHallServerId;
    // The recommended server of the last login reply.
    int recommendServerId = 0;
    // The game server chosen to enter; its low 16 bits go into every frame header.
    int selectedServerId = 0;
    // Of the last login reply.
    bool newUser = false;
    int createTime = 0;
    // Chooses which account pair the account operations use: the test login server's or the normal one's.
    bool isTestServer = false;
    // Set by the login scene; sent again by the reconnect overlay.
    int loginSdkIndex = 1;
    int realSdkIndex = 1;
    // The platform-login flag, copied by the login scene before each login: when set, the reconnect
    // overlay logs in again without checking that the pair is non-empty.
    bool reloginUnchecked = false;

protected:
    // Held for the login and registration flows.
    GameTypedSlot<const qv::rsp_login&> m_loginCallback;
    GameTypedSlot<const qv::rsp_register&> m_registerCallback;
    GameTypedList<const qv::rsp_change_nick&> m_changeNickListeners;

private:
    struct Account {
        std::string name;
        std::string password;
    };
    Account& current() { return isTestServer ? m_testAccount : m_account; }
    const Account& current() const { return isTestServer ? m_testAccount : m_account; }
    const Account& local() const { return isTestServer ? m_localTestAccount : m_localAccount; }

    Account m_account;
    Account m_testAccount;
    Account m_localAccount;
    Account m_localTestAccount;
    std::string m_accountType;
    bool m_accountKept = true;
    char m_sessionKey[8] = {};
    std::vector<QuorGameObjEnterServer> m_enterServers;
    std::vector<QuorGameObjAnnoun> m_announs;
    std::unique_ptr<QuorGameObjUser> m_profile;
};
