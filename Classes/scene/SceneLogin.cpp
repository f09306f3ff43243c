// The login scene: update step, login buttons, the login and registration road, announcements and the
// hand-over to the hall-entry loading widget.
#include "scene/SceneLogin.h"

#include "engine/Log.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/Repeat.h"
#include "engine/base/Director.h"
#include "engine/base/Ref.h"
#include "engine/nodes/Scene.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Animation.h"
#include "engine/render/Label.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItem.h"

#include "Widget/DialogCommon.h"
#include "Widget/DialogWaiting.h"
#include "app/GameFlowLinks.h"
#include "app/WidgetLoading.h"
#include "core/ChargeHelperAndroid.h"
#include "core/GameComm.h"
#include "core/GameDelegate.h"
#include "core/GameHeartBeat.h"
#include "core/GameManager.h"
#include "core/GameSetConf.h"
#include "core/GameVersion.h"
#include "core/NbxPhoneUtils.h"
#include "data/GameCommMgr.h"
#include "data/GameUser.h"
#include "data/PlayerSeasonManager.h"
#include "dialog/DialogChoseAccount.h"
#include "dialog/DialogNotice.h"
#include "dialog/DialogUpdate.h"
#include "dialog/LobbyIds.h"
#include "msg_quorregister.pb.h"
#include "net/GameSocketNotifyParam.h"
#include "scene/SceneUtil.h"

#include <cstdio>
#include <cstring>
#include <set>

namespace {

// Login layers alive now: platform answers arrive later and must find theirs still there.
std::set<const SceneLogin*>& liveLayers()
{
    // Built on first use, so the set exists before the first layer registers, whatever the order
    // in which static objects are set up.
    static std::set<const SceneLogin*> layers;
    return layers;
}

const engine::Color4B kButtonColor(198, 96, 0, 255);

GameUser* user()
{
    return GameManager::getInstance()->getGameUser();
}

}  // namespace

SceneLogin::SceneLogin()
{
    // Registering in the constructor rather than in init pairs it with the destructor even when
    // init fails.
    liveLayers().insert(this);
}

SceneLogin::~SceneLogin()
{
    // From here on isAlive answers false for this address, so a platform answer that arrives later
    // is dropped by login3rdBack.
    liveLayers().erase(this);
    GameFlowLinks::dropCallbacksOf(this);
    SceneUtil::removeSheetFromCache("res/login_res");
}

// Compares the address without reading through it, so it may be asked about a layer that has
// already been destroyed.
bool SceneLogin::isAlive(const SceneLogin* layer)
{
    return layer && liveLayers().count(layer) != 0;
}

engine::Scene* SceneLogin::createScene(bool accountChoice)
{
    return SceneUtil::wrapInScene(create(accountChoice), TAG_SCENE);
}

SceneLogin* SceneLogin::create(bool accountChoice)
{
    return engine::createAutoreleased<SceneLogin>(accountChoice);
}

bool SceneLogin::init(bool accountChoice)
{
    if (!engine::Layer::init()) return false;
    // The sheet has to be in the cache before createLogoEffect looks up its frames by name.
    SceneUtil::addSheetToCache("res/login_res");
    GameFlowLinks::addKeptSheet("res/comm_res");
    GameFlowLinks::addKeptSheet("res/comm1_res");
    m_accountChoice = accountChoice;

    engine::Director* director = engine::Director::getInstance();
    engine::Size win = director->getWinSize();
    engine::Sprite* background = engine::Sprite::create("res/login_bg.jpg");
    background->setPosition(win.width / 2, win.height / 2);
    addChild(background);
    createLogoEffect(background);

    // Sets up the version folder, the search paths and the data files before the managers below
    // are fetched.
    checkApkVersion();

    if (GameHeartBeat* beat = GameManager::getInstance()->heartBeat) beat->unactivate();
    GameFlowLinks::readParticlePreload();
    GameCommMgr::getInstance();
    PlayerSeasonManager::getInstance();
    GameSetConf::getInstance();

    int apk = NbxPhoneUtils::getApkVersion();
    int res = GameVersion::getInstance()->getValue("res-version");
    char text[64];
    // Both numbers are split into thousands and remainder without zero padding: apk 1002 and res
    // 3015 are shown as 1.2.3.15.
    std::snprintf(text, sizeof(text), "%d.%d.%d.%d", apk / 1000, apk % 1000, res / 1000, res % 1000);
    engine::Label* version = SceneUtil::label(text, 28);
    engine::Size vs = version->getContentSize();
    // Half the label's size plus 5 points on each axis puts the text 5 points from the left and
    // top edges of the window.
    version->setPosition(vs.width / 2 + 5, win.height - vs.height / 2 - 5);
    addChild(version, 0, TAG_VERSION_LABEL);

    GameSetConf* conf = GameSetConf::getInstance();
    // The resource version is recorded only when both the update and the unpacking are marked
    // finished, and only when it differs from the stored one, which spares a needless write.
    if (conf->getSetConf("set_is_updatafinish") == 1 && conf->getSetConf("set_is_uncompressfinish") == 1 &&
        conf->getSetConf("set_old_version") != res) {
        conf->addSetConf("set_old_version", res);
    }

    // No login button is built here. With a network the update dialog comes first, and initItem
    // adds the menu after it.
    if (GameComm::isNetworkAvailable()) {
        if (DialogUpdate* update = DialogUpdate::create(this)) addChild(update, 10);
    } else {
        // No network: a one-button box whose button quits.
        engine::Label* ok = SceneUtil::buttonLabel(SceneUtil::str(TEXT_OK), 28, kButtonColor);
        if (DialogCommon* box =
                DialogCommon::create(nullptr, nullptr, "comm_img_2.png", ok, SceneUtil::str(TEXT_LOGIN_FAILED),
                                     engine::Size(500, 350), engine::Node::create())) {
            box->delegate = MakeDelegate(this, &SceneLogin::onServerOver);
            // A local order only: a global one would let the box's own listener swallow its button's touch.
            addChild(box, 50000);
        }
    }
    return true;
}

// A null name stands for the writable path itself. The outcome of creating the folder is not
// reported; the path is returned either way.
std::string SceneLogin::createDir(const char* name)
{
    engine::FileUtils* files = engine::FileUtils::getInstance();
    std::string path = files->getWritablePath() + (name ? name : "");
    if (!files->isDirectoryExist(path)) files->createDirectory(path, 0700);
    return path;
}

void SceneLogin::checkApkVersion()
{
    int apk = NbxPhoneUtils::getApkVersion();
    // The version folder is made first because the data folder further down lies inside it:
    // version 1002 gives 1002 and then 1002/data.
    std::string versioned = createDir(std::to_string(apk).c_str());
    engine::FileUtils* files = engine::FileUtils::getInstance();
    std::vector<std::string> paths = files->getSearchPaths();
    paths.push_back("map");
    // Search paths are tried from the front, so a file in the versioned map folder wins over one
    // of the same name elsewhere, while the plain "map" folder at the end is the last resort.
    paths.insert(paths.begin(), versioned + "/map");
    files->setSearchPaths(paths);
    createDir((std::to_string(apk) + "/data").c_str());

    // The target is spelled out here, for version 1002 as 1002/data/version.dat under the writable
    // path, while the files in the list below get theirs from getDBFilePath.
    GameFlowLinks::saveToWriteFile("data/version.dat",
                                   files->getWritablePath() + std::to_string(apk) + "/" + "data/version.dat");
    static const char* kFiles[] = {"updatetime.dat", "articles.db", "sprite.db", "skill.db",    "npc.db",
                                   "upstar.db",      "grading.db",  "head.db",   "localdata.db"};
    for (const char* name : kFiles)
        GameFlowLinks::saveToWriteFile(std::string("data/") + name, GameFlowLinks::getDBFilePath(name));
}

void SceneLogin::createLogoEffect(engine::Sprite* background)
{
    engine::SpriteFrameCache* cache = engine::SpriteFrameCache::getInstance();
    char name[64];

    std::vector<engine::SpriteFrame*> butterfly;
    // Frames are numbered from 0 and the first missing number ends the loop, so a gap in the sheet
    // cuts the animation short there.
    for (int i = 0;; ++i) {
        std::snprintf(name, sizeof(name), "login_hudieEff%d.png", i);
        engine::SpriteFrame* frame = cache->getSpriteFrameByName(name);
        if (!frame) break;
        // Repeating a frame holds it longer, since each entry lasts 0.2 seconds: frames 0 and 2
        // stay for 1.2 seconds. Four frames would give 6 + 1 + 6 + 1 = 14 entries, a loop of 2.8
        // seconds.
        int copies = (i == 0 || i == 2) ? 6 : 1;
        for (int c = 0; c < copies; ++c) butterfly.push_back(frame);
    }
    std::vector<engine::SpriteFrame*> radish;
    for (int i = 0;; ++i) {
        std::snprintf(name, sizeof(name), "login_luoboEff%d.png", i);
        engine::SpriteFrame* frame = cache->getSpriteFrameByName(name);
        if (!frame) break;
        radish.push_back(frame);
    }
    // Holds a pointer to a frame list that is local to this method, so an Effect must not outlive
    // the call. The positions are in the background's own coordinates, because the sprites become
    // its children.
    struct Effect {
        std::vector<engine::SpriteFrame*>* frames;
        float x, y, delay;
    };
    Effect effects[] = {{&butterfly, 369, 467, 0.2f}, {&radish, 977, 530, 0.4f}};
    for (Effect& e : effects) {
        // Without frames in the cache the effect is left out; front() on an empty list would be
        // undefined.
        if (e.frames->empty()) continue;
        engine::Sprite* sprite = engine::Sprite::createWithSpriteFrame(e.frames->front());
        sprite->setPosition(e.x, e.y);
        background->addChild(sprite);
        engine::Animation* animation = engine::Animation::createWithSpriteFrames(*e.frames, e.delay);
        sprite->runAction(engine::RepeatForever::create(engine::Animate::create(animation)));
    }
}

void SceneLogin::initItem()
{
    GameFlowLinks::preloadEffects();
    char cls[256] = {}, method[256] = {};
    char channel[256] = {};
    // A platform login takes precedence, and the channel is read only when there is none.
    if (ChargeHelperAndroid::needLogin3rdAccont(cls, sizeof(cls), method, sizeof(method))) {
        m_platformLogin = true;
        create3rdLoginBtn();
    } else {
        NbxPhoneUtils::getChannel(channel, sizeof(channel));
        // Only the first four characters count, so a channel such as "test_export" gets the server
        // choice too.
        if (std::strncmp(channel, "test", 4) == 0)
            createTestLoginBtn();
        else
            createNormalLoginBtn(nullptr);
    }
    GameFlowLinks::playMusic(104, 0.5f);
}

engine::Menu* SceneLogin::newLoginMenu()
{
    // The old menu is hidden, not removed, because createNormalLoginBtn can be running from a
    // click on one of its buttons, and removing the menu could destroy that button during its own
    // callback. The hidden menus go with the layer, and m_loginMenu points at the newest one.
    if (m_loginMenu) m_loginMenu->setVisible(false);
    m_loginMenu = SceneUtil::fullMenu();
    addChild(m_loginMenu);
    return m_loginMenu;
}

void SceneLogin::create3rdLoginBtn()
{
    engine::Menu* menu = newLoginMenu();
    engine::Size win = engine::Director::getInstance()->getWinSize();
    engine::MenuItem* button = SceneUtil::scaleButton(
        "comm_img_2.png", [this](engine::Node* sender) { onClick3rdLogin(sender); },
        SceneUtil::buttonLabel(SceneUtil::str(TEXT_ENTER), 30, kButtonColor));
    button->setPosition(win.width / 2, button->getContentSize().height / 2 + 40);
    menu->addChild(button);
    // The platform login starts at once without waiting for a tap; the button remains for another
    // try after a failure.
    onClick3rdLogin(button);
}

void SceneLogin::createTestLoginBtn()
{
    engine::Menu* menu = newLoginMenu();
    float w = engine::Director::getInstance()->getWinSize().width;
    // The width of one of two equal slots across five sixths of the window. With w = 1200, half is
    // 500 and left is 100, so the buttons are centred at 350 and 850.
    float half = w * 5 / 6 / 2;
    float left = w / 2 - half;
    auto choose = [this](engine::Node* sender) { createNormalLoginBtn(sender); };
    engine::MenuItem* official = SceneUtil::scaleButton(
        "comm_img_2.png", choose, SceneUtil::buttonLabel(SceneUtil::str(TEXT_ACCOUNT_GUEST), 30, kButtonColor));
    float y = official->getContentSize().height / 2 + 80;
    official->setPosition(left + half / 2, y);
    // The tag carries the choice: createNormalLoginBtn reads it from the sender to pick the
    // server.
    official->setTag(TAG_OFFICIAL_SERVER);
    menu->addChild(official);
    engine::MenuItem* test = SceneUtil::scaleButton(
        "comm_img_1.png", choose, SceneUtil::buttonLabel(SceneUtil::str(TEXT_ACCOUNT_PLATFORM), 30, kButtonColor));
    test->setPosition(left + half * 3 / 2, y);
    test->setTag(TAG_TEST_SERVER);
    menu->addChild(test);

    char channel[256] = {};
    NbxPhoneUtils::getChannel(channel, sizeof(channel));
    // An export channel offers no choice: the test server is picked as if its button had been
    // tapped, which replaces this menu at once.
    if (std::strstr(channel, "export")) {
        official->setVisible(false);
        test->setPositionX(w / 2);
        createNormalLoginBtn(test);
    }
}

void SceneLogin::createNormalLoginBtn(engine::Node* sender)
{
    // A null sender, as passed by initItem, keeps the current server, which is the official one by
    // default. A tag other than the official server's selects the test server.
    if (sender) m_useTestServer = sender->getTag() != TAG_OFFICIAL_SERVER;
    engine::Menu* menu = newLoginMenu();
    float w = engine::Director::getInstance()->getWinSize().width;
    float span = w * 5 / 6;
    float step = span / 3;
    float left = w / 2 - span / 2;

    // The button's callback keeps its own copy, so a later change of m_useTestServer does not
    // alter what this button does.
    bool test = m_useTestServer;
    engine::MenuItem* account = SceneUtil::scaleButton(
        "comm_img_2.png",
        [this, test](engine::Node* s) {
            if (test)
                onClickTestServer(s);
            else
                onClickZhengshiServer(s);
        },
        SceneUtil::buttonLabel(SceneUtil::str(TEXT_ENTER), 30, kButtonColor));
    float y = account->getContentSize().height / 2 + 80;
    account->setPosition(left + step / 2, y);
    account->setTag(TAG_ACCOUNT_LOGIN);
    menu->addChild(account);
    auto normal = [this](engine::Node* s) { onClickNormalLogin(s); };
    engine::MenuItem* wechat = SceneUtil::scaleButton("login_btn_0.png", normal);
    wechat->setPosition(left + 3 * step / 2, y);
    wechat->setTag(TAG_WECHAT_LOGIN);
    menu->addChild(wechat);
    engine::MenuItem* qq = SceneUtil::scaleButton("login_btn_1.png", normal);
    qq->setPosition(left + 5 * step / 2, y);
    qq->setTag(TAG_QQ_LOGIN);
    menu->addChild(qq);

    // With the other two buttons hidden, the account button moves from its slot to the middle: for
    // w = 1200 from about 267 to 600.
    account->setPositionX(w / 2);
    wechat->setVisible(false);
    qq->setVisible(false);

    // When the player came to choose an account, nothing logs in by itself. The choice is saved as
    // the last account type, and the method waits for the button.
    if (m_accountChoice) {
        user()->setLastAccountType(ACCOUNT_CHOOSE);
        user()->saveLastAccountType();
        return;
    }
    // The automatic login is for the official server alone, since onLogin asks for that server's
    // port. On the test server the player has to press the button.
    if (!m_useTestServer) onLogin();
}

void SceneLogin::onClickNormalLogin(engine::Node* sender)
{
    GameFlowLinks::playEffect(SOUND_CLICK);
    if (!sender) return;
    switch (sender->getTag()) {
    case TAG_WECHAT_LOGIN:
        // This flag makes onConnectLoginBack send the login even without a stored name and
        // password, where it would otherwise register a guest.
        m_platformLogin = true;
        user()->setLastAccountType(ACCOUNT_WECHAT);
        // The layer travels as a bare pointer that does not keep it alive; login3rdBack checks it
        // with isAlive before using it.
        ChargeHelperAndroid::loginWeChat(&SceneLogin::login3rdBack, this);
        break;
    case TAG_QQ_LOGIN:
        m_platformLogin = true;
        user()->setLastAccountType(ACCOUNT_QQ);
        ChargeHelperAndroid::loginQQ(&SceneLogin::login3rdBack, this);
        break;
    case TAG_ACCOUNT_LOGIN:
        m_platformLogin = false;
        user()->setLastAccountType(ACCOUNT_PASSWORD);
        if (m_accountChoice) {
            onClickZhengshiServer(sender);
        } else {
            DialogWaiting::show();
            GameManager::getInstance()->connectLoginServer(GameFlowLinks::getLoginServer().c_str(),
                                                           GameFlowLinks::getLoginPort(false),
                                                           MakeDelegate(this, &SceneLogin::onConnectLoginBack));
        }
        break;
    default:
        break;
    }
}

// Both server buttons end here. With the account choice on, the dialog takes over with the address
// and port, and it gets this layer so that it can hand the login reply back. Otherwise the
// connection is opened directly, and onConnectLoginBack goes on from there.
void SceneLogin::connectLogin(bool testServer)
{
    if (m_accountChoice) {
        user()->setLastAccountType(ACCOUNT_PASSWORD);
        DialogChoseAccount* dialog = DialogChoseAccount::create(false, GameFlowLinks::getLoginServer().c_str(),
                                                                GameFlowLinks::getLoginPort(testServer));
        if (!dialog) return;
        dialog->setLoginLayer(this);
        dialog->setPosition(0, 0);
        addChild(dialog);
        return;
    }
    // The waiting box stays up until an answer hides it: onConnectLoginBack when the connection
    // fails, onRspLogin once the server has replied.
    DialogWaiting::show();
    user()->setLastAccountType(ACCOUNT_PASSWORD);
    user()->isTestServer = testServer;
    GameManager::getInstance()->connectLoginServer(GameFlowLinks::getLoginServer().c_str(),
                                                   GameFlowLinks::getLoginPort(testServer),
                                                   MakeDelegate(this, &SceneLogin::onConnectLoginBack));
}

void SceneLogin::onClickZhengshiServer(engine::Node*)
{
    connectLogin(false);
}

void SceneLogin::onClickTestServer(engine::Node*)
{
    connectLogin(true);
}

// Works in two stages. Without a connection it opens one, and onConnectLoginBack sends the login
// when that succeeds. With a connection, as after a registration, it sends the login at once,
// provided there is a user name.
void SceneLogin::onLogin()
{
    GameUser* u = user();
    u->reloginUnchecked = m_platformLogin;
    if (m_loginConnected) {
        if (u->getUserName().empty()) return;
        GameFlowLinks::login(MakeDelegate(this, &SceneLogin::onRspLogin), u->getUserName(), u->getPassWord(),
                             m_loginSdkIndex, m_realSdkIndex);
        return;
    }
    // The waiting box is shown here only when a guest is about to be registered, that is, with no
    // platform login and no complete stored account.
    bool stored = !u->getUserName().empty() && !u->getPassWord().empty();
    if (!m_platformLogin && !stored) DialogWaiting::show();
    GameManager::getInstance()->connectLoginServer(GameFlowLinks::getLoginServer().c_str(),
                                                   GameFlowLinks::getLoginPort(false),
                                                   MakeDelegate(this, &SceneLogin::onConnectLoginBack));
}

bool SceneLogin::onConnectLoginBack(void* event)
{
    auto* param = static_cast<GameSocketNotifyParam*>(event);
    if (!param) return true;
    if (param->event == GAME_CONNECT_SUCCESS) {
        // Set before any request goes out, so that onLogin, called again after a registration,
        // reuses this connection instead of opening another.
        m_loginConnected = true;
        GameUser* u = user();
        // There are three ways on from here: log in with the platform or a complete stored
        // account, ask the player when a stored account cannot be read, or register a new guest.
        if (m_platformLogin || (!u->getUserName().empty() && !u->getPassWord().empty())) {
            GameFlowLinks::login(MakeDelegate(this, &SceneLogin::onRspLogin), u->getUserName(), u->getPassWord(),
                                 m_loginSdkIndex, m_realSdkIndex);
        } else if (u->hasUnreadableAccount()) {
            // The waiting box must go before the question appears. No guest is registered on this
            // path until the player agrees, because a new one would replace the stored account.
            DialogWaiting::hide();
            askToReplaceAccount();
        } else {
            registerGuest();
        }
        return true;
    }
    // Clearing the flag makes the next onLogin open a new connection instead of sending on the
    // lost one.
    m_loginConnected = false;
    DialogWaiting::hide();
    engine::log(param->event == GAME_CONNECT_CLOSE ? "GameSocketNotifyParam::GAME_CONNECT_CLOSE"
                                                   : "GameSocketNotifyParam::GAME_CONNECT_FAILURE");
    return true;
}

void SceneLogin::registerGuest()
{
    GameFlowLinks::registerUser(MakeDelegate(this, &SceneLogin::onRspRegister));
}

bool SceneLogin::onRspRegister(const qv::rsp_register& rsp)
{
    if (rsp.result()) {
        engine::log("Register success");
        // The account goes on in memory for this session; the player hears that the device lost it.
        if (!user()->isAccountKept()) showAccountNotKept();
        // The connection is still marked as open, so this goes straight on to the login request.
        onLogin();
    } else {
        // The player may try again with the account button.
        DialogWaiting::hide();
        SceneUtil::toast(SceneUtil::str(TEXT_REGISTER_REFUSED));
    }
    return true;
}

bool SceneLogin::onRspLogin(const qv::rsp_login& rsp)
{
    // Comes before the result is looked at, so the waiting box disappears for refusals and update
    // requests as well.
    DialogWaiting::hide();
    if (rsp.has_updateinf()) {
        // A server that asks for an update gets the update step again, never hall entry.
        if (m_loginMenu) m_loginMenu->setVisible(false);
        // The tag check keeps a repeated reply from stacking a second update dialog on the first.
        if (!getChildByTag(DialogUpdate::TAG_DIALOG))
            if (DialogUpdate* update = DialogUpdate::create(this)) addChild(update, 10, DialogUpdate::TAG_DIALOG);
        return true;
    }
    // A refused login leaves the menu as it is, so the player can press the button again.
    if (rsp.result() != 0) return true;
    if (m_loginMenu) m_loginMenu->setVisible(false);
    // Announcements come first when there are any; the loading widget then follows from
    // onNoticeEnterGameCallback when the board is done.
    if (user()->getAnnouns().empty())
        addLoadingWidget();
    else
        showNotice();
    char cls[256] = {}, method[256] = {};
    // Reached only after a successful login, whether or not the announcement board is open. The
    // call fills in the class and method that submitLoginData needs.
    if (ChargeHelperAndroid::need3rdSubmitLoginData(cls, sizeof(cls), method, sizeof(method)))
        ChargeHelperAndroid::submitLoginData(cls, method);
    return true;
}

void SceneLogin::addLoadingWidget()
{
    // Both the login reply and the announcement board lead here, so the name check makes a second
    // call harmless while a loading widget is already there.
    if (getChildByName(LOADING_NAME)) return;
    WidgetLoading* loading = WidgetLoading::create();
    if (!loading) return;
    loading->setDelegate(MakeDelegate(this, &SceneLogin::onLoadingCallback));
    addChild(loading, 0, LOADING_NAME);
}

bool SceneLogin::onLoadingCallback(void*)
{
    GameFlowLinks::preloadParticles(false);
    return true;
}

void SceneLogin::showNotice()
{
    if (DialogNotice* notice = DialogNotice::create(MakeDelegate(this, &SceneLogin::onNoticeEnterGameCallback)))
        addChild(notice, 10);
}

bool SceneLogin::onNoticeEnterGameCallback(void*)
{
    addLoadingWidget();
    return true;
}

void SceneLogin::onClick3rdLogin(engine::Node*)
{
    char cls[256] = {}, method[256] = {};
    // The class and method names are looked up anew on each click. If no platform login is needed,
    // the click does nothing.
    if (ChargeHelperAndroid::needLogin3rdAccont(cls, sizeof(cls), method, sizeof(method)))
        ChargeHelperAndroid::login3rdAccount(cls, method, &SceneLogin::login3rdBack, this);
}

void SceneLogin::login3rdBack(int result, const char* message, void* context)
{
    engine::log("LoginCallBack");
    auto* layer = static_cast<SceneLogin*>(context);
    // This test has to come before any use of the layer, because the scene may have closed while
    // the platform was still working.
    if (!isAlive(layer)) {
        engine::log("login answer for a closed login scene ignored");
        return;
    }
    DialogWaiting::hide();
    // Results below 1 are failures and show the platform's message. Of the rest only 1 counts as a
    // login; higher values end quietly at the next test.
    if (result < 1) {
        engine::log("login fail");
        SceneUtil::toast(message ? message : "");
        return;
    }
    if (result != 1) return;
    if (message) {
        engine::log("msg = %s", message);
        // "<login sdk>|<real sdk>|<account>"; the account may itself hold '|'.
        std::string text(message);
        // For "2|5|a|b" the login sdk is "2", the real sdk "5" and the account "a|b", since only
        // the first two bars split. For "2|5" the account is empty, and for "2" the real sdk is
        // empty too.
        size_t first = text.find('|');
        size_t second = first == std::string::npos ? std::string::npos : text.find('|', first + 1);
        std::string loginSdk = text.substr(0, first);
        std::string realSdk =
            first == std::string::npos
                ? std::string()
                : text.substr(first + 1, second == std::string::npos ? std::string::npos : second - first - 1);
        std::string account = second == std::string::npos ? std::string() : text.substr(second + 1);
        // A message without an account keeps the user name that is already set.
        if (!account.empty()) user()->setUserName(account);
        layer->setLoginSdkIndex(NbxPhoneUtils::parseInt(loginSdk.c_str()));
        layer->setRealSdkIndex(NbxPhoneUtils::parseInt(realSdk.c_str()));
    }
    // Also reached without a message, in which case the name and both sdk numbers stay as they
    // were.
    layer->onLogin();
}

void SceneLogin::LoginOutCallBack(int result, void*)
{
    // Only result 1 quits the app; the context is not used, so no live layer is needed.
    if (result == 1) GameFlowLinks::exitApp();
}

bool SceneLogin::onServerOver(void*)
{
    GameFlowLinks::exitApp();
    return true;
}

void SceneLogin::setLoginSdkIndex(int index)
{
    // The number is held twice: the layer's copy goes into the login request, the user's copy
    // outlives this scene. Changing it through this setter keeps the two equal.
    m_loginSdkIndex = index;
    user()->loginSdkIndex = index;
}

void SceneLogin::setRealSdkIndex(int index)
{
    m_realSdkIndex = index;
    user()->realSdkIndex = index;
}
