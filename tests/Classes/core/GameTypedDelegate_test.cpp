/*
 * Checks that a message handler of a known parameter type can be called through an untyped
 * delegate pointer, and that the slot and list holders pass that type on. The delegate and holder
 * tests bind handlers of a local Screen, each of which appends a word to heard. Comparing heard at
 * the end therefore proves which handlers ran, how often and in what order. The message names are
 * checked apart from this, against the protocol's own spelling.
 */
#include "core/GameDelegate.h"
#include "core/GameMessageType.h"
#include "core/GameTypedList.h"
#include "core/GameTypedSlot.h"

#include <gtest/gtest.h>

#include "msg_commtip.pb.h"
#include "msg_fight.pb.h"
#include "msg_quorregister.pb.h"

#include <string>
#include <vector>

namespace {

// One handler takes a reference and the other a pointer, because a null message must be treated
// differently for the two.
class Screen {
public:
    virtual ~Screen() = default;
    virtual bool onTip(const qv::rsp_commtip& tip)
    {
        heard.push_back("tip:" + tip.tip());
        return true;
    }
    bool onReconnect(const qv::rsp_re_connect* reply)
    {
        heard.push_back(reply ? "rejoin" : "none");
        return true;
    }
    std::vector<std::string> heard;
};

// The "derived:" prefix shows that a call bound to the base class's member still lands in the
// override.
class DerivedScreen : public Screen {
public:
    bool onTip(const qv::rsp_commtip& tip) override
    {
        heard.push_back("derived:" + tip.tip());
        return true;
    }
};

}  // namespace

TEST(GameMessageType, TheNameIsTheClassesProtocolName)
{
    const struct {
        const char* got;
        const char* want;
    } cases[] = {
        {messageTypeName<qv::rsp_commtip>(), "qv.rsp_commtip"},
        {messageTypeName<qv::rsp_login>(), "qv.rsp_login"},
        {messageTypeName<qv::rsp_norify_moveskill>(), "qv.rsp_norify_moveskill"},
    };
    for (const auto& c : cases) EXPECT_STREQ(c.got, c.want);
    // Unlike the text comparison above, this compares the two pointers, so both calls must return
    // the same stored string.
    EXPECT_EQ(messageTypeName<qv::rsp_login>(), messageTypeName<qv::rsp_login>()) << "read once";
}

TEST(GameTypedDelegate, TheUntypedCallReachesTheTypedMemberVirtuallyAndCopies)
{
    DerivedScreen screen;
    GameDelegateFor<const qv::rsp_commtip&>* callback = MakeDelegate(static_cast<Screen*>(&screen), &Screen::onTip);
    qv::rsp_commtip tip;
    tip.set_tip("hi");
    EXPECT_TRUE(callback->Invoke(&tip));
    GameDelegateBase* copy = callback->Copy();
    EXPECT_TRUE(copy->Equals(callback));
    // The original goes first, so the call below fails if the copy still leans on it.
    delete callback;
    EXPECT_TRUE((*copy)(&tip));
    delete copy;
    EXPECT_EQ(screen.heard, (std::vector<std::string>{"derived:hi", "derived:hi"}));
}

TEST(GameTypedDelegate, NullReachesOnlyAMemberThatTakesAPointer)
{
    Screen screen;
    GameDelegateBase* byReference = MakeDelegate(&screen, &Screen::onTip);
    GameDelegateBase* byPointer = MakeDelegate(&screen, &Screen::onReconnect);
    // Null cannot become a reference, so the call reports false without entering onTip, and heard
    // ends with only "none".
    EXPECT_FALSE(byReference->Invoke(nullptr));
    EXPECT_TRUE(byPointer->Invoke(nullptr));
    delete byReference;
    delete byPointer;
    EXPECT_EQ(screen.heard, (std::vector<std::string>{"none"}));
}

TEST(GameTypedHolders, SlotAndListPassTheirTypeAndMayBeClearedFromInside)
{
    Screen screen;
    qv::rsp_commtip tip;
    tip.set_tip("one");

    GameTypedSlot<const qv::rsp_commtip&> slot;
    EXPECT_FALSE(slot.invoke(tip));
    slot.set(MakeDelegate(&screen, &Screen::onTip));
    EXPECT_TRUE(slot.invoke(tip));
    slot.clearIfReceiver(&tip);  // another receiver: stays
    EXPECT_TRUE(static_cast<bool>(slot));
    slot.clearIfReceiver(&screen);
    EXPECT_FALSE(static_cast<bool>(slot));

    GameTypedSlot<const qv::rsp_re_connect*> rejoin;
    rejoin.set(MakeDelegate(&screen, &Screen::onReconnect));
    qv::rsp_re_connect reply;
    rejoin.invoke(&reply);
    rejoin.invoke(nullptr);

    GameTypedList<const qv::rsp_commtip&> list;
    GameDelegateFor<const qv::rsp_commtip&>* first = MakeDelegate(&screen, &Screen::onTip);
    list.append(first);
    // This entry has the same receiver and method as first, yet the list keeps both: "tip:two" is
    // heard twice, and removing first leaves a size of 1.
    list.append(MakeDelegate(&screen, &Screen::onTip));
    tip.set_tip("two");
    list.invokeAll(tip);
    EXPECT_TRUE(list.remove(first));
    EXPECT_EQ(list.size(), 1);

    EXPECT_EQ(screen.heard, (std::vector<std::string>{"tip:one", "rejoin", "none", "tip:two", "tip:two"}));
}
