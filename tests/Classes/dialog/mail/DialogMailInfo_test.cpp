// The mail reader: its header for system and player mails, a body that scrolls only when taller than
// its window, a player's markup shown as typed, and take without attachments sending nothing.
#include "dialog/mail/DialogMailInfo.h"

#include "tests/Classes/Widget/MainLayerScene.h"
#include "tests/Classes/dialog/DialogTestFixture.h"
#include "tests/Classes/dialog/mail/MailSeed.h"

#include "Widget/DialogWaiting.h"
#include "Widget/WidgetRichText.h"
#include "engine/render/Label.h"
#include "engine/ui/ScrollView.h"

namespace {

using mailseed::Mail;

// Checks the mail reader by opening it on a single seeded mail and reading back its header, body,
// take button and attachments. Each test goes through open(), which puts the mail into the
// PlayerMailManager singleton, builds the reader from the record found under the mail's index and
// hangs it on the main layer. The tests then call the click handlers directly and look at the
// sounds, the toasts, the waiting block and the reader's parent. SetUp writes the texts before a
// reader exists, so labels can be compared as "text <id>".
class DialogMailInfoTest : public DialogTest {
protected:
    void SetUp() override
    {
        DialogTest::SetUp();
        mailseed::texts(dir.path());
        // 800001 is the one article seeded here; the last test relies on 812345 staying unknown.
        seedArticles({{800001, "icon_gold"}});
    }
    DialogMailInfo* open(const Mail& mail)
    {
        mailseed::mailbox({mail});
        DialogMailInfo* reader =
            DialogMailInfo::create(PlayerMailManager::getInstance()->getMailByMailIndex(mail.index));
        EXPECT_NE(reader, nullptr);
        GameComm::addDialogSceneToMainLayer(reader);
        return reader;
    }
    // Joins the strings of the direct Label children in order, so a body split into several
    // coloured pieces still compares as one line of text. Other kinds of children are skipped.
    static std::string shownText(engine::Node* body)
    {
        std::string out;
        for (engine::Node* part : body->getChildren())
            if (auto* label = dynamic_cast<engine::Label*>(part)) out += label->getString();
        return out;
    }
    static bool waitingShown() { return DialogWaiting::getInstance(nullptr, false)->getParent() != nullptr; }
};

TEST_F(DialogMailInfoTest, TheHeaderNamesThePlayerOrTheSystem)
{
    DialogMailInfo* fromPlayer = open({1, 20002, "hi", "", {}, "Owl"});
    EXPECT_EQ(static_cast<engine::Label*>(fromPlayer->getHeader())->getString(), "text 95 Owl");
    // A fromuid of 0 marks a system mail: text 100 takes the sender's place and the nickname is
    // not shown.
    DialogMailInfo* fromSystem = open({2, 0, "news", "", {}, "ignored"});
    EXPECT_EQ(static_cast<engine::Label*>(fromSystem->getHeader())->getString(), "text 95 text 100");
}

TEST_F(DialogMailInfoTest, APlayersMarkupIsShownAsTypedASystemMailKeepsItsOwn)
{
    const std::string body = "see {c #ff0000}red{/c}";
    // Both mails carry the same body, so the sender alone decides: uid 20002 keeps the braces as
    // plain characters, uid 0 has them parsed away, leaving "see red".
    EXPECT_EQ(shownText(open({1, 20002, "t", body, {}})->getBody()), body);
    EXPECT_EQ(shownText(open({2, 0, "t", body, {}})->getBody()), "see red");
}

TEST_F(DialogMailInfoTest, OnlyABodyTallerThanItsWindowScrollsStartingAtItsFirstLine)
{
    struct Case {
        const char* name;
        int lines;
        bool scrolls;
    };
    for (const Case& c : {Case{"one line", 1, false}, Case{"five lines", 5, false}, Case{"nine lines", 9, true}}) {
        SCOPED_TRACE(c.name);
        std::string text;
        // The break goes before every line but the first, so nine lines hold eight breaks and no
        // empty line at the end adds height.
        for (int i = 0; i < c.lines; ++i) text += (i ? "\n" : "") + std::string("line");
        DialogMailInfo* reader = open({1, 0, "t", text, {}});
        engine::Node* body = reader->getBody();
        ASSERT_NE(body, nullptr);
        const float h = body->getContentSize().height;
        EXPECT_EQ(h > DialogMailInfo::BODY_MAX_HEIGHT, c.scrolls) << "height " << h;
        const float bodyLabelY = DialogMailInfo::INNER_HEIGHT - 30 - 40;
        if (c.scrolls) {
            engine::ScrollView* view = reader->getBodyView();
            ASSERT_NE(view, nullptr);
            EXPECT_EQ(view->getViewSize(), engine::Size(560, 165));
            EXPECT_EQ(view->getPosition(), engine::Vec2(125, bodyLabelY - 165 - 5));
            // The offset is negative for a tall body: a height of 200 would give -35, hanging the
            // surplus below the window so that the tops meet.
            EXPECT_EQ(view->getContentOffset().y, 165 - h) << "the first line at the window's top";
        } else {
            EXPECT_EQ(reader->getBodyView(), nullptr);
            // A short body has no view around it, so its position depends on its own height: its
            // top stays 5 below bodyLabelY however many lines it has.
            EXPECT_EQ(body->getPosition(), engine::Vec2(125, bodyLabelY - h - 5));
        }
        reader->removeFromParent();
        settle();
    }
}

TEST_F(DialogMailInfoTest, TakingFromAMailWithoutAttachmentsOnlyToasts)
{
    DialogMailInfo* reader = open({1, 0, "t", "", {}});
    EXPECT_EQ(reader->getTakeButton()->getTag(), DialogMailInfo::TAG_TAKE_NOTHING);
    // Drains the sounds recorded so far, so the next call returns the click's alone.
    takeSounds();
    reader->onClickGet(nullptr);
    EXPECT_EQ(takeSounds(), std::vector<int>{SOUND_TAKE});
    EXPECT_EQ(widgettest::toastTextsOn(lobby), std::vector<std::string>{"text 253"});
    EXPECT_FALSE(waitingShown()) << "nothing was asked";
    EXPECT_EQ(reader->getParent(), dialogLayer()) << "the reader stays open";
}

TEST_F(DialogMailInfoTest, DeleteAndTakeCloseAtOnceBehindTheWaitingBlock)
{
    for (bool deleting : {true, false}) {
        SCOPED_TRACE(deleting ? "delete" : "take");
        DialogMailInfo* reader = open({1, 0, "t", "", {{800001, 5}, {812345, 1}}});
        EXPECT_EQ(reader->getTakeButton()->getTag(), DialogMailInfo::TAG_TAKE_ITEMS);
        EXPECT_NE(reader->getAttachment(0), nullptr);
        EXPECT_EQ(reader->getAttachment(1), nullptr) << "the unknown article is left out";
        takeSounds();
        deleting ? reader->onClickDelete(nullptr) : reader->onClickGet(nullptr);
        EXPECT_EQ(takeSounds(), std::vector<int>{deleting ? SOUND_DELETE : SOUND_TAKE});
        EXPECT_TRUE(waitingShown());
        settle();
        EXPECT_EQ(dialogLayer()->getChildrenCount(), 0u);
        // No reply arrives here to end the waiting. Left up, the block would let the next round's
        // waitingShown() pass without the take having raised it.
        DialogWaiting::hide();
    }
}

}  // namespace
