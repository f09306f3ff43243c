// Pieces shared by the menu tests: touch injection, items that count their activations and a
// callback that records what it was called with and whether it was deleted.
#pragma once

#include <string>
#include <vector>

#include "WidgetTestFixture.h"
#include "core/GameDelegateBase.h"
#include "engine/input/EventDispatcher.h"
#include "engine/ui/MenuItem.h"

namespace menutest {

// Records every argument and flags its own deletion.
class ProbeDelegate : public GameDelegateBase {
public:
    ProbeDelegate(std::vector<void*>* calls, bool* deleted)
        : GameDelegateBase(calls, nullptr), m_calls(calls), m_deleted(deleted)
    {
    }
    ~ProbeDelegate() override
    {
        if (m_deleted) *m_deleted = true;
    }
    GameDelegateBase* Copy() const override { return new ProbeDelegate(m_calls, nullptr); }
    bool Invoke(void* arg) override
    {
        m_calls->push_back(arg);
        return true;
    }

private:
    std::vector<void*>* m_calls;
    bool* m_deleted;
};

class MenuTestBase : public WidgetTest {
protected:
    void touch(engine::EventTouch::EventCode code, float x, float y, int id = 1)
    {
        dispatcher()->handleTouch(code, id, engine::Vec2(x, y));
    }
    void began(float x, float y) { touch(engine::EventTouch::EventCode::Began, x, y); }
    void moved(float x, float y) { touch(engine::EventTouch::EventCode::Moved, x, y); }
    void ended(float x, float y) { touch(engine::EventTouch::EventCode::Ended, x, y); }
    void tap(float x, float y)
    {
        began(x, y);
        ended(x, y);
    }

    // A 100 x 50 item centred at (x, y) of its menu; counts its activations in `activations`.
    engine::MenuItem* countingItem(float x, float y)
    {
        engine::MenuItem* item = engine::MenuItem::create(
            [this](engine::Ref* sender) { activations.push_back(static_cast<engine::MenuItem*>(sender)); });
        item->setContentSize(engine::Size(100, 50));
        item->setPosition(x, y);
        return item;
    }

    std::vector<engine::MenuItem*> activations;
};

}  // namespace menutest
