// A GL texture: its pixel size, GL name, pixel format, premultiplied flag and the path it
// was loaded from. Non-power-of-two sizes are fine: edges clamp and there are no mipmaps.
// Reference counted; the texture cache holds one reference to each texture it loaded.
#pragma once

#include <string>

#include "engine/base/Ref.h"
#include "engine/render/GLHeaders.h"

namespace engine {

class Image;

class Texture2D : public Ref {
public:
    enum class PixelFormat { RGBA8888, RGB888, RGBA4444 };

    Texture2D() = default;
    ~Texture2D() override;
    Texture2D(const Texture2D&) = delete;
    Texture2D& operator=(const Texture2D&) = delete;

    // Uploads a decoded picture (RGBA8 premultiplied from PNG, RGB8 from JPEG).
    bool initWithImage(const Image& image);
    // Uploads raw rows, top row first as decoded pictures have them (texture v = 0 is the top
    // row). `data` may be null to allocate storage only (render targets).
    bool initWithData(const void* data, PixelFormat format, int pixelsWide, int pixelsHigh, bool premultiplied);
    // Storage for `image` without its pixels (uploadRows fills it), so a large picture can be
    // uploaded over several frames; false as initWithData.
    bool initStorageFor(const Image& image);
    // Uploads rows [firstRow, firstRow + rows) of `image`, the picture the storage was made for.
    void uploadRows(const Image& image, int firstRow, int rows);

    GLuint getName() const { return m_name; }
    int getPixelsWide() const { return m_pixelsWide; }
    int getPixelsHigh() const { return m_pixelsHigh; }
    PixelFormat getPixelFormat() const { return m_format; }
    bool hasPremultipliedAlpha() const { return m_premultiplied; }

    // The path the texture was loaded from ("" for made ones); the texture cache's key.
    const std::string& getPath() const { return m_path; }
    void setPath(const std::string& path) { m_path = path; }

    // Linear (default) or nearest filtering.
    void setAntiAliasTexParameters();
    void setAliasTexParameters();

private:
    void deleteName();

    GLuint m_name = 0;
    int m_pixelsWide = 0;
    int m_pixelsHigh = 0;
    PixelFormat m_format = PixelFormat::RGBA8888;
    bool m_premultiplied = false;
    std::string m_path;
};

}  // namespace engine
