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
    // Seconds of engine time the widget waits for any one answer (the connection, the hall entry, a
    // load, the hall reply) before it gives up with the server-down box.
    static constexpr float WAIT_LIMIT = 20.0f;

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
    bool hasGivenUp() const { return m_givenUp; }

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
    bool m_hallRequested = false;
    bool m_givenUp = false;
    // Engine time since the last answer moved the entry on.
    float m_waited = 0.0f;
    // What m_waited last saw: any change is progress.
    int m_seenProgress = 0;
    int progressMark() const;
    // False once the wait limit has passed, after showing the server-down box.
    bool keepWaiting(float dt);
    GameDelegateBase* m_progressDelegate = nullptr;
};
