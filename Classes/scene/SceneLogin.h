// The login scene's layer: the per-version data folder, the background and version label, the update
// step, the login buttons and the login road (registering a guest account first when none is stored),
// then the announcement board and the hall-entry loading widget.
#pragma once

#include "engine/nodes/Layer.h"

#include <string>

namespace qv {
class rsp_login;
class rsp_register;
}  // namespace qv

namespace engine {
class Menu;
class Node;
class Scene;
class Sprite;
}  // namespace engine

class SceneLogin : public engine::Layer {
public:
    using engine::Layer::init;
    static constexpr int TAG_SCENE = 9100020;
    static constexpr int TAG_VERSION_LABEL = 10800;
    static constexpr int TAG_WECHAT_LOGIN = 400001;
    static constexpr int TAG_QQ_LOGIN = 400002;
    static constexpr int TAG_ACCOUNT_LOGIN = 400003;
    static constexpr int TAG_TEST_SERVER = 500001;
    static constexpr int TAG_OFFICIAL_SERVER = 500002;
    static constexpr const char* LOADING_NAME = "loading";

    SceneLogin();
    ~SceneLogin() override;

    // A scene node (tag 9100020) holding the layer (tag 9100002).
    static engine::Scene* createScene(bool accountChoice);
    static SceneLogin* create(bool accountChoice);
    virtual bool init(bool accountChoice);

    // Builds the login menu; called by the update dialog once the update step is over.
    void initItem();
    // Handles a qv::rsp_login (through GameUser::login's callback, or handed over by the account dialog).
    bool onRspLogin(const qv::rsp_login& reply);
    // Starts or continues the login road.
    void onLogin();
    void showNotice();
    bool onNoticeEnterGameCallback(void*);
    // Called by the loading widget every frame while its bar is shown.
    bool onLoadingCallback(void*);

    void onClickNormalLogin(engine::Node* sender);
    void onClickTestServer(engine::Node* sender);
    void onClickZhengshiServer(engine::Node* sender);
    void onClick3rdLogin(engine::Node* sender);
    void createNormalLoginBtn(engine::Node* sender);
    void create3rdLoginBtn();
    void createTestLoginBtn();

    bool onConnectLoginBack(void* event);
    bool onRspRegister(const qv::rsp_register& reply);

    // The account could not be kept on this device: a box whose OK saves it again (the box again
    // while that fails) and whose cancel goes on; the account lives in memory for the session anyway.
    static constexpr int TAG_ACCOUNT_NOT_KEPT = 10801;
    void showAccountNotKept();
    bool onAccountNotKeptBox(void* result);
    // A stored account name without its password: a new guest replaces it only on the player's OK.
    static constexpr int TAG_ACCOUNT_UNREADABLE = 10802;
    void askToReplaceAccount();
    bool onReplaceAccountBox(void* result);

    // The platform-login answer (on the main thread); `context` is the layer, which may be gone.
    static void login3rdBack(int result, const char* message, void* context);
    static void LoginOutCallBack(int result, void* context);
    bool onServerOver(void*);

    void setLoginSdkIndex(int index);
    void setRealSdkIndex(int index);
    // The writable path + `name`, creating that folder (owner only) when it does not exist.
    static std::string createDir(const char* name);
    // Per-version data folder, search paths and the writable copies of the packaged data files.
    void checkApkVersion();
    void createLogoEffect(engine::Sprite* background);

    bool isAccountChoice() const { return m_accountChoice; }
    bool isLoginConnected() const { return m_loginConnected; }
    bool isUseTestServer() const { return m_useTestServer; }
    engine::Menu* getLoginMenu() const { return m_loginMenu; }
    // Whether `layer` is a live login layer.
    static bool isAlive(const SceneLogin* layer);

private:
    void addLoadingWidget();
    void registerGuest();
    void connectLogin(bool testServer);
    engine::Menu* newLoginMenu();

    bool m_accountChoice = false;
    engine::Menu* m_loginMenu = nullptr;
    bool m_loginConnected = false;
    bool m_platformLogin = false;
    int m_loginSdkIndex = 1;
    int m_realSdkIndex = 1;
    bool m_useTestServer = false;
};
