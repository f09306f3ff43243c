// Feeds arbitrary bytes to the picture decoder (PNG and JPEG): it must refuse or decode without
// crashing, and a decoded picture must hold exactly width x height pixels.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "engine/Log.h"
#include "engine/render/Image.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static bool quiet = [] {
        engine::setLogSink([](const std::string&) {});
        // A small limit keeps every run quick; larger headers take the refusal road.
        engine::Image::setMaxTextureSize(512);
        return true;
    }();
    (void)quiet;
    engine::Image image;
    if (!image.initWithImageData(data, size, "fuzz")) return 0;
    size_t expected = static_cast<size_t>(image.getWidth()) * image.getHeight() * image.getBytesPerPixel();
    if (image.getWidth() <= 0 || image.getHeight() <= 0 || image.getData().size() != expected) std::abort();
    if (image.getWidth() > 512 || image.getHeight() > 512) std::abort();
    return 0;
}
