#include "engine/render/Image.h"

#include <gtest/gtest.h>

#include <fstream>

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
        EXPECT_GE(log.count(c.name), 1) << c.name;
        EXPECT_TRUE(img.getData().empty()) << c.name;
    }
    testsupport::LogCapture log;
    Image img;
    EXPECT_FALSE(img.initWithImageFile(dir.file("missing.png")));
    EXPECT_EQ(log.count("missing.png"), 1);
}
