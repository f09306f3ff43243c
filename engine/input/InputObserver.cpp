/*
 * Stores one shared observer pointer; setting replaces it without deleting the old one.
 */
#include "engine/input/InputObserver.h"

namespace engine {
namespace {
InputObserver* s_observer = nullptr;
}

void InputObserver::set(InputObserver* observer)
{
    s_observer = observer;
}

InputObserver* InputObserver::get()
{
    return s_observer;
}

}  // namespace engine
