// An integer carried by a node as its user object: a buff effect's position type, a phase particle's
// sound handle.
#pragma once

#include "engine/base/Ref.h"

class FightIntObject : public engine::Ref {
public:
    explicit FightIntObject(int v) : value(v) {}
    // Autoreleased.
    static FightIntObject* create(int v)
    {
        auto* object = new FightIntObject(v);
        object->autorelease();
        return object;
    }
    // The value a node carries, or `fallback` when it carries none.
    static int of(const engine::Ref* object, int fallback)
    {
        const auto* integer = dynamic_cast<const FightIntObject*>(object);
        return integer ? integer->value : fallback;
    }

    int value;
};
