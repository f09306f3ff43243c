// The dialog base: the close sequence and the take-backs in the destructor.
#include "dialog/DialogBase.h"

#include "tests/Classes/dialog/DialogTestFixture.h"

#include "core/GameDelegate.h"
#include "data/GameHallManager.h"

namespace {

class Screen : public DialogBase {
public:
    static Screen* make(int* destroyed)
    {
        auto* s = new Screen();
        s->init();
        s->m_destroyed = destroyed;
        s->autorelease();
        return s;
    }
    ~Screen() override
    {
        if (m_destroyed) ++*m_destroyed;
    }
    void listenToProfile()
    {
        listenTo(&GameHallManager::appendObjUserDelegate, &GameHallManager::removeObjUserDelegate,
                 MakeDelegate(this, &Screen::onProfile));
    }
    bool onProfile(const qv::obj_user&)
    {
        ++profilePushes;
        return true;
    }
    int profilePushes = 0;

private:
    int* m_destroyed = nullptr;
};

// Calls a function when invoked.
class FnDelegate : public GameDelegateBase {
public:
    explicit FnDelegate(std::function<void()> fn) : GameDelegateBase(nullptr, nullptr), m_fn(std::move(fn)) {}
    GameDelegateBase* Copy() const override { return new FnDelegate(m_fn); }
    bool Invoke(void*) override
    {
        m_fn();
        return true;
    }

private:
    std::function<void()> m_fn;
};

class DialogBaseTest : public DialogTest {};

TEST_F(DialogBaseTest, CloseCallsTheOpenerOnceWhileStillOnItsParentThenLeavesIt)
{
    int destroyed = 0;
    Screen* screen = Screen::make(&destroyed);
    dialogLayer()->addChild(screen);
    int calls = 0;
    bool parentDuringCall = false;
    screen->setCloseCallback(new FnDelegate([&] {
        ++calls;
        parentDuringCall = screen->getParent() != nullptr;
        screen->close();  // re-entrant close does nothing
    }));
    screen->close(SOUND_CLOSE);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(parentDuringCall);
    EXPECT_EQ(screen->getParent(), nullptr);
    EXPECT_EQ(takeSounds(), std::vector<int>{SOUND_CLOSE});
    settle();
    EXPECT_EQ(destroyed, 1);
}

TEST_F(DialogBaseTest, ListenersAreTakenBackWhenTheScreenGoes)
{
    seedProfile(10, 20);
    int destroyed = 0;
    Screen* screen = Screen::make(&destroyed);
    screen->retain();
    screen->listenToProfile();
    qv::obj_user push;
    push.set_userid(10001);
    push.set_gold(11);
    GameHallManager::getInstance()->onRspObjUser(push);
    EXPECT_EQ(screen->profilePushes, 1);
    screen->release();
    settle();
    ASSERT_EQ(destroyed, 1);
    // The hall manager holds nothing aimed at the destroyed screen (the sanitizer build would catch it).
    GameHallManager::getInstance()->onRspObjUser(push);

    // A manager removed before the screen goes already deleted the listener: the screen leaves it be.
    Screen* second = Screen::make(&destroyed);
    second->retain();
    second->listenToProfile();
    GameHallManager::removeSelf();
    second->release();
    settle();
    EXPECT_EQ(destroyed, 2);
    EXPECT_FALSE(GameHallManager::hasInstance());
}

}  // namespace
