/*
 * Builds chat lines from raw text and checks the fields they end up with: the text to show, the
 * invite flag and the room number. The base data manager is checked only in its fresh state, where
 * it is not complete and load() fails.
 */
#include "data/QuorGameObjWorldMsg.h"

#include "data/GameBaseDataMgr.h"

#include <gtest/gtest.h>

TEST(QuorGameObjWorldMsg, SplitsTheTaggedInvitationFromTheShownText)
{
    // Without an opening tag followed by a closing one, the text stays whole. With both, only what
    // follows the closing tag is shown, so the leading "pre" is dropped. The flag needs "roomid"
    // between the tags; a number that is malformed or above 2147483647 leaves the flag at 1 and
    // the room at 0.
    const struct {
        const char* text;
        const char* shown;
        int invite;
        int roomid;
    } cases[] = {
        {"hello all", "hello all", 0, 0},
        {"<reseaon>roomid=42</reseaon>join us", "join us", 1, 42},
        {"<reseaon>roomid=42", "<reseaon>roomid=42", 0, 0},                        // no closing tag: shown whole
        {"</reseaon>x<reseaon>roomid=42", "</reseaon>x<reseaon>roomid=42", 0, 0},  // closing tag first
        {"<reseaon>team up</reseaon>hi", "hi", 0, 0},                              // a tag without a room
        {"<reseaon>roomid</reseaon>hi", "hi", 1, 0},                               // a room without "roomid="
        {"<reseaon></reseaon>", "", 0, 0},
        {"pre<reseaon>roomid=7</reseaon>", "", 1, 7},
        {"<reseaon>roomid=2147483647</reseaon>", "", 1, 2147483647},
        // Typed by a player: only a plain, bounded decimal number counts.
        {"<reseaon>roomid=2147483648</reseaon>", "", 1, 0},
        {"<reseaon>roomid=99999999999999999999</reseaon>", "", 1, 0},
        {"<reseaon>roomid=-5</reseaon>", "", 1, 0},
        {"<reseaon>roomid=+5</reseaon>", "", 1, 0},
        {"<reseaon>roomid= 5</reseaon>", "", 1, 0},
        {"<reseaon>roomid=12abc</reseaon>", "", 1, 0},
        {"<reseaon>roomid=</reseaon>", "", 1, 0},
        {"<reseaon>roomid=0x1f</reseaon>", "", 1, 0},
    };
    for (const auto& c : cases) {
        // All rows share the same checks, so the trace is what tells which text failed.
        SCOPED_TRACE(c.text);
        const QuorGameObjWorldMsg line(9, c.text, "nick", 3, 4, 1, 100);
        EXPECT_EQ(line.msg, c.shown);
        EXPECT_EQ(line.isInvite, c.invite);
        EXPECT_EQ(line.roomid, c.roomid);
        EXPECT_EQ(line.fromuid, 9);
        EXPECT_EQ(line.nick, "nick");
        EXPECT_EQ(line.time, 100);
    }
}

TEST(QuorGameObjWorldMsg, NullTextsReadAsEmpty)
{
    const QuorGameObjWorldMsg line(0, nullptr, nullptr, 0, 0, 0, 0);
    EXPECT_EQ(line.msg, "");
    EXPECT_EQ(line.nick, "");
    EXPECT_EQ(line.isInvite, 0);
}

TEST(GameBaseDataMgr, AFreshManagerHasNothingLoaded)
{
    GameBaseDataMgr manager;
    EXPECT_FALSE(manager.isComplete());
    EXPECT_FALSE(manager.load());
}
