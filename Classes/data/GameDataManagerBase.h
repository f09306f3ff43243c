// The shape every data manager shares: the hub registrations it holds (permanent and one-shot), the
// requests it sends, and the server tips it shows.
#pragma once

#include "core/GameDelegateFor.h"
#include "core/GameMessageType.h"

#include <string>
#include <vector>

namespace google {
namespace protobuf {
class MessageLite;
}
}  // namespace google

// Main thread only. The destructor removes every registration still held, so a manager destroyed
// while a request is pending leaves no handler pointing at it.
class GameDataManagerBase {
public:
    virtual ~GameDataManagerBase();
    GameDataManagerBase(const GameDataManagerBase&) = delete;
    GameDataManagerBase& operator=(const GameDataManagerBase&) = delete;

    // Unique to this manager among all managers made in the run: one made again after this one was
    // destroyed (even at the same address) has another.
    unsigned long long generation() const { return m_generation; }

    // True while this manager holds a registration for `typeName`.
    bool holdsHandler(const char* typeName) const;

    // Copies a field the record takes only when the message carries it (its has-bit).
    template <class Field, class Value> static void copyIf(bool has, Field& field, const Value& value)
    {
        if (has) field = value;
    }

protected:
    GameDataManagerBase();

    // Registers `handler` (owned) with the hub for `typeName`, replacing one registered before; it
    // stays until unregisterHandler or the manager's destruction.
    void registerHandler(const char* typeName, GameDelegateBase* handler);
    // A one-shot request's handler calls this first: the registration is removed and deleted (the
    // running handler is deleted once its call returns).
    void unregisterHandler(const char* typeName);
    // The typed forms: the type name comes from the message class; the handler is a member taking
    // `const Message&`, made with MakeDelegate.
    template <class Message> void registerHandler(GameDelegateFor<const Message&>* handler)
    {
        registerHandler(messageTypeName<Message>(), handler);
    }
    template <class Message> void unregisterHandler() { unregisterHandler(messageTypeName<Message>()); }

    // Sends `message` (still the caller's) on the open connection with cipher mode 2; what the hub's
    // sendMessage returns (0 when nothing was sent).
    static int send(google::protobuf::MessageLite& message);
    // The logged-in user's id, which every request carries.
    static int userId();
    // Shows a server text (a reply's tip) as a toast.
    static void showTip(const std::string& text);

private:
    std::vector<std::string> m_registered;
    unsigned long long m_generation;
};
