// The profile: the nickname dot rule, the labels following the nickname and head replies, the box
// touch, and the account-change box.
#include "dialog/profile/SceneDialogRole.h"

#include "tests/Classes/dialog/DialogTestFixture.h"
#include "tests/Classes/dialog/mail/MailSeed.h"
#include "tests/Classes/dialog/profile/ProfileSeed.h"

#include "Widget/DialogCommon.h"
#include "Widget/DialogWaiting.h"
#include "core/GameComm.h"
#include "data/PlayerLocalDataManager.h"
#include "data/QuorGameObjUser.h"
#include "dialog/profile/DialogBoxInfo.h"
#include "dialog/profile/DialogChoseHead.h"
#include "dialog/profile/DialogChoseName.h"
#include "engine/render/Label.h"
#include "engine/render/Sprite.h"
#include "engine/ui/MenuItem.h"
#include "msg_head.pb.h"
#include "msg_quorhall.pb.h"

namespace {

// Opens the profile on seeded data and feeds it server replies by calling the managers' reply
// handlers directly. A reply first changes the stored user or the head marks, and the profile's
// labels and dots are checked after a frame has been stepped. The button tests pass the button
// itself to the profile's handlers and find the resulting pop-up as the last child of the dialog
// layer. User data that a test needs different from SetUp is set before open.
class SceneDialogRoleTest : public DialogTest {
protected:
    void SetUp() override
    {
        DialogTest::SetUp();
        mailseed::texts(dir.path());
        // "Fox" does not read as the user id 10001, so the nickname button starts without a dot;
        // the icon keeps its default of 1001.
        profileseed::profile("Fox");
        profileseed::heads(3, {1001, 1002});
    }
    SceneDialogRole* open()
    {
        SceneDialogRole* role = SceneDialogRole::create();
        EXPECT_NE(role, nullptr);
        GameComm::addDialogSceneToMainLayer(role);
        // Runs one frame with no time passing, so that the dots and labels are up to date before a
        // test looks at them.
        stepFrames(1, 0);
        return role;
    }
    // The dot is a child of its button with a fixed tag, so its presence alone tells whether it is
    // shown.
    static bool dotOn(engine::Node* button) { return button->getChildByTag(GameComm::TAG_NOTICE_RED) != nullptr; }
    static QuorGameObjUser* own() { return GameManager::getInstance()->getGameUser()->getGameUserdata(); }
};

TEST(NicknameNeverChosen, TheWholeNicknameMustReadAsTheUserId)
{
    struct Case {
        const char* nickname;
        bool neverChosen;
    };
    // The text must be digits alone and their value must equal 10001, so a leading zero passes
    // while a sign, a space or trailing letters fail. The last entry has 20 digits, more than 64
    // bits can hold, and has to give false instead of wrapping round to some id.
    const Case cases[] = {
        {"10001", true},   {"010001", true},  {"10002", false}, {"123abc", false}, {"10001 ", false},
        {" 10001", false}, {"+10001", false}, {"", false},      {"Guest", false},  {"99999999999999999999", false},
    };
    for (const Case& c : cases) {
        QuorGameObjUser profile;
        profile.userid = 10001;
        profile.nickname = c.nickname;
        EXPECT_EQ(SceneDialogRole::nicknameNeverChosen(profile), c.neverChosen) << '"' << c.nickname << '"';
    }
}

TEST_F(SceneDialogRoleTest, TheNicknameDotStaysUntilANameIsChosen)
{
    // Seeds a nickname equal to the user id, the state in which no name has been chosen yet.
    profileseed::profile("10001");
    SceneDialogRole* role = open();
    engine::Node* nick = role->getButton(SceneDialogRole::TAG_CHANGE_NICK);
    EXPECT_TRUE(dotOn(nick));
    // The dot sits 22 points in from the right and top edges, measured from the button's own size.
    EXPECT_EQ(nick->getChildByTag(GameComm::TAG_NOTICE_RED)->getPosition(),
              engine::Vec2(nick->getContentSize().width - 22, nick->getContentSize().height - 22));

    qv::rsp_change_nick refused;
    // Any result other than 0 stands for a refusal here. The frame is stepped all the same, so
    // that a wrong change of the label would have had time to show.
    refused.set_result(2);
    GameManager::getInstance()->getGameUser()->onRspChangeNick(refused);
    stepFrames(1, 0);
    EXPECT_TRUE(dotOn(nick));
    EXPECT_EQ(role->getNicknameLabel()->getString(), "10001") << "a refusal leaves the label";

    qv::rsp_change_nick accepted;
    accepted.set_result(0);
    accepted.set_nickname("Swift");
    GameManager::getInstance()->getGameUser()->onRspChangeNick(accepted);
    stepFrames(1, 0);
    EXPECT_FALSE(dotOn(nick));
    EXPECT_EQ(role->getNicknameLabel()->getString(), "Swift");
}

TEST_F(SceneDialogRoleTest, TheHeadDotFollowsTheNewHeadMarks)
{
    SceneDialogRole* role = open();
    engine::Node* head = role->getButton(SceneDialogRole::TAG_CHANGE_HEAD);
    EXPECT_FALSE(dotOn(head));
    // The mark is added while the profile is already open, so the dot has to follow the marks from
    // frame to frame and not just be set once when the button is built.
    PlayerLocalDataManager::getInstance()->appendNewHead(1002);
    stepFrames(1, 0);
    EXPECT_TRUE(dotOn(head));
    PlayerLocalDataManager::getInstance()->removeNewHead(1002);
    stepFrames(1, 0);
    EXPECT_FALSE(dotOn(head));
}

TEST_F(SceneDialogRoleTest, AHeadReplyStoresTheIdAndTheWaitingBlockGoes)
{
    SceneDialogRole* role = open();
    DialogWaiting::show();
    qv::rsp_change_head reply;
    // The head reply holds its result in a nested message, unlike the nickname reply, where result
    // is a plain field.
    reply.mutable_result()->set_result(0);
    reply.set_headid(1002);
    GameHeadManager::getInstance()->onRspChangeHead(reply);
    // The icon was 1001 before, so 1002 can only come from the reply. No frame is stepped in
    // between: the id is stored and the waiting block removed within the handler's call.
    EXPECT_EQ(own()->icon, 1002);
    EXPECT_EQ(DialogWaiting::getInstance(nullptr, false)->getParent(), nullptr);
    EXPECT_NE(role->getHeadSprite(), nullptr);
}

TEST_F(SceneDialogRoleTest, ListenersGoWithTheProfile)
{
    SceneDialogRole* role = open();
    // Once settle has run, role must not be used any more. The two replies that follow would reach
    // a destroyed profile if it were still registered as a listener, so getting through them is
    // the main check.
    role->onMenuCallBack(role->getButton(SceneDialogRole::TAG_CLOSE));
    settle();
    ASSERT_EQ(dialogLayer()->getChildrenCount(), 0u);
    qv::rsp_change_nick accepted;
    accepted.set_result(0);
    accepted.set_nickname("Owl");
    GameManager::getInstance()->getGameUser()->onRspChangeNick(accepted);
    qv::rsp_change_head head;
    head.mutable_result()->set_result(0);
    head.set_headid(1001);
    GameHeadManager::getInstance()->onRspChangeHead(head);
    // The user data takes the new name without a profile on screen, since storing it does not
    // depend on the pop-up.
    EXPECT_EQ(own()->nickname, "Owl");
}

TEST_F(SceneDialogRoleTest, ButtonsOpenTheirPopUps)
{
    SceneDialogRole* role = open();
    // Pop-ups stack on the dialog layer in the order they are opened, so back() is the newest one.
    // The earlier ones stay open underneath while the next button is handled.
    role->onMenuCallBack(role->getButton(SceneDialogRole::TAG_CHANGE_NICK));
    EXPECT_NE(dynamic_cast<DialogChoseName*>(dialogLayer()->getChildren().back()), nullptr);
    role->onMenuCallBack(role->getButton(SceneDialogRole::TAG_CHANGE_HEAD));
    EXPECT_NE(dynamic_cast<DialogChoseHead*>(dialogLayer()->getChildren().back()), nullptr);

    // Cancelling the account-change box leaves the profile open.
    role->onMenuCallBack(role->getButton(SceneDialogRole::TAG_CHANGE_ACCOUNT));
    auto* box = dynamic_cast<DialogCommon*>(dialogLayer()->getChildren().back());
    ASSERT_NE(box, nullptr);
    box->onMenuCancelClick(nullptr);
    settle();
    EXPECT_EQ(role->getParent(), dialogLayer());
}

TEST_F(SceneDialogRoleTest, OnlyBoxArticlesOpenTheBoxContents)
{
    seedArticles({{880001, "box_gift"}, {800001, "icon_gold"}});
    struct Case {
        int article;
        bool opens;
    };
    for (const Case& c : {Case{880001, true}, Case{800001, false}}) {
        SCOPED_TRACE(c.article);
        // The award is set before open, because the profile builds its boxes from the user data.
        // Id 880001 belongs to class 88 and opens its contents; 800001 is gold and gets a picture
        // that merely clicks.
        own()->end_awardid = c.article;
        SceneDialogRole* role = open();
        engine::Node* box = role->getBox(0);
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(role->getBox(1), nullptr) << "no lower box article";
        takeSounds();
        // Counted after the profile was added, so the expected growth is exactly the contents
        // pop-up.
        const size_t before = dialogLayer()->getChildrenCount();
        role->onClickBox(box);
        EXPECT_EQ(takeSounds(), std::vector<int>{SOUND_CLICK});
        EXPECT_EQ(dialogLayer()->getChildrenCount(), before + (c.opens ? 1 : 0));
        if (c.opens) {
            EXPECT_NE(dynamic_cast<DialogBoxInfo*>(dialogLayer()->getChildren().back()), nullptr);
        }
        // Takes down the profile and any contents pop-up together, leaving the layer empty for the
        // next case.
        dialogLayer()->removeAllChildren();
        settle();
    }
}

}  // namespace
