/*
 * Follows login, registration and nickname replies through the user object, with the handlers
 * called directly and no connection open. The login part is a table: each case fills a reply, the
 * shared test applies it over an earlier session, and the case then checks the user, the hub
 * clock, the settings and the credential store. The remaining tests cover saving accounts,
 * refusals, a store that cannot write, listener order and callbacks withdrawn by their owner.
 * Account names go to the settings and passwords to the credential store, under separate keys for
 * the test server.
 */
#include "data/GameUser.h"

#include "core/GameDelegate.h"
#include "core/GameManager.h"
#include "data/QuorGameObjUser.h"
#include "host/DesktopHost.h"
#include "host/FileCredentialStore.h"

#include <gtest/gtest.h>

#include "Classes/data/LoginFixture.h"
#include "support/LogCapture.h"

#include "msg_quorhall.pb.h"
#include "msg_quorregister.pb.h"
#include "obj_user.pb.h"

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

// Declared early because LoginCase::check takes this class by reference, while the class itself
// needs LoginCase for its parameter. It has to stay outside the unnamed namespace, or the two
// declarations would name different types.
class GameUserLoginTest;

namespace {

// The record before each login reply: an earlier session, server list and notice.
void earlierSession(GameUser* user, GameManager* hub)
{
    user->setUserId(5);
    // Exactly eight characters, the full length of a session key, so a check can tell an untouched
    // key from one that was cut, padded or wiped.
    user->setSessionKey("OLDKEY!!");
    user->recommendServerId = 7;
    user->selectedServerId = 7;
    user->newUser = true;
    user->addEnterServer({7, "10.0.0.7", 7007, "old"});
    user->addAnnoun({"old", "notice", 1, 2});
    // The clock starts at 100; a case that still reads 100 afterwards shows that the reply's
    // server time was not applied.
    hub->setServerTime(100);
}

// Returns the new entry, owned by the reply, so that a case can add a name; without one the name
// stays absent.
qv::obj_enterserver* addServer(qv::obj_login* info, int id, int port)
{
    qv::obj_enterserver* server = info->add_enterservers();
    server->set_entersrvid(id);
    server->set_enterip("127.0.0.1");
    server->set_enterport(port);
    return server;
}

// One row of the login table. The test sets up the earlier session with `testServer` and
// `accountType`, lets `reply` fill an empty message, applies it and finally runs `check`.
struct LoginCase {
    const char* name;
    bool testServer;
    Account_Type accountType;
    std::function<void(qv::rsp_login&)> reply;
    // Checks the record once the reply went through; `resultSeen` is the result the callback read.
    std::function<void(GameUserLoginTest&, int resultSeen)> check;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// LoginCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const LoginCase& c, std::ostream* os)
{
    *os << c.name;
}

}  // namespace

// The case lambdas are not members of the fixture, so the using-declarations below make the
// inherited members public for them.
class GameUserLoginTest : public LoginTest, public ::testing::WithParamInterface<LoginCase> {
public:
    std::string stored(const char* key) { return settings()->getStringForKey(key); }
    std::vector<int> serverIds() const
    {
        std::vector<int> ids;
        for (const QuorGameObjEnterServer& s : user->getEnterServers()) ids.push_back(s.entersrvid);
        return ids;
    }
    using LoginTest::hub;
    using LoginTest::secret;
    using LoginTest::sessionKey;
    using LoginTest::toasts;
    using LoginTest::user;
};

TEST_P(GameUserLoginTest, LoginReplyIsAppliedInOrderThenReachesTheCallback)
{
    const LoginCase& c = GetParam();
    // Set before the name, because each server has its own name and password.
    user->isTestServer = c.testServer;
    user->setUserName("before");
    // Changes the type in memory alone: the refusal and update cases still find no accountType in
    // the settings. It is stored once a login succeeds.
    user->setLastAccountType(c.accountType);
    earlierSession(user, hub);

    Calls calls;
    int resultSeen = -1;
    int userIdSeen = -1;
    // Copies result and user id while the callback runs. The pointer may refer to a temporary copy
    // of the reply, so nothing is read through it later.
    calls.then = [&](void* p) {
        resultSeen = static_cast<qv::rsp_login*>(p)->result();
        userIdSeen = user->getUserId();
    };
    // No connection, so nothing is sent, but the reply's handler is registered.
    EXPECT_EQ(user->login(calls.make(), "name", "pass", 1, 1), 0);
    qv::rsp_login reply;
    c.reply(reply);
    // Called directly instead of through the hub, so the check below shows that onRspLogin itself
    // takes the registration away.
    EXPECT_TRUE(user->onRspLogin(reply));

    EXPECT_FALSE(hub->removeAndDestroyMsgHandler("qv.rsp_login")) << "the one-shot handler removed itself";
    ASSERT_EQ(calls.args.size(), 1u);
    // The reply itself, or a copy of it that carries the corrected result.
    if (resultSeen == reply.result()) {
        EXPECT_EQ(calls.args[0], &reply);
    }
    // Had the callback run before the reply was applied, it would have seen the earlier id 5 in
    // the cases that send a new one.
    EXPECT_EQ(userIdSeen, user->getUserId()) << "the callback runs last";
    c.check(*this, resultSeen);
}

// The last argument turns each case name into part of the test's name, so names must be unique and
// made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Replies, GameUserLoginTest,
    ::testing::Values(LoginCase{"SuccessOnTheNormalServer", false, ACCOUNT_PASSWORD,
                                [](qv::rsp_login& r) {
                                    r.set_result(0);
                                    r.set_tip("Welcome back");
                                    r.set_userid(10001);
                                    r.set_username("acc");
                                    r.set_pwd("pw");
                                    r.set_createtime(55);
                                    r.set_newuser(true);
                                    r.set_servertime(5000);
                                    qv::obj_login* info = r.mutable_logininf();
                                    info->set_sessionkey("abc");
                                    // Matches the first server added below; a successful login
                                    // makes the recommended server the selected one as well.
                                    info->set_recommandserver(12);
                                    addServer(info, 12, 7012)->set_servername("Twelve");
                                    addServer(info, 13, 7013);
                                    info->set_tztime(3600);
                                    for (const char* title : {"first", "second"}) {
                                        qv::obj_announ* notice = r.add_message();
                                        notice->set_title(title);
                                        notice->set_content("text");
                                    }
                                },
                                [](GameUserLoginTest& t, int result) {
                                    EXPECT_EQ(result, 0);
                                    EXPECT_EQ(t.toasts(), std::vector<std::string>{"Welcome back"});
                                    EXPECT_EQ(t.user->getUserId(), 10001);
                                    EXPECT_EQ(t.stored("UserName"), "acc");
                                    EXPECT_EQ(t.secret("PassWord"), "pw");
                                    EXPECT_EQ(t.user->createTime, 55);
                                    EXPECT_TRUE(t.user->newUser);
                                    // The length is given explicitly because the literal contains
                                    // zero bytes; without it the string would end after "abc".
                                    EXPECT_EQ(t.sessionKey(), std::string("abc\0\0\0\0\0", 8)) << "zero-filled";
                                    EXPECT_EQ(t.user->recommendServerId, 12);
                                    EXPECT_EQ(t.user->selectedServerId, 12);
                                    // Server 7 of the earlier session is gone: the list is
                                    // replaced, not extended.
                                    EXPECT_EQ(t.serverIds(), (std::vector<int>{12, 13}));
                                    EXPECT_EQ(t.user->getEnterserverById(12)->servername, "Twelve");
                                    EXPECT_EQ(t.user->getEnterserverById(13)->servername, "");
                                    // The difference is counted from a base of 28800, so an offset
                                    // of 3600 gives 25200.
                                    EXPECT_EQ(t.hub->getTimeZoneDiff(), 28800 - 3600);
                                    EXPECT_EQ(t.hub->getPreciseServerTime(), 5000);
                                    // Two, not three: the earlier notice was dropped before the
                                    // new ones were added.
                                    ASSERT_EQ(t.user->getAnnouns().size(), 2u);
                                    EXPECT_EQ(t.user->getAnnouns()[1].title, "second");
                                    // The account type is stored as its number in text form, "1"
                                    // for a password account and "2" in the WeChat case below.
                                    EXPECT_EQ(t.stored("accountType"), "1");
                                    EXPECT_EQ(t.user->getLocalUserName(), "acc");
                                    EXPECT_EQ(t.user->getLocalPassWord(), "pw");
                                }},
                      LoginCase{"SuccessOnTheTestServer", true, ACCOUNT_PASSWORD,
                                [](qv::rsp_login& r) {
                                    r.set_result(0);
                                    r.set_username("tester");
                                    r.set_pwd("tp");
                                    // Ten characters, two more than a session key holds.
                                    r.mutable_logininf()->set_sessionkey("0123456789");
                                    r.mutable_logininf()->set_recommandserver(3);
                                },
                                [](GameUserLoginTest& t, int) {
                                    EXPECT_EQ(t.stored("UserName_test"), "tester");
                                    EXPECT_EQ(t.secret("PassWord_test"), "tp");
                                    // The normal server's keys stay unwritten, so logging in to
                                    // the test server cannot overwrite the player's usual account.
                                    EXPECT_EQ(t.stored("UserName"), "");
                                    EXPECT_EQ(t.secret("PassWord"), "<none>");
                                    EXPECT_EQ(t.sessionKey(), "01234567") << "cut to 8 bytes";
                                    EXPECT_FALSE(t.user->newUser) << "absent newuser";
                                    // Absent fields do not all behave alike: the user id keeps its
                                    // earlier 5 and the clock its 100, while newUser falls back to
                                    // false and the notices are cleared.
                                    EXPECT_EQ(t.user->getUserId(), 5) << "absent userid";
                                    EXPECT_EQ(t.hub->getTimeZoneDiff(), 0) << "absent tztime";
                                    EXPECT_EQ(t.hub->getPreciseServerTime(), 100) << "absent servertime";
                                    EXPECT_TRUE(t.user->getAnnouns().empty());
                                }},
                      LoginCase{"AnOffsetBeyondADayIsNoTimeZone", false, ACCOUNT_PASSWORD,
                                [](qv::rsp_login& r) {
                                    r.set_result(0);
                                    r.mutable_logininf()->set_sessionkey("k");
                                    // The smallest 32-bit integer, written as a subtraction
                                    // because 2147483648 does not fit an int literal. Taking it
                                    // from 28800 would give 2147512448, beyond the int range, so
                                    // the offset has to be rejected before the arithmetic.
                                    r.mutable_logininf()->set_tztime(-2147483647 - 1);
                                },
                                [](GameUserLoginTest& t, int) {
                                    // The earlier session sets no difference, so the value that
                                    // stays is the initial 0.
                                    EXPECT_EQ(t.hub->getTimeZoneDiff(), 0) << "the earlier difference stays";
                                }},
                      LoginCase{"PlatformAccountKeepsItsNameButStoresThePassword", false, ACCOUNT_WECHAT,
                                [](qv::rsp_login& r) {
                                    r.set_result(0);
                                    r.set_username("wx-name");
                                    r.set_pwd("wx-pass");
                                },
                                [](GameUserLoginTest& t, int) {
                                    // The reply's "wx-name" is ignored for a platform account, in
                                    // memory and in the settings, while its password is still
                                    // stored.
                                    EXPECT_EQ(t.user->getUserName(), "before");
                                    EXPECT_EQ(t.stored("UserName"), "");
                                    EXPECT_EQ(t.secret("PassWord"), "wx-pass");
                                    EXPECT_EQ(t.stored("accountType"), "2");
                                    // Success without logininf leaves the old key in place,
                                    // although the server list is emptied all the same.
                                    EXPECT_EQ(t.sessionKey(), "OLDKEY!!") << "no logininf";
                                    EXPECT_TRUE(t.user->getEnterServers().empty());
                                }},
                      LoginCase{"RefusalChangesNeitherSessionNorServersNorAccountType", false, ACCOUNT_PASSWORD,
                                [](qv::rsp_login& r) {
                                    r.set_result(qv::rsp_login::RESULT_FAIL);
                                    r.set_tip("Wrong password");
                                    // A refusal still applies the user id, the server time and the
                                    // notices; key, servers and account type are what it must
                                    // leave alone.
                                    r.set_userid(10002);
                                    r.set_servertime(6000);
                                    r.mutable_logininf()->set_sessionkey("NEWKEY!!");
                                    r.mutable_logininf()->set_recommandserver(12);
                                    r.add_message()->set_title("maintenance");
                                },
                                [](GameUserLoginTest& t, int result) {
                                    EXPECT_EQ(result, qv::rsp_login::RESULT_FAIL);
                                    EXPECT_EQ(t.toasts(), std::vector<std::string>{"Wrong password"});
                                    EXPECT_EQ(t.user->getUserId(), 10002);
                                    EXPECT_EQ(t.sessionKey(), "OLDKEY!!");
                                    // The reply recommends server 12, but a refused login does not
                                    // move the selection away from 7.
                                    EXPECT_EQ(t.user->selectedServerId, 7);
                                    EXPECT_TRUE(t.user->getEnterServers().empty()) << "each reply replaces the list";
                                    EXPECT_EQ(t.hub->getPreciseServerTime(), 6000);
                                    EXPECT_EQ(t.stored("accountType"), "");
                                    // Notices get through on a refusal too, so a player who cannot
                                    // log in can still read about maintenance.
                                    ASSERT_EQ(t.user->getAnnouns().size(), 1u);
                                    EXPECT_EQ(t.user->getAnnouns()[0].title, "maintenance");
                                }},
                      LoginCase{"UpdateLeavesNoSessionAndNoServerTime", false, ACCOUNT_PASSWORD,
                                [](qv::rsp_login& r) {
                                    r.set_result(qv::rsp_login::RESULT_UPDATE);
                                    r.set_servertime(7000);
                                    r.mutable_updateinf()->set_downurl("http://127.0.0.1/client.apk");
                                    r.mutable_updateinf()->set_filesize(1000);
                                },
                                [](GameUserLoginTest& t, int result) {
                                    EXPECT_EQ(result, qv::rsp_login::RESULT_UPDATE);
                                    // Eight zero bytes: an update wipes the key, whereas a refusal
                                    // leaves the old one.
                                    EXPECT_EQ(t.sessionKey(), std::string(8, '\0'))
                                        << "no earlier session stays usable";
                                    EXPECT_TRUE(t.user->getEnterServers().empty());
                                    EXPECT_EQ(t.user->selectedServerId, 7);
                                    // The 7000 from the reply is not applied, unlike the server
                                    // time of a refusal.
                                    EXPECT_EQ(t.hub->getPreciseServerTime(), 100);
                                    EXPECT_EQ(t.stored("accountType"), "");
                                }},
                      LoginCase{"UpdateMarkedAsSuccessIsStillAnUpdate", false, ACCOUNT_PASSWORD,
                                [](qv::rsp_login& r) {
                                    // Contradictory on purpose: a success that also carries update
                                    // data. The update data decides, and the key, recommended
                                    // server and server entry set below must have no effect.
                                    r.set_result(qv::rsp_login::RESULT_SUCCESS);
                                    r.mutable_updateinf()->set_downurl("http://127.0.0.1/res.zip");
                                    r.mutable_updateinf()->set_filesize(1000);
                                    r.mutable_logininf()->set_sessionkey("NEWKEY!!");
                                    r.mutable_logininf()->set_recommandserver(12);
                                    addServer(r.mutable_logininf(), 12, 7012);
                                },
                                [](GameUserLoginTest& t, int result) {
                                    // The reply is passed as const and still says success, so the
                                    // callback gets a copy with the corrected result and the
                                    // pointer comparison in the test body is skipped.
                                    EXPECT_EQ(result, qv::rsp_login::RESULT_UPDATE)
                                        << "the caller must not go on as logged in";
                                    EXPECT_EQ(t.sessionKey(), std::string(8, '\0'));
                                    EXPECT_TRUE(t.user->getEnterServers().empty());
                                    EXPECT_EQ(t.stored("accountType"), "");
                                }}),
    [](const ::testing::TestParamInfo<LoginCase>& info) { return std::string(info.param.name); });

TEST_F(LoginTest, RegistrationStoresTheNewAccountAndRemovesItsHandler)
{
    Calls calls;
    std::string nameSeen;
    // Reads the name inside the callback, since a check after the call could not tell whether the
    // account was stored first.
    calls.then = [&](void*) { nameSeen = user->getUserName(); };
    EXPECT_EQ(user->regNewUser(calls.make()), 0);
    qv::rsp_register reply;
    // A boolean, where true means success; the login and nickname replies use 0 for that.
    reply.set_result(true);
    reply.set_username("guest7");
    reply.set_pwd("secret7");
    reply.set_tip("Account created");
    EXPECT_TRUE(user->onRspRegister(reply));

    EXPECT_FALSE(hub->removeAndDestroyMsgHandler("qv.rsp_register")) << "gone once its reply was handled";
    ASSERT_EQ(calls.args.size(), 1u);
    EXPECT_EQ(nameSeen, "guest7") << "the pair is in place when the callback runs";
    EXPECT_EQ(user->getPassWord(), "secret7");
    EXPECT_EQ(settings()->getStringForKey("UserName"), "guest7");
    EXPECT_EQ(secret("PassWord"), "secret7");
    EXPECT_EQ(toasts(), std::vector<std::string>{"Account created"});

    // The test server's pair and keys are separate.
    user->isTestServer = true;
    // Registers the handler again, as the first reply removed it, and passes no new callback.
    user->regNewUser(nullptr);
    reply.set_username("guest8");
    // The reply is reused with its result and password, so the name and the missing tip are the
    // differences.
    reply.clear_tip();
    user->onRspRegister(reply);
    EXPECT_EQ(calls.args.size(), 2u) << "a null callback keeps the held one";
    EXPECT_EQ(settings()->getStringForKey("UserName_test"), "guest8");
    // The first account's name is untouched, which shows that the two servers do not share a key.
    EXPECT_EQ(settings()->getStringForKey("UserName"), "guest7");
}

TEST_F(LoginTest, RefusedRegistrationReachesTheCallerAndStoresNothing)
{
    Calls calls;
    user->regNewUser(calls.make());
    qv::rsp_register reply;
    reply.set_result(false);
    // The name is filled in despite the refusal, so the checks below prove that it is ignored and
    // not merely absent.
    reply.set_username("ignored");
    reply.set_tip("Too many accounts");
    user->onRspRegister(reply);

    // A refusal has to reach the callback as well, or the screen that asked would wait forever.
    EXPECT_EQ(calls.args.size(), 1u) << "the caller is waiting for an answer";
    EXPECT_EQ(user->getUserName(), "");
    EXPECT_EQ(settings()->getStringForKey("UserName"), "");
    EXPECT_EQ(secret("PassWord"), "<none>");
    EXPECT_EQ(toasts(), std::vector<std::string>{"Too many accounts"});
}

TEST_F(LoginTest, AnAccountTheStoreCannotKeepLivesForTheSessionAndTheNextSaveRetries)
{
    // The store's folder cannot be made: a plain file stands where it would be.
    const std::string blocker = dir.file("blocker");
    ASSERT_TRUE(engine::FileUtils::getInstance()->writeFileAtomic(blocker, "x"));
    auto store = std::make_shared<host::FileCredentialStore>(blocker + "/credentials");
    // Installed before the reply is handled, so that the save it triggers goes to the store that
    // cannot write.
    host::CredentialStore::setShared(store);
    Calls calls;
    bool keptWhenCalled = true;
    // Asked during the callback, because that is when a screen could warn the player.
    calls.then = [&](void*) { keptWhenCalled = user->isAccountKept(); };
    user->regNewUser(calls.make());
    qv::rsp_register reply;
    reply.set_result(true);
    reply.set_username("guest7");
    reply.set_pwd("secret7");
    // Starts just before the reply, so the count below covers the messages of this one save.
    testsupport::LogCapture log;
    user->onRspRegister(reply);

    ASSERT_EQ(calls.args.size(), 1u);
    EXPECT_FALSE(keptWhenCalled) << "the caller hears that the device could not keep it";
    EXPECT_EQ(log.count("could not keep \"PassWord\""), 1);
    EXPECT_EQ(user->getUserName(), "guest7");
    EXPECT_EQ(user->getPassWord(), "secret7");
    // The name does not depend on the credential store and is kept even though the password is
    // not.
    EXPECT_EQ(settings()->getStringForKey("UserName"), "guest7");
    EXPECT_FALSE(settings()->hasKey("PassWord")) << "never in the clear instead";
    EXPECT_FALSE(user->hasUnreadableAccount()) << "the session still has the password";

    // Room again: the next save keeps it.
    ASSERT_EQ(std::remove(blocker.c_str()), 0);
    EXPECT_TRUE(user->saveAccount());
    EXPECT_TRUE(user->isAccountKept());
    // Read through a new store object on the same folder, which shows that the password reached
    // the disk and is not just held by the first object.
    EXPECT_EQ(host::FileCredentialStore(blocker + "/credentials").read("PassWord").value_or(""), "secret7");
}

TEST_F(LoginTest, NicknameRepliesUpdateTheProfileAndReachEveryListenerInOrder)
{
    std::vector<std::string> heard;
    Calls first, second;
    // Records the nickname as the profile shows it at the moment of the call, which proves that
    // the profile changes before the listeners run.
    first.then = [&](void*) { heard.push_back("first:" + user->getGameUserdata()->nickname); };
    second.then = [&](void*) { heard.push_back("second"); };
    // The pointer is kept because removal further down identifies the listener by it.
    GameDelegateFor<const qv::rsp_change_nick&>* firstListener = first.make();
    user->appendChangeNickNotify(firstListener);
    user->appendChangeNickNotify(second.make());

    qv::obj_user profile;
    profile.set_userid(10001);
    profile.set_nickname("old");
    user->setGameUserdata(profile);

    struct Step {
        int result;
        const char* nickname;  // null: absent
        const char* expected;
    };
    // The first step applies "new", the second is refused, and the third succeeds without a name;
    // the last two must leave "new" standing.
    const Step steps[] = {{0, "new", "new"}, {1, "refused", "new"}, {0, nullptr, "new"}};
    for (const Step& step : steps) {
        qv::rsp_change_nick reply;
        reply.set_result(step.result);
        if (step.nickname) reply.set_nickname(step.nickname);
        EXPECT_TRUE(user->onRspChangeNick(reply));
        EXPECT_EQ(user->getGameUserdata()->nickname, step.expected);
    }
    // Three replies times two listeners make six entries: refusals and replies without a name are
    // passed on as well, in the order of appending.
    EXPECT_EQ(heard, (std::vector<std::string>{"first:new", "second", "first:new", "second", "first:new", "second"}));

    heard.clear();
    user->removeChangeNickNotify(firstListener);
    qv::rsp_change_nick reply;
    reply.set_result(0);
    reply.set_nickname("later");
    user->onRspChangeNick(reply);
    EXPECT_EQ(heard, std::vector<std::string>{"second"});

    // The constructor's registration is the hub's route to it.
    EXPECT_TRUE(hub->removeAndDestroyMsgHandler("qv.rsp_change_nick"));
}

TEST_F(LoginTest, NicknameReplyWithoutAProfileOnlyTellsTheListeners)
{
    Calls calls;
    user->appendChangeNickNotify(calls.make());
    qv::rsp_change_nick reply;
    reply.set_result(0);
    reply.set_nickname("nobody");
    EXPECT_TRUE(user->onRspChangeNick(reply));
    // The reply must not create a profile, and the handler has to cope with the null pointer.
    EXPECT_EQ(user->getGameUserdata(), nullptr);
    EXPECT_EQ(calls.args.size(), 1u);
    // The 0 says that no request went out, as with login and regNewUser.
    EXPECT_EQ(user->onReqChangeNick("x"), 0) << "no connection";
}

TEST_F(LoginTest, AScreenTakesBackItsLoginCallbacksAsItGoes)
{
    Calls leaving, staying;
    user->login(leaving.make(), "n", "p", 1, 1);
    user->regNewUser(staying.make());
    // Takes the address of the object behind the callback, not of the delegate, so a screen can
    // withdraw its callbacks without keeping their pointers. `staying` shows that callbacks of
    // other objects remain.
    user->dropCallbacksOf(&leaving);

    qv::rsp_login login;
    login.set_result(0);
    // The reply is still handled with no callback left; it just has nobody to tell.
    user->onRspLogin(login);
    qv::rsp_register registered;
    registered.set_result(true);
    user->onRspRegister(registered);
    EXPECT_TRUE(leaving.args.empty());
    EXPECT_EQ(staying.args.size(), 1u);
}

TEST_F(LoginTest, WithAPlatformAccountTheCurrentNameGoesToThePlatformKit)
{
    host::DesktopHost desktop;
    // Class and method name tell the host which platform login to use; both are set before the
    // host is installed.
    desktop.settings().set("res.login_3rdaccount_class_name", "com/desk/Platform");
    desktop.settings().set("res.login_3rdaccount_method_name", "login");
    desktop.install();
    user->setLastAccountType(ACCOUNT_WECHAT);
    user->setUserName("wx-user");

    // Null name and password are accepted here; the name handed over comes from setUserName.
    user->login(nullptr, nullptr, nullptr, 2, 2);
    qv::rsp_login reply;
    reply.set_result(0);
    reply.set_username("server-name");
    user->onRspLogin(reply);
    std::vector<std::vector<std::string>> handed;
    for (const host::DesktopHost::Event& event : desktop.events()) {
        // Other host events may be recorded too, so the list is filtered by method; the comparison
        // then also proves that the name was handed over exactly once.
        if (event.method == "saveUserNameToSDK") handed.push_back(event.args);
    }
    EXPECT_EQ(handed, std::vector<std::vector<std::string>>{{"wx-user"}}) << "the name of the chosen server, kept";
}
