// Every screen with an edit box, as a player uses it: a tap on the box, text typed through the
// engine's text input, then a tap on the screen's button with no return key in between. The request
// the loopback peer receives carries what was typed.
#include "tests/Classes/app/LobbyRoadFixture.h"
#include "tests/Classes/app/PeerRequests.h"

#include "dialog/LobbyIds.h"
#include "dialog/MaskedEditField.h"
#include "dialog/friends/DialogAddFriend.h"
#include "dialog/friends/DialogChat.h"
#include "dialog/friends/DialogWorldMsg.h"
#include "dialog/friends/FriendRow.h"
#include "dialog/friends/SceneDialogFriend.h"
#include "dialog/profile/DialogChoseName.h"
#include "dialog/profile/SceneDialogRole.h"
#include "dialog/reward/DialogCDKey.h"
#include "dialog/team/SceneDialogTeam.h"
#include "engine/base/RefPtr.h"
#include "engine/ui/EditBox.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItem.h"
#include "engine/ui/TextInput.h"
#include "scene/HeadItem.h"
#include "tests/peer/PeerFields.h"
#include "tests/peer/PeerSocialHandlers.h"

#include <functional>
#include <ostream>
#include <string>

namespace {

class TypedTextTest;

// One screen: how to open it, its edit box and its button, and where the typed text must arrive.
struct TypedScreen {
    const char* name;
    // Opens the screen from the lobby and hands back its edit box and its button (null on failure).
    std::function<void(TypedTextTest&, engine::EditBox**, engine::Node**)> open;
    const char* request;
    const char* field;
    const char* typed;
};

void PrintTo(const TypedScreen& screen, std::ostream* out)
{
    *out << screen.name;
}

class TypedTextTest : public LobbyRoadTest, public ::testing::WithParamInterface<TypedScreen> {
public:
    using LobbyRoadTest::lobby;
    using LobbyRoadTest::runFor;
    using LobbyRoadTest::runUntil;

    void SetUp() override
    {
        LobbyRoadTest::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_TRUE(useSampleResources());
        useOffscreenView("typed-text");
        // A rename card for the name choice, a friend for the private chat, a hall whose team mode
        // the player may enter.
        peer.setReply("qv.rsp_my_articles", "userid: 10001 articles { index: 1 itemid: 840002 itemcount: 1 }");
        peer.setReply("qv.rsp_my_friend", "userid: 10001 friends { userid: 100002 relation: 2 nick: \"Calm Owl\" "
                                          "iconid: 1006 grade: 2 sendgold: 0 online: 1 }");
        peer.setReply("qv.rsp_hall", R"(model {
  modeltype: 2
  obj { modelid: 61 status: 1 seq: 1 name: "Teams" maxplayer: 10 teammember: 5 playtime: 300 hasfog: true gradeid: 1 }
})");
        ASSERT_TRUE(enterLobby(kReturningLoginWithoutNotice));
    }

    // A tap at the middle of `node` as drawn, then a few frames.
    void tap(engine::Node* node)
    {
        ASSERT_NE(node, nullptr);
        tapCentre(node);
        runFor(0.05);
    }
    template <class T> T* dialog() const
    {
        for (engine::Node* child : lobby->getDialogLayer()->getChildren())
            if (auto* found = dynamic_cast<T*>(child)) return found;
        return nullptr;
    }
    // Waits for a side panel of type T to finish sliding in.
    template <class T> T* settledPanel(engine::Node* parent)
    {
        T* panel = nullptr;
        runUntil(
            [&] {
                for (engine::Node* child : parent->getChildren())
                    if ((panel = dynamic_cast<T*>(child))) break;
                return panel && panel->getSlide() == SidePanel::Slide::None;
            },
            5);
        return panel;
    }
    engine::Node* lobbyButton(int tag) const
    {
        if (engine::Node* item = lobby->getLobbyMenu()->getChildByTag(tag)) return item;
        for (engine::Node* child : lobby->getChildren())
            if (engine::Node* found = child->getChildByTag(tag)) return found;
        return nullptr;
    }
    // Requests of `type` whose field `path` reads `value`.
    size_t sent(const std::string& type, const std::string& path, const std::string& value) const
    {
        return peerrequests::countWhere(peer, type, path, value);
    }
};

const TypedScreen kScreens[] = {
    {"NameChoice",
     [](TypedTextTest& t, engine::EditBox** box, engine::Node** button) {
         t.tap(t.lobby->getHeadItem());
         auto* role = t.dialog<SceneDialogRole>();
         if (!role) return;
         t.tap(role->getButton(SceneDialogRole::TAG_CHANGE_NICK));
         if (auto* names = t.dialog<DialogChoseName>()) {
             *box = names->getField()->getEditBox();
             *button = names->getOkButton();
         }
     },
     "qv.req_change_nick", "nickname", "Tester"},
    {"AddFriend",
     [](TypedTextTest& t, engine::EditBox** box, engine::Node** button) {
         t.tap(t.lobbyButton(BTN_FRIEND));
         auto* panel = t.settledPanel<SceneDialogFriend>(t.lobby->getDialogLayer());
         if (!panel) return;
         t.tap(panel->getButton(SceneDialogFriend::TAG_ADD_FRIEND));
         if (auto* add = t.dialog<DialogAddFriend>()) {
             *box = add->getField()->getEditBox();
             *button = add->getOkButton();
         }
     },
     "qv.req_opt_friend", "touserid", "100002"},
    {"GiftCode",
     [](TypedTextTest& t, engine::EditBox** box, engine::Node** button) {
         t.tap(t.lobbyButton(BTN_CDKEY));
         if (auto* codes = t.dialog<DialogCDKey>()) {
             *box = codes->getEditBox();
             *button = codes->getOkButton();
         }
     },
     "qv.req_cdkey_award", "cdkey", "WELCOME-2024"},
    {"PrivateChat",
     [](TypedTextTest& t, engine::EditBox** box, engine::Node** button) {
         t.tap(t.lobbyButton(BTN_FRIEND));
         auto* panel = t.settledPanel<SceneDialogFriend>(t.lobby->getDialogLayer());
         FriendRow* owl = panel ? panel->findRow(qvpeer::kFriendlyPlayer) : nullptr;
         if (!owl) return;
         t.tap(owl->getButton(FriendRow::TAG_CHAT));
         if (auto* chat = t.settledPanel<DialogChat>(t.lobby->getDialogLayer())) {
             *box = chat->getEditBox();
             *button = chat->getSendButton();
         }
     },
     "qv.req_chat", "obj.msg", "Are you there?"},
    {"WorldChat",
     [](TypedTextTest& t, engine::EditBox** box, engine::Node** button) {
         t.tap(t.lobbyButton(BTN_CHAT_STRIP));
         if (auto* world = t.settledPanel<DialogWorldMsg>(t.lobby->getDialogLayer())) {
             *box = world->getEditBox();
             *button = world->getSendButton();
         }
     },
     "qv.req_world_chat", "msg", "Anyone for a match?"},
    {"TeamRoomChat",
     [](TypedTextTest& t, engine::EditBox** box, engine::Node** button) {
         t.tap(t.lobbyButton(BTN_TEAM_61));
         SceneDialogTeam* room = nullptr;
         t.runUntil(
             [&] {
                 return (room = dynamic_cast<SceneDialogTeam*>(
                             t.lobby->getDialogLayer()->getChildByTag(TAG_DIALOG_TEAM))) != nullptr;
             },
             10);
         if (!room) return;
         t.runFor(0.3);
         t.tap(room->getButton(SceneDialogTeam::TAG_WORLD_CHAT));
         if (auto* world = t.settledPanel<DialogWorldMsg>(room)) {
             *box = world->getEditBox();
             *button = world->getSendButton();
         }
     },
     "qv.req_world_chat", "msg", "Room 88 needs two"},
};

TEST_P(TypedTextTest, TextTypedThenTheButtonPressedIsTheTextSent)
{
    const TypedScreen& screen = GetParam();
    engine::EditBox* box = nullptr;
    engine::Node* button = nullptr;
    screen.open(*this, &box, &button);
    ASSERT_NE(box, nullptr) << "the screen did not open";
    ASSERT_NE(button, nullptr);

    tap(box);
    ASSERT_TRUE(box->isEditing()) << "the tap did not reach the edit box";
    engine::TextInput* input = engine::TextInput::getInstance();
    while (!box->getText().empty()) input->deleteBackward();
    ASSERT_TRUE(input->insertText(screen.typed));

    // No return key: the button itself must take the text. The screen may close on it: the box is
    // held to be looked at afterwards.
    const engine::RefPtr<engine::EditBox> held(box);
    tap(button);
    EXPECT_FALSE(box->isEditing()) << "pressing the button ends the editing";
    EXPECT_TRUE(runUntil([&] { return sent(screen.request, screen.field, screen.typed) == 1; }, 5))
        << screen.request << " never carried \"" << screen.typed << "\"";
    EXPECT_EQ(peer.problems(), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(EveryEditBox, TypedTextTest, ::testing::ValuesIn(kScreens),
                         [](const ::testing::TestParamInfo<TypedScreen>& info) { return info.param.name; });

}  // namespace
