/*
 * Follows reference counts from creation to deletion, with a type whose destructor bumps a counter
 * that outlives the object. References are dropped by hand, by draining the shared autorelease
 * pool, or by a RefPtr leaving its scope.
 */
#include "engine/base/Ref.h"

#include <gtest/gtest.h>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/RefPtr.h"

namespace {

struct Counted : engine::Ref {
    explicit Counted(int* deaths = nullptr) : deaths(deaths) {}
    ~Counted() override
    {
        if (deaths) ++*deaths;
    }
    bool init(bool ok = true) { return ok; }
    int* deaths;
};

}  // namespace

TEST(Ref, LastReleaseDeletesAndPoolReleasesOncePerDrain)
{
    int deaths = 0;
    auto* a = new Counted(&deaths);
    a->retain();
    EXPECT_EQ(a->getReferenceCount(), 2u);
    // A new object starts at 1, so the count goes to 2 with retain, back to 1 here, and to 0 in
    // the drain.
    a->release();
    EXPECT_EQ(deaths, 0);
    a->autorelease();
    EXPECT_TRUE(engine::AutoreleasePool::getInstance().contains(a));
    EXPECT_EQ(deaths, 0);
    engine::AutoreleasePool::getInstance().drain();
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(engine::AutoreleasePool::getInstance().size(), 0u);
}

TEST(Ref, CreateReturnsAutoreleasedObjectOrNullWhenInitFails)
{
    Counted* ok = engine::createAutoreleased<Counted>(true);
    ASSERT_NE(ok, nullptr);
    EXPECT_TRUE(engine::AutoreleasePool::getInstance().contains(ok));
    EXPECT_EQ(engine::createAutoreleased<Counted>(false), nullptr);
    engine::AutoreleasePool::getInstance().drain();
}

TEST(Ref, RefPtrRetainsAndReleases)
{
    int deaths = 0;
    auto* object = new Counted(&deaths);
    {
        engine::RefPtr<Counted> p(object);
        // Gives up the reference that came with new, which leaves p as the sole owner.
        object->release();
        EXPECT_EQ(object->getReferenceCount(), 1u);
        engine::RefPtr<Counted> copy = p;
        EXPECT_EQ(object->getReferenceCount(), 2u);
        copy.reset(object);  // resetting to the same object keeps it
        EXPECT_EQ(object->getReferenceCount(), 2u);
    }
    EXPECT_EQ(deaths, 1);
}
