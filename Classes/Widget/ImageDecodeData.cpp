/*
 * Copies the path and holds a reference on the callback's holder while the load is pending.
 */
#include "Widget/ImageDecodeData.h"

#include <cstring>

#include "Widget/MvGameDelegateExt.h"

ImageDecodeData::ImageDecodeData(const char* name, MvGameDelegateExt* owner) : holder(owner)
{
    // The zero fill supplies the terminator, because strncpy adds none when it cuts a long path at
    // 63 characters.
    std::memset(path, 0, sizeof path);
    if (name) std::strncpy(path, name, sizeof path - 1);
    if (holder) holder->retain();
}

ImageDecodeData::~ImageDecodeData()
{
    if (holder) holder->release();
}
