// The battle rejoin overlay: opened as the lobby starts while the hall still holds a battle room for
// the player. Two seconds after it opens it asks to rejoin; the answers open the sprite choice or the
// battle, and a refusal leaves the player in the lobby. It has no time limit: a dead connection is the
// reconnect overlay's business.
#pragma once

#include "dialog/ModalLayer.h"

class GameDelegateBase;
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
    bool onRspReconnect(void* reply);
    bool onRspChoseRoom(void* reply);
    bool onRspGotoBattle(void* reply);

    engine::Label* getLabel() const { return m_label; }
    engine::Sprite* getSpinner() const { return m_spinner; }

private:
    GameDelegateBase* m_battleListener = nullptr;  // owned by GamePresenceManager once appended
    engine::Label* m_label = nullptr;
    engine::Sprite* m_spinner = nullptr;
};
