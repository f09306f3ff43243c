// The one check for names that arrive from outside (server tables, pushes, scene files, sheet metadata)
// before they become resource paths: a name that fails plays or draws nothing.
#pragma once

#include <string>

namespace engine {

// True when `name` is not empty, relative, has no ".." component, no backslash and no control
// character (bytes below 0x20 and 0x7f).
bool isSafeResourceName(const std::string& name);
// isSafeResourceName; when it fails, logs "unsafe resource name refused (<what>): <name>" with control
// bytes escaped and long names cut.
bool checkResourceName(const std::string& name, const char* what);

}  // namespace engine
