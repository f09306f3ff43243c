// The record of one pending tile picture load: the picture's path and the holder of the
// callback that receives it.
#pragma once

class MvGameDelegateExt;

class ImageDecodeData {
public:
    // Copies at most 63 characters of `path` (zero-filled) and retains `holder` (may be null).
    ImageDecodeData(const char* path, MvGameDelegateExt* holder);
    // Releases the holder.
    ~ImageDecodeData();
    ImageDecodeData(const ImageDecodeData&) = delete;
    ImageDecodeData& operator=(const ImageDecodeData&) = delete;

    // The record starts with the path, so a callback handed the record may read it as a C string.
    char path[64];
    MvGameDelegateExt* holder;
};
