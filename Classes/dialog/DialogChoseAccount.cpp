// The account pop-up: login with a typed account, guest registration with a timed automatic login.
#include "dialog/DialogChoseAccount.h"

#include "engine/Log.h"
#include "engine/base/Director.h"
#include "engine/base/Ref.h"
#include "engine/render/Label.h"
#include "engine/render/NineSliceSprite.h"
#include "engine/render/Sprite.h"
#include "engine/ui/EditBox.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItem.h"

#include "Widget/DialogWaiting.h"
#include "app/GameFlowLinks.h"
#include "core/GameDelegate.h"
#include "core/GameManager.h"
#include "data/GameUser.h"
#include "dialog/LobbyIds.h"
#include "msg_quorregister.pb.h"
#include "net/GameSocketNotifyParam.h"
#include "scene/SceneLogin.h"
#include "scene/SceneUtil.h"

namespace {

// Takes login and registration through the same steps: a button sets m_loggingIn or m_registering,
// connect() contacts the login server, and onConnectLoginBack() picks the request to send by those
// flags. A successful registration fills both boxes and starts a countdown in update(), which ends
// in onClickLogin() unless it is cancelled first. A login reply that is not a refusal goes to the
// login layer, and the dialog then removes itself.
constexpr float kWidth = 645;
constexpr float kHeight = 490;

// Adds one input row to the panel, placed around centreY, and returns its edit box. The box
// reports to delegate through a raw pointer, which the dialog's destructor clears.
engine::EditBox* makeRow(engine::Node* panel, float centreY, int captionId, int maxLength, bool numeric, bool masked,
                         engine::EditBoxDelegate* delegate)
{
    engine::NineSliceSprite* frame =
        engine::NineSliceSprite::createWithSpriteFrameName("comm_img_17.png", engine::Rect(37, 27, 2, 2));
    frame->setContentSize(engine::Size(430, 60));
    frame->setPosition(kWidth / 2, centreY);
    panel->addChild(frame);
    engine::Label* caption = SceneUtil::label(SceneUtil::str(captionId), 26);
    caption->setTextColor(engine::Color4B(13, 113, 160, 255));
    caption->setAnchorPoint(engine::Vec2(0, 0.5f));
    // 215 is half the frame's width of 430, so the caption starts at x 107.5; for the row at
    // centreY 300 it stands at y 360.
    caption->setPosition(kWidth / 2 - 215, centreY + 30 + 30);
    panel->addChild(caption);
    // A nine-slice, so that the edit box stretches the field's picture to 390 x 60 with its corners kept.
    engine::EditBox* box = engine::EditBox::create(
        engine::Size(390, 60), engine::NineSliceSprite::createWithSpriteFrameName("comm_input_bg.png"));
    box->setFontName(SceneUtil::FONT);
    box->setFontSize(32);
    box->setFontColor(engine::Color3B(13, 113, 160));
    box->setInputMode(numeric ? engine::EditBox::InputMode::Numeric : engine::EditBox::InputMode::SingleLine);
    box->setReturnType(engine::EditBox::ReturnType::Done);
    box->setMaxLength(maxLength);
    if (masked) box->setInputFlag(engine::EditBox::InputFlag::Password);
    box->setPosition(kWidth / 2, centreY);
    box->setDelegate(delegate);
    panel->addChild(box);
    return box;
}

GameUser* user()
{
    return GameManager::getInstance()->getGameUser();
}

}  // namespace

DialogChoseAccount::~DialogChoseAccount()
{
    unscheduleUpdate();
    // The boxes are still alive at this point and must not keep a delegate that is being
    // destroyed.
    if (m_accountBox) m_accountBox->setDelegate(nullptr);
    if (m_passwordBox) m_passwordBox->setDelegate(nullptr);
    // Connect, register and login callbacks all aim at this object, and an answer may arrive after
    // the dialog is gone.
    GameFlowLinks::dropCallbacksOf(this);
    DialogWaiting* waiting = DialogWaiting::getInstance(nullptr, false);
    waiting->hideShadow();
    waiting->setTip(nullptr);
}

DialogChoseAccount* DialogChoseAccount::create(bool b, const char* server, int port)
{
    return engine::createAutoreleased<DialogChoseAccount>(b, server, port);
}

bool DialogChoseAccount::init(bool b, const char* server, int port)
{
    engine::Size win = engine::Director::getInstance()->getWinSize();
    if (!engine::LayerColor::init(engine::Color4B(0, 0, 0, 150), win.width, win.height)) return false;
    return initSelf(b, server, port);
}

bool DialogChoseAccount::initSelf(bool, const char* server, int port)
{
    // Server and port fall back separately, so a caller may give just one of them. Both are stored
    // because connect() runs later, on a click.
    m_server = (server && *server) ? server : GameFlowLinks::getLoginServer();
    m_port = port != 0 ? port : GameFlowLinks::getLoginPort(false);
    engine::Node* panel = SceneUtil::framedPanel(this, kWidth, kHeight);
    m_panel = panel;
    engine::Sprite* title = SceneUtil::frameSprite("login_img_0.png");
    title->setPosition(kWidth / 2, kHeight - 31);
    panel->addChild(title);

    engine::Menu* menu = engine::Menu::create();
    menu->setContentSize(engine::Size(kWidth, kHeight));
    menu->setPosition(0, 0);
    engine::MenuItem* reg = SceneUtil::scaleButton(
        "comm_img_2.png", [this](engine::Node* s) { onClickRegister(s); },
        SceneUtil::buttonLabel(SceneUtil::str(TEXT_ACCOUNT_REGISTER), 30, engine::Color4B(198, 96, 0, 255)));
    // Each button is moved by half its own width plus 30 from the middle, so the gap between the
    // two stays 60 whatever their pictures measure.
    reg->setPosition(kWidth / 2 - 30 - reg->getContentSize().width / 2, 56);
    menu->addChild(reg);
    engine::MenuItem* login = SceneUtil::scaleButton(
        "comm_img_1.png", [this](engine::Node* s) { onClickLogin(s); },
        SceneUtil::buttonLabel(SceneUtil::str(TEXT_ACCOUNT_LOGIN), 30, engine::Color4B(47, 143, 3, 255)));
    login->setPosition(kWidth / 2 + 30 + login->getContentSize().width / 2, 56);
    menu->addChild(login);
    panel->addChild(menu);

    // Account row: caption text 74, at most 15 characters, numeric input. The password row below
    // has caption text 75, at most 8 characters, and is masked.
    m_accountBox = makeRow(panel, 300, 74, 15, true, false, this);
    m_passwordBox = makeRow(panel, 172, 75, 8, false, true, this);

    // cancelAutoLogin() does nothing unless a countdown is armed, so the hook can be installed
    // from the start.
    SceneUtil::makeModal(this, [this] { cancelAutoLogin(); });

    std::string name = user()->getLocalUserName();
    std::string password = user()->getLocalPassWord();
    // Filled in when both are stored; a lone name or password leaves both boxes empty. This does
    // not start a login.
    if (!name.empty() && !password.empty()) {
        m_accountBox->setText(name);
        m_passwordBox->setText(password);
    }
    return true;
}

// The caller sets m_loggingIn or m_registering before this call, because the answer handler reads
// them to choose the request.
void DialogChoseAccount::connect()
{
    GameManager::getInstance()->connectLoginServer(m_server.c_str(), m_port,
                                                   MakeDelegate(this, &DialogChoseAccount::onConnectLoginBack));
}

void DialogChoseAccount::onClickLogin(engine::Node*)
{
    GameFlowLinks::playEffect(SOUND_CLICK);
    DialogWaiting::hide();
    // Disarmed first, so the countdown cannot fire again, whether the click came from the player
    // or from update().
    m_autoLoginArmed = false;
    if (m_accountBox->getText().empty()) {
        SceneUtil::toast(SceneUtil::str(TEXT_ACCOUNT_NAME_EMPTY));
        return;
    }
    if (m_passwordBox->getText().empty()) {
        SceneUtil::toast(SceneUtil::str(TEXT_ACCOUNT_PASSWORD_EMPTY));
        return;
    }
    DialogWaiting::show();
    m_loggingIn = true;
    // Must be cleared, since onConnectLoginBack() tests m_registering first and a leftover true
    // would send a registration instead of the login.
    m_registering = false;
    connect();
}

// Needs no input from the boxes: the request takes just a reply callback, and the new name and
// password are read from the player record afterwards.
void DialogChoseAccount::onClickRegister(engine::Node*)
{
    GameFlowLinks::playEffect(SOUND_CLICK);
    DialogWaiting::hide();
    m_autoLoginArmed = false;
    DialogWaiting::show();
    m_loggingIn = false;
    m_registering = true;
    connect();
}

bool DialogChoseAccount::onConnectLoginBack(void* event)
{
    auto* param = static_cast<GameSocketNotifyParam*>(event);
    // A null event leaves the flags and the waiting overlay as they are.
    if (!param) return true;
    if (param->event == GAME_CONNECT_SUCCESS) {
        if (m_registering)
            GameFlowLinks::registerUser(MakeDelegate(this, &DialogChoseAccount::onRspRegister));
        else if (m_loggingIn)
            GameFlowLinks::login(MakeDelegate(this, &DialogChoseAccount::onRspLogin), m_accountBox->getText(),
                                 m_passwordBox->getText(), 1, 1);
        return true;
    }
    // Anything but a successful connection ends the attempt; both flags drop so that a later event
    // sends no request the player did not ask for.
    m_registering = false;
    m_loggingIn = false;
    DialogWaiting::hide();
    engine::log(param->event == GAME_CONNECT_CLOSE ? "GameSocketNotifyParam::GAME_CONNECT_CLOSE"
                                                   : "GameSocketNotifyParam::GAME_CONNECT_FAILURE");
    return true;
}

bool DialogChoseAccount::onRspRegister(const qv::rsp_register& rsp)
{
    m_registering = false;
    DialogWaiting::hide();
    if (!rsp.result()) {
        SceneUtil::toast(SceneUtil::str(TEXT_REGISTER_REFUSED));
        return true;
    }
    SceneUtil::toast(SceneUtil::str(TEXT_ACCOUNT_REGISTERED));
    engine::log("Register success");
    // The texts come from the player record, not from rsp, so the record must hold the new account
    // before this callback runs.
    m_accountBox->setText(user()->getUserName());
    m_passwordBox->setText(user()->getPassWord());
    autoLogin();
    return true;
}

// Arms the countdown that logs the new account in. With an empty box it does nothing, as
// onClickLogin() would turn the attempt down anyway.
void DialogChoseAccount::autoLogin()
{
    if (m_accountBox->getText().empty() || m_passwordBox->getText().empty()) return;
    // Shown, but touches still reach the dialog so that the player can cancel.
    DialogWaiting::show();
    DialogWaiting* waiting = DialogWaiting::getInstance(nullptr, false);
    waiting->blockTouches = false;
    m_autoLoginElapsed = 0;
    m_autoLoginArmed = true;
    scheduleUpdate();
}

void DialogChoseAccount::update(float dt)
{
    // Updates stay scheduled after a cancel or a login until the destructor, so this flag is what
    // stops the counting.
    if (!m_autoLoginArmed) return;
    // Fractions of a millisecond are cut per frame: at 60 frames a second each adds 16, which
    // makes 960 per second.
    m_autoLoginElapsed += static_cast<int>(dt * 1000);
    if (m_autoLoginElapsed > AUTO_LOGIN_MS) {
        m_autoLoginElapsed = 0;
        // Goes the same way as a real click, including the sound and the empty checks; the node
        // argument is unused, so null will do.
        onClickLogin(nullptr);
    }
}

void DialogChoseAccount::cancelAutoLogin()
{
    // Without this test, starting to edit a field would also hide the overlay of a connection
    // under way.
    if (!m_autoLoginArmed) return;
    m_autoLoginArmed = false;
    DialogWaiting::hide();
}

// A player who starts editing wants other values, and the countdown would otherwise send a
// half-typed account.
void DialogChoseAccount::editBoxEditingDidBegin(engine::EditBox*)
{
    cancelAutoLogin();
}

bool DialogChoseAccount::onRspLogin(const qv::rsp_login& rsp)
{
    DialogWaiting::hide();
    // A refusal is a non-zero result without updateinf. A reply that carries updateinf goes on to
    // the login layer whatever its result.
    if (!rsp.has_updateinf() && rsp.result() != 0) {
        m_loggingIn = false;
        // Result 3 ends the attempt without a toast.
        if (rsp.result() != 3) SceneUtil::toast(SceneUtil::str(TEXT_ACCOUNT_LOGIN_REFUSED));
        return true;
    }
    SceneLogin* login = m_loginLayer;
    // Leaving the parent may drop the last reference, so the dialog holds itself until the work
    // here is done.
    retain();
    // The login layer may have been destroyed while the request was under way, so its pointer is
    // checked before use.
    if (SceneLogin::isAlive(login)) login->onRspLogin(rsp);
    removeFromParent();
    release();
    return true;
}
