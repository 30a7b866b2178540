// Every prefix of a good file of each form, and the file with single bytes
// damaged, goes through the decoders: a short file fails and leaves no
// picture (unless only PNG's end chunk is missing); a damaged one either fails or gives a whole picture. Run under
// ASan+UBSan, this is where out-of-range reads would show.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/gpu/ImageDecode.h"
#include "image_support.h"

using namespace platform::gpu;
using namespace imagetest;

namespace {

Image Gradient(uint32_t w, uint32_t h)
{
    Image img(w, h);
    for (uint32_t y = 0; y < h; ++y)
        for (uint32_t x = 0; x < w; ++x)
            img.At(x, y) = (uint32_t(0x80 + x * 9) << 24) | (x * 20 << 16) | (y * 30 << 8) | ((x * y * 7) & 0xFF);
    return img;
}

struct SweepFile {
    const char* name;
    kit::ByteWriter file;
    size_t optionalTail = 0;  // trailing bytes that carry no pixels (PNG's end chunk)
};

std::vector<SweepFile> Files()
{
    std::vector<SweepFile> v;
    const Image g = Gradient(13, 7);
    {
        kit::ByteWriter f = TgaHeader(10, 13, 7, 32, 0x28, 0, 0, 0, 0, 2);
        f.Raw("id");
        // Alternate run and stored packets over the gradient's rows.
        for (uint32_t y = 0; y < 7; ++y) {
            f.U8(0x82).U32(g.At(0, y));
            f.U8(0x09);
            for (uint32_t x = 3; x < 13; ++x)
                f.U32(g.At(x, y));
        }
        v.push_back({"TGA RLE", f});
    }
    {
        kit::ByteWriter f = TgaHeader(1, 13, 7, 8, 0, 1, 0, 16, 24);
        for (uint32_t i = 0; i < 16; ++i)
            f.U24(0x111111u * i);
        for (uint32_t i = 0; i < 13 * 7; ++i)
            f.U8(i % 16);
        v.push_back({"TGA colour-mapped", f});
    }
    {
        kit::ByteWriter f = BmpHeaders(13, 7, 8, 0, 16 * 4, 16);
        for (uint32_t i = 0; i < 16; ++i)
            f.U32(0x00102030u * i);
        for (uint32_t y = 0; y < 7; ++y) {
            for (uint32_t x = 0; x < 13; ++x)
                f.U8((x + y) % 16);
            f.Fill(3, 0);  // rows padded to 16 bytes
        }
        v.push_back({"BMP 8-bit", f});
    }
    {
        kit::ByteWriter f = BmpHeaders(13, 7, 8, 1, 2 * 4, 2);
        f.U32(0x00FF0000).U32(0x000000FF);
        for (uint32_t y = 0; y < 7; ++y) {
            f.U8(5).U8(1).U8(0).U8(4).U8(0).U8(1).U8(0).U8(1).U8(4).U8(0);  // run, literal, run
            f.U8(0).U8(y < 6 ? 0 : 1);  // end of line; end of picture after the last
        }
        v.push_back({"BMP RLE8", f});
    }
    {
        kit::ByteWriter f = BmpHeaders(13, -7, 32, 6, 0, 0, 16);
        f.U32(0x00FF0000).U32(0x0000FF00).U32(0x000000FF).U32(0xFF000000);
        for (uint32_t p : g.pixels)
            f.U32(p);
        v.push_back({"BMP 32-bit top-down", f});
    }
    {
        kit::ByteWriter f = DdsHeader(13, 7, 0x4, FourCc("DXT5"));
        for (uint32_t i = 0; i < 4 * 2; ++i)
            f.U8(200 + i).U8(10 * i).U32(0x12345678u * (i + 1)).U16(0x9ABC).U16(0xF81F * i).U16(0x07E0 + i).U32(~i * 0x01010101u);
        v.push_back({"DDS DXT5", f});
    }
    {
        kit::ByteWriter f = DdsHeader(13, 7, 0x4, FourCc("DXT1"));
        for (uint32_t i = 0; i < 4 * 2; ++i)
            f.U16(0x1234 * i).U16(0xFFFF - i).U32(0x1B1B1B1Bu * i);
        v.push_back({"DDS DXT1", f});
    }
    {
        kit::ByteWriter f = DdsHeader(13, 7, 0x41, 0, 32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000);
        for (uint32_t p : g.pixels)
            f.U32(p);
        v.push_back({"DDS A8R8G8B8", f});
    }
    {
        std::vector<uint8_t> rows;
        for (uint32_t p : g.pixels) {
            rows.push_back(uint8_t(p >> 16));
            rows.push_back(uint8_t(p >> 8));
            rows.push_back(uint8_t(p));
            rows.push_back(uint8_t(p >> 24));
        }
        v.push_back({"PNG hand-made", PngFile(13, 7, 6, rows), 12});
    }
    std::string s;
    EXPECT_TRUE(EncodePng(g, true, s));
    v.push_back({"PNG compressed", kit::ByteWriter{std::vector<uint8_t>(s.begin(), s.end())}, 12});
    v.push_back({"JPEG hand-made", JpegGreyBlock()});
    EXPECT_TRUE(EncodeJpeg(Gradient(19, 11), 80, false, s));
    v.push_back({"JPEG baseline", kit::ByteWriter{std::vector<uint8_t>(s.begin(), s.end())}});
    EXPECT_TRUE(EncodeJpeg(Gradient(19, 11), 80, true, s));
    v.push_back({"JPEG progressive", kit::ByteWriter{std::vector<uint8_t>(s.begin(), s.end())}});
    return v;
}

TEST(ImageSweep, EveryShortenedFileFails)
{
    for (const SweepFile& f : Files()) {
        SCOPED_TRACE(f.name);
        Image full;
        ASSERT_EQ(DecodeImage(f.file.bytes.data(), f.file.Size(), full), ImageError::None);
        ASSERT_GT(full.width, 0u);
        for (size_t n = 0; n < f.file.Size(); ++n) {
            // A copy of exactly n bytes, so ASan sees any read past it.
            std::vector<uint8_t> part(f.file.bytes.begin(), f.file.bytes.begin() + long(n));
            Image img(2, 2, 5);
            const ImageError e = DecodeImage(part.data(), part.size(), img);
            if (e == ImageError::None && f.file.Size() - n <= f.optionalTail) {
                ASSERT_EQ(img.pixels, full.pixels);  // only the end marker was missing
                continue;
            }
            ASSERT_NE(e, ImageError::None) << "prefix of " << n << " of " << f.file.Size() << " bytes decoded";
            ASSERT_TRUE(img.pixels.empty());
            ASSERT_EQ(img.width, 0u);
        }
    }
}

TEST(ImageSweep, DamagedBytesFailOrGiveAWholePicture)
{
    for (const SweepFile& f : Files()) {
        SCOPED_TRACE(f.name);
        size_t failures = 0, trials = 0;
        for (size_t i = 0; i < f.file.Size(); ++i) {
            for (uint8_t value : {uint8_t(0x00), uint8_t(0xFF), uint8_t(f.file.bytes[i] ^ 0x80)}) {
                std::vector<uint8_t> bad = f.file.bytes;
                bad[i] = value;
                Image img;
                const ImageError e = DecodeImage(bad.data(), bad.size(), img, nullptr, 1024);
                ++trials;
                if (e != ImageError::None) {
                    ++failures;
                    ASSERT_TRUE(img.pixels.empty());
                    continue;
                }
                ASSERT_GT(img.width, 0u);
                ASSERT_GT(img.height, 0u);
                ASSERT_LE(img.width, 1024u);
                ASSERT_LE(img.height, 1024u);
                ASSERT_EQ(img.pixels.size(), size_t(img.width) * img.height);
            }
        }
        // Damage to the headers at least is noticed.
        EXPECT_GT(failures, 0u) << trials;
    }
}

}
