// Decoded pictures: PNG through libpng (premultiplied alpha) and JPEG through libjpeg;
// also writes PNG files. Plain data, safe to use on a worker thread.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace engine {

class Image {
public:
    enum class Format { UNKNOWN, PNG, JPEG };

    // Decodes a picture held in memory; the format is recognised by its signature.
    // False (and a log line naming `nameForLog`) when it is not a PNG or JPEG or is damaged.
    bool initWithImageData(const unsigned char* data, size_t size, const std::string& nameForLog = "");
    // Reads and decodes a file (an already resolved path).
    bool initWithImageFile(const std::string& path);

    // RGBA8 for PNG (colour premultiplied by alpha), RGB8 for JPEG.
    const std::vector<unsigned char>& getData() const { return m_data; }
    int getWidth() const { return m_width; }
    int getHeight() const { return m_height; }
    int getBytesPerPixel() const { return m_bytesPerPixel; }
    bool hasPremultipliedAlpha() const { return m_premultiplied; }
    Format getFormat() const { return m_format; }

    // The largest width and height a picture may have, the renderer's maximum texture size once a GL
    // view has reported it (4096 before that). Larger pictures are refused from their header, before
    // any pixel memory is allocated. Any thread.
    static void setMaxTextureSize(int pixels);
    static int getMaxTextureSize();

    // Writes rows of RGBA8 pixels, top row first. With keepAlpha false the file is RGB.
    static bool savePNG(const std::string& path, const unsigned char* rgba, int width, int height, bool keepAlpha);

private:
    bool decodePNG(const unsigned char* data, size_t size, const std::string& name);
    bool decodeJPEG(const unsigned char* data, size_t size, const std::string& name);

    std::vector<unsigned char> m_data;
    int m_width = 0;
    int m_height = 0;
    int m_bytesPerPixel = 0;
    bool m_premultiplied = false;
    Format m_format = Format::UNKNOWN;
};

}  // namespace engine
