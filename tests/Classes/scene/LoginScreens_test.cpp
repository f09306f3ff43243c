// The login scene's reply handling and its pop-ups, without servers: replies are handed in directly.
#include "tests/Classes/app/AppTestFixture.h"

#include "app/GameApplication.h"
#include "data/GameUser.h"
#include "dialog/DialogChoseAccount.h"
#include "dialog/DialogNotice.h"
#include "dialog/DialogUpdate.h"
#include "engine/ui/EditBox.h"
#include "msg_quorregister.pb.h"
#include "scene/SceneLogin.h"
#include "scene/SceneUtil.h"

namespace {

// Shared helpers for the login tests: one brings up a real login layer, the other finds the
// dialogs that layer has opened.
class LoginScreensTest : public AppTest {
protected:
    // Hands back the raw layer pointer, which the running scene keeps alive; it must not be used
    // as an object once that scene is replaced. The cast is unchecked, so the scene's root layer
    // has to be a SceneLogin.
    SceneLogin* runLogin(bool accountChoice)
    {
        director()->runWithScene(SceneLogin::createScene(accountChoice));
        // A frame of zero length lets the director take up the scene before its root layer is
        // looked up, without moving any timer on.
        director()->step(0);
        return static_cast<SceneLogin*>(SceneUtil::runningRootLayer());
    }

    // Looks at direct children only, in child order, and gives the first whose dynamic type is T,
    // or nullptr when there is none. A dialog nested deeper is not found.
    template <class T> static T* childOf(engine::Node* parent)
    {
        for (engine::Node* child : parent->getChildren())
            if (auto* found = dynamic_cast<T*>(child)) return found;
        return nullptr;
    }
};

TEST_F(LoginScreensTest, LoginReplyAskingForAnUpdateReturnsToTheUpdateStepNotTheHall)
{
    SceneLogin* login = runLogin(false);
    DialogUpdate* first = childOf<DialogUpdate>(login);
    ASSERT_NE(first, nullptr);
    // The scene opens with an update dialog of its own. Unless it is taken away first, the search
    // after the reply would find the old one and prove nothing.
    first->removeFromParent();
    director()->step(0);

    qv::rsp_login reply;
    reply.set_result(qv::rsp_login::RESULT_UPDATE);
    // Calling the mutable accessor is enough to mark the sub-message as present; its fields keep
    // their defaults.
    reply.mutable_updateinf();
    login->onRspLogin(reply);
    EXPECT_EQ(login->getChildByName(SceneLogin::LOADING_NAME), nullptr);
    EXPECT_NE(childOf<DialogUpdate>(login), nullptr);

    // A refused login (result 2) stays on the scene without hall entry either.
    qv::rsp_login refused;
    refused.set_result(2);
    login->onRspLogin(refused);
    EXPECT_EQ(login->getChildByName(SceneLogin::LOADING_NAME), nullptr);
}

TEST_F(LoginScreensTest, PlatformLoginAnswerReachesOnlyALiveLoginLayer)
{
    SceneLogin* login = runLogin(false);
    // Only the first two bars separate fields: 7 and 9 become the two indexes, and everything
    // after the second bar, "player|one", is the user name with its own bar kept.
    SceneLogin::login3rdBack(1, "7|9|player|one", login);
    GameUser* user = GameManager::getInstance()->getGameUser();
    EXPECT_EQ(user->loginSdkIndex, 7);
    EXPECT_EQ(user->realSdkIndex, 9);
    EXPECT_EQ(user->getUserName(), "player|one");

    // The scene went away before the platform answered: nothing is touched.
    director()->replaceScene(engine::Scene::create());
    director()->step(0);
    director()->step(0);
    // From here the pointer serves only as an address to look up. The check is an ASSERT because a
    // layer still alive would rightly accept the next answer and change the user.
    ASSERT_FALSE(SceneLogin::isAlive(login));
    SceneLogin::login3rdBack(1, "3|4|other", login);
    EXPECT_EQ(user->loginSdkIndex, 7);
    EXPECT_EQ(user->getUserName(), "player|one");
}

// The platform login goes first on purpose: it sets the flag to true, so the account login that
// follows has to clear it. In the other order a false left from the start would pass unnoticed.
TEST_F(LoginScreensTest, EachLoginTellsTheUserWhetherItGoesThroughThePlatform)
{
    SceneLogin* login = runLogin(false);
    GameUser* user = GameManager::getInstance()->getGameUser();
    engine::Node* wechat = engine::Node::create();
    // The sender's tag tells the click handler which kind of login was chosen, so a bare node can
    // stand for the button.
    wechat->setTag(SceneLogin::TAG_WECHAT_LOGIN);
    login->onClickNormalLogin(wechat);
    SceneLogin::login3rdBack(1, "7|9|player", login);
    EXPECT_TRUE(user->reloginUnchecked) << "a platform login";

    engine::Node* account = engine::Node::create();
    account->setTag(SceneLogin::TAG_ACCOUNT_LOGIN);
    login->onClickNormalLogin(account);
    login->onLogin();
    EXPECT_FALSE(user->reloginUnchecked) << "an account login";
}

TEST_F(LoginScreensTest, RegisteredAccountLogsInAfterThreeSecondsUnlessTouched)
{
    GameFlowLinks::setLoginPortOverride(1);  // nothing listens: the login attempt fails at once
    SceneLogin* login = runLogin(true);
    // Pass 0 lets the countdown run out; pass 1 cancels it part way. Each pass works on a fresh
    // dialog.
    for (int pass = 0; pass < 2; ++pass) {
        DialogChoseAccount* dialog = DialogChoseAccount::create(false, "127.0.0.1", 1);
        ASSERT_NE(dialog, nullptr);
        dialog->setLoginLayer(login);
        login->addChild(dialog);
        director()->step(0);
        GameUser* user = GameManager::getInstance()->getGameUser();
        // The reply carries only its result, so the name and password the dialog shows must come
        // from the user object and have to be set before the reply is handed in.
        user->setUserName("guest77");
        user->setPassWord("pw77");
        qv::rsp_register reply;
        reply.set_result(true);
        dialog->onRspRegister(reply);
        EXPECT_EQ(dialog->getAccountBox()->getText(), "guest77");
        EXPECT_EQ(dialog->getPasswordBox()->getText(), "pw77");
        ASSERT_TRUE(dialog->isAutoLoginArmed());
        // The waiting overlay is up during the countdown but must let touches through, since a
        // touch is what cancels the automatic login.
        EXPECT_NE(DialogWaiting::getInstance(nullptr, false)->getParent(), nullptr);
        EXPECT_FALSE(DialogWaiting::getInstance(nullptr, false)->blockTouches) << "touches still reach the dialog";
        if (pass == 0) {
            // Each frame counts its whole milliseconds (16 of 16.7): 187 frames make 2992 ms.
            stepFrames(187);
            EXPECT_TRUE(dialog->isAutoLoginArmed());
            // The 188th frame brings the count to 188 x 16 = 3008 ms, past the three seconds.
            stepFrames(1);
            EXPECT_FALSE(dialog->isAutoLoginArmed()) << "the automatic login did not run";
        } else {
            // 60 frames make 960 ms, so the countdown is still running when it is cancelled.
            stepFrames(60);
            dialog->cancelAutoLogin();  // what a touch or the start of editing does
            EXPECT_FALSE(dialog->isAutoLoginArmed());
            EXPECT_EQ(DialogWaiting::getInstance(nullptr, false)->getParent(), nullptr);
            // Another 200 frames make 3200 ms, long enough for a countdown that had survived the
            // cancel to expire.
            stepFrames(200);
            EXPECT_EQ(dialog->getAccountBox()->getText(), "guest77") << "the fields stay filled in";
        }
        dialog->removeFromParent();
        director()->step(0);
    }
}

TEST_F(LoginScreensTest, NoticeBoardStacksItsAnnouncementsFromTheTop)
{
    runLogin(false);
    GameUser* user = GameManager::getInstance()->getGameUser();
    engine::Node* empty = engine::Node::create();
    empty->setContentSize(engine::Size(400, 0));
    DialogNotice* board = DialogNotice::create(nullptr);
    ASSERT_NE(board, nullptr);
    board->createContent(empty);
    // Without announcements only the 10 point margin remains as height.
    EXPECT_FLOAT_EQ(empty->getContentSize().height, 10);

    user->addAnnoun(QuorGameObjAnnoun{"First", "Line one.", 0, 0});
    user->addAnnoun(QuorGameObjAnnoun{"Second", "Line two.", 0, 0});
    engine::Node* container = engine::Node::create();
    container->setContentSize(engine::Size(400, 0));
    board->createContent(container);
    const auto& children = container->getChildren();
    // Two announcements give four children, a title and a text for each.
    ASSERT_EQ(children.size(), 4u);
    // One 10 point margin plus 10 points per child: four children give 50 points of spacing on top
    // of their own heights.
    float height = 10;
    for (engine::Node* c : children) height += c->getContentSize().height + 10;
    EXPECT_FLOAT_EQ(container->getContentSize().height, height);
    // The first title's top is 10 points under the container's top; each next one 10 points lower.
    float top = height - 10;
    for (engine::Node* c : children) {
        // A child's position is its lower edge, so adding its height gives its top. With heights
        // 20, 40, 20 and 40 the container is 170 high, the tops are 160, 130, 80 and 50, and the
        // last child ends 10 points above the bottom.
        EXPECT_FLOAT_EQ(c->getPosition().y + c->getContentSize().height, top);
        top -= c->getContentSize().height + 10;
    }
}

}  // namespace
