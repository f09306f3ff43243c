// The base of every lobby screen: the one close sequence (keep itself alive, call the opener back,
// leave the parent) and, in the destructor, the taking back of every callback the screen handed to
// the hub or a manager.
//
// How a screen uses it: derive (usually through ModalLayer), hand each manager listener over with
// listenTo() or each single callback with holdDelegate(), its own sheets with useSheet(), register
// anything else with onDestroy();
// close with close(sound). Nothing else is needed in the screen's destructor for those.
#pragma once

#include "engine/nodes/Layer.h"

#include <functional>
#include <string>
#include <vector>

class GameDelegateBase;

// Keeps a parameter out of template argument deduction, so that it is converted to what the other
// parameters deduced.
template <class T> struct NoDeduceType {
    using type = T;
};
template <class T> using NoDeduce = typename NoDeduceType<T>::type;

class DialogBase : public engine::Layer {
public:
    using engine::Layer::init;

    // `callback` (owned; null clears) hears close() with a null argument, just before the screen
    // leaves its parent; the previous one is deleted.
    void setCloseCallback(GameDelegateBase* callback);
    // Plays `soundId` (nothing when negative), then keeps the screen alive while it calls the opener's
    // callback and leaves its parent with clean-up. A second close() while one runs does nothing.
    void close(int soundId = -1);
    bool isClosing() const { return m_closing; }

protected:
    DialogBase() = default;
    // Runs the take-backs, newest first; deletes the close callback; drops every request callback
    // aimed at this screen that the hub, the player record or the hall manager still hold.
    ~DialogBase() override;

    // Runs `takeBack` in the destructor.
    void onDestroy(std::function<void()> takeBack);
    // Holds the screen's own sheet (SheetRefs) until the destructor; `removeTexture` also drops its
    // picture when this was the last user.
    void useSheet(const std::string& base, bool removeTexture = false);

    // Appends `listener` to one of manager M's lists (M owns it from then on) and removes it in the
    // destructor, unless M was removed meanwhile (which deleted it already). The listener is of the
    // kind the list takes (a typed one where the list passes a typed argument).
    template <class M, class Listener, class Removed, class Result>
    void listenTo(void (M::*append)(Listener*), Result (M::*remove)(Removed*), NoDeduce<Listener>* listener)
    {
        (M::getInstance()->*append)(listener);
        onDestroy([remove, listener] {
            if (M::hasInstance()) (M::getInstance()->*remove)(listener);
        });
    }
    // Sets one of M's single callbacks (owned by M) and sets it back to null in the destructor.
    template <class M, class Callback> void holdDelegate(void (M::*set)(Callback*), NoDeduce<Callback>* callback)
    {
        (M::getInstance()->*set)(callback);
        onDestroy([set] {
            if (M::hasInstance()) (M::getInstance()->*set)(nullptr);
        });
    }

private:
    GameDelegateBase* m_closeCallback = nullptr;
    std::vector<std::function<void()>> m_takeBacks;
    bool m_closing = false;
};
