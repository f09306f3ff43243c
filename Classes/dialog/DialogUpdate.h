// The login scene's first step: asks the update server whether this version needs an update, and
// drives the downloader behind a progress bar when it does.
#pragma once

#include "engine/nodes/Layer.h"

#include "core/GameAssetsManagerDelegateProtocol.h"

#include <cstdint>
#include <string>

namespace qv {
class rsp_update;
}  // namespace qv

class SceneLogin;

class DialogUpdate : public engine::Layer, public GameAssetsManagerDelegateProtocol {
public:
    using engine::Layer::init;
    static constexpr int TAG_DIALOG = 44440;
    static constexpr int TAG_PROGRESS_BAR = 44444;
    static constexpr int TAG_PROGRESS_LABEL = 44445;
    static constexpr int MAX_RETRIES = 99;
    static constexpr float FIRST_RECONNECT_DELAY = 1.0f;
    static constexpr float MAX_RECONNECT_DELAY = 30.0f;
    // The try-again-or-quit box after the last retry, and the pending retry's action.
    static constexpr int TAG_RETRY_BOX = 44446;
    static constexpr int TAG_RETRY_ACTION = 44447;

    // Seconds before the `retry`-th download retry (from 1): 1, 2, 4, ... at most 30.
    static float retryDelay(int retry);

    // Registers the rsp_update handler.
    DialogUpdate();
    // Takes back the handler and the update connection's callback, deletes the downloader and
    // clears the application's update-in-progress flag.
    ~DialogUpdate() override;

    static DialogUpdate* create(SceneLogin* scene);
    // Keeps the opener, prepares the download folder and checks for an update after 0.5 s.
    virtual bool initItem(SceneLogin* scene);
    bool init(SceneLogin* scene) { return Layer::init() && initItem(scene); }

    void createCheckUpdata();
    // Connects to the update server, showing the waiting overlay when asked.
    void onCheckUpdata(bool showWaiting);
    bool onUpdateServerEvent(void* event);
    void onReqUpdate();
    bool onRspUpdate(const qv::rsp_update& reply);
    void createNeedUpdataDialog();
    void createUpdataInfo();
    GameAssetsManager* getAssetManager();

    void onError(GameAssetsManager::ErrorCode code) override;
    void onProgress(int bytes) override;
    void onSuccess() override;
    void onUnCompress() override;

    // "%s...%.2f%s/%.2f%s(%.f%%)" of the progress texts; public for the tests.
    static std::string progressText(int64_t bytes, int64_t total);
    float getReconnectDelay() const { return m_reconnectDelay; }
    int getRetryCount() const { return m_retryCount; }
    int getUpdateKind() const { return m_updateKind; }
    const std::string& getFileName() const { return m_fileName; }
    const std::string& getStoragePath() const { return m_storagePath; }

private:
    void finishWithoutUpdate();
    void failUpdate(int textId);
    void scheduleReconnect();
    void scheduleDownloadRetry();
    void showRetryBox(int textId);
    // OK tries the download again (a fresh count of retries); cancel quits.
    bool onRetryBoxChoice(void* result);

    std::string m_storagePath;
    SceneLogin* m_loginLayer = nullptr;
    int m_retryCount = 0;
    int m_updateKind = 0;
    int m_totalSize = 0;
    std::string m_fileName;
    std::string m_downloadUrl;
    GameAssetsManager* m_assets = nullptr;
    // The reply arrived: later connection events of the update server no longer restart the check.
    bool m_answered = false;
    bool m_reconnectPending = false;
    float m_reconnectDelay = FIRST_RECONNECT_DELAY;
};
