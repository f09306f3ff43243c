// The battle rejoin overlay: opened as the lobby starts while the hall still holds a battle room for
// the player. Two seconds after it opens it asks to rejoin; the answers open the sprite choice or the
// battle, and a refusal leaves the player in the lobby. It has no time limit: a dead connection is the
// reconnect overlay's business.
#pragma once

#include "dialog/ModalLayer.h"

class GameDelegateBase;
namespace qv {
class rsp_chose_room;
class rsp_goto_battle;
class rsp_presence_hall;
class rsp_re_connect;
}  // namespace qv
namespace engine {
class Label;
class Sprite;
}  // namespace engine

class DialogReconnect : public ModalLayer {
public:
    using DialogBase::init;
    static constexpr int VEIL_ALPHA = 125;
    static constexpr float SEND_DELAY = 2.0f;
    static constexpr float SPIN_SECONDS = 1.5f;

    static DialogReconnect* create();
    bool initItem();
    // Takes back the go-to-battle listener, and the rejoin and room callbacks where they are still its
    // own.
    ~DialogReconnect() override;

    void onSendMsg();
    // Null when there was no battle to rejoin.
    bool onRspReconnect(const qv::rsp_re_connect* reply);
    bool onRspChoseRoom(const qv::rsp_chose_room& reply);
    bool onRspGotoBattle(const qv::rsp_goto_battle& reply);

    engine::Label* getLabel() const { return m_label; }
    engine::Sprite* getSpinner() const { return m_spinner; }

private:
    GameDelegateBase* m_battleListener = nullptr;  // owned by GamePresenceManager once appended
    engine::Label* m_label = nullptr;
    engine::Sprite* m_spinner = nullptr;
};
