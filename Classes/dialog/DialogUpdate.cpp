// The update check and the update download behind a progress bar.
#include "dialog/DialogUpdate.h"

#include "engine/Log.h"
#include "engine/actions/ActionInstants.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/Sequence.h"
#include "engine/base/Director.h"
#include "engine/base/Ref.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Label.h"
#include "engine/render/ProgressTimer.h"
#include "engine/render/Sprite.h"

#include "Widget/DialogCommon.h"
#include "Widget/DialogCommonResult.h"
#include "Widget/DialogWaiting.h"
#include "app/GameApplication.h"
#include "app/GameFlowLinks.h"
#include "core/ChargeHelperAndroid.h"
#include "core/CommStr.h"
#include "core/GameAssetsEntryName.h"
#include "core/GameComm.h"
#include "core/GameDelegate.h"
#include "core/GameManager.h"
#include "core/GameSetConf.h"
#include "core/GameVersion.h"
#include "core/NbxPhoneUtils.h"
#include "dialog/LobbyIds.h"
#include "msg_update.pb.h"
#include "net/GameSocketNotifyParam.h"
#include "scene/SceneLogin.h"
#include "scene/SceneUtil.h"

#include <algorithm>
#include <cstdio>

namespace {

// Asks the update server for a newer version and either passes control to the login layer or
// downloads a package. The check runs from onCheckUpdata through onUpdateServerEvent and
// onReqUpdate to onRspUpdate, and a failed connect or send repeats it after a growing delay. When
// an update is needed, the downloader takes over and reports back through onProgress,
// onUnCompress, onSuccess and onError. Two stored settings record how far the update got, and an
// application flag is held while it runs.
constexpr int64_t kMegabyte = 1048576;
// The reply's result for an apk package; any other result except 0 is handled as a zip package.
constexpr int kUpdateKindApk = 1;

// The length test comes first because the subtraction is unsigned and would wrap for a text
// shorter than the tail. The comparison is case-sensitive, so ".APK" does not match ".apk".
bool endsWith(const std::string& text, const char* tail)
{
    std::string t(tail);
    return text.size() >= t.size() && text.compare(text.size() - t.size(), t.size(), t) == 0;
}

void setUpdateInProgress(bool value)
{
    if (GameApplication* app = GameApplication::getApp()) app->setUpdateInProgress(value);
}

}  // namespace

// Registering here puts the handler in place before initItem can start the check, so no reply
// comes too early. The destructor is the counterpart.
DialogUpdate::DialogUpdate()
{
    GameManager::getInstance()->regMsgHandler(MakeDelegate(this, &DialogUpdate::onRspUpdate));
}

DialogUpdate::~DialogUpdate()
{
    GameManager* hub = GameManager::getInstance();
    hub->removeAndDestroyMsgHandler<qv::rsp_update>();
    // The hub must not call back into a destroyed dialog.
    GameFlowLinks::dropCallbacksOf(this);
    // The downloader holds this dialog as its delegate and is owned here, so it goes together with
    // the dialog.
    delete m_assets;
    m_assets = nullptr;
    setUpdateInProgress(false);
}

DialogUpdate* DialogUpdate::create(SceneLogin* scene)
{
    return engine::createAutoreleased<DialogUpdate>(scene);
}

bool DialogUpdate::initItem(SceneLogin* scene)
{
    m_loginLayer = scene;
    setContentSize(engine::Director::getInstance()->getWinSize());
    engine::FileUtils* files = engine::FileUtils::getInstance();
    // Each apk version gets a download folder of its own, so packages fetched under one version
    // are not mixed with those of another.
    m_storagePath = files->getWritablePath() + std::to_string(NbxPhoneUtils::getApkVersion());
    if (!files->isDirectoryExist(m_storagePath)) files->createDirectory(m_storagePath, 0700);
    runAction(engine::Sequence::create(
        {engine::DelayTime::create(0.5f), engine::CallFunc::create([this] { createCheckUpdata(); })}));
    SceneUtil::makeModal(this);
    return true;
}

void DialogUpdate::createCheckUpdata()
{
    onCheckUpdata(true);
}

void DialogUpdate::onCheckUpdata(bool showWaiting)
{
    // Cleared before connecting, so that a failure of this attempt can schedule the next one. If
    // it stayed set, scheduleReconnect would return early and the check would stop after one
    // retry.
    m_reconnectPending = false;
    if (showWaiting) DialogWaiting::show();
    GameManager::getInstance()->connectUpdateServer(GameFlowLinks::getUpdateServer().c_str(),
                                                    GameFlowLinks::getUpdatePort(),
                                                    MakeDelegate(this, &DialogUpdate::onUpdateServerEvent));
}

bool DialogUpdate::onUpdateServerEvent(void* event)
{
    auto* param = static_cast<GameSocketNotifyParam*>(event);
    if (!param || m_answered) return true;
    if (param->event == GAME_CONNECT_SUCCESS) {
        // A working connection starts the back-off afresh, so a later drop is retried after 1
        // second again.
        m_reconnectDelay = FIRST_RECONNECT_DELAY;
        onReqUpdate();
        return true;
    }
    // Every event other than success counts as a failure while the answer is still outstanding.
    scheduleReconnect();
    return true;
}

void DialogUpdate::scheduleReconnect()
{
    // A later frame, never from inside the failed connect: a connect that fails at once would recurse.
    if (m_reconnectPending) return;
    m_reconnectPending = true;
    // The current delay is used and the doubled one kept for next time, which gives waits of 1, 2,
    // 4, 8, 16 and then 30 seconds, since 32 is capped.
    float delay = m_reconnectDelay;
    m_reconnectDelay = std::min(m_reconnectDelay * 2, MAX_RECONNECT_DELAY);
    engine::log("update server unreachable, retrying in %.0f s", delay);
    runAction(engine::Sequence::create(
        {engine::DelayTime::create(delay), engine::CallFunc::create([this] { onCheckUpdata(false); })}));
}

void DialogUpdate::onReqUpdate()
{
    qv::req_update req;
    char text[256] = {};
    req.set_platid(1);
    NbxPhoneUtils::getChannel(text, sizeof(text));
    req.set_channel(text);
    // The buffer is shared by three getters. Emptying it in between keeps the previous value out
    // of the next field if a getter writes nothing.
    text[0] = '\0';
    NbxPhoneUtils::getImsi(text, sizeof(text));
    req.set_imsi(text);
    text[0] = '\0';
    NbxPhoneUtils::getIccid(text, sizeof(text));
    req.set_iccid(text);
    req.set_apkver(NbxPhoneUtils::getApkVersion());
    req.set_resver(GameVersion::getInstance()->getValue("res-version"));
    req.set_appid(NbxPhoneUtils::getAppId());
    // A request that could not be sent is treated like a failed connect: the whole check runs
    // again after the delay.
    if (!GameManager::getInstance()->sendMessage(1, false, &req)) scheduleReconnect();
}

bool DialogUpdate::onRspUpdate(const qv::rsp_update& rsp)
{
    if (m_answered) return true;
    // Set before anything else, so that a second reply or a late connection event cannot start the
    // update or the login twice.
    m_answered = true;
    DialogWaiting::hide();
    m_downloadUrl.clear();
    m_totalSize = 0;
    m_updateKind = rsp.result();
    if (m_updateKind != 0) {
        if (rsp.has_downurl()) {
            m_downloadUrl = rsp.downurl();
            m_fileName = GameAssetsEntryName::fileNameOfUrl(m_downloadUrl);
        }
        if (rsp.has_size()) m_totalSize = rsp.size();
        // An update needs both a size and an address. A reply lacking either one takes the same
        // way as result 0 and goes on to the login.
        if (m_totalSize > 0 && !m_downloadUrl.empty()) {
            createNeedUpdataDialog();
            return true;
        }
    }
    finishWithoutUpdate();
    return true;
}

void DialogUpdate::finishWithoutUpdate()
{
    GameSetConf* conf = GameSetConf::getInstance();
    conf->addSetConf("set_is_updatafinish", 1);
    conf->addSetConf("set_is_uncompressfinish", 1);
    SceneLogin* login = m_loginLayer;
    // Removal drops the parent's reference, which may be the last one. The extra reference keeps
    // the dialog alive until the login layer has been started; after release no member may be
    // touched.
    retain();
    removeFromParent();
    if (login) login->initItem();
    release();
}

void DialogUpdate::createNeedUpdataDialog()
{
    createUpdataInfo();
    GameSetConf* conf = GameSetConf::getInstance();
    // Both settings stay 0 until onUnCompress and onSuccess set them to 1, so an update that is
    // cut short remains recorded as unfinished.
    conf->addSetConf("set_is_updatafinish", 0);
    conf->addSetConf("set_is_uncompressfinish", 0);
    setUpdateInProgress(true);

    // The downloader picks the kind by the URL; a reply whose kind and URL disagree cannot be installed.
    bool apkUrl = endsWith(m_downloadUrl, ".apk");
    bool zipUrl = endsWith(m_downloadUrl, ".zip");
    // Kind 1 must come with an .apk address and any other kind with a .zip one. Kind 1 with
    // "a.zip" is refused, as is kind 2 with "a.apk"; kind 2 with "a.zip" passes.
    if ((!apkUrl && !zipUrl) || apkUrl != (m_updateKind == kUpdateKindApk)) {
        engine::log("update reply refused: kind %d with package %s", m_updateKind, m_fileName.c_str());
        failUpdate(309);
        return;
    }
    GameAssetsManager* assets = getAssetManager();
    if (!assets) {
        failUpdate(309);
        return;
    }
    assets->setZipFileName(m_fileName.c_str());
    assets->setApkFileName(m_fileName.c_str());
    assets->setTotalSize(m_totalSize);
    assets->setSoTypeName(".so");
    assets->update();
}

// Creates the downloader on first use and returns the same one afterwards, so retries go on with
// the same object. The result is null when the address or the folder is missing.
GameAssetsManager* DialogUpdate::getAssetManager()
{
    if (!m_assets && !m_downloadUrl.empty() && !m_storagePath.empty()) {
        m_assets = new GameAssetsManager(m_downloadUrl.c_str(), m_storagePath.c_str());
        m_assets->setDelegate(this);
        m_assets->setConnectionTimeout(3);
    }
    return m_assets;
}

void DialogUpdate::createUpdataInfo()
{
    engine::Size win = engine::Director::getInstance()->getWinSize();
    engine::Sprite* background = SceneUtil::frameSprite("login_probg.png");
    background->setPosition(win.width / 2, win.height / 2);
    addChild(background);
    engine::ProgressTimer* bar = engine::ProgressTimer::create(SceneUtil::frameSprite("login_pro.png"));
    bar->setType(engine::ProgressTimer::Type::BAR);
    // The bar grows along x only, and the midpoint at 0 makes it fill from the left.
    bar->setBarChangeRate(engine::Vec2(1, 0));
    bar->setMidpoint(engine::Vec2(0, 0));
    bar->setPercentage(0);
    bar->setPosition(background->getPosition());
    addChild(bar, 1, TAG_PROGRESS_BAR);
    engine::Label* label = SceneUtil::label(progressText(0, m_totalSize), 30);
    label->setAnchorPoint(engine::Vec2(0.5f, 0));
    label->setPosition(background->getPosition().x,
                       background->getPosition().y + background->getContentSize().height / 2 + 5);
    addChild(label, 1, TAG_PROGRESS_LABEL);
}

std::string DialogUpdate::progressText(int64_t bytes, int64_t total)
{
    // A total of exactly 1048576 still counts as kilobytes and shows as 1024.00. With 524288 of
    // 2097152 bytes the text reads 0.50 of 2.00 megabytes and 25%. The percentage is an integer
    // division, so it is rounded down.
    bool kilobytes = total <= kMegabyte;
    double unit = kilobytes ? 1024.0 : static_cast<double>(kMegabyte);
    const char* unitText = SceneUtil::str(kilobytes ? TEXT_UPDATE_UNIT_KB : TEXT_UPDATE_UNIT_MB);
    double percent = total > 0 ? static_cast<double>(bytes * 100 / total) : 0.0;
    char text[512];
    std::snprintf(text, sizeof(text), "%s...%.2f%s/%.2f%s(%.f%%)", SceneUtil::str(TEXT_UPDATE_PROGRESS), bytes / unit,
                  unitText, total / unit, unitText, percent);
    return text;
}

void DialogUpdate::onProgress(int bytes)
{
    if (m_totalSize <= 0) return;
    // Widened before multiplying, because bytes * 100 would overflow an int from about 21 MB on.
    int64_t percent = static_cast<int64_t>(bytes) * 100 / m_totalSize;
    if (auto* bar = static_cast<engine::ProgressTimer*>(getChildByTag(TAG_PROGRESS_BAR)))
        bar->setPercentage(static_cast<float>(percent));
    if (auto* label = static_cast<engine::Label*>(getChildByTag(TAG_PROGRESS_LABEL)))
        label->setString(progressText(bytes, m_totalSize));
}

void DialogUpdate::onUnCompress()
{
    GameSetConf::getInstance()->addSetConf("set_is_updatafinish", 1);
    if (auto* bar = static_cast<engine::ProgressTimer*>(getChildByTag(TAG_PROGRESS_BAR))) bar->setPercentage(100);
    if (auto* label = static_cast<engine::Label*>(getChildByTag(TAG_PROGRESS_LABEL)))
        label->setString(SceneUtil::str(TEXT_UPDATE_DONE));
}

void DialogUpdate::onSuccess()
{
    GameSetConf::getInstance()->addSetConf("set_is_uncompressfinish", 1);
    // An apk is handed to the system's installer, and the dialog stays where it is. Other packages
    // either restart the application or continue to the login in the same process.
    if (m_updateKind == kUpdateKindApk) {
        NbxPhoneUtils::installApk();
        return;
    }
    GameManager::getInstance()->removeSocketUpdate();
    // A native library that is already loaded keeps running its old code, so a new one takes
    // effect only after a restart.
    if (m_assets && m_assets->isSoUpdated()) {
        ChargeHelperAndroid::restartApp();
        return;
    }
    GameFlowLinks::addKeptSheet("res/comm_res");
    GameFlowLinks::addKeptSheet("res/comm1_res");
    CommStr::removeCommStr();
    SceneLogin* login = m_loginLayer;
    retain();
    removeFromParent();
    if (login) login->initItem();
    release();
}

void DialogUpdate::failUpdate(int textId)
{
    // The update is over: the network-break dialog may show again.
    setUpdateInProgress(false);
    SceneUtil::toast(SceneUtil::str(textId));
}

// Doubles from 1 second once per earlier retry: retry 1 waits 1, retry 4 waits 8, and retry 6
// would reach 32 and is cut to 30. The loop ends at the cap, so high counts cost nothing extra.
float DialogUpdate::retryDelay(int retry)
{
    float delay = FIRST_RECONNECT_DELAY;
    for (int i = 1; i < retry && delay < MAX_RECONNECT_DELAY; ++i) delay *= 2;
    return std::min(delay, MAX_RECONNECT_DELAY);
}

void DialogUpdate::scheduleDownloadRetry()
{
    ++m_retryCount;
    float delay = retryDelay(m_retryCount);
    engine::log("update download failed, retry %d in %.0f s", m_retryCount, delay);
    // At most one retry may be pending, otherwise two timers would both start the downloader.
    stopActionByTag(TAG_RETRY_ACTION);
    engine::Action* retry =
        engine::Sequence::create({engine::DelayTime::create(delay), engine::CallFunc::create([this] {
                                      if (m_assets) m_assets->update();
                                  })});
    retry->setTag(TAG_RETRY_ACTION);
    runAction(retry);
}

void DialogUpdate::showRetryBox(int textId)
{
    // A transfer that failed for good: try again from the start of the back-off, or quit.
    if (getChildByTag(TAG_RETRY_BOX)) return;
    engine::Label* quit = SceneUtil::buttonLabel(SceneUtil::str(TEXT_CANCEL), 28, engine::Color4B(21, 117, 0, 255));
    engine::Label* again = SceneUtil::buttonLabel(SceneUtil::str(TEXT_OK), 28, engine::Color4B(198, 96, 0, 255));
    DialogCommon* box = DialogCommon::create("comm_img_1.png", quit, "comm_img_2.png", again, SceneUtil::str(textId),
                                             engine::Size(500, 350), engine::Node::create());
    if (!box) return;
    box->delegate = MakeDelegate(this, &DialogUpdate::onRetryBoxChoice);
    addChild(box, 100, TAG_RETRY_BOX);
}

bool DialogUpdate::onRetryBoxChoice(void* result)
{
    auto* choice = static_cast<DialogCommonResult*>(result);
    if (!choice) return true;
    // Button 1 is the try-again choice; any other result leaves the application.
    if (choice->button != 1) {
        GameComm::exitApp();
        return true;
    }
    m_retryCount = 0;
    // failUpdate cleared the flag when the retries ran out, so it has to be set again for the new
    // attempt.
    setUpdateInProgress(true);
    if (m_assets) m_assets->update();
    return true;
}

void DialogUpdate::onError(GameAssetsManager::ErrorCode code)
{
    GameVersion::getInstance()->write();
    int text = 309;
    switch (code) {
    case GameAssetsManager::NETWORK:
    case GameAssetsManager::ERROR_ZIP:
        // Transfer errors are retried, each after a longer wait, as the update check is.
        if (m_retryCount <= MAX_RETRIES && m_assets) {
            scheduleDownloadRetry();
            return;
        }
        text = code == GameAssetsManager::NETWORK ? 310 : 316;
        failUpdate(text);
        showRetryBox(text);
        return;
    case GameAssetsManager::CREATE_FILE:
        text = 312;
        break;
    case GameAssetsManager::OPEN_ZIP:
        text = 313;
        break;
    case GameAssetsManager::READ_GLOBAL_INFO:
    case GameAssetsManager::READ_FILE_INFO:
        text = 314;
        break;
    case GameAssetsManager::CREATE_DIRECTORY:
        text = 315;
        break;
    case GameAssetsManager::UNCOMPRESS_ENTRY:
        text = 311;
        break;
    default:
        break;
    }
    // Errors in creating files or unpacking end here without a retry; the player only sees the
    // matching text.
    failUpdate(text);
}
