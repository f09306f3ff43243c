// The reconnect overlay: opened by the lobby when its game connection closed. It connects to the game
// server again, re-enters the hall and resumes where the player was (the held battle's sprite choice or
// the battle itself, else the lobby); a failure, or 20 seconds in any case, turns it into a box whose
// one button quits. It lives in dialogLayer under TAG_DIALOG_RECONNECT.
#pragma once

#include "dialog/ModalLayer.h"

class DialogCommon;
class GameDelegateBase;
namespace qv {
class rsp_chose_room;
class rsp_goto_battle;
class rsp_login;
class rsp_presence_hall;
class rsp_re_connect;
}  // namespace qv
namespace engine {
class Sprite;
}

class DialogRestart : public ModalLayer {
public:
    using DialogBase::init;
    static constexpr float TIME_LIMIT = 20.0f;
    static constexpr float SPIN_SECONDS = 1.5f;
    static constexpr int Z_SERVER_DOWN = 1005;

    // `callback` (owned, may be null) hears the overlay once the hall has been entered again.
    static DialogRestart* create(GameDelegateBase* callback);
    bool initItem(GameDelegateBase* callback);
    // Deletes the callback; takes back the go-to-battle listener, and the rejoin and room callbacks
    // where they are still its own.
    ~DialogRestart() override;

    bool onConnectGameBack(void* event);
    bool onRspPresenceHall(const qv::rsp_presence_hall& reply);
    // Asks to rejoin the battle the hall holds for the player.
    void onSendMsg();
    // Null when there was no battle to rejoin.
    bool onRspReconnect(const qv::rsp_re_connect* reply);
    bool onRspChoseRoom(const qv::rsp_chose_room& reply);
    bool onRspGotoBattle(const qv::rsp_goto_battle& reply);
    // Replaces everything on the overlay by the quit box. The box closes itself on the back key; the
    // overlay then shows it again, so that the modal overlay never stands empty.
    void createServerdown();
    void removeChild(engine::Node* child, bool cleanup = true) override;
    bool onServerOver(void*);

    // A second road back that logs in again before reconnecting (nothing in the lobby starts it):
    // logs in on the login connection, connecting to the login server first when it is not up.
    void onLogin();
    bool onConnectLoginBack(void* event);
    // An update notice or result 0 reconnects to the game server; result 3 waits; others: the quit box.
    bool onRspLogin(const qv::rsp_login& reply);
    bool isLoginConnected() const { return m_loginConnected; }

    engine::Sprite* getSpinner() const { return m_spinner; }
    // The quit box, or null while the overlay still waits.
    DialogCommon* getServerDownBox() const { return m_serverDown; }

private:
    // Connects to the game server of the selected server (the quit box when it has no record).
    void connectGame();
    // Sends the login with the stored pair and the login scene's SDK indexes.
    void sendLogin();
    // Stops the time limit and leaves dialogLayer; nothing may touch the overlay afterwards.
    void finish();

    bool m_loginConnected = false;
    GameDelegateBase* m_callback = nullptr;
    GameDelegateBase* m_battleListener = nullptr;  // owned by GamePresenceManager once appended
    engine::Sprite* m_spinner = nullptr;
    DialogCommon* m_serverDown = nullptr;
};
