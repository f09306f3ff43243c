// The one check every name from outside (server tables, pushes, player texts, files) passes
// before it becomes a resource path.
#pragma once

#include <string>

class GameResName {
public:
    // Whether `name` may be looked up as a resource: not empty, relative, no ".." component, no
    // backslash, no control character.
    static bool isSafe(const std::string& name);

    GameResName() = delete;
};
