// The account pop-up of the login scene's account-choice mode: type an account and password to log in,
// or register a guest account, which then logs in by itself after 3 seconds unless the player acts.
#pragma once

#include "engine/nodes/LayerColor.h"
#include "engine/ui/EditBoxDelegate.h"

#include <string>

namespace qv {
class rsp_login;
class rsp_register;
}  // namespace qv

namespace engine {
class EditBox;
}
class SceneLogin;

class DialogChoseAccount : public engine::LayerColor, public engine::EditBoxDelegate {
public:
    using engine::LayerColor::init;
    static constexpr int AUTO_LOGIN_MS = 3000;

    DialogChoseAccount() = default;
    // Stops the update, resets the waiting overlay's look and takes back its connection callback.
    ~DialogChoseAccount() override;

    // The bool is ignored; an empty server means the configured one, port 0 the official port.
    static DialogChoseAccount* create(bool, const char* server, int port);
    virtual bool initSelf(bool, const char* server, int port);
    bool init(bool b, const char* server, int port);

    // The login layer the good login reply goes to (not owned; checked alive before use).
    void setLoginLayer(SceneLogin* layer) { m_loginLayer = layer; }

    void onClickLogin(engine::Node* sender);
    void onClickRegister(engine::Node* sender);
    void autoLogin();
    bool onConnectLoginBack(void* event);
    bool onRspRegister(const qv::rsp_register& reply);
    bool onRspLogin(const qv::rsp_login& reply);
    void update(float dt) override;
    void cancelAutoLogin();

    void editBoxEditingDidBegin(engine::EditBox* box) override;
    void editBoxReturn(engine::EditBox*) override {}

    engine::EditBox* getAccountBox() const { return m_accountBox; }
    engine::EditBox* getPasswordBox() const { return m_passwordBox; }
    bool isAutoLoginArmed() const { return m_autoLoginArmed; }

private:
    void connect();

    engine::Node* m_panel = nullptr;
    engine::EditBox* m_accountBox = nullptr;
    engine::EditBox* m_passwordBox = nullptr;
    bool m_registering = false;
    bool m_loggingIn = false;
    int m_autoLoginElapsed = 0;
    bool m_autoLoginArmed = false;
    std::string m_server;
    int m_port = 0;
    SceneLogin* m_loginLayer = nullptr;
};
