#include "data/GameUser.h"

#include "engine/base/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/StoredSettings.h"
#include "host/CredentialStore.h"
#include "host/FileCredentialStore.h"
#include "host/JavaBridge.h"
#include "host/MainThreadQueue.h"
#include "host/PaymentLibrary.h"

#include "core/ChargeHelperAndroid.h"
#include "data/QuorGameObjUser.h"

#include "msg_charge.pb.h"
#include "obj_user.pb.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "support/LogCapture.h"
#include "support/TempDir.h"

namespace {

class GameUserTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        engine::FileUtils::getInstance()->setWritablePath(m_dir.file("writable"));
        engine::FileUtils::getInstance()->createDirectory(m_dir.file("writable"));
        engine::StoredSettings::destroyInstance();
        m_store = std::make_shared<host::FileCredentialStore>(m_dir.file("config/credentials"));
        host::CredentialStore::setShared(m_store);
    }
    void TearDown() override
    {
        host::CredentialStore::setShared(nullptr);
        engine::StoredSettings::destroyInstance();
        engine::FileUtils::destroyInstance();
    }

    static engine::StoredSettings* settings() { return engine::StoredSettings::getInstance(); }

    // What an earlier release left on disk: names and plain passwords in the stored settings.
    void writeOldRelease(const std::string& password, const std::string& testPassword)
    {
        settings()->setStringForKey("UserName", "player01");
        settings()->setStringForKey("UserName_test", "tester");
        settings()->setStringForKey("PassWord", password);
        settings()->setStringForKey("PassWord_test", testPassword);
        settings()->setStringForKey("accountType", "1");
        ASSERT_TRUE(settings()->flush());
        engine::StoredSettings::destroyInstance();
    }

    // The stored settings file as the next run reads it.
    std::string settingsOnDisk()
    {
        std::string text;
        engine::FileUtils::getInstance()->readFile(settings()->getFilePath(), &text);
        return text;
    }

    testsupport::TempDir m_dir;
    std::shared_ptr<host::FileCredentialStore> m_store;
};

TEST_F(GameUserTest, PlainPasswordsOfAnEarlierReleaseMoveIntoProtectedStorage)
{
    writeOldRelease("s3cret-normal", "s3cret-test");
    testsupport::LogCapture log;

    GameUser user;
    user.loadUserDefault();

    // The moved passwords are used for the next login, for either server.
    EXPECT_EQ(user.getUserName(), "player01");
    EXPECT_EQ(user.getPassWord(), "s3cret-normal");
    EXPECT_EQ(user.getLocalPassWord(), "s3cret-normal");
    user.isTestServer = true;
    EXPECT_EQ(user.getUserName(), "tester");
    EXPECT_EQ(user.getPassWord(), "s3cret-test");
    EXPECT_EQ(user.getLocalUserName(), "tester");
    EXPECT_EQ(user.getLastAccountType(), 1);

    // Gone from the settings, in memory and on disk; kept in the credential storage (a fresh reader of
    // its file sees them).
    EXPECT_FALSE(settings()->hasKey("PassWord"));
    EXPECT_FALSE(settings()->hasKey("PassWord_test"));
    const std::string disk = settingsOnDisk();
    EXPECT_EQ(disk.find("s3cret"), std::string::npos) << disk;
    EXPECT_NE(disk.find("player01"), std::string::npos);
    host::FileCredentialStore reread(m_store->path());
    EXPECT_EQ(reread.read("PassWord").value_or("?"), "s3cret-normal");
    EXPECT_EQ(reread.read("PassWord_test").value_or("?"), "s3cret-test");

    // The move is logged by key name, never with the secret.
    EXPECT_EQ(log.count("\"PassWord\""), 1);
    EXPECT_EQ(log.count("s3cret"), 0);

    // The next start finds them in protected storage only and moves nothing.
    engine::StoredSettings::destroyInstance();
    log.clear();
    GameUser again;
    again.loadUserDefault();
    EXPECT_EQ(again.getPassWord(), "s3cret-normal");
    EXPECT_EQ(log.count("moved"), 0);
}

TEST_F(GameUserTest, PlainPasswordStaysWhenProtectedStorageCannotKeepIt)
{
    writeOldRelease("keep-me", "");
    // A credential file under a regular file can never be written.
    ASSERT_TRUE(engine::FileUtils::getInstance()->writeFileAtomic(m_dir.file("blocker"), "x"));
    host::CredentialStore::setShared(std::make_shared<host::FileCredentialStore>(m_dir.file("blocker/credentials")));
    testsupport::LogCapture log;

    GameUser user;
    user.loadUserDefault();

    // Still usable for this login, and not lost: the next start tries again.
    EXPECT_EQ(user.getPassWord(), "keep-me");
    EXPECT_TRUE(settings()->hasKey("PassWord"));
    EXPECT_EQ(log.count("could not move \"PassWord\""), 1);
    EXPECT_EQ(log.count("keep-me"), 0);
    // An empty plain entry holds nothing to protect and simply goes.
    EXPECT_FALSE(settings()->hasKey("PassWord_test"));
}

TEST_F(GameUserTest, ProtectedPasswordWinsOverALeftoverPlainCopy)
{
    // An earlier move stored the password but did not get to delete the plain copy; the password has
    // changed since.
    ASSERT_TRUE(m_store->store("PassWord", "newer"));
    writeOldRelease("older", "");
    testsupport::LogCapture log;

    GameUser user;
    user.loadUserDefault();
    EXPECT_EQ(user.getPassWord(), "newer");
    EXPECT_EQ(log.count("leftover plain \"PassWord\""), 1);
    EXPECT_EQ(log.count("older"), 0);
    EXPECT_FALSE(settings()->hasKey("PassWord"));
    EXPECT_EQ(m_store->read("PassWord").value_or("?"), "newer");
}

TEST_F(GameUserTest, NothingStoredReadsAsEmpty)
{
    GameUser user;
    user.loadUserDefault();
    for (bool test : {false, true}) {
        user.isTestServer = test;
        EXPECT_EQ(user.getUserName(), "");
        EXPECT_EQ(user.getPassWord(), "");
        EXPECT_EQ(user.getLocalUserName(), "");
        EXPECT_EQ(user.getLocalPassWord(), "");
    }
    EXPECT_EQ(user.getLastAccountType(), 0);
    EXPECT_FALSE(settings()->hasKey("PassWord"));
}

TEST_F(GameUserTest, SavingTheChosenServersPairTouchesOnlyItsKeys)
{
    GameUser user;
    user.loadUserDefault();
    user.isTestServer = true;
    user.setUserName("t-name");
    user.setPassWord("t-pass");
    user.saveUserName();
    ASSERT_TRUE(user.savePassWord());

    EXPECT_EQ(settings()->getStringForKey("UserName_test"), "t-name");
    EXPECT_FALSE(settings()->hasKey("UserName"));
    EXPECT_EQ(m_store->read("PassWord_test").value_or("?"), "t-pass");
    EXPECT_FALSE(m_store->read("PassWord").has_value());
    EXPECT_EQ(settingsOnDisk().find("t-pass"), std::string::npos);

    // The locally remembered pair follows only a save of account type 1.
    user.setLastAccountType(ACCOUNT_WECHAT);
    user.saveLastAccountType();
    EXPECT_EQ(user.getLocalUserName(), "");
    user.setLastAccountType(ACCOUNT_PASSWORD);
    user.saveLastAccountType();
    EXPECT_EQ(user.getLocalUserName(), "t-name");
    EXPECT_EQ(user.getLocalPassWord(), "t-pass");
    user.isTestServer = false;
    EXPECT_EQ(user.getLocalUserName(), "");

    // Both survive a restart.
    engine::StoredSettings::destroyInstance();
    GameUser next;
    next.loadUserDefault();
    next.isTestServer = true;
    EXPECT_EQ(next.getUserName(), "t-name");
    EXPECT_EQ(next.getPassWord(), "t-pass");
    EXPECT_EQ(next.getLastAccountType(), 1);
}

TEST_F(GameUserTest, ProfileServerIdFollowsOnlyTheFirstRecordAndSetGameServerId)
{
    GameUser user;
    EXPECT_EQ(user.getGameUserdata(), nullptr);

    qv::obj_user first;
    first.set_userid(55);
    first.set_nickname("neo");
    first.set_gold(10);
    user.setGameUserdata(first);
    QuorGameObjUser* profile = user.getGameUserdata();
    ASSERT_NE(profile, nullptr);
    EXPECT_EQ(profile->userid, 55);
    EXPECT_EQ(profile->nickname, "neo");
    EXPECT_EQ(profile->gold, 10);
    EXPECT_EQ(profile->gameserverid, 9300);
    EXPECT_EQ(profile->grading, 1);
    EXPECT_EQ(profile->maxfloggrading, 1);
    EXPECT_EQ(profile->money, 0);
    EXPECT_EQ(user.gameServerId, 9300);

    // A later record updates the fields it carries, the profile's server id included, but not the
    // player record's.
    qv::obj_user later;
    later.set_userid(55);
    later.set_gameserverid(9401);
    later.set_money(7);
    user.setGameUserdata(later);
    EXPECT_EQ(user.getGameUserdata(), profile);
    EXPECT_EQ(profile->gameserverid, 9401);
    EXPECT_EQ(profile->money, 7);
    EXPECT_EQ(profile->nickname, "neo");
    EXPECT_EQ(profile->gold, 10);
    EXPECT_EQ(user.gameServerId, 9300);

    profile->setGameServerId(9502);
    EXPECT_EQ(user.gameServerId, 9502);

    // A team member's profile never steers the player record.
    QuorGameObjUser member;
    qv::obj_user other;
    other.set_userid(66);
    other.set_gameserverid(9999);
    member.resetData(other);
    member.setGameServerId(9998);
    EXPECT_EQ(member.gameserverid, 9998);
    EXPECT_EQ(user.gameServerId, 9502);
}

TEST_F(GameUserTest, FirstRecordWithAServerIdSetsThePlayersGameServer)
{
    GameUser user;
    qv::obj_user first;
    first.set_userid(1);
    first.set_gameserverid(9401);
    user.setGameUserdata(first);
    EXPECT_EQ(user.gameServerId, 9401);
    EXPECT_EQ(user.targetServerId, 9300);
}

TEST_F(GameUserTest, EnterServerLookup)
{
    GameUser user;
    user.addEnterServer({9401, "10.0.0.1", 7001, "east"});
    user.addEnterServer({9402, "10.0.0.2", 7002, ""});
    ASSERT_NE(user.getEnterserverById(9402), nullptr);
    EXPECT_EQ(user.getEnterserverById(9402)->enterport, 7002);
    EXPECT_EQ(user.getEnterserverById(9300), nullptr);
    user.clearEnterServers();
    EXPECT_EQ(user.getEnterserverById(9401), nullptr);
}

// The payment bridge names the logged-in user as the payer while the record lives, and nobody after.
TEST_F(GameUserTest, PaymentsNameTheLoggedInUserAsPayer)
{
    host::JavaBridge::shared().clear();
    host::JavaBridge::attachCurrentThread();
    host::PaymentLibrary::shared().reset();
    ChargeHelperAndroid::removeSelf();
    qv::rsp_charge_list list;
    list.set_userid(1);
    qv::obj_charge_item* item = list.add_items();
    item->set_chargeid(30);
    item->set_listtype(2);
    item->set_money(600);
    item->set_userdiamond(0);
    item->set_givediamond(0);
    item->set_img("charge");
    item->set_sdkindex(1);
    item->set_sdkpaycode("code");
    item->set_feename("fee");
    ChargeHelperAndroid::initPayInfo(list);

    auto user = std::make_unique<GameUser>();
    user->setUserId(4242);
    ChargeHelperAndroid::doCharge(30, "order-1", nullptr, nullptr, "");
    user.reset();
    ChargeHelperAndroid::doCharge(30, "order-2", nullptr, nullptr, "");
    host::PaymentLibrary::shared().waitIdle();

    auto payments = host::PaymentLibrary::shared().payments();
    ASSERT_EQ(payments.size(), 1u);
    EXPECT_EQ(payments[0].userId, 4242);
    EXPECT_EQ(payments[0].orderId, "order-1");

    host::PaymentLibrary::shared().reset();
    host::MainThreadQueue::shared().clear();
    ChargeHelperAndroid::removeSelf();
    host::JavaBridge::shared().clear();
    engine::Director::destroyInstance();
}

}  // namespace
