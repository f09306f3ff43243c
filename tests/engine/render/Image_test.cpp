/*
 * Decodes small PNG and JPEG files made on the spot, and checks pixel values, failure on damaged
 * data and the limit on picture size. Forged headers, built by the helpers in the middle, claim
 * sizes that their data does not back up. The limit is a static setting of Image, so a guard
 * object restores it, or it is changed only inside a forked child. That child also measures how
 * much memory a decode takes.
 */
#include "engine/render/Image.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zlib.h>

#include <cstdint>
#include <fstream>
#include <functional>
#include <iterator>

#include "engine/render/TestImages.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

using engine::Image;

TEST(Image, PngIsPremultipliedAtLoadAndKeepsRowOrder)
{
    testsupport::TempDir dir;
    auto px = rendertest::solid(3, 2, 200, 100, 50, 255);
    rendertest::setPixel(px, 3, 0, 0, 255, 255, 255, 128);  // top-left, half transparent
    rendertest::setPixel(px, 3, 2, 1, 0, 0, 0, 0);          // bottom-right, clear
    ASSERT_TRUE(rendertest::writePng(dir.file("a.png"), px, 3, 2));

    Image img;
    ASSERT_TRUE(img.initWithImageFile(dir.file("a.png")));
    EXPECT_EQ(img.getFormat(), Image::Format::PNG);
    EXPECT_EQ(img.getWidth(), 3);
    EXPECT_EQ(img.getHeight(), 2);
    EXPECT_EQ(img.getBytesPerPixel(), 4);
    EXPECT_TRUE(img.hasPremultipliedAlpha());
    const auto& d = img.getData();
    EXPECT_EQ(d[0], 128);  // 255 * 128 / 255
    EXPECT_EQ(d[3], 128);
    EXPECT_EQ(d[4], 200);  // opaque pixels unchanged
    EXPECT_EQ(d[5], 100);
    // Row 1, column 2 of a 3 pixel wide picture is pixel 5, so its bytes start at 20 and its alpha
    // is byte 23.
    size_t last = (1 * 3 + 2) * 4;
    EXPECT_EQ(d[last + 3], 0);
}

TEST(Image, JpegDecodesToRgbWithoutPremultiplication)
{
    testsupport::TempDir dir;
    std::vector<unsigned char> rgb(16 * 8 * 3);
    for (size_t i = 0; i < rgb.size(); i += 3) {
        rgb[i] = 250;
        rgb[i + 1] = 20;
        rgb[i + 2] = 20;
    }
    ASSERT_TRUE(rendertest::writeJpeg(dir.file("a.jpg"), rgb, 16, 8));
    Image img;
    ASSERT_TRUE(img.initWithImageFile(dir.file("a.jpg")));
    EXPECT_EQ(img.getFormat(), Image::Format::JPEG);
    EXPECT_EQ(img.getWidth(), 16);
    EXPECT_EQ(img.getHeight(), 8);
    EXPECT_EQ(img.getBytesPerPixel(), 3);
    EXPECT_FALSE(img.hasPremultipliedAlpha());
    // JPEG is lossy, so even a single-coloured picture comes back only near its values.
    EXPECT_NEAR(img.getData()[0], 250, 6);
    EXPECT_NEAR(img.getData()[1], 20, 6);
}

TEST(Image, DamagedOrForeignDataFailsWithALogLine)
{
    testsupport::TempDir dir;
    auto px = rendertest::solid(8, 8, 1, 2, 3, 255);
    ASSERT_TRUE(rendertest::writePng(dir.file("ok.png"), px, 8, 8));
    std::ifstream in(dir.file("ok.png"), std::ios::binary);
    std::string png((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The bytes hold a zero, so the string is later built from iterators; a plain C string would
    // end there.
    std::vector<unsigned char> jpegHead = {0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x10, 'J', 'F', 'I', 'F'};

    struct Case {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"truncated png", png.substr(0, png.size() / 2)},
        {"png signature only", png.substr(0, 8)},
        {"text", "hello, not a picture"},
        {"empty", ""},
        {"jpeg header only", std::string(jpegHead.begin(), jpegHead.end())},
    };
    for (const Case& c : cases) {
        testsupport::LogCapture log;
        Image img;
        EXPECT_FALSE(
            img.initWithImageData(reinterpret_cast<const unsigned char*>(c.bytes.data()), c.bytes.size(), c.name))
            << c.name;
        // The name passed in must turn up in the log, so a failure can be traced to its picture.
        // More than one line is allowed here.
        EXPECT_GE(log.count(c.name), 1) << c.name;
        // A failed load must leave no half-decoded pixels behind.
        EXPECT_TRUE(img.getData().empty()) << c.name;
    }
    testsupport::LogCapture log;
    Image img;
    EXPECT_FALSE(img.initWithImageFile(dir.file("missing.png")));
    EXPECT_EQ(log.count("missing.png"), 1);
}

namespace {

// PNG stores its numbers with the highest byte first, whatever the machine uses: 5000 is 0x1388
// and becomes 00 00 13 88.
void putBe32(std::string& bytes, uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8) bytes.push_back(static_cast<char>((value >> shift) & 0xff));
}

// A PNG that is nothing but a header saying `width` x `height` RGBA.
std::string pngHeaderOnly(uint32_t width, uint32_t height)
{
    std::string png = "\x89PNG\r\n\x1a\n";
    // The chunk type is kept together with its data because the checksum covers both, but not the
    // length before them.
    std::string ihdr = "IHDR";
    putBe32(ihdr, width);
    putBe32(ihdr, height);
    // The explicit length is needed because the literal contains zero bytes, which would otherwise
    // cut it short.
    ihdr += std::string("\x08\x06\x00\x00\x00", 5);
    // 13 counts the data alone: 4 for the width, 4 for the height and the 5 bytes above. The type
    // is left out.
    putBe32(png, 13);
    png += ihdr;
    putBe32(png, static_cast<uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(ihdr.data()), ihdr.size())));
    // A few rows' worth of pixels, far fewer than the header promises.
    unsigned char raw[64] = {0};
    unsigned char packed[128];
    // Goes in as the room available and comes out as the bytes used, which then serve as the
    // chunk's length.
    uLongf packedSize = sizeof packed;
    compress(packed, &packedSize, raw, sizeof raw);
    std::string idat = "IDAT" + std::string(reinterpret_cast<const char*>(packed), packedSize);
    putBe32(png, static_cast<uint32_t>(packedSize));
    png += idat;
    putBe32(png, static_cast<uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(idat.data()), idat.size())));
    png += std::string("\0\0\0\0IEND\xae\x42\x60\x82", 12);
    return png;
}

// The JPEG's frame header made to say `width` x `height`.
std::string jpegSaying(std::string jpeg, uint16_t width, uint16_t height)
{
    // Looks for the baseline frame marker. Two marker bytes, two of length and one of precision
    // come first, so the height sits at offset 5 and the width at 7. A JPEG without this marker is
    // returned unchanged.
    size_t sof = jpeg.find("\xff\xc0");
    if (sof == std::string::npos) return jpeg;
    // High byte first, so 60000, or 0xEA60, is written as EA 60.
    jpeg[sof + 5] = static_cast<char>(height >> 8);
    jpeg[sof + 6] = static_cast<char>(height & 0xff);
    jpeg[sof + 7] = static_cast<char>(width >> 8);
    jpeg[sof + 8] = static_cast<char>(width & 0xff);
    return jpeg;
}

// Decodes into a throwaway picture and returns only the verdict; the name is what the log lines
// will carry.
bool decode(const std::string& bytes, const char* name)
{
    Image img;
    return img.initWithImageData(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), name);
}

// The growth of this process's peak resident memory while `work` runs in a child of it.
long peakGrowthInChildKb(const std::function<void()>& work)
{
    // The child is a separate process, so its result has to come back through a pipe. Peak memory
    // never goes down, and a child for each measurement keeps one decode from hiding behind
    // another's peak.
    int pipeFds[2];
    if (pipe(pipeFds) != 0) return -1;
    pid_t pid = fork();
    if (pid == 0) {
        rusage before{}, after{};
        getrusage(RUSAGE_SELF, &before);
        work();
        getrusage(RUSAGE_SELF, &after);
        long growth = after.ru_maxrss - before.ru_maxrss;
        ssize_t written = write(pipeFds[1], &growth, sizeof growth);
        // Leaves at once, without running the exit handlers and destructors that the child copied
        // from the test program.
        _exit(written == sizeof growth ? 0 : 1);
    }
    // With the parent's write end closed, read() returns short if the child dies before writing,
    // instead of waiting for ever. The result is then -1.
    close(pipeFds[1]);
    long growth = -1;
    if (read(pipeFds[0], &growth, sizeof growth) != sizeof growth) growth = -1;
    close(pipeFds[0]);
    int status = 0;
    // Collects the finished child so that it does not linger as a zombie. Its status is not used,
    // since a missing number already tells of failure.
    waitpid(pid, &status, 0);
    return growth;
}

// Sets the limit for one scope and puts the old one back even when an ASSERT leaves the test
// early. The old value is read in the initialiser, before the body overwrites it.
struct MaxTextureSize {
    explicit MaxTextureSize(int pixels) : previous(Image::getMaxTextureSize()) { Image::setMaxTextureSize(pixels); }
    ~MaxTextureSize() { Image::setMaxTextureSize(previous); }
    int previous;
};

}  // namespace

TEST(Image, PicturesPastTheMaxTextureSizeAreRefusedFromTheirHeader)
{
    testsupport::TempDir dir;
    ASSERT_TRUE(rendertest::writePng(dir.file("a.png"), rendertest::solid(64, 64, 1, 2, 3, 255), 64, 64));
    ASSERT_TRUE(rendertest::writePng(dir.file("wide.png"), rendertest::solid(65, 1, 1, 2, 3, 255), 65, 1));
    std::vector<unsigned char> rgb(64 * 64 * 3, 100);
    ASSERT_TRUE(rendertest::writeJpeg(dir.file("a.jpg"), rgb, 64, 64));
    std::ifstream in(dir.file("a.jpg"), std::ios::binary);
    std::string jpeg((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());

    // 64 itself is still allowed; 65 in either format is the first size refused.
    MaxTextureSize limit(64);
    struct Case {
        const char* name;
        std::string bytes;
        bool decodes;
    };
    std::ifstream pngIn(dir.file("a.png"), std::ios::binary), wideIn(dir.file("wide.png"), std::ios::binary);
    // The 1 x 70000 case has a harmless width, so it fails only if the height is checked as well.
    const Case cases[] = {
        {"png at the limit", std::string(std::istreambuf_iterator<char>(pngIn), {}), true},
        {"png one pixel wider", std::string(std::istreambuf_iterator<char>(wideIn), {}), false},
        {"png header of 5000 x 5000", pngHeaderOnly(5000, 5000), false},
        {"png header of 1 x 70000", pngHeaderOnly(1, 70000), false},
        {"jpeg at the limit", jpeg, true},
        {"jpeg header of 65 x 64", jpegSaying(jpeg, 65, 64), false},
        {"jpeg header of 60000 x 60000", jpegSaying(jpeg, 60000, 60000), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::LogCapture log;
        EXPECT_EQ(decode(c.bytes, c.name), c.decodes);
        // The exact message matters, as the forged pictures would fail on their missing pixels
        // anyway. Only this line shows that the size was the reason.
        EXPECT_EQ(log.count("unusable size"), c.decodes ? 0 : 1);
    }
}

TEST(Image, AHugeHeaderIsRefusedWithoutAllocatingItsPixels)
{
    const std::string png = pngHeaderOnly(8000, 8000);  // 244 MiB of RGBA
    long refused = peakGrowthInChildKb([&] { decode(png, "huge"); });
    // The measure itself: the same header, allowed through, allocates its pixels before failing.
    long allowed = peakGrowthInChildKb([&] {
        // Runs in the child's own copy of the process, so the parent's limit stays as it was and
        // needs no guard.
        Image::setMaxTextureSize(8192);
        decode(png, "huge");
    });
    // -1 would pass the upper bound below, so a failed measurement is ruled out first.
    ASSERT_GE(refused, 0);
    // Both bounds are in KiB, as Linux reports the peak: 32 MiB against 200 MiB. The pixels take
    // 8000 * 8000 * 4 bytes, or 250000 KiB, so the two outcomes lie far apart.
    EXPECT_LT(refused, 32 * 1024);
    EXPECT_GT(allowed, 200 * 1024);
}
