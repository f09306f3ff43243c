// The one check for names that arrive from outside (server tables, pushes, resource files) before they
// become resource paths: a name that fails plays or draws nothing. The engine's loaders use the same
// check (engine/platform/ResourceName.h).
#pragma once

#include <string>

class GameResourceName {
public:
    // True when `name` is not empty, relative, has no ".." component, no backslash and no control
    // character (bytes below 0x20 and 0x7f).
    static bool isSafe(const std::string& name);
    // isSafe; when it fails, logs "unsafe resource name refused (<what>): <name>" with control bytes escaped.
    static bool check(const std::string& name, const char* what);

    GameResourceName() = delete;
};
