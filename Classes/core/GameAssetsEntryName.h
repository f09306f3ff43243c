// Checks the names that a downloaded package brings with it before they become paths under
// the storage folder.
#pragma once

#include <cstddef>
#include <string>

class GameAssetsEntryName {
public:
    // Whether a zip entry name of `length` bytes stays inside the folder it is unpacked into:
    // not empty, relative, no drive letter, no backslash, no ".." component, no control
    // character and no byte 0 before `length`.
    static bool isSafe(const char* name, size_t length);
    // Whether `name` is one plain file name: safe as above, no "/", not "." or "..".
    static bool isSafeFileName(const std::string& name);
    // The local file name of a package URL: the text after its last '/', the whole URL when it has none.
    static std::string fileNameOfUrl(const std::string& url);

    GameAssetsEntryName() = delete;
};
