// The friends and chat panels' decisions, tabled.
#include "dialog/friends/SocialRules.h"

#include <gtest/gtest.h>

namespace {

using namespace SocialRules;

// Checks the pure decision functions behind the friends and chat panels by calling them with plain
// values, so no scene, service or network is involved. Most tests walk a table of cases and print
// the case's inputs when an expectation fails. They cover what a friend reply does to a list row,
// the order of the list, the id typed to add a friend, the scroll offset after a new chat line,
// the action of a tap on a head, and brace escaping. The tests share no state, so their order
// doesn't matter.
TEST(SocialRules, FriendReplyChangesTheRowByOperationAndRelation)
{
    struct Case {
        int opt;
        bool hasRow;
        int relation;
        RowChange change;
    };
    // hasRow decides between the two outcomes of a keeping operation, Add without a row and
    // Refresh with one. A removal with no row to remove gives None, so a late reply for a friend
    // already gone changes nothing.
    const Case cases[] = {
        // Asking, a pushed change, accepting and sending gold add or refresh; relation 0 takes the row away.
        {kOptAsk, false, kRelationNone, RowChange::None},
        {kOptAsk, false, kRelationFriend, RowChange::Add},
        {kOptPushed, false, kRelationAsked, RowChange::Add},
        {kOptPushed, true, kRelationFriend, RowChange::Refresh},
        {kOptAccept, true, kRelationFriend, RowChange::Refresh},
        {kOptAccept, true, kRelationNone, RowChange::Remove},
        {kOptSendGold, true, kRelationFriend, RowChange::Refresh},
        {kOptSendGold, false, kRelationNone, RowChange::None},
        // Deleting and refusing remove whatever the relation says.
        {kOptDelete, true, kRelationFriend, RowChange::Remove},
        {kOptDelete, false, kRelationFriend, RowChange::None},
        {kOptRefuse, true, kRelationAsked, RowChange::Remove},
        // Unknown operations only re-lay out.
        {6, true, kRelationFriend, RowChange::None},
        {-1, false, kRelationFriend, RowChange::None},
    };
    for (const Case& c : cases)
        EXPECT_EQ(rowChangeFor(c.opt, c.hasRow, c.relation), c.change)
            << "opt " << c.opt << " row " << c.hasRow << " relation " << c.relation;
}

TEST(SocialRules, OnlineFriendsComeFirstEachGroupInItsOrder)
{
    EXPECT_EQ(onlineFirst({}), std::vector<int>{});
    // The result holds indices into the input: 1 and 3 are online and lead, then 0 and 2 follow.
    // Neither group is re-sorted.
    EXPECT_EQ(onlineFirst({false, true, false, true}), (std::vector<int>{1, 3, 0, 2}));
    EXPECT_EQ(onlineFirst({true, true}), (std::vector<int>{0, 1}));
    EXPECT_EQ(onlineFirst({false, false, true}), (std::vector<int>{2, 0, 1}));
}

TEST(SocialRules, AddFriendIdIsSixDigitsAboveZero)
{
    struct Case {
        const char* text;
        FriendId result;
        int value;
    };
    // The signed and the space-led text are six characters long, so a length check followed by a
    // lenient number parser would let them through. The wide digit takes three bytes and with
    // "234" also makes six. Its literal is split because a hex escape would otherwise swallow the
    // digits after it.
    const Case cases[] = {
        {"", FriendId::Empty, 0},
        {"12345", FriendId::Malformed, 0},
        {"1234567", FriendId::Malformed, 0},
        {"12a456", FriendId::Malformed, 0},
        {"000000", FriendId::Malformed, 0},
        {"-12345", FriendId::Malformed, 0},
        {" 12345", FriendId::Malformed, 0},
        {"1234567890", FriendId::Malformed, 0},
        {"\xef\xbc\x91"
         "234",
         FriendId::Malformed, 0},  // a wide digit is not a digit
        {"123456", FriendId::Ok, 123456},
        {"000001", FriendId::Ok, 1},
        {"999999", FriendId::Ok, 999999},
    };
    for (const Case& c : cases) {
        // Starts at a value no case expects, so a parser that reports Ok without writing the
        // number is caught. For the other results the output is left unchecked.
        int value = -1;
        EXPECT_EQ(parseFriendId(c.text, &value), c.result) << c.text;
        if (c.result == FriendId::Ok) {
            EXPECT_EQ(value, c.value) << c.text;
        }
    }
}

TEST(SocialRules, WorldChatKeepsTheNewestOrTheLinesBeingRead)
{
    struct Case {
        const char* what;
        float oldY, item, total, view;
        float y;
    };
    // Offset 0 rests the newest line on the view's bottom, and a negative offset means the reader
    // has scrolled up. The total already counts the new line. Scrolled up, the offset drops by the
    // line's height, -120 - 40 = -160, but not below view - total: -300 - 50 would be -350, and
    // 400 - 690 stops it at -290.
    const Case cases[] = {
        {"shorter than the view: lines from the top", 300, 40, 200, 400, 200},
        {"exactly the view's height", 40, 40, 400, 400, 0},
        {"at the newest line: stays there", 0, 40, 600, 400, 0},
        {"scrolled up: the same lines stay in view", -120, 40, 600, 400, -160},
        {"growing past the view: every line was in view, the newest stays", 30, 50, 420, 400, 0},
        {"growing past the view by less than the line", 60, 50, 410, 400, 0},
        {"scrolled up by less than the line", -10, 50, 700, 400, -60},
        {"reading the oldest line as it goes for the new one: the oldest kept", -300, 50, 690, 400, -290},
    };
    for (const Case& c : cases) EXPECT_FLOAT_EQ(worldOffsetAfterLine(c.oldY, c.item, c.total, c.view), c.y) << c.what;
    // A short list is lifted to the top of the view, 400 - 100 = 300. A list taller than the view
    // gets 0, not a negative offset.
    EXPECT_FLOAT_EQ(listOffsetFor(100, 400), 300);
    EXPECT_FLOAT_EQ(listOffsetFor(400, 400), 0);
    EXPECT_FLOAT_EQ(listOffsetFor(900, 400), 0);
}

TEST(SocialRules, HeadTapRouting)
{
    constexpr int own = 10001;
    struct Case {
        int from;
        bool captain;
        bool isFriend;
        HeadTap action;
    };
    // Ids of zero or below and the player's own id are ruled out before the captain flag counts.
    // After that a captain invites friend and stranger alike, so the friend flag matters only for
    // a player who isn't captain.
    const Case cases[] = {
        {0, false, false, HeadTap::Nothing},           {-5, true, false, HeadTap::Nothing},
        {own, false, false, HeadTap::Nothing},         {own, true, true, HeadTap::Nothing},
        {100002, false, true, HeadTap::AlreadyFriend}, {100003, false, false, HeadTap::AddFriend},
        {100002, true, true, HeadTap::Invite},         {100003, true, false, HeadTap::Invite},
    };
    for (const Case& c : cases)
        EXPECT_EQ(headTapAction(c.from, own, c.captain, c.isFriend), c.action)
            << c.from << " captain " << c.captain << " friend " << c.isFriend;
}

TEST(SocialRules, PlainTextDoublesEveryBrace)
{
    EXPECT_EQ(plainText("hi"), "hi");
    // Closing braces stay single. An input that already has two opening braces gets four, so text
    // must pass through this once, not twice.
    EXPECT_EQ(plainText("{c #ff0000}x{/c}"), "{{c #ff0000}x{{/c}");
    EXPECT_EQ(plainText("{{i a}"), "{{{{i a}");
}

}  // namespace
