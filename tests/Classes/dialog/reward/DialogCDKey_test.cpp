// The gift-code box: its own reply handler, the local refusals and what each reply does.
#include "dialog/reward/DialogCDKey.h"

#include "tests/Classes/Widget/MainLayerScene.h"
#include "tests/Classes/dialog/DialogTestFixture.h"

#include "Widget/DialogWaiting.h"
#include "core/GameDelegate.h"
#include "dialog/ArticleIcon.h"
#include "dialog/reward/DialogShowAwards.h"
#include "engine/ui/EditBox.h"
#include "engine/ui/MenuItem.h"
#include "msg_cdkey.pb.h"

namespace {

// Tests the gift-code box by pressing its buttons or calling its handlers, and by passing made-up
// replies straight to its reply method. Results are read from the outside: the waiting overlay,
// toasts, sounds, the box's parent and the awards list on the dialog layer. The game manager holds
// the handler for the reply type, so much depends on the box registering and withdrawing it at the
// right moments. The overlay and the layer are shared, so loops over cases clean up both before
// going on.
constexpr int kGold = 800001;

class DialogCDKeyTest : public DialogTest {
protected:
    void SetUp() override
    {
        DialogTest::SetUp();
        // Texts for the toasts ("text <id>"): an empty text shows no toast.
        writeNumberedTexts();
    }
    DialogCDKey* open()
    {
        DialogCDKey* box = DialogCDKey::create();
        EXPECT_NE(box, nullptr);
        GameComm::addDialogSceneToMainLayer(box);
        return box;
    }
    // The result and the items are set independently, so a refusal can still carry items. Each
    // pair is an item id and its count.
    static qv::rsp_cdkey_award reply(bool result, std::vector<std::pair<int, int>> items)
    {
        qv::rsp_cdkey_award rsp;
        rsp.set_userid(10001);
        rsp.set_result(result);
        for (const auto& item : items) {
            qv::obj_itemcnt* entry = rsp.add_items();
            entry->set_itemid(item.first);
            entry->set_itemcount(item.second);
        }
        return rsp;
    }
    // Looks through the direct children only and returns the first awards list, or null when none
    // is open.
    DialogShowAwards* awardsShown() const
    {
        for (engine::Node* child : dialogLayer()->getChildren())
            if (auto* awards = dynamic_cast<DialogShowAwards*>(child)) return awards;
        return nullptr;
    }
    static bool waitingShown() { return DialogWaiting::getInstance(nullptr, false)->getParent() != nullptr; }
    // The box whose handler the hub holds for the reply type, or null.
    static void* handlerOwner()
    {
        // The lookup goes by message type. The owner comes back as a bare pointer, good only for
        // comparing its address with a box.
        GameDelegateBase* handler = GameManager::getInstance()->getMsgHandler<qv::rsp_cdkey_award>();
        return handler ? handler->GetObject() : nullptr;
    }
    static bool handlerRegistered() { return handlerOwner() != nullptr; }
};

TEST_F(DialogCDKeyTest, HandlerLivesExactlyAsLongAsTheBox)
{
    EXPECT_FALSE(handlerRegistered());
    DialogCDKey* box = open();
    EXPECT_EQ(handlerOwner(), box);
    box->onClickClose(nullptr);
    settle();
    EXPECT_FALSE(handlerRegistered());

    // A box that goes while a newer one is open leaves the newer one's handler in place.
    DialogCDKey* older = open();
    // This reference keeps the older box alive after it leaves the layer, so it can't be destroyed
    // before the release below. By then the newer box has registered its own handler.
    older->retain();
    older->removeFromParent();
    DialogCDKey* newer = open();
    EXPECT_EQ(handlerOwner(), newer);
    older->release();
    // The older box must withdraw the handler only if it is still its own; clearing it by message
    // type alone would leave the newer box without replies.
    EXPECT_EQ(handlerOwner(), newer);
    newer->onClickClose(nullptr);
    settle();
    EXPECT_FALSE(handlerRegistered());
}

TEST_F(DialogCDKeyTest, EmptyCodeIsRefusedWithTheHint)
{
    DialogCDKey* box = open();
    takeSounds();
    static_cast<engine::MenuItem*>(box->getOkButton())->activate();
    EXPECT_EQ(takeSounds(), std::vector<int>{SOUND_OK});
    // The numbered texts make the toast show which text id was used, here 289.
    EXPECT_EQ(widgettest::toastTextsOn(lobby), std::vector<std::string>{"text 289"});
    EXPECT_FALSE(waitingShown()) << "nothing was asked";
    EXPECT_EQ(box->getParent(), dialogLayer());
}

TEST_F(DialogCDKeyTest, CodeLengthLimit)
{
    // The limit counts characters, not bytes: the accented code is 64 characters in 128 bytes and
    // is still sent, while 65 plain letters are refused.
    struct Case {
        const char* what;
        std::string code;
        bool sent;
    };
    std::string accented;
    for (int i = 0; i < 64; ++i) accented += "\xc3\xa9";  // 64 two-byte characters
    const Case cases[] = {
        {"64 characters", std::string(64, 'A'), true},
        {"64 two-byte characters", accented, true},
        {"65 characters", std::string(65, 'A'), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DialogCDKey* box = open();
        // Created anew for each case, so a log line from an earlier refusal is not counted again.
        testsupport::LogCapture log;
        // Called directly, because text put through the edit box would be cut to 64 and the
        // 65-character case could never arise.
        box->onReqAward(c.code);
        EXPECT_EQ(waitingShown(), c.sent);
        EXPECT_EQ(log.count("longer than 64"), c.sent ? 0 : 1);
        // The overlay is shared between boxes; left up after a sent code, it would make the next
        // case look as if it had been sent too.
        DialogWaiting::hide();
        box->removeFromParent();
        settle();
    }
    // The box itself cuts typed text at the limit.
    DialogCDKey* box = open();
    box->getEditBox()->setText(std::string(80, 'B'));
    EXPECT_EQ(box->getEditBox()->getText(), std::string(64, 'B'));
}

TEST_F(DialogCDKeyTest, Replies)
{
    seedArticles({{kGold, "icon_gold"}});
    struct Case {
        const char* what;
        bool result;
        std::vector<std::pair<int, int>> items;
        bool closes;
    };
    // The refusal carries the same items as the first case, so only the result flag can explain
    // why no list opens. The empty success shows that the list opens even with nothing in it.
    const Case cases[] = {
        {"redeemed with items", true, {{kGold, 300}}, true},
        {"redeemed without items", true, {}, true},
        {"refused", false, {{kGold, 300}}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DialogCDKey* box = open();
        box->getEditBox()->setText("GIFT 2024");
        // Sends the code first, so that the overlay is up and its removal by the reply can be
        // seen.
        box->onClickSure(nullptr);
        EXPECT_TRUE(waitingShown());
        qv::rsp_cdkey_award rsp = reply(c.result, c.items);
        box->onRspAward(rsp);
        EXPECT_FALSE(waitingShown());
        DialogShowAwards* awards = awardsShown();
        // The box closing and the awards list opening go together: both happen on success, neither
        // on a refusal.
        EXPECT_EQ(box->getParent() == nullptr, c.closes);
        EXPECT_EQ(awards != nullptr, c.closes);
        // The slot is looked at only when items were sent, since the redeemed case without items
        // has no count to compare.
        if (awards && !c.items.empty()) {
            ASSERT_NE(awards->getSlot(0), nullptr);
            EXPECT_EQ(static_cast<ArticleIcon*>(awards->getSlot(0))->getCountLabel()->getString(), "x300");
        }
        if (!c.closes) {
            EXPECT_EQ(box->getEditBox()->getText(), "GIFT 2024") << "kept for correction";
        }
        while (dialogLayer()->getChildrenCount() > 0) dialogLayer()->getChildren().back()->removeFromParent();
        settle();
    }
}

TEST_F(DialogCDKeyTest, BackKeyClosesSilentlyTheCloseButtonWithItsSound)
{
    DialogCDKey* box = open();
    // Drops the sounds of opening, so that what is taken below belongs to the closing alone.
    takeSounds();
    backKey();
    EXPECT_EQ(box->getParent(), nullptr);
    EXPECT_EQ(takeSounds(), std::vector<int>{});
    settle();
    box = open();
    static_cast<engine::MenuItem*>(box->getCloseButton())->activate();
    // The parent is read right after the press, with no frames run in between, so closing has to
    // happen within the button's own callback.
    EXPECT_EQ(box->getParent(), nullptr);
    EXPECT_EQ(takeSounds(), std::vector<int>{SOUND_CLOSE});
}

}  // namespace
