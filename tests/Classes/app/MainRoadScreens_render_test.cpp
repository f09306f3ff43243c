// Every screen of the main road, opened offscreen over the sample resources against the loopback
// peer: the welcome page, the login scene, the account pop-up, the update dialog with its progress,
// the announcement board, the loading bar and the lobby. Each checks where its key elements sit
// and writes its picture to the gallery.
#include "tests/Classes/app/AppTestFixture.h"

#include "Widget/DialogCommon.h"
#include "Widget/DialogGuideLayer.h"
#include "Widget/DialogSetting.h"
#include "Widget/PublicMsgNode.h"
#include "app/GameApplication.h"
#include "app/WidgetLoading.h"
#include "data/PlayerGuideManager.h"
#include "dialog/DialogChoseAccount.h"
#include "dialog/DialogNotice.h"
#include "dialog/DialogUpdate.h"
#include "engine/render/GLViewOffscreen.h"
#include "engine/render/Label.h"
#include "engine/ui/EditBox.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItem.h"
#include "scene/SceneLogin.h"
#include "scene/SceneMain.h"
#include "scene/SceneUtil.h"
#include "support/ScreenCheck.h"
#include "tests/peer/Peer.h"

namespace {

using testsupport::kAny;
using testsupport::ScreenCheck;
using Figure = ScreenCheck::Figure;

// Figures below give the expected centre and then the size, in window units with y growing
// upwards, so H - n means n below the top edge.
constexpr float W = ScreenCheck::kWidth;
constexpr float H = ScreenCheck::kHeight;

// Sizes of the sample pictures (scripts/make_sample_resources) that the figures below depend on.
constexpr float kButtonW = 200, kButtonH = 76;  // comm_img_1 / comm_img_2
constexpr float kBarH = 40;                     // login_probg (600 wide)
constexpr float kBadgeW = 340, kBadgeH = 130;   // comm_img_20
constexpr float kTeamW = 250, kTeamH = 380;     // main_img_34 / main_img_35
constexpr float kSoloW = 290, kSoloH = 185;     // main_img_67 / main_img_66
constexpr float kRowW = 130, kRowH = 116;       // bottom row
constexpr float kSideW = 76;                    // settings, mail and the right column

// Fixture that runs the real application against a loopback peer and measures nodes in an
// offscreen window. A test brings up a scene, waits with runUntil until the node it needs exists,
// then hands centres and sizes to ScreenCheck.
class MainRoadScreens : public AppTest {
protected:
    // An ASSERT that fails here ends SetUp, and gtest then skips the test body. The peer has to be
    // started before its ports are read, and the overrides have to be in place before a test opens
    // the login scene, which connects through them.
    void SetUp() override
    {
        AppTest::SetUp();
        ASSERT_TRUE(screen.attach()) << "no offscreen GL context";
        std::string error;
        ASSERT_TRUE(peer.start(&error)) << error;
        keepTimeWith(peer);
        GameFlowLinks::setServerAddresses("127.0.0.1", "127.0.0.1");
        GameFlowLinks::setLoginPortOverride(peer.port(qvpeer::Role::Login));
        GameFlowLinks::setUpdatePortOverride(peer.port(qvpeer::Role::Update));
    }
    // Takes things down from the client outwards: the application first, then the base fixture,
    // and the peer last, so the client never outlives the server it talks to.
    void TearDown() override
    {
        app.reset();
        AppTest::TearDown();
        peer.stop();
    }

    // The ASSERT only leaves this helper, not the calling test. After a failed launch the test
    // runs on until its own next ASSERT, usually the first wait for a scene or dialog.
    void launch()
    {
        app = std::make_unique<GameApplication>();
        ASSERT_TRUE(app->applicationDidFinishLaunching());
    }

    // Looks at the direct children of the running scene's root layer and returns the first of type
    // T. Null is an ordinary answer, before a scene runs or while the dialog isn't open yet, which
    // lets tests poll this from runUntil.
    template <class T> static T* childOfRoot()
    {
        engine::Node* root = SceneUtil::runningRootLayer();
        if (!root) return nullptr;
        for (engine::Node* child : root->getChildren())
            if (T* found = dynamic_cast<T*>(child)) return found;
        return nullptr;
    }

    // Accepts null and childless nodes, so calls can be chained on a lookup that may have failed.
    static engine::Node* firstChild(const engine::Node* node)
    {
        return node && !node->getChildren().empty() ? node->getChildren().front() : nullptr;
    }

    ScreenCheck screen;
    qvpeer::Peer peer;
    std::unique_ptr<GameApplication> app;
};

TEST_F(MainRoadScreens, WelcomeLoginBoardLoadingAndLobbyKeepTheirLayout)
{
    launch();
    ASSERT_TRUE(runUntil([] { return SceneUtil::runningSceneTag() == 9100019; }, 5));
    // A condition that never holds turns runUntil into a plain wait, here 0.1 s. It returns on the
    // timeout, so the result carries no meaning and is dropped. The same idiom is used before
    // later pictures.
    runUntil([] { return false; }, 0.1);
    // logo_img_0 (220 x 120) at scale 1.2, its unscaled top-left corner at (330, H - 250).
    screen.expect({{"first logo", screen.byName("logo_img_0"), {330 + 110, H - 250 - 60}, {264, 144}}});
    screen.screenshot("main-road-1-welcome");

    // The peer's login reply brings one announcement: the board waits for its button.
    DialogNotice* board = nullptr;
    // The lambda stores its find in board through the reference capture, so once the ASSERT passes
    // the pointer is set and non-null.
    ASSERT_TRUE(runUntil([&] { return (board = childOfRoot<DialogNotice>()) != nullptr; }, 30));
    runUntil([] { return false; }, 0.2);
    engine::Node* panel = firstChild(board);
    engine::Node* version = screen.byTag(SceneLogin::TAG_VERSION_LABEL);
    ASSERT_NE(version, nullptr);
    // The label's size depends on its text and font, so it is measured and the expected centre
    // derived from it. A label of 100 x 20 should be centred at (55, H - 15), which leaves 5 to
    // the left and top edges.
    engine::Rect v = ScreenCheck::windowRect(version);
    screen.expect({{"version label", version, {v.size.width / 2 + 5, H - v.size.height / 2 - 5}, {}},
                   {"account button",
                    screen.byTag(SceneLogin::TAG_ACCOUNT_LOGIN),
                    {W / 2, kButtonH / 2 + 80},
                    {kButtonW, kButtonH}},
                   {"board", panel, {W / 2, H / 2}, {DialogNotice::WIDTH, DialogNotice::HEIGHT}}});
    engine::MenuItem* enter = nullptr;
    // There is no break, so the last menu in the panel decides. Its first child is taken as the
    // button, and enter stays null if that child is no MenuItem.
    for (engine::Node* n : panel->getChildren())
        if (auto* menu = dynamic_cast<engine::Menu*>(n)) enter = dynamic_cast<engine::MenuItem*>(firstChild(menu));
    // The button's centre lies 56 above the panel's lower edge; with a height of 76 that leaves 18
    // below it.
    screen.expect({{"board button", enter, {W / 2, H / 2 - DialogNotice::HEIGHT / 2 + 56}, {kButtonW, kButtonH}}});
    screen.expectInside("board button", enter, "board", panel);
    screen.screenshot("main-road-3-announcements");

    board->onClickEnterGame(nullptr);
    ASSERT_TRUE(runUntil([&] { return screen.byTag(WidgetLoading::TAG_BAR) != nullptr; }, 20));
    // The bar is centred 60 below the middle and is 40 high. The percentage's top edge is
    // therefore at barY - 35 and the tip's bottom edge at barY + 40. As their heights vary with
    // the text, half the measured height is added: a percentage 24 high is centred at barY - 47.
    const float barY = H / 2 - 60;
    engine::Node* percent = screen.byTag(WidgetLoading::TAG_PERCENT);
    engine::Node* tip = screen.byTag(WidgetLoading::TAG_TIP);
    ASSERT_NE(percent, nullptr);
    ASSERT_NE(tip, nullptr);
    engine::Rect p = ScreenCheck::windowRect(percent), t = ScreenCheck::windowRect(tip);
    screen.expect(
        {{"loading bar", screen.byTag(WidgetLoading::TAG_BAR), {W / 2, barY}, {}},
         {"percentage (top 15 below the bar)", percent, {W / 2, barY - kBarH / 2 - 15 - p.size.height / 2}, {}},
         {"tip (bottom 20 above the bar)", tip, {W / 2, barY + kBarH / 2 + 20 + t.size.height / 2}, {}}});
    screen.screenshot("main-road-4-loading");

    ASSERT_TRUE(runUntil([] { return SceneUtil::runningSceneTag() == SceneMain::TAG_SCENE; }, 60));
    // The scene tag alone only says that the lobby is running. Waiting for this request as well
    // makes sure it has begun talking to the game server before anything is measured.
    ASSERT_TRUE(runUntil([&] { return !peer.requests("qv.req_level_award").empty(); }, 10));
    runUntil([] { return false; }, 0.2);
    // The static cast is valid only because the wait above has confirmed that the running scene
    // carries the lobby's tag.
    auto* lobby = static_cast<SceneMain*>(SceneUtil::runningRootLayer());
    engine::Menu* menu = lobby->getLobbyMenu();
    auto button = [&](int tag) { return menu->getChildByTag(tag); };
    // The right column starts 25 from the right edge and 5 from the top, so settings is centred at
    // (W - 63, H - 43). Each further button is 76 + 15 = 91 lower: mail at H - 134, check-in at H
    // - 225.
    const float settingsX = W - 25 - kSideW / 2, settingsY = H - 5 - kSideW / 2;
    // Team 61 has its left edge at 165 and its centre at 290, and team 51 follows directly at 540.
    const float teamX = kTeamW / 2 + 165;
    // Works out to 290 + 125 + 250 + 145 = 810. The solo column's left edge is then 665, exactly
    // team 51's right edge.
    const float soloX = teamX + kTeamW / 2 + kTeamW + kSoloW / 2;
    const float rowY = kRowH / 2 + 5;
    // In the bottom row one step is 130 + 25 = 155, so ranks, tasks and friends are centred at
    // 580, 735 and 1200. The chat strip, 400 x 150 around (195, 70), reaches 5 beyond the left and
    // bottom window edges.
    screen.expect({
        {"badge", lobby->getChildByTag(SceneMain::TAG_HEAD_ITEM), {kBadgeW / 2, H - kBadgeH / 2}, {kBadgeW, kBadgeH}},
        {"settings", button(100017), {settingsX, settingsY}, {kSideW, kSideW}},
        {"mail", button(100012), {settingsX, settingsY - kSideW - 15}, {}},
        {"check-in", button(100023), {settingsX, settingsY - 2 * (kSideW + 15)}, {}},
        {"team 61", button(101005), {teamX, H / 2}, {kTeamW, kTeamH}},
        {"team 51", button(101004), {teamX + kTeamW, H / 2}, {kTeamW, kTeamH}},
        {"single match (top with team 61)", button(101000), {soloX, H / 2 + kTeamH / 2 - kSoloH / 2}, {kSoloW, kSoloH}},
        {"mode picker (bottom with team 61)",
         button(101003),
         {soloX, H / 2 - kTeamH / 2 + kSoloH / 2},
         {kSoloW, kSoloH}},
        {"ranks", button(100006), {kRowW / 2 + 515, rowY}, {kRowW, kRowH}},
        {"tasks", button(100026), {kRowW / 2 + 515 + (kRowW + 25), rowY}, {}},
        {"friends", button(100010), {kRowW / 2 + 515 + 4 * (kRowW + 25), rowY}, {}},
        {"chat strip", screen.byTag(BTN_CHAT_STRIP), {200 - 5, 75 - 5}, {400, 150}},
    });
    // By the figures above these pairs are 10, 0 and 25 apart. The middle pair just touches, so a
    // slightly wider picture would already overlap.
    screen.expectApart("single match", button(101000), "mode picker", button(101003));
    screen.expectApart("team 51", button(101004), "single match", button(101000));
    screen.expectApart("ranks", button(100006), "tasks", button(100026));
    // Level 3 against mode 51's grade 5: the lock label stays on its button.
    engine::Node* lock = button(101004)->getChildByName("LV");
    ASSERT_NE(lock, nullptr);
    screen.expectInside("lock label", lock, "team 51", button(101004));
    screen.screenshot("main-road-5-lobby");
}

// Skips launch() and puts the login scene on the director by hand, so the welcome page is not part
// of this road. The update reply has to be scripted before the scene is created, because the
// scene's update check is what fetches it.
TEST_F(MainRoadScreens, AccountPopUpAndUpdateProgressKeepTheirLayout)
{
    // An update whose package lies nowhere: the bar shows and the progress is set by hand.
    peer.setReply("qv.rsp_update", "result: 2\ndownurl: \"http://127.0.0.1:9/pack/res-1001.zip\"\nsize: 3145728\n");
    app = std::make_unique<GameApplication>();
    GameManager::getInstance()->init();
    director()->runWithScene(SceneLogin::createScene(true));
    DialogUpdate* update = nullptr;
    // Both the dialog and its bar must exist. The assignment comes first in the condition, so the
    // child lookup never runs on null.
    ASSERT_TRUE(runUntil(
        [&] { return (update = childOfRoot<DialogUpdate>()) && update->getChildByTag(DialogUpdate::TAG_PROGRESS_BAR); },
        10));
    // Half of the announced 3145728, that is 1572864. It comes before the label is measured,
    // because the size line's width and height follow its text.
    update->onProgress(3145728 / 2);
    engine::Node* label = update->getChildByTag(DialogUpdate::TAG_PROGRESS_LABEL);
    ASSERT_NE(label, nullptr);
    engine::Rect l = ScreenCheck::windowRect(label);
    screen.expect({{"update bar", update->getChildByTag(DialogUpdate::TAG_PROGRESS_BAR), {W / 2, H / 2}, {}},
                   {"size line (5 above the bar)", label, {W / 2, H / 2 + kBarH / 2 + 5 + l.size.height / 2}, {}}});
    screen.screenshot("main-road-2-update");
    // Clears the update dialog away so that the account pop-up is measured and pictured without
    // it.
    update->removeFromParent();

    DialogChoseAccount* account = DialogChoseAccount::create(false, "127.0.0.1", peer.port(qvpeer::Role::Login));
    ASSERT_NE(account, nullptr);
    SceneUtil::runningRootLayer()->addChild(account, 20);
    // Runs one frame with no time passing, so the freshly added dialog has been through the
    // director once before its layout is read.
    director()->step(0.0f);
    // The panel's lower left corner, from which the figures below are counted. The account field
    // is centred at bottom + 300 = H / 2 + 55 and the password field at bottom + 172 = H / 2 - 73,
    // leaving 68 between the two 60-high fields.
    const float left = W / 2 - 645.0f / 2, bottom = H / 2 - 490.0f / 2;
    screen.expect({{"account panel", firstChild(account), {W / 2, H / 2}, {645, 490}},
                   {"account field", account->getAccountBox(), {W / 2, bottom + 300}, {390, 60}},
                   {"password field", account->getPasswordBox(), {W / 2, bottom + 172}, {390, 60}}});
    // The field's picture is stretched to the field, not left at its own size.
    engine::Node* picture = nullptr;
    // The picture is recognised by its negative local z-order, as it has no tag or name to ask for
    // here.
    for (engine::Node* n : account->getAccountBox()->getChildren())
        if (n->getLocalZOrder() < 0) picture = n;
    screen.expect({{"account field picture", picture, {W / 2, bottom + 300}, {390, 60}}});
    engine::Menu* buttons = nullptr;
    for (engine::Node* n : firstChild(account)->getChildren())
        if (auto* m = dynamic_cast<engine::Menu*>(n)) buttons = m;
    ASSERT_NE(buttons, nullptr);
    // The count is asserted because the next check indexes children 0 and 1 directly and relies on
    // their order, register before log in.
    ASSERT_EQ(buttons->getChildrenCount(), 2u);
    // The two buttons mirror each other about the panel's middle, 30 away from it on either side.
    // That puts their centres at W / 2 - 130 and W / 2 + 130 with a gap of 60.
    screen.expect({{"register",
                    buttons->getChildren()[0],
                    {left + 645.0f / 2 - 30 - kButtonW / 2, bottom + 56},
                    {kButtonW, kButtonH}},
                   {"log in",
                    buttons->getChildren()[1],
                    {left + 645.0f / 2 + 30 + kButtonW / 2, bottom + 56},
                    {kButtonW, kButtonH}}});
    screen.screenshot("main-road-2-account");
}

// One lobby session serves all the steps. The dialog counts are absolute, so each step has to
// leave the dialog layer empty for the next one.
TEST_F(MainRoadScreens, LobbyTickerBackKeySettingsAndServerRestart)
{
    launch();
    DialogNotice* board = nullptr;
    ASSERT_TRUE(runUntil([&] { return (board = childOfRoot<DialogNotice>()) != nullptr; }, 30));
    board->onClickEnterGame(nullptr);
    ASSERT_TRUE(runUntil([] { return SceneUtil::runningSceneTag() == SceneMain::TAG_SCENE; }, 60));
    auto* lobby = static_cast<SceneMain*>(SceneUtil::runningRootLayer());
    engine::Node* dialogs = lobby->getDialogLayer();
    ASSERT_NE(lobby->getTicker(), nullptr);
    EXPECT_EQ(lobby->getTicker()->getLocalZOrder(), SceneMain::TICKER_Z);

    // A system line (type 2) runs on the ticker as well as in the chat strip; a player's line only
    // in the strip.
    size_t lines = lobby->getChatItemCount();
    ASSERT_TRUE(peer.push(qvpeer::Role::Game, "qv.rsp_world_chat",
                          "msg { fromuid: 20002 msg: \"hello all\" nick: \"Fox\" type: 0 }"));
    // Waiting for the line in the strip first gives the next check its meaning: the message has
    // arrived and been handled, and the ticker is still empty.
    ASSERT_TRUE(runUntil([&] { return lobby->getChatItemCount() == lines + 1; }, 5));
    EXPECT_TRUE(lobby->getTicker()->getRunningLabels().empty());
    ASSERT_TRUE(peer.push(qvpeer::Role::Game, "qv.rsp_world_chat",
                          "msg { fromuid: 0 msg: \"Season two starts\" nick: \"System\" type: 2 }"));
    ASSERT_TRUE(runUntil([&] { return !lobby->getTicker()->getRunningLabels().empty(); }, 5));
    EXPECT_NE(lobby->getTicker()->getRunningLabels().front()->getString().find("Season two starts"), std::string::npos);
    runUntil([] { return false; }, 0.5);
    screen.screenshot("main-road-6-lobby-ticker");

    // Escape on the desktop is the back key: the exit question opens in dialogLayer, 790 x 430;
    // pressed again, the box takes the key and closes, and the lobby ignores it.
    screen.view()->injectKey(engine::KeyCode::Back, true);
    screen.view()->injectKey(engine::KeyCode::Back, false);
    ASSERT_EQ(dialogs->getChildrenCount(), 1u);
    auto* exitBox = dynamic_cast<DialogCommon*>(dialogs->getChildren().front());
    ASSERT_NE(exitBox, nullptr);
    director()->step(0);
    // Only the width is pinned to 790; kAny leaves the height open.
    screen.expect({{"exit question", exitBox->getPanel(), {W / 2, H / 2}, {790, kAny}}});
    screen.screenshot("main-road-7-lobby-exit");
    screen.view()->injectKey(engine::KeyCode::Back, true);
    screen.view()->injectKey(engine::KeyCode::Back, false);
    // A frame is run before counting. Had the lobby answered the same key too, a new exit question
    // would be in the layer and the count would be 1.
    director()->step(0);
    EXPECT_EQ(dialogs->getChildrenCount(), 0u);

    // Goes through the lobby's own menu callback with the real button as sender, so the button's
    // tag has to lead to the right dialog.
    lobby->onMenuCallback(lobby->getLobbyMenu()->getChildByTag(BTN_SETTINGS));
    ASSERT_EQ(dialogs->getChildrenCount(), 1u);
    EXPECT_NE(dynamic_cast<DialogSetting*>(dialogs->getChildren().front()), nullptr);
    screen.screenshot("main-road-8-settings");
    dialogs->removeAllChildren();

    // The first tutorial game over, a mask points at the team-61 button.
    PlayerGuideManager::getInstance()->onQuorFirstGameDelagete();
    ASSERT_EQ(dialogs->getChildrenCount(), 1u);
    auto* mask = dynamic_cast<DialogGuideLayer*>(dialogs->getChildren().front());
    ASSERT_NE(mask, nullptr);
    director()->step(0);
    // The target is compared with team 61's place in the lobby, centre 125 + 165 = 290, which
    // shows that the mask points at the button itself.
    screen.expect({{"guide target", mask->getTarget(), {kTeamW / 2 + 165, H / 2}, {kTeamW, kTeamH}}});
    screen.screenshot("main-road-9-first-game-guide");
    dialogs->removeAllChildren();

    // The server going down for a restart leaves a box whose button quits.
    ASSERT_TRUE(peer.push(qvpeer::Role::Game, "qv.rsp_server_restart", "userid: 10001 serverid: 12"));
    // The push crosses a socket, so the box is awaited. The test ends with it open, since its
    // button would quit.
    ASSERT_TRUE(runUntil([&] { return dialogs->getChildrenCount() == 1; }, 5));
    EXPECT_NE(dynamic_cast<DialogCommon*>(dialogs->getChildren().front()), nullptr);
}

}  // namespace
