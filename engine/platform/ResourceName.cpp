// Checking of outside names before they become resource paths.
#include "engine/platform/ResourceName.h"

#include "engine/Log.h"

namespace engine {

bool isSafeResourceName(const std::string& name)
{
    if (name.empty() || name[0] == '/') return false;
    size_t start = 0;
    // The loop runs one step past the end so that the last component is checked like one followed
    // by a slash. For "a/.." the step at i = 4 compares the two bytes from start = 2 and refuses
    // the name.
    for (size_t i = 0; i <= name.size(); ++i) {
        if (i < name.size()) {
            const unsigned char c = static_cast<unsigned char>(name[i]);
            if (c < 0x20 || c == 0x7f || c == '\\') return false;
            if (c != '/') continue;
        }
        // Just the exact component ".." is refused; "..." and "a..b" pass.
        if (name.compare(start, i - start, "..") == 0 && i - start == 2) return false;
        start = i + 1;
    }
    return true;
}

bool checkResourceName(const std::string& name, const char* what)
{
    if (isSafeResourceName(name)) return true;
    std::string shown;
    for (unsigned char c : name) {
        if (c < 0x20 || c == 0x7f) {
            static const char hex[] = "0123456789abcdef";
            shown += "\\x";
            shown += hex[c >> 4];
            shown += hex[c & 15];
        } else {
            shown += static_cast<char>(c);
        }
        // Checked after a whole byte or escape is added, so the cut never splits an escape such as
        // "\x1f".
        if (shown.size() > 200) {
            shown += "...";
            break;
        }
    }
    log("unsafe resource name refused (%s): %s", what ? what : "", shown.c_str());
    return false;
}

}  // namespace engine
