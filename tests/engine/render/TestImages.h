// Pictures made at test time: PNG through the engine's writer, JPEG through libjpeg.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include <jpeglib.h>

#include "engine/render/Image.h"

namespace rendertest {

// A w x h RGBA picture filled with one colour (not premultiplied, as files hold it).
inline std::vector<unsigned char> solid(int w, int h, unsigned char r, unsigned char g, unsigned char b,
                                        unsigned char a)
{
    std::vector<unsigned char> px(static_cast<size_t>(w) * h * 4);
    for (size_t i = 0; i < px.size(); i += 4) {
        px[i] = r;
        px[i + 1] = g;
        px[i + 2] = b;
        px[i + 3] = a;
    }
    return px;
}

// Sets pixel (x, y), row 0 at the top.
inline void setPixel(std::vector<unsigned char>& px, int w, int x, int y, unsigned char r, unsigned char g,
                     unsigned char b, unsigned char a)
{
    size_t i = (static_cast<size_t>(y) * w + x) * 4;
    px[i] = r;
    px[i + 1] = g;
    px[i + 2] = b;
    px[i + 3] = a;
}

inline bool writePng(const std::string& path, const std::vector<unsigned char>& rgba, int w, int h)
{
    return engine::Image::savePNG(path, rgba.data(), w, h, true);
}

// Writes an RGB JPEG at high quality.
inline bool writeJpeg(const std::string& path, const std::vector<unsigned char>& rgb, int w, int h)
{
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    jpeg_compress_struct cinfo;
    jpeg_error_mgr err;
    cinfo.err = jpeg_std_error(&err);
    jpeg_create_compress(&cinfo);
    jpeg_stdio_dest(&cinfo, f);
    cinfo.image_width = static_cast<JDIMENSION>(w);
    cinfo.image_height = static_cast<JDIMENSION>(h);
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, 95, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    while (cinfo.next_scanline < cinfo.image_height) {
        JSAMPROW row = const_cast<unsigned char*>(rgb.data()) + static_cast<size_t>(cinfo.next_scanline) * w * 3;
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    std::fclose(f);
    return true;
}

}  // namespace rendertest
