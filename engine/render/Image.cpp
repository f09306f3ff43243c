/*
 * Decodes PNG and JPEG data into tightly packed 8-bit pixels, and writes RGBA pixels out as PNG. A
 * file is read whole into memory, its first bytes choose the decoder, and the size in the
 * picture's header is checked against the shared texture limit before pixel memory is allocated.
 * PNG gives premultiplied RGBA and JPEG gives RGB. The members are replaced only after a complete
 * decode, so a failure leaves the earlier picture in place.
 */
#include "engine/render/Image.h"

#include <png.h>

#include <atomic>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>

#include <jpeglib.h>

#include "engine/Log.h"

namespace engine {
namespace {

// Pictures beyond this are refused rather than allocated: no texture of the game comes near it.
constexpr long long kMaxPixels = 8192LL * 8192LL;
// Until a renderer reports its own, the size every phone of the game's era takes.
constexpr int kDefaultMaxTextureSize = 4096;
// Shared by all images; being atomic, it can be set on one thread while another decodes.
std::atomic<int> g_maxTextureSize{kDefaultMaxTextureSize};

// Whether a picture of `width` x `height` can become a texture.
bool usableSize(unsigned long long width, unsigned long long height)
{
    // Both the side limit and the pixel cap apply. At the default 4096 the sides decide; with a
    // limit of 16384, a 16384 x 4096 picture just meets the cap of 67108864 pixels and 16384 x
    // 4097 is refused. The sides are tested first, so the product cannot overflow.
    const unsigned long long side = static_cast<unsigned long long>(g_maxTextureSize.load());
    return width > 0 && height > 0 && width <= side && height <= side &&
           width * height <= static_cast<unsigned long long>(kMaxPixels);
}

// The libjpeg error manager must stay the first member: jpegErrorExit gets a pointer to it and
// casts that to the whole struct.
struct JpegError {
    jpeg_error_mgr mgr;
    jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

void jpegErrorExit(j_common_ptr cinfo)
{
    auto* err = reinterpret_cast<JpegError*>(cinfo->err);
    (*cinfo->err->format_message)(cinfo, err->message);
    // libjpeg requires that error_exit never returns, so control jumps back to the setjmp in
    // decodeJpegInto. The message is formatted first, while the error details are at hand.
    longjmp(err->jump, 1);
}

// Replaces libjpeg's handler for warnings and traces, which prints to stderr. Fatal errors do not
// come through here.
void jpegSilence(j_common_ptr, int) {}

}  // namespace

void Image::setMaxTextureSize(int pixels)
{
    // Zero or a negative value brings back the default instead of refusing every picture.
    g_maxTextureSize.store(pixels > 0 ? pixels : kDefaultMaxTextureSize);
}

int Image::getMaxTextureSize()
{
    return g_maxTextureSize.load();
}

bool Image::initWithImageFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        log("Image: cannot open %s", path.c_str());
        return false;
    }
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // An empty file arrives as size 0, matches neither signature and is logged as such.
    return initWithImageData(bytes.data(), bytes.size(), path);
}

bool Image::initWithImageData(const unsigned char* data, size_t size, const std::string& nameForLog)
{
    static const unsigned char kPngSig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    // The content decides, not the file name's extension; the length is tested first so that short
    // data is not read past its end.
    if (data && size >= 8 && std::memcmp(data, kPngSig, 8) == 0) return decodePNG(data, size, nameForLog);
    if (data && size >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF) {
        return decodeJPEG(data, size, nameForLog);
    }
    log("Image: %s is neither PNG nor JPEG (%zu bytes)", nameForLog.c_str(), size);
    return false;
}

bool Image::decodePNG(const unsigned char* data, size_t size, const std::string& name)
{
    png_image img;
    std::memset(&img, 0, sizeof img);
    img.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&img, data, size)) {
        log("Image: bad PNG %s: %s", name.c_str(), img.message);
        return false;
    }
    if (!usableSize(img.width, img.height)) {
        log("Image: PNG %s has unusable size %u x %u (max %d)", name.c_str(), img.width, img.height,
            Image::getMaxTextureSize());
        png_image_free(&img);
        return false;
    }
    // Must be set before PNG_IMAGE_SIZE, which works out the buffer size from the format: 4 bytes
    // per pixel here. Files with fewer channels are expanded by libpng to match.
    img.format = PNG_FORMAT_RGBA;
    std::vector<unsigned char> pixels(PNG_IMAGE_SIZE(img));
    if (!png_image_finish_read(&img, nullptr, pixels.data(), 0, nullptr)) {
        log("Image: bad PNG %s: %s", name.c_str(), img.message);
        png_image_free(&img);
        return false;
    }
    // Premultiplied at load so blending with (ONE, ONE_MINUS_SRC_ALPHA) is right at edges.
    for (size_t i = 0; i + 3 < pixels.size(); i += 4) {
        unsigned a = pixels[i + 3];
        if (a == 255) continue;
        // Adding 127 rounds to the nearest value: colour 100 at alpha 129 gives (12900 + 127) /
        // 255 = 51, where plain division would give 50. Alpha 0 turns the colour to 0.
        pixels[i] = static_cast<unsigned char>((pixels[i] * a + 127) / 255);
        pixels[i + 1] = static_cast<unsigned char>((pixels[i + 1] * a + 127) / 255);
        pixels[i + 2] = static_cast<unsigned char>((pixels[i + 2] * a + 127) / 255);
    }
    m_data = std::move(pixels);
    m_width = static_cast<int>(img.width);
    m_height = static_cast<int>(img.height);
    m_bytesPerPixel = 4;
    m_premultiplied = true;
    m_format = Format::PNG;
    return true;
}

namespace {

// setjmp lives here, apart from any C++ object with a destructor; `out` belongs to the caller.
bool decodeJpegInto(const unsigned char* data, size_t size, const std::string& name, std::vector<unsigned char>* out,
                    int* width, int* height)
{
    jpeg_decompress_struct cinfo;
    JpegError err;
    // The error manager is attached before any other libjpeg call, since even creating the
    // decompressor may report an error through it.
    cinfo.err = jpeg_std_error(&err.mgr);
    err.mgr.error_exit = jpegErrorExit;
    err.mgr.emit_message = jpegSilence;
    // Returns 0 when first called; a libjpeg error later brings control back here with 1, and the
    // decompressor's memory is freed.
    if (setjmp(err.jump)) {
        log("Image: bad JPEG %s: %s", name.c_str(), err.message);
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, data, static_cast<unsigned long>(size));
    jpeg_read_header(&cinfo, TRUE);
    // Checked from the header: decompression itself allocates by the picture's size.
    if (!usableSize(cinfo.image_width, cinfo.image_height)) {
        log("Image: JPEG %s has unusable size %u x %u (max %d)", name.c_str(), cinfo.image_width, cinfo.image_height,
            Image::getMaxTextureSize());
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    // Set between reading the header and starting, when libjpeg accepts output settings. Greyscale
    // pictures are expanded to three channels; a CMYK one has no conversion to RGB and ends in the
    // error path.
    cinfo.out_color_space = JCS_RGB;
    jpeg_start_decompress(&cinfo);
    if (!usableSize(cinfo.output_width, cinfo.output_height) || cinfo.output_components != 3) {
        log("Image: JPEG %s has unusable size %u x %u", name.c_str(), cinfo.output_width, cinfo.output_height);
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    // Rows have no padding: at width 100 a row takes 300 bytes, and row 5 starts at byte 1500.
    size_t stride = static_cast<size_t>(cinfo.output_width) * 3;
    out->resize(stride * cinfo.output_height);
    while (cinfo.output_scanline < cinfo.output_height) {
        JSAMPROW row = out->data() + stride * cinfo.output_scanline;
        // Each call advances output_scanline by the rows it delivered, which both moves the target
        // row and ends the loop.
        jpeg_read_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_decompress(&cinfo);
    *width = static_cast<int>(cinfo.output_width);
    *height = static_cast<int>(cinfo.output_height);
    jpeg_destroy_decompress(&cinfo);
    return true;
}

}  // namespace

bool Image::decodeJPEG(const unsigned char* data, size_t size, const std::string& name)
{
    // Decoding goes into a local buffer, so the image's own members are untouched if it fails.
    std::vector<unsigned char> pixels;
    int w = 0, h = 0;
    if (!decodeJpegInto(data, size, name, &pixels, &w, &h)) return false;
    m_data = std::move(pixels);
    m_width = w;
    m_height = h;
    m_bytesPerPixel = 3;
    m_premultiplied = false;
    m_format = Format::JPEG;
    return true;
}

bool Image::savePNG(const std::string& path, const unsigned char* rgba, int width, int height, bool keepAlpha)
{
    if (!rgba || width <= 0 || height <= 0) {
        log("Image: nothing to write to %s", path.c_str());
        return false;
    }
    png_image img;
    std::memset(&img, 0, sizeof img);
    img.version = PNG_IMAGE_VERSION;
    img.width = static_cast<png_uint_32>(width);
    img.height = static_cast<png_uint_32>(height);
    std::vector<unsigned char> rgb;
    const unsigned char* src = rgba;
    if (keepAlpha) {
        img.format = PNG_FORMAT_RGBA;
    } else {
        img.format = PNG_FORMAT_RGB;
        rgb.resize(static_cast<size_t>(width) * height * 3);
        // Four source bytes become three: for two pixels, i takes 0 and 4 while j takes 0 and 3,
        // and the alpha bytes at 3 and 7 are dropped.
        for (size_t i = 0, j = 0; j < rgb.size(); i += 4, j += 3) {
            rgb[j] = rgba[i];
            rgb[j + 1] = rgba[i + 1];
            rgb[j + 2] = rgba[i + 2];
        }
        src = rgb.data();
    }
    // Written beside the target and renamed, so a reader never sees half a file.
    std::string tmp = path + ".tmp";
    // A row stride of 0 tells libpng that the rows are packed, with the top row first.
    if (!png_image_write_to_file(&img, tmp.c_str(), 0, src, 0, nullptr)) {
        log("Image: cannot write %s: %s", path.c_str(), img.message);
        std::remove(tmp.c_str());
        return false;
    }
    if (std::rename(tmp.c_str(), path.c_str()) != 0) {
        log("Image: cannot write %s", path.c_str());
        // A failed rename leaves the finished temporary file behind, so it is removed here.
        std::remove(tmp.c_str());
        return false;
    }
    return true;
}

}  // namespace engine
