#include "core/GameResName.h"

#include "core/GameAssetsEntryName.h"

bool GameResName::isSafe(const std::string& name)
{
    // Resource names follow the rule that already keeps package entries inside their folder.
    return GameAssetsEntryName::isSafe(name.c_str(), name.size());
}
