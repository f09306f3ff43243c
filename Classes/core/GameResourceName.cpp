// Checking of outside names before they become resource paths: the engine's one check.
#include "core/GameResourceName.h"

#include "engine/platform/ResourceName.h"

bool GameResourceName::isSafe(const std::string& name)
{
    return engine::isSafeResourceName(name);
}

bool GameResourceName::check(const std::string& name, const char* what)
{
    return engine::checkResourceName(name, what);
}
