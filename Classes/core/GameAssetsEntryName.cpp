/*
 * Tests names byte by byte, without touching the file system, and cuts a file name out of a URL.
 */
#include "core/GameAssetsEntryName.h"

#include <cstring>

bool GameAssetsEntryName::isSafe(const char* name, size_t length)
{
    if (!name || length == 0 || std::strlen(name) != length) return false;
    if (name[0] == '/') return false;
    bool letter = (name[0] >= 'a' && name[0] <= 'z') || (name[0] >= 'A' && name[0] <= 'Z');
    if (length >= 2 && letter && name[1] == ':') return false;
    size_t componentStart = 0;
    for (size_t i = 0; i <= length; ++i) {
        // The end counts as a '/', so a final ".." is caught too.
        unsigned char c = i < length ? static_cast<unsigned char>(name[i]) : '/';
        if (c == '\\' || c < 0x20 || c == 0x7f) return false;
        if (c == '/') {
            // In "a/../b" the component starts at 2 and the slash is at 4, a length of 2.
            if (i - componentStart == 2 && name[componentStart] == '.' && name[componentStart + 1] == '.') return false;
            componentStart = i + 1;
        }
    }
    return true;
}

std::string GameAssetsEntryName::fileNameOfUrl(const std::string& url)
{
    size_t slash = url.rfind('/');
    // A URL ending in '/' gives an empty name, which isSafeFileName() refuses.
    return slash == std::string::npos ? url : url.substr(slash + 1);
}

bool GameAssetsEntryName::isSafeFileName(const std::string& name)
{
    if (name == "." || name == ".." || name.find('/') != std::string::npos) return false;
    return isSafe(name.c_str(), name.size());
}
