// The hall-entry loading widget: connects to the selected game server, enters the hall, loads the
// reference tables and the player's data one after another behind a 20-step bar, then asks for the
// hall and replaces the login scene by the lobby.
#pragma once

#include "engine/nodes/Layer.h"

namespace qv {
class rsp_hall;
class rsp_presence_hall;
}  // namespace qv

class GameDelegateBase;

class WidgetLoading : public engine::Layer {
public:
    static constexpr int TAG_BAR = 10000;
    static constexpr int TAG_PERCENT = 10001;
    static constexpr int TAG_TIP = 10002;
    // The quit box shown when the login reply names no server to enter.
    static constexpr int TAG_SERVER_DOWN = 10003;
    static constexpr int STEP_COUNT = 20;

    WidgetLoading() = default;
    // Deletes the progress delegate and takes back the connection and hall callbacks.
    ~WidgetLoading() override;

    static WidgetLoading* create();
    bool init() override;
    // Replaces (deleting) the delegate invoked every frame with the bar's percentage (a float*).
    void setDelegate(GameDelegateBase* delegate);

    void update(float dt) override;
    bool onConnectGameBack(void* event);
    bool onRspPresenceHall(const qv::rsp_presence_hall& reply);
    void onProgressCallback();
    bool onRspHall(const qv::rsp_hall&);
    void onChangeTip();
    void createLoading();
    // The one-button quit box (its button quits through onServerOver).
    void createServerdown();
    bool onServerOver(void*);

    int getStep() const { return m_step; }
    bool isConnected() const { return m_connected; }
    bool isInHall() const { return m_inHall; }
    float getBarPercentage() const;

private:
    bool m_firstFrame = true;
    bool m_connected = false;
    bool m_inHall = false;
    int m_step = 0;
    int m_stepCount = STEP_COUNT;
    int m_targetPercent = 0;
    int m_shownPercent = -1;
    int m_maxPercent = 100;
    bool m_animating = false;
    GameDelegateBase* m_progressDelegate = nullptr;
};
