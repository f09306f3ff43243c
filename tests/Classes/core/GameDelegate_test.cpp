#include "core/GameDelegate.h"
#include "core/GameDelegateList.h"
#include "core/GameDelegateMap.h"
#include "core/GameDelegateSlot.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// A receiver that records its calls.
class Receiver {
public:
    virtual ~Receiver() = default;
    virtual bool onEvent(void* arg)
    {
        calls.push_back("base:" + std::string(static_cast<const char*>(arg)));
        return true;
    }
    bool onOther(void*)
    {
        calls.push_back("other");
        return false;
    }

    std::vector<std::string> calls;
};

class DerivedReceiver : public Receiver {
public:
    bool onEvent(void* arg) override
    {
        calls.push_back("derived:" + std::string(static_cast<const char*>(arg)));
        return true;
    }
};

// Counts live callbacks, to see what a holder deletes and when; its receiver can act on a holder
// from inside a call.
int g_live = 0;
class CountedReceiver {
public:
    bool onEvent(void*)
    {
        ++calls;
        // The action runs once; it is moved out first because it may destroy what holds it.
        std::function<void()> once;
        once.swap(action);
        if (once) once();
        return true;
    }
    int calls = 0;
    std::function<void()> action;
};

class CountedDelegate : public GameDelegate<CountedReceiver> {
public:
    CountedDelegate(CountedReceiver* r) : GameDelegate(r, &CountedReceiver::onEvent) { ++g_live; }
    CountedDelegate(const CountedDelegate& other) : GameDelegate(other) { ++g_live; }
    ~CountedDelegate() override { --g_live; }
};

char kHello[] = "hello";

}  // namespace

TEST(GameDelegate, InvokesCopiesAndComparesMembers)
{
    DerivedReceiver derived;
    Receiver& asBase = derived;
    std::unique_ptr<GameDelegateBase> d(MakeDelegate(&asBase, &Receiver::onEvent));
    std::unique_ptr<GameDelegateBase> other(MakeDelegate(&asBase, &Receiver::onOther));

    // A virtual member dispatches through the receiver's own class.
    EXPECT_TRUE(d->Invoke(kHello));
    EXPECT_TRUE((*d)(kHello));
    EXPECT_FALSE(other->Invoke(nullptr));
    EXPECT_EQ(derived.calls, (std::vector<std::string>{"derived:hello", "derived:hello", "other"}));

    std::unique_ptr<GameDelegateBase> copy(d->Copy());
    EXPECT_TRUE(copy->Equals(d.get()));
    EXPECT_FALSE(copy->Equals(other.get()));
    EXPECT_FALSE(copy->Equals(nullptr));
    EXPECT_EQ(copy->GetObject(), static_cast<void*>(&asBase));
    EXPECT_EQ(copy->GetFn(), d->GetFn());
    d.reset();  // the copy lives on by itself
    copy->Invoke(kHello);
    EXPECT_EQ(derived.calls.back(), "derived:hello");

    Receiver another;
    std::unique_ptr<GameDelegateBase> sameMemberOtherReceiver(MakeDelegate(&another, &Receiver::onEvent));
    EXPECT_FALSE(sameMemberOtherReceiver->Equals(copy.get()));
}

TEST(GameDelegateSlot, ReplacingDeletesTheOldOneButNotItself)
{
    g_live = 0;
    CountedReceiver r;
    {
        GameDelegateSlot slot;
        EXPECT_FALSE(slot.invoke(nullptr));
        auto* first = new CountedDelegate(&r);
        slot.set(first);
        slot.set(first);  // the callback it already holds: kept
        EXPECT_EQ(g_live, 1);
        EXPECT_TRUE(slot.invoke(nullptr));
        slot.set(new CountedDelegate(&r));
        EXPECT_EQ(g_live, 1);
        slot.set(nullptr);
        EXPECT_EQ(g_live, 0);
        slot.set(new CountedDelegate(&r));
    }
    EXPECT_EQ(g_live, 0);  // the slot deletes what it still holds
    EXPECT_EQ(r.calls, 1);
}

TEST(GameDelegateSlot, CallbackMayReplaceClearOrDestroyItsHolderDuringItsCall)
{
    struct Case {
        const char* name;
        std::function<void(std::unique_ptr<GameDelegateSlot>&, CountedReceiver&)> act;
    };
    const Case cases[] = {
        {"clears", [](std::unique_ptr<GameDelegateSlot>& s, CountedReceiver&) { s->set(nullptr); }},
        {"replaces", [](std::unique_ptr<GameDelegateSlot>& s, CountedReceiver& r) { s->set(new CountedDelegate(&r)); }},
        {"destroys the holder", [](std::unique_ptr<GameDelegateSlot>& s, CountedReceiver&) { s.reset(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g_live = 0;
        CountedReceiver r;
        auto slot = std::make_unique<GameDelegateSlot>();
        slot->set(new CountedDelegate(&r));
        r.action = [&] {
            c.act(slot, r);
            // The running callback is still alive until its call returns.
            EXPECT_EQ(g_live, slot && slot->get() ? 2 : 1);
        };
        slot->invoke(nullptr);
        EXPECT_EQ(r.calls, 1);
        EXPECT_EQ(g_live, slot && slot->get() ? 1 : 0);
        slot.reset();
        EXPECT_EQ(g_live, 0);
    }
}

TEST(GameDelegateList, CallsInOrderAndSurvivesChangesDuringDispatch)
{
    g_live = 0;
    CountedReceiver a, b, c, late;
    auto list = std::make_unique<GameDelegateList>();
    auto* da = new CountedDelegate(&a);
    auto* db = new CountedDelegate(&b);
    auto* dc = new CountedDelegate(&c);
    list->append(da);
    list->append(db);
    list->append(dc);
    list->append(db);  // already held: ignored, or it would be deleted twice
    EXPECT_EQ(list->size(), 3);

    // a removes b (not yet called) and itself, and appends a listener that waits for the next dispatch.
    a.action = [&] {
        EXPECT_TRUE(list->remove(db));
        EXPECT_TRUE(list->remove(da));
        list->append(new CountedDelegate(&late));
        EXPECT_EQ(g_live, 4);  // a's callback waits until its call has returned
    };
    list->invokeAll(nullptr);
    EXPECT_EQ(a.calls, 1);
    EXPECT_EQ(b.calls, 0);
    EXPECT_EQ(c.calls, 1);
    EXPECT_EQ(late.calls, 0);
    EXPECT_EQ(g_live, 2);
    EXPECT_EQ(list->size(), 2);
    EXPECT_FALSE(list->remove(db));

    list->invokeAll(nullptr);
    EXPECT_EQ(c.calls, 2);
    EXPECT_EQ(late.calls, 1);

    // c clears the list and appends new entries: none of them runs in this dispatch.
    c.action = [&] {
        list->clear();
        list->append(new CountedDelegate(&late));
        list->append(new CountedDelegate(&late));
    };
    list->invokeAll(nullptr);
    EXPECT_EQ(late.calls, 1);
    EXPECT_EQ(list->size(), 2);
    list->invokeAll(nullptr);
    EXPECT_EQ(late.calls, 3);

    // A listener that destroys the list's owner ends the dispatch without harm.
    late.action = [&] { list.reset(); };
    list->invokeAll(nullptr);
    EXPECT_EQ(late.calls, 4);
    EXPECT_EQ(g_live, 0);
}

TEST(GameDelegateMap, HandlerMayReplaceOrRemoveItselfOrDestroyTheMapDuringItsCall)
{
    struct Case {
        const char* name;
        std::function<void(std::unique_ptr<GameDelegateMap>&, CountedReceiver&)> act;
        int liveAfter;  // callbacks alive once the call has returned
    };
    const Case cases[] = {
        {"removes itself", [](std::unique_ptr<GameDelegateMap>& m, CountedReceiver&) { EXPECT_TRUE(m->remove("a")); },
         1},
        {"replaces itself",
         [](std::unique_ptr<GameDelegateMap>& m, CountedReceiver& r) { m->set("a", new CountedDelegate(&r)); }, 2},
        {"destroys the map", [](std::unique_ptr<GameDelegateMap>& m, CountedReceiver&) { m.reset(); }, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g_live = 0;
        CountedReceiver r, other;
        auto map = std::make_unique<GameDelegateMap>();
        map->set("a", new CountedDelegate(&r));
        map->set("b", new CountedDelegate(&other));
        r.action = [&] { c.act(map, r); };
        EXPECT_TRUE(map->invoke("a", nullptr));
        EXPECT_EQ(g_live, c.liveAfter);
        if (map) {
            EXPECT_FALSE(map->invoke("missing", nullptr));
            EXPECT_TRUE(map->invoke("b", nullptr));
            EXPECT_EQ(other.calls, 1);
        }
        map.reset();
        EXPECT_EQ(g_live, 0);
        EXPECT_EQ(r.calls, 1);
    }
}
