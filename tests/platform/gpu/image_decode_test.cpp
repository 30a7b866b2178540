// Picture decoders: hand-made files of each form decode to the expected
// pixels; bad, short and oversized files fail cleanly.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/gpu/GpuDevice.h"
#include "platform/gpu/ImageDecode.h"
#include "platform/gpu/Screenshot.h"
#include "image_support.h"
#include "support/null_device.h"
#include "support/temp_dir.h"

using namespace platform::gpu;
using namespace imagetest;

namespace {

// Opaque colours as 0xAARRGGBB, the form in which decoded pixels are compared. Written as
// little-endian 24-bit values they lose the alpha and come out in the blue, green, red order that
// TGA and BMP store.
constexpr uint32_t R = 0xFFFF0000, G = 0xFF00FF00, B = 0xFF0000FF, W = 0xFFFFFFFF, K = 0xFF000000;

// One file held in memory and the picture it must decode to.
struct GoodCase {
    const char* name;
    kit::ByteWriter file;
    ImageFileFormat format;
    uint32_t width, height;
    std::vector<uint32_t> pixels;  // row 0 at the top
};

// Pixels are compared as text so that a failed check prints readable hex values. The buffer needs
// ten characters for a pixel: eight digits, a space and the terminator.
std::string Hex(const std::vector<uint32_t>& v)
{
    std::string s;
    char buf[12];
    for (uint32_t x : v) {
        std::snprintf(buf, sizeof(buf), "%08X ", x);
        s += buf;
    }
    return s;
}

// Decodes one file and compares format, size and pixels. If decoding fails, the ASSERT leaves this
// function before the image is looked at and prints the decoder's reason.
void ExpectDecodes(const GoodCase& c)
{
    SCOPED_TRACE(c.name);
    Image img;
    // Starts as Unknown, so the comparison below shows that the decoder really reported the
    // format.
    ImageFileFormat f = ImageFileFormat::Unknown;
    std::string why;
    ASSERT_EQ(DecodeImage(c.file.bytes.data(), c.file.Size(), img, &f, kMaxSurfaceSize, &why), ImageError::None) << why;
    EXPECT_EQ(f, c.format);
    EXPECT_EQ(img.width, c.width);
    EXPECT_EQ(img.height, c.height);
    EXPECT_EQ(Hex(img.pixels), Hex(c.pixels));
}

// --- TGA

std::vector<GoodCase> TgaCases()
{
    std::vector<GoodCase> cases;
    {
        // The leading header arguments are picture type, width, height, bits a pixel and the
        // descriptor byte. With descriptor 0 the first stored row, R G, ends up at the bottom of
        // the result.
        kit::ByteWriter f = TgaHeader(2, 2, 2, 24, 0);  // rows stored bottom row first
        f.U24(R).U24(G).U24(B).U24(W);
        cases.push_back({"24-bit, bottom-left origin", f, ImageFileFormat::Tga, 2, 2, {B, W, R, G}});
    }
    {
        // Bit 0x20 of the descriptor means that the top row comes first. The bytes are those of
        // the case before, so only the row order of the result differs.
        kit::ByteWriter f = TgaHeader(2, 2, 2, 24, 0x20);
        f.U24(R).U24(G).U24(B).U24(W);
        cases.push_back({"24-bit, top-left origin", f, ImageFileFormat::Tga, 2, 2, {R, G, B, W}});
    }
    {
        // Bit 0x10 adds right-to-left columns, so the first stored pixel becomes the last in its
        // row.
        kit::ByteWriter f = TgaHeader(2, 2, 1, 24, 0x30);  // top origin, right to left
        f.U24(R).U24(G);
        cases.push_back({"right-to-left columns", f, ImageFileFormat::Tga, 2, 1, {G, R}});
    }
    {
        // The low four bits of the descriptor give the number of alpha bits. Here they are 8, so
        // the 0x80 in the pixel is kept.
        kit::ByteWriter f = TgaHeader(2, 1, 1, 32, 0x28);
        f.U32(0x80112233);
        cases.push_back({"32-bit with 8 alpha bits", f, ImageFileFormat::Tga, 1, 1, {0x80112233}});
    }
    {
        // The same pixel with no alpha bits declared: its fourth byte is ignored and the result is
        // opaque.
        kit::ByteWriter f = TgaHeader(2, 1, 1, 32, 0x20);
        f.U32(0x80112233);
        cases.push_back({"32-bit without alpha bits is opaque", f, ImageFileFormat::Tga, 1, 1, {0xFF112233}});
    }
    {
        // One alpha bit is declared, so the top bit of each pixel decides. 0x7C00 is full red with
        // that bit clear and keeps its colour at alpha 0; 0x83E0 is green with the bit set.
        kit::ByteWriter f = TgaHeader(2, 1, 2, 16, 0x21);
        f.U16(0x7C00).U16(0x83E0);
        cases.push_back({"16-bit with an alpha bit", f, ImageFileFormat::Tga, 1, 2, {0x00FF0000, G}});
    }
    {
        // The five blue bits 0x1F must widen to 0xFF, not 0xF8, and the pixel is opaque because
        // there is no alpha bit.
        kit::ByteWriter f = TgaHeader(2, 1, 1, 15, 0x20);
        f.U16(0x001F);
        cases.push_back({"15-bit", f, ImageFileFormat::Tga, 1, 1, {B}});
    }
    {
        kit::ByteWriter f = TgaHeader(3, 2, 1, 8, 0x20);
        f.U8(0x00).U8(0x80);
        cases.push_back({"8-bit grey", f, ImageFileFormat::Tga, 2, 1, {K, 0xFF808080}});
    }
    {
        // The arguments after the descriptor describe the colour map: present, first entry 0, two
        // entries of 24 bits. Indices 1 and 0 pick its colours in reverse order.
        kit::ByteWriter f = TgaHeader(1, 2, 1, 8, 0x20, 1, 0, 2, 24);
        f.U24(R).U24(B).U8(1).U8(0);
        cases.push_back({"colour-mapped", f, ImageFileFormat::Tga, 2, 1, {B, R}});
    }
    {
        // Indices count from the map's first entry, so 5 is the first stored colour and 6 the
        // second. The alpha of a 32-bit entry is kept although the descriptor declares no alpha
        // bits.
        kit::ByteWriter f = TgaHeader(1, 2, 1, 8, 0x20, 1, 5, 2, 32);
        f.U32(0x40FF0000).U32(B).U8(6).U8(5);
        cases.push_back({"colour map starting at entry 5", f, ImageFileFormat::Tga, 2, 1, {B, 0x40FF0000}});
    }
    {
        // The last argument is the length of the identification field. Its three bytes lie between
        // header and pixels, and reading them as pixel data would shift the picture.
        kit::ByteWriter f = TgaHeader(2, 1, 1, 24, 0x20, 0, 0, 0, 0, 3);
        f.Raw("abc").U24(G);
        cases.push_back({"identification field skipped", f, ImageFileFormat::Tga, 1, 1, {G}});
    }
    {
        // The top bit of a packet byte marks a run, and the low seven bits hold the count less
        // one: 0x82 is a run of 3, 0x01 is 2 stored pixels. Together the packets give the six
        // pixels of 3 x 2.
        kit::ByteWriter f = TgaHeader(10, 3, 2, 24, 0x20);
        f.U8(0x82).U24(R);                  // run of 3
        f.U8(0x01).U24(G).U24(B);           // 2 stored
        f.U8(0x80).U24(W);                  // run of 1
        cases.push_back({"RLE, top-left origin", f, ImageFileFormat::Tga, 3, 2, {R, R, R, G, B, W}});
    }
    {
        // Runs are counted in pixels of the whole picture, not of a row: the first three fill row
        // 0 and the fourth begins row 1.
        kit::ByteWriter f = TgaHeader(10, 3, 2, 24, 0x20);
        f.U8(0x83).U24(R);         // a run of 4 crosses into the second row
        f.U8(0x01).U24(G).U24(B);  // 2 stored
        cases.push_back({"RLE run across rows", f, ImageFileFormat::Tga, 3, 2, {R, R, R, R, G, B}});
    }
    {
        // The row order applies to compressed data as well: the first run is the bottom row.
        kit::ByteWriter f = TgaHeader(10, 2, 2, 24, 0);
        f.U8(0x81).U24(R).U8(0x81).U24(B);
        cases.push_back({"RLE, bottom-left origin", f, ImageFileFormat::Tga, 2, 2, {B, B, R, R}});
    }
    {
        // Here the packets carry map indices instead of colours: a run of two 1s and one stored 0
        // give K, K, W.
        kit::ByteWriter f = TgaHeader(9, 3, 1, 8, 0x20, 1, 0, 2, 24);
        f.U24(W).U24(K).U8(0x81).U8(1).U8(0x00).U8(0);
        cases.push_back({"RLE colour-mapped", f, ImageFileFormat::Tga, 3, 1, {K, K, W}});
    }
    {
        kit::ByteWriter f = TgaHeader(11, 2, 1, 8, 0x20);
        f.U8(0x81).U8(0x40);
        cases.push_back({"RLE grey", f, ImageFileFormat::Tga, 2, 1, {0xFF404040, 0xFF404040}});
    }
    return cases;
}

TEST(ImageDecode, TgaFilesGiveTheirPixels)
{
    for (const GoodCase& c : TgaCases())
        ExpectDecodes(c);
}

// --- BMP

std::vector<GoodCase> BmpCases()
{
    std::vector<GoodCase> cases;
    {
        // A row of two pixels takes 6 bytes, and BMP rows are filled up to a multiple of 4, hence
        // the two zero bytes after each pair.
        kit::ByteWriter f = BmpHeaders(2, 2, 24, 0, 0);
        f.U24(R).U24(G).U16(0).U24(B).U24(W).U16(0);  // bottom row first, rows padded to 8 bytes
        cases.push_back({"24-bit bottom-up", f, ImageFileFormat::Bmp, 2, 2, {B, W, R, G}});
    }
    {
        // A negative height marks rows stored from the top. The data is the same as above and the
        // rows of the result change places.
        kit::ByteWriter f = BmpHeaders(2, -2, 24, 0, 0);
        f.U24(R).U24(G).U16(0).U24(B).U24(W).U16(0);
        cases.push_back({"24-bit top-down", f, ImageFileFormat::Bmp, 2, 2, {R, G, B, W}});
    }
    {
        // Without bit fields the fourth byte has no meaning, so a 0 there must not make the pixel
        // transparent.
        kit::ByteWriter f = BmpHeaders(1, 1, 32, 0, 0);
        f.U32(0x00112233);
        cases.push_back({"32-bit without bit fields is opaque", f, ImageFileFormat::Bmp, 1, 1, {0xFF112233}});
    }
    {
        // Compression 3 puts three masks, 12 bytes, between header and pixels. None of them covers
        // the top byte, so its 0x80 is dropped.
        kit::ByteWriter f = BmpHeaders(1, 1, 32, 3, 0, 0, 12);
        f.U32(0x00FF0000).U32(0x0000FF00).U32(0x000000FF).U32(0x80112233);
        cases.push_back({"32-bit bit fields without alpha", f, ImageFileFormat::Bmp, 1, 1, {0xFF112233}});
    }
    {
        // Compression 6 adds a fourth mask for alpha, making 16 bytes, and the 0x80 now counts.
        kit::ByteWriter f = BmpHeaders(1, 1, 32, 6, 0, 0, 16);
        f.U32(0x00FF0000).U32(0x0000FF00).U32(0x000000FF).U32(0xFF000000).U32(0x80112233);
        cases.push_back({"32-bit bit fields with alpha", f, ImageFileFormat::Bmp, 1, 1, {0x80112233}});
    }
    {
        // Without masks 16-bit pixels are 5-5-5, so 0x7C00 is full red. Read as 5-6-5 it would
        // come out differently.
        kit::ByteWriter f = BmpHeaders(2, 1, 16, 0, 0);
        f.U16(0x7C00).U16(0x001F);
        cases.push_back({"16-bit 5-5-5", f, ImageFileFormat::Bmp, 2, 1, {R, B}});
    }
    {
        // Here the masks say 5-6-5: the green field is six bits wide, and 0x07E0 must still widen
        // to a full 0xFF.
        kit::ByteWriter f = BmpHeaders(2, 1, 16, 3, 0, 0, 12);
        f.U32(0xF800).U32(0x07E0).U32(0x001F).U16(0x07E0).U16(0xF800);
        cases.push_back({"16-bit 5-6-5 bit fields", f, ImageFileFormat::Bmp, 2, 1, {G, R}});
    }
    {
        // A palette entry takes four bytes, and its last one is not alpha: it is 0 here, yet the
        // pixels come out opaque. The fourth index byte is row padding.
        kit::ByteWriter f = BmpHeaders(3, 1, 8, 0, 8, 2);
        f.U32(R & 0xFFFFFF).U32(B & 0xFFFFFF).U8(1).U8(0).U8(1).U8(0);
        cases.push_back({"8-bit palette", f, ImageFileFormat::Bmp, 3, 1, {B, R, B}});
    }
    {
        // Two pixels share a byte, the left one in the high half. 0x10 gives indices 1 and 0; the
        // low half of the second byte lies outside the three-pixel row and is ignored.
        kit::ByteWriter f = BmpHeaders(3, 1, 4, 0, 8, 2);
        f.U32(R & 0xFFFFFF).U32(B & 0xFFFFFF).U8(0x10).U8(0x10).U16(0);
        cases.push_back({"4-bit palette", f, ImageFileFormat::Bmp, 3, 1, {B, R, B}});
    }
    {
        // The leftmost pixel is the highest bit: 0xA0 is 1010 0000 in binary, so the three pixels
        // are 1, 0, 1.
        kit::ByteWriter f = BmpHeaders(3, 1, 1, 0, 8, 2);
        f.U32(R & 0xFFFFFF).U32(B & 0xFFFFFF).U8(0xA0).U8(0).U16(0);
        cases.push_back({"1-bit palette", f, ImageFileFormat::Bmp, 3, 1, {B, R, B}});
    }
    {
        // A non-zero first byte is a run length. After a zero, 0 ends the line, 1 ends the
        // picture, and 3 or more is a number of stored indices. The data begins with the bottom
        // row, so B, B, R, R comes last in the expected pixels.
        kit::ByteWriter f = BmpHeaders(4, 2, 8, 1, 8, 2);
        f.U32(R & 0xFFFFFF).U32(B & 0xFFFFFF);
        f.U8(2).U8(1).U8(2).U8(0).U8(0).U8(0);                // bottom row: 1 1 0 0, end of line
        // Stored indices are filled up to an even number of bytes. If the fill byte after 1 0 1
        // were not skipped, it would be taken for the start of the next pair.
        f.U8(0).U8(3).U8(1).U8(0).U8(1).U8(0).U8(1).U8(1);    // 3 stored (padded), then one 1
        f.U8(0).U8(1);                                        // end of picture
        cases.push_back({"RLE8", f, ImageFileFormat::Bmp, 4, 2, {B, R, B, B, B, B, R, R}});
    }
    {
        // A run in RLE4 alternates between the two halves of its byte: four pixels of 0x10 are 1,
        // 0, 1, 0.
        kit::ByteWriter f = BmpHeaders(4, 1, 4, 2, 8, 2);
        f.U32(R & 0xFFFFFF).U32(B & 0xFFFFFF).U8(4).U8(0x10).U8(0).U8(1);
        cases.push_back({"RLE4", f, ImageFileFormat::Bmp, 4, 1, {B, R, B, R}});
    }
    {
        // OS/2 header: 16-bit sizes, 3-byte palette entries.
        kit::ByteWriter f;
        // The offset of the pixel data counts the 14-byte file header, the 12-byte information
        // header and two palette entries of 3 bytes, 32 in all.
        f.Raw("BM").U32(0).U32(0).U32(14 + 12 + 6);
        f.U32(12).U16(2).U16(1).U16(1).U16(8);
        f.U24(G).U24(W).U8(1).U8(0).U16(0);
        cases.push_back({"OS/2 header", f, ImageFileFormat::Bmp, 2, 1, {W, G}});
    }
    return cases;
}

TEST(ImageDecode, BmpFilesGiveTheirPixels)
{
    for (const GoodCase& c : BmpCases())
        ExpectDecodes(c);
}

// --- DDS

std::vector<GoodCase> DdsCases()
{
    std::vector<GoodCase> cases;
    // The pixel-format flag saying that the four-character code, not the colour masks, names the
    // format.
    const uint32_t kDxt = 0x4;
    {
        kit::ByteWriter f = DdsHeader(4, 4, kDxt, FourCc("DXT1"));
        // Each pixel takes two index bits, lowest first. 0xE4 is 11 10 01 00 in binary, so the top
        // row reads indices 0, 1, 2, 3 and shows all four colours; the zero bytes below it leave
        // the other rows red.
        f.U16(0xF800).U16(0x001F).U8(0xE4).U8(0).U8(0).U8(0);  // red > blue: four colours
        std::vector<uint32_t> px(16, R);
        px[1] = B;
        px[2] = 0xFFAA0055;  // (2 red + blue) / 3
        px[3] = 0xFF5500AA;  // (red + 2 blue) / 3
        cases.push_back({"DXT1 four-colour block", f, ImageFileFormat::Dds, 4, 4, px});
    }
    {
        kit::ByteWriter f = DdsHeader(4, 4, kDxt, FourCc("DXT1"));
        // The order of the two end colours selects the mode. With the smaller value first, index 2
        // is their average, 255 / 2 = 127 or 0x7F, and index 3 is transparent black.
        f.U16(0x001F).U16(0xF800).U8(0xE4).U8(0).U8(0).U8(0);  // blue < red: three colours and clear
        std::vector<uint32_t> px(16, B);
        px[1] = R;
        px[2] = 0xFF7F007F;
        px[3] = 0x00000000;
        cases.push_back({"DXT1 three-colour block with transparency", f, ImageFileFormat::Dds, 4, 4, px});
    }
    {
        kit::ByteWriter f = DdsHeader(2, 2, kDxt, FourCc("DXT1"));
        // A 2 x 2 picture still stores a whole 4 x 4 block with one index byte a row. 0x04 gives
        // 0, 1 and 0x0E gives 2, 3 for the pixels inside; the rest of the block must not be
        // written to the picture.
        f.U16(0xF800).U16(0x001F).U8(0x04).U8(0x0E).U8(0).U8(0);
        cases.push_back({"DXT1 picture smaller than a block", f, ImageFileFormat::Dds, 2, 2,
                         {R, B, 0xFFAA0055, 0xFF5500AA}});
    }
    {
        // Two 8-byte blocks side by side. All indices are 0, so each block shows its first colour,
        // and a wrong block order would swap the halves.
        kit::ByteWriter f = DdsHeader(8, 4, kDxt, FourCc("DXT1"));
        f.U16(0xF800).U16(0xF800).U32(0);  // left block red
        f.U16(0x07E0).U16(0x07E0).U32(0);  // right block green
        std::vector<uint32_t> px(32);
        for (uint32_t i = 0; i < 32; ++i)
            px[i] = (i % 8) < 4 ? R : G;
        cases.push_back({"DXT1 blocks left to right", f, ImageFileFormat::Dds, 8, 4, px});
    }
    {
        // Four alpha bits a pixel, the low half of a byte first, widened by repeating the digit: F
        // becomes 0xFF and 8 becomes 0x88. The other pixels have alpha 0 but keep their white.
        kit::ByteWriter f = DdsHeader(4, 4, kDxt, FourCc("DXT3"));
        f.U8(0x8F).Fill(7, 0);                        // pixel 0 alpha 15, pixel 1 alpha 8
        f.U16(0xFFFF).U16(0x0000).U32(0);             // white
        std::vector<uint32_t> px(16, 0x00FFFFFF);
        px[0] = W;
        px[1] = 0x88FFFFFF;
        cases.push_back({"DXT3 explicit alpha", f, ImageFileFormat::Dds, 4, 4, px});
    }
    {
        // Alpha indices take three bits, lowest first, and run on across bytes: 0x0E88 splits into
        // 000, 001, 010, 111. The first end value is the larger, so indices 2 to 7 are steps of
        // one seventh between the two.
        kit::ByteWriter f = DdsHeader(4, 4, kDxt, FourCc("DXT5"));
        f.U8(255).U8(0).U8(0x88).U8(0x0E).Fill(4, 0);  // indices 0, 1, 2, 7, then 0
        f.U16(0xFFFF).U16(0x0000).U32(0);
        std::vector<uint32_t> px(16, W);
        px[1] = 0x00FFFFFF;
        px[2] = 0xDAFFFFFF;  // (6 x 255) / 7 = 218
        px[3] = 0x24FFFFFF;  // 255 / 7 = 36
        cases.push_back({"DXT5 eight-step alpha", f, ImageFileFormat::Dds, 4, 4, px});
    }
    {
        // With the first end value not the larger, indices 2 to 5 are steps of one fifth, 6 is
        // fixed at 0 and 7 at 255. 0x01F2 splits into 010, 110, 111. The remaining indices are 0
        // and take the first end value, which is clear.
        kit::ByteWriter f = DdsHeader(4, 4, kDxt, FourCc("DXT5"));
        f.U8(0).U8(255).U8(0xF2).U8(0x01).Fill(4, 0);  // indices 2, 6, 7, then 0
        f.U16(0xFFFF).U16(0x0000).U32(0);
        std::vector<uint32_t> px(16, 0x00FFFFFF);
        px[0] = 0x33FFFFFF;  // 255 / 5 = 51
        px[1] = 0x00FFFFFF;
        px[2] = W;
        cases.push_back({"DXT5 six-step alpha with 0 and 255", f, ImageFileFormat::Dds, 4, 4, px});
    }
    {
        kit::ByteWriter f = DdsHeader(2, 1, 0x41, 0, 32, 0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000);
        f.U32(0x80112233).U32(0xFF445566);
        cases.push_back({"A8R8G8B8", f, ImageFileFormat::Dds, 2, 1, {0x80112233, 0xFF445566}});
    }
    {
        // No alpha flag and no alpha mask, so the 0x80 in the top byte is ignored.
        kit::ByteWriter f = DdsHeader(1, 1, 0x40, 0, 32, 0x00FF0000, 0x0000FF00, 0x000000FF, 0);
        f.U32(0x80112233);
        cases.push_back({"X8R8G8B8 is opaque", f, ImageFileFormat::Dds, 1, 1, {0xFF112233}});
    }
    {
        // The red mask covers the lowest byte, so the first byte in the file is red. A decoder
        // that assumed a fixed order would swap red and blue.
        kit::ByteWriter f = DdsHeader(1, 1, 0x40, 0, 32, 0x000000FF, 0x0000FF00, 0x00FF0000, 0);
        f.U8(0x11).U8(0x22).U8(0x33).U8(0);
        cases.push_back({"X8B8G8R8 masks", f, ImageFileFormat::Dds, 1, 1, {0xFF112233}});
    }
    {
        // DDS rows follow each other without padding: the second row starts at byte 3, where a BMP
        // of this width would start it at byte 4.
        kit::ByteWriter f = DdsHeader(1, 2, 0x40, 0, 24, 0xFF0000, 0x00FF00, 0x0000FF);
        f.U24(0x112233).U24(0x445566);
        cases.push_back({"R8G8B8", f, ImageFileFormat::Dds, 1, 2, {0xFF112233, 0xFF445566}});
    }
    {
        kit::ByteWriter f = DdsHeader(2, 1, 0x40, 0, 16, 0xF800, 0x07E0, 0x001F);
        f.U16(0xF800).U16(0x07E0);
        cases.push_back({"R5G6B5", f, ImageFileFormat::Dds, 2, 1, {R, G}});
    }
    {
        // The alpha bit is clear, so the pixel is transparent, but its blue is kept and not turned
        // to black.
        kit::ByteWriter f = DdsHeader(1, 1, 0x41, 0, 16, 0x7C00, 0x03E0, 0x001F, 0x8000);
        f.U16(0x001F);
        cases.push_back({"A1R5G5B5 with a clear pixel", f, ImageFileFormat::Dds, 1, 1, {0x000000FF}});
    }
    {
        // A luminance format has the one mask, and its value goes to all three colour channels.
        kit::ByteWriter f = DdsHeader(1, 1, 0x20000, 0, 8, 0xFF);
        f.U8(0x40);
        cases.push_back({"L8", f, ImageFileFormat::Dds, 1, 1, {0xFF404040}});
    }
    {
        // An alpha-only format has no colour masks, so the colour comes out as 0.
        kit::ByteWriter f = DdsHeader(1, 1, 0x2, 0, 8, 0, 0, 0, 0xFF);
        f.U8(0x40);
        cases.push_back({"A8", f, ImageFileFormat::Dds, 1, 1, {0x40000000}});
    }
    return cases;
}

TEST(ImageDecode, DdsFilesGiveTheirPixels)
{
    for (const GoodCase& c : DdsCases())
        ExpectDecodes(c);
}

// --- PNG and JPEG

std::vector<GoodCase> PngCases()
{
    std::vector<GoodCase> cases;
    // The third argument is the PNG colour type. Samples are stored red, green, blue, alpha, so
    // the second pixel, 0 0 FF 80, becomes 0x800000FF.
    cases.push_back({"RGBA", PngFile(2, 1, 6, {0xFF, 0, 0, 0xFF, 0, 0, 0xFF, 0x80}), ImageFileFormat::Png, 2, 1,
                     {R, 0x800000FF}});
    cases.push_back({"RGB", PngFile(1, 2, 2, {0x11, 0x22, 0x33, 0, 0xFF, 0}), ImageFileFormat::Png, 1, 2,
                     {0xFF112233, G}});
    cases.push_back({"grey", PngFile(2, 1, 0, {0x00, 0x80}), ImageFileFormat::Png, 2, 1, {K, 0xFF808080}});
    // The transparency chunk is shorter than the palette. It gives entry 0 the alpha 0x40, and
    // entry 1, which it does not reach, stays opaque.
    cases.push_back({"palette with transparency",
                     PngFile(2, 1, 3, {1, 0}, {{"PLTE", {0xFF, 0, 0, 0, 0, 0xFF}}, {"tRNS", {0x40}}}),
                     ImageFileFormat::Png, 2, 1, {B, 0x40FF0000}});
    return cases;
}

TEST(ImageDecode, PngFilesGiveTheirPixels)
{
    for (const GoodCase& c : PngCases())
        ExpectDecodes(c);
}

TEST(ImageDecode, JpegBlockGivesItsGrey)
{
    // 8 x 8 is a single JPEG block, and all of its 64 pixels must have the same grey.
    GoodCase c{"one grey block", JpegGreyBlock(), ImageFileFormat::Jpeg, 8, 8, std::vector<uint32_t>(64, 0xFF8F8F8F)};
    ExpectDecodes(c);
}

TEST(ImageDecode, EncodedJpegKeepsItsColours)
{
    // Two flat halves that meet at x = 8. Even colours lose little in JPEG, which allows the
    // narrow tolerance below.
    Image src(16, 16, 0xFF3366CC);
    for (uint32_t x = 8; x < 16; ++x)
        for (uint32_t y = 0; y < 16; ++y)
            src.At(x, y) = 0xFFE0E020;
    for (bool progressive : {false, true}) {
        SCOPED_TRACE(progressive ? "progressive" : "baseline");
        std::string jpeg;
        ASSERT_TRUE(EncodeJpeg(src, 95, progressive, jpeg));
        Image img;
        ASSERT_EQ(DecodeImage(reinterpret_cast<const uint8_t*>(jpeg.data()), jpeg.size(), img), ImageError::None);
        ASSERT_EQ(img.width, 16u);
        ASSERT_EQ(img.height, 16u);
        // The columns checked keep away from the edge between the halves, where JPEG's losses are
        // greatest.
        for (uint32_t y : {0u, 15u})
            for (uint32_t x : {0u, 4u, 12u, 15u}) {
                const uint32_t want = src.At(x, y), got = img.At(x, y);
                EXPECT_EQ(got >> 24, 0xFFu);
                // The shifts pick blue, green and red. Each may be off by 6, while alpha must be
                // exactly 0xFF, since JPEG stores none.
                for (int s : {0, 8, 16}) {
                    EXPECT_NEAR(int((got >> s) & 0xFF), int((want >> s) & 0xFF), 6) << x << "," << y;
                }
            }
    }
}

TEST(ImageDecode, EncodedPngRoundTripsExactly)
{
    Image src(5, 3);
    // Gives the pixels different colours and alphas, so lost alpha or swapped pixels would show.
    // Pixel 0 is 0x10203040 and pixel 1 is 0x20406080 with a bit of its alpha flipped, 0x30406080.
    for (uint32_t i = 0; i < 15; ++i)
        src.pixels[i] = 0x10203040u * (i + 1) ^ (i << 28);
    std::string png;
    ASSERT_TRUE(EncodePng(src, true, png));
    Image img;
    ASSERT_EQ(DecodeImage(reinterpret_cast<const uint8_t*>(png.data()), png.size(), img), ImageError::None);
    EXPECT_EQ(Hex(img.pixels), Hex(src.pixels));
    // The second argument says whether alpha is stored. Without it the colours must stay the same
    // and the pixels decode as opaque.
    ASSERT_TRUE(EncodePng(src, false, png));
    ASSERT_EQ(DecodeImage(reinterpret_cast<const uint8_t*>(png.data()), png.size(), img), ImageError::None);
    for (uint32_t i = 0; i < 15; ++i) {
        EXPECT_EQ(img.pixels[i], src.pixels[i] | 0xFF000000u);
    }
}

// Saved pictures come back pixel for pixel, grey ones (every level with every
// alpha) stored with one or two bytes a pixel instead of four.
TEST(ImageDecode, SavedPngsComeBackExactlyAndGreyOnesAreStoredAsGrey)
{
    // In the first image the column is the grey level, and the alpha moves by 37 from row to row.
    // Multiplying a level by 0x010101 copies it into all three channels: 0x40 becomes 0x404040.
    Image greyAlpha(256, 8), greyOpaque(256, 2), colour(3, 2, 0x80FF8040u);
    for (uint32_t y = 0; y < 8; ++y)
        for (uint32_t x = 0; x < 256; ++x)
            greyAlpha.At(x, y) = ((y * 37 + x * 7) & 0xFFu) << 24 | x * 0x010101u;
    for (uint32_t x = 0; x < 256; ++x)
        greyOpaque.At(x, 0) = greyOpaque.At(x, 1) = 0xFF000000u | x * 0x010101u;
    const kit::TempDir temp("rqx-png");
    struct Case {
        const char* name;
        const Image* image;
        uint8_t colourType;  // 0 grey, 4 grey and alpha, 6 colour and alpha
    } cases[] = {{"grey with alpha", &greyAlpha, 4}, {"opaque grey", &greyOpaque, 0}, {"colour", &colour, 6}};
    for (const Case& c : cases) {
        const std::string path = temp.Path() + "/" + c.name + ".png";
        std::string error;
        ASSERT_TRUE(SavePng(*c.image, path, &error)) << c.name << ": " << error;
        std::ifstream in(path, std::ios::binary);
        const std::string file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // The check keeps the index below inside the file. In a PNG the colour type is byte 25: 8
        // bytes of signature, 8 of chunk length and name, 4 each of width and height, and 1 of bit
        // depth come before it.
        ASSERT_GT(file.size(), 26u) << c.name;
        EXPECT_EQ(uint8_t(file[25]), c.colourType) << c.name;
        Image back;
        ASSERT_EQ(DecodeImage(reinterpret_cast<const uint8_t*>(file.data()), file.size(), back), ImageError::None)
            << c.name;
        EXPECT_EQ(back.width, c.image->width);
        EXPECT_EQ(Hex(back.pixels), Hex(c.image->pixels)) << c.name;
        // Cleared so that the text checked below must come from the failing call. That call writes
        // to a folder which does not exist.
        error.clear();
        EXPECT_FALSE(SavePng(*c.image, temp.Path() + "/missing/" + c.name + ".png", &error)) << c.name;
        EXPECT_FALSE(error.empty()) << c.name;
    }
}

// --- Bad files

struct BadCase {
    // A file that must be refused, the error expected and words that the reason must contain. The
    // words tie the failure to the intended check, as many cases share the same error code.
    const char* name;
    kit::ByteWriter file;
    ImageError error;
    const char* detail;  // part of the reason
};

TEST(ImageDecode, BadFilesFailWithTheirReason)
{
    std::vector<BadCase> cases;
    cases.push_back({"empty", kit::ByteWriter(), ImageError::InvalidData, "known form"});
    // TGA has no signature and is recognised by a believable header, so ordinary text must not be
    // taken for one.
    cases.push_back({"text", kit::ByteWriter().Raw("hello, world, this is no picture"), ImageError::InvalidData, "known form"});
    {
        // The map holds entries 0 and 1, so index 2 is the first one outside.
        kit::ByteWriter f = TgaHeader(1, 2, 1, 8, 0x20, 1, 0, 2, 24);
        f.U24(R).U24(B).U8(1).U8(2);
        cases.push_back({"TGA index outside the colour map", f, ImageError::InvalidData, "colour map"});
    }
    {
        // The valid indices are 4 and 5. For index 3 the distance from the first entry is negative
        // and would wrap around if it were taken unsigned and unchecked.
        kit::ByteWriter f = TgaHeader(1, 2, 1, 8, 0x20, 1, 4, 2, 24);
        f.U24(R).U24(B).U8(3).U8(4);
        cases.push_back({"TGA index below the colour map's first entry", f, ImageError::InvalidData, "colour map"});
    }
    {
        // Four pixels need 12 bytes and there are 9.
        kit::ByteWriter f = TgaHeader(2, 2, 2, 24, 0x20);
        f.U24(R).U24(G).U24(B);
        cases.push_back({"TGA one pixel short", f, ImageError::InvalidData, "cut short"});
    }
    {
        // The run covers three of the four pixels, and the data ends where the next packet should
        // start.
        kit::ByteWriter f = TgaHeader(10, 4, 1, 24, 0x20);
        f.U8(0x82).U24(R);
        cases.push_back({"TGA runs ending early", f, ImageError::InvalidData, "cut short"});
    }
    {
        // The header claims 1000 entries of 3 bytes, 3000 in all, and 4 bytes follow it.
        kit::ByteWriter f = TgaHeader(1, 1, 1, 8, 0x20, 1, 0, 1000, 24);
        f.U24(R).U8(0);
        cases.push_back({"TGA colour map longer than the file", f, ImageError::InvalidData, "colour map cut short"});
    }
    {
        kit::ByteWriter f = BmpHeaders(2, 2, 24, 0, 0);
        f.U24(R).U24(G).U16(0).U24(B).U24(W);  // last row's padding missing
        cases.push_back({"BMP last row's padding missing", f, ImageError::InvalidData, "cut short"});
    }
    {
        kit::ByteWriter f = BmpHeaders(2, 1, 24, 0, 0);
        f.bytes[10] = 0xFF;  // pixel data offset far outside the file
        // The offset is little-endian, and these are its two low bytes, so it becomes 65535.
        f.bytes[11] = 0xFF;
        f.U24(R).U24(G).U16(0);
        cases.push_back({"BMP data offset outside the file", f, ImageError::InvalidData, "outside"});
    }
    {
        // The data offset agrees with a 12-byte header, but the size field says 20, which is no
        // header size the decoder knows.
        kit::ByteWriter f;
        f.Raw("BM").U32(0).U32(0).U32(26).U32(20).Fill(20, 0);
        cases.push_back({"BMP unknown header size", f, ImageError::InvalidData, "header size"});
    }
    {
        // An 8-bit index can reach 256 colours, so a longer palette is refused.
        kit::ByteWriter f = BmpHeaders(1, 1, 8, 0, 8, 300);
        cases.push_back({"BMP palette of 300 colours", f, ImageError::InvalidData, "palette"});
    }
    {
        // Compression 1 is RLE8, whose runs repeat one-byte indices; it has no meaning for 24-bit
        // pixels.
        kit::ByteWriter f = BmpHeaders(1, 1, 24, 1, 0);
        f.U24(R).U8(0);
        cases.push_back({"BMP RLE8 on 24 bits", f, ImageError::InvalidData, "compression"});
    }
    {
        kit::ByteWriter f = BmpHeaders(0, 1, 24, 0, 0);
        cases.push_back({"BMP zero width", f, ImageError::InvalidData, "size"});
    }
    {
        // A negative height is normally negated to get the number of rows, but -2147483648 has no
        // positive counterpart in 32 bits. It has to be refused before that step.
        kit::ByteWriter f = BmpHeaders(1, int32_t(0x80000000u), 24, 0, 0);
        cases.push_back({"BMP smallest negative height", f, ImageError::InvalidData, "size"});
    }
    {
        kit::ByteWriter f = BmpHeaders(4, 1, 8, 1, 8, 2);
        f.U32(0).U32(0).U8(0).U8(9).U8(1).U8(1);  // 9 stored indices promised, 2 given
        cases.push_back({"BMP RLE8 literal past the end", f, ImageError::InvalidData, "cut short"});
    }
    {
        // 8 x 8 pixels are four blocks of 8 bytes, 32 in all, and 24 are given.
        kit::ByteWriter f = DdsHeader(8, 8, 0x4, FourCc("DXT1"));
        f.Fill(8 * 3, 0);
        cases.push_back({"DDS one block short", f, ImageError::InvalidData, "cut short"});
    }
    {
        // 16 bytes are enough for one block of this size, so the unknown code must be the reason
        // for the refusal, not the length.
        kit::ByteWriter f = DdsHeader(4, 4, 0x4, FourCc("ATI2"));
        f.Fill(16, 0);
        cases.push_back({"DDS unknown compression", f, ImageError::InvalidData, "unsupported"});
    }
    {
        kit::ByteWriter f = DdsHeader(4, 4, 0x4, FourCc("DXT1"));
        f.bytes[4] = 100;  // header size
        f.Fill(8, 0);
        cases.push_back({"DDS bad header size", f, ImageError::InvalidData, "bad header"});
    }
    {
        kit::ByteWriter f = DdsHeader(1, 1, 0x40, 0, 12, 0xF00, 0xF0, 0xF);
        f.Fill(4, 0);
        cases.push_back({"DDS 12-bit pixels", f, ImageError::InvalidData, "unsupported"});
    }
    {
        // The end chunk takes the last 12 bytes and the checksum of the data chunk the 4 before
        // it, so 30 from the end falls in front of both.
        kit::ByteWriter f = PngFile(2, 1, 6, {0xFF, 0, 0, 0xFF, 0, 0, 0xFF, 0x80});
        f.bytes[f.Size() - 30] ^= 0x55;  // a byte inside the image data: its CRC no longer matches
        cases.push_back({"PNG with a broken CRC", f, ImageError::InvalidData, "PNG"});
    }
    {
        kit::ByteWriter j = JpegGreyBlock();
        j.bytes.resize(j.Size() - 3);  // scan data and end marker gone
        cases.push_back({"JPEG without its scan data", j, ImageError::InvalidData, "JPEG"});
    }
    for (const BadCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The image starts as a filled 3 x 3 picture. Finding it empty afterwards shows that a
        // failed decode clears what the caller passed in and leaves no old or half-decoded pixels.
        Image img(3, 3, 7);
        std::string why;
        EXPECT_EQ(DecodeImage(c.file.bytes.data(), c.file.Size(), img, nullptr, kMaxSurfaceSize, &why), c.error);
        EXPECT_NE(why.find(c.detail), std::string::npos) << why;
        EXPECT_EQ(img.width, 0u);
        EXPECT_TRUE(img.pixels.empty());
    }
}

// Headers that claim a picture larger than any texture, with a few bytes of data.
std::vector<std::pair<const char*, kit::ByteWriter>> HugeClaims(uint32_t w, uint32_t h)
{
    // Each file has a well-formed header for its format, so it gets as far as the size checks. TGA
    // and JPEG hold a side in 16 bits, so w and h must stay below 65536.
    std::vector<std::pair<const char*, kit::ByteWriter>> v;
    v.push_back({"TGA", TgaHeader(2, w, h, 32, 0x28).Fill(64, 0x11)});
    v.push_back({"TGA RLE", TgaHeader(10, w, h, 32, 0x28).Fill(64, 0x11)});
    v.push_back({"BMP", BmpHeaders(int32_t(w), int32_t(h), 32, 0, 0).Fill(64, 0x11)});
    v.push_back({"BMP RLE8", BmpHeaders(int32_t(w), int32_t(h), 8, 1, 8, 2).Fill(64, 0x11)});
    v.push_back({"DDS DXT5", DdsHeader(w, h, 0x4, FourCc("DXT5")).Fill(64, 0x11)});
    v.push_back({"DDS A8R8G8B8", DdsHeader(w, h, 0x41, 0, 32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000).Fill(64, 0x11)});
    v.push_back({"PNG", PngFile(w, h, 6, {})});
    v.push_back({"JPEG", JpegGreyBlock(w, h)});
    return v;
}

TEST(ImageDecode, PictureLargerThanTheLargestTextureIsRefused)
{
    for (const auto& [name, file] : HugeClaims(60000, 60000)) {
        SCOPED_TRACE(name);
        Image img;
        std::string why;
        // These files are also far too short for their claims. TooLarge shows that the sides are
        // checked before the amount of data.
        EXPECT_EQ(DecodeImage(file.bytes.data(), file.Size(), img, nullptr, kMaxSurfaceSize, &why), ImageError::TooLarge);
        EXPECT_NE(why.find("60000 x 60000"), std::string::npos) << why;
        EXPECT_TRUE(img.pixels.empty());
    }
    // One past the limit on one side only.
    kit::ByteWriter f = TgaHeader(2, kMaxSurfaceSize + 1, 1, 24, 0x20).Fill(3 * (kMaxSurfaceSize + 1), 0);
    Image img;
    // All the pixel data is present, so the width is the one thing wrong. The call leaves out the
    // limit, which shows that the default is kMaxSurfaceSize too.
    EXPECT_EQ(DecodeImage(f.bytes.data(), f.Size(), img), ImageError::TooLarge);
    // The limit itself is still allowed.
    kit::ByteWriter ok = TgaHeader(2, kMaxSurfaceSize, 1, 24, 0x20).Fill(3 * kMaxSurfaceSize, 0);
    EXPECT_EQ(DecodeImage(ok.bytes.data(), ok.Size(), img), ImageError::None);
    EXPECT_EQ(img.width, kMaxSurfaceSize);
}

TEST(ImageDecode, LargeClaimOnFewBytesIsRefusedBeforeItsMemoryIsTaken)
{
    // With a limit this generous the side check passes; 20000 x 20000 pixels
    // (1.6 GB) must be refused from the byte count alone.
    for (const auto& [name, file] : HugeClaims(20000, 20000)) {
        SCOPED_TRACE(name);
        Image img;
        // The limit is 32768 a side, so 20000 passes and the error is InvalidData, not TooLarge.
        // Compression cannot explain the size: a TGA packet gives at most 128 pixels for 5 bytes,
        // so 64 bytes hold 12 full ones, 1536 pixels against 400 million.
        EXPECT_EQ(DecodeImage(file.bytes.data(), file.Size(), img, nullptr, 1u << 15), ImageError::InvalidData);
        EXPECT_TRUE(img.pixels.empty());
    }
}

TEST(ImageDecode, ProgressiveJpegClaimingTheLargestTextureOnFewBytesIsRefusedBeforeDecoding)
{
    // A small progressive JPEG whose frame header says 8192 x 8192: the side
    // check passes (that is the largest texture), but libjpeg would take the
    // whole picture's coefficients (about 200 MB) when decoding starts. Its
    // memory is bounded by the file's size, so it refuses at once.
    std::string jpeg;
    ASSERT_TRUE(EncodeJpeg(Image(16, 16, 0xFF3366CC), 50, true, jpeg));
    std::vector<uint8_t> file(jpeg.begin(), jpeg.end());
    size_t sof = 0;
    // Looks for the marker FF C2, which starts a progressive frame, and stops at the first one.
    // The bound i + 9 keeps the size fields patched below inside the file. Zero can stand for "not
    // found" because a JPEG begins with FF D8.
    for (size_t i = 0; i + 9 < file.size() && !sof; ++i)
        if (file[i] == 0xFF && file[i + 1] == 0xC2)
            sof = i;
    ASSERT_NE(sof, 0u);
    // After the marker come two bytes of length and one of precision, so the height is at 5 and
    // the width at 7. Both are stored high byte first: 8192 is 0x2000, written as 0x20, 0x00.
    for (size_t side : {sof + 5, sof + 7}) {
        file[side] = uint8_t(kMaxSurfaceSize >> 8);
        file[side + 1] = uint8_t(kMaxSurfaceSize);
    }
    // Keeps the premise of the test true: the file must stay tiny beside the memory it asks for.
    ASSERT_LT(file.size(), 1024u);
    Image img;
    std::string why;
    EXPECT_EQ(DecodeImage(file.data(), file.size(), img, nullptr, kMaxSurfaceSize, &why), ImageError::InvalidData);
    // The reason is checked as well, since a refusal for damaged data would carry the same error
    // code.
    EXPECT_NE(why.find("needs more memory than a file of this size may take"), std::string::npos) << why;
    EXPECT_TRUE(img.pixels.empty());
}

TEST(ImageDecode, FormatIsRecognisedByItsFirstBytes)
{
    struct Case {
        kit::ByteWriter file;
        ImageFileFormat format;
    };
    // The first four formats have a signature. TGA does not, so its type, width and depth must be
    // believable, and three cases spoil one of these each.
    const Case cases[] = {
        {PngFile(1, 1, 0, {0}), ImageFileFormat::Png},
        {JpegGreyBlock(), ImageFileFormat::Jpeg},
        {DdsHeader(4, 4, 4, FourCc("DXT1")), ImageFileFormat::Dds},
        {BmpHeaders(1, 1, 24, 0, 0), ImageFileFormat::Bmp},
        {TgaHeader(2, 1, 1, 24, 0), ImageFileFormat::Tga},
        {TgaHeader(7, 1, 1, 24, 0), ImageFileFormat::Unknown},  // no such TGA type
        {TgaHeader(2, 0, 1, 24, 0), ImageFileFormat::Unknown},  // no width
        {TgaHeader(2, 1, 1, 12, 0), ImageFileFormat::Unknown},  // no such depth
        {kit::ByteWriter().Raw("BX"), ImageFileFormat::Unknown},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DetectImageFileFormat(c.file.bytes.data(), c.file.Size()), c.format);
    }
    // A null pointer with length 0 must be answered without reading anything.
    EXPECT_EQ(DetectImageFileFormat(nullptr, 0), ImageFileFormat::Unknown);
}

// --- Texture creation

TEST(ImageTexture, PictureSitsTopLeftInAPowerOfTwoTextureWithClearPadding)
{
    const std::unique_ptr<Device> device = kit::MakeNullDevice(64, 64);
    ASSERT_TRUE(device);

    Image src(300, 200);
    for (uint32_t y = 0; y < 200; ++y)
        for (uint32_t x = 0; x < 300; ++x)
            src.At(x, y) = 0xFF000000u | (x << 8) | y;
    std::string png;
    ASSERT_TRUE(EncodePng(src, true, png));
    std::shared_ptr<Texture> tex;
    ImageInfo info;
    ASSERT_EQ(CreateTextureFromFileInMemory(*device, png.data(), png.size(), Format::A8R8G8B8, Pool::Managed, tex,
                                            &info),
              ImageError::None);
    ASSERT_TRUE(tex);
    // The info gives the size of the picture, not of the texture. The caller needs it to know
    // which part of the 512 x 256 texture is filled.
    EXPECT_EQ(info.width, 300u);
    EXPECT_EQ(info.height, 200u);
    EXPECT_EQ(info.fileFormat, ImageFileFormat::Png);
    const SurfaceDesc d = tex->GetDesc();
    // Each side is rounded up on its own to the next power of two: 300 to 512 and 200 to 256.
    EXPECT_EQ(d.width, 512u);
    EXPECT_EQ(d.height, 256u);
    EXPECT_EQ(d.format, Format::A8R8G8B8);
    EXPECT_EQ(d.pool, Pool::Managed);
    LockedRect lr;
    ASSERT_EQ(tex->LockRect(0, lr, nullptr, LockReadOnly), Result::Ok);
    // Rows are found by the pitch, which may be larger than width x 4. Copying the four bytes
    // avoids reading them through a pointer of another type.
    auto at = [&](uint32_t x, uint32_t y) {
        uint32_t v;
        std::memcpy(&v, static_cast<const uint8_t*>(lr.bits) + size_t(y) * lr.pitch + x * 4, 4);
        return v;
    };
    EXPECT_EQ(at(0, 0), src.At(0, 0));
    EXPECT_EQ(at(299, 0), src.At(299, 0));
    EXPECT_EQ(at(17, 199), src.At(17, 199));
    EXPECT_EQ(at(299, 199), src.At(299, 199));
    // The first column right of the picture, the first row below it and the far corner are all
    // transparent black.
    EXPECT_EQ(at(300, 0), 0u);
    EXPECT_EQ(at(0, 200), 0u);
    EXPECT_EQ(at(511, 255), 0u);
    tex->UnlockRect(0);
}

// A PNG whose sides are powers of two is read straight into the texture: the
// same pixels, with translucent ones kept; a cut file makes no texture.
TEST(ImageTexture, PowerOfTwoPngsFillTheTextureWholeAndCutOnesMakeNone)
{
    const std::unique_ptr<Device> device = kit::MakeNullDevice(64, 64);
    ASSERT_TRUE(device);

    Image src(64, 32);
    for (uint32_t y = 0; y < 32; ++y)
        for (uint32_t x = 0; x < 64; ++x)
            src.At(x, y) = ((x * 4) << 24) | (y << 16) | (x << 8) | 0x5Au;
    std::string png;
    ASSERT_TRUE(EncodePng(src, true, png));
    std::shared_ptr<Texture> tex;
    ImageInfo info;
    ASSERT_EQ(CreateTextureFromFileInMemory(*device, png.data(), png.size(), Format::A8R8G8B8, Pool::Managed, tex,
                                            &info),
              ImageError::None);
    ASSERT_TRUE(tex);
    EXPECT_EQ(info.width, 64u);
    EXPECT_EQ(info.height, 32u);
    EXPECT_EQ(info.fileFormat, ImageFileFormat::Png);
    EXPECT_EQ(tex->GetDesc().width, 64u);
    EXPECT_EQ(tex->GetDesc().height, 32u);
    EXPECT_EQ(tex->GetDesc().pool, Pool::Managed);
    // Loading must not leave the texture locked, or the lock below and later use would be refused.
    EXPECT_FALSE(tex->IsLocked());
    LockedRect lr;
    ASSERT_EQ(tex->LockRect(0, lr, nullptr, LockReadOnly), Result::Ok);
    Image back(64, 32);
    // Copied row by row because the pitch may include padding, while the image has none.
    for (uint32_t y = 0; y < 32; ++y)
        std::memcpy(&back.pixels[size_t(y) * 64], static_cast<const uint8_t*>(lr.bits) + size_t(y) * lr.pitch, 64 * 4);
    tex->UnlockRect(0);
    EXPECT_EQ(Hex(back.pixels), Hex(src.pixels));

    const std::string cut = png.substr(0, png.size() / 2);
    // The info still holds 64 x 32 from the first load. It is emptied here, so the last check
    // shows that the failed load wrote no size into it.
    info = ImageInfo{};
    EXPECT_EQ(CreateTextureFromFileInMemory(*device, cut.data(), cut.size(), Format::A8R8G8B8, Pool::Managed, tex,
                                            &info),
              ImageError::InvalidData);
    // The pointer held the first texture until this call: a failed load sets it to null and does
    // not leave the old one there.
    EXPECT_FALSE(tex);
    EXPECT_EQ(info.width, 0u);
}

TEST(ImageTexture, OtherFormatsAndFailures)
{
    const std::unique_ptr<Device> device = kit::MakeNullDevice(64, 64);
    ASSERT_TRUE(device);

    kit::ByteWriter tga = TgaHeader(2, 3, 1, 24, 0x20);
    tga.U24(R).U24(G).U24(B);
    std::shared_ptr<Texture> tex;
    ASSERT_EQ(CreateTextureFromFileInMemory(*device, tga.bytes.data(), tga.Size(), Format::R5G6B5, Pool::SystemMem, tex),
              ImageError::None);
    // Three pixels need a width of 4. A height of 1 is already a power of two and stays.
    EXPECT_EQ(tex->GetDesc().width, 4u);
    EXPECT_EQ(tex->GetDesc().height, 1u);
    LockedRect lr;
    ASSERT_EQ(tex->LockRect(0, lr, nullptr, 0), Result::Ok);
    const uint8_t* p = static_cast<const uint8_t*>(lr.bits);
    // The pixels were converted to 16 bits, stored low byte first, so each value is put together
    // from two bytes: red is the top five bits, 0xF800.
    EXPECT_EQ(uint32_t(p[0] | (p[1] << 8)), 0xF800u);
    EXPECT_EQ(uint32_t(p[2] | (p[3] << 8)), 0x07E0u);
    EXPECT_EQ(uint32_t(p[4] | (p[5] << 8)), 0x001Fu);
    tex->UnlockRect(0);

    const char junk[] = "not a picture at all";
    ImageInfo info;
    // A value that is not 0, so the check at the end shows that the failed load reset the info.
    info.width = 5;
    EXPECT_EQ(CreateTextureFromFileInMemory(*device, junk, sizeof(junk), Format::A8R8G8B8, Pool::Managed, tex, &info),
              ImageError::InvalidData);
    // As with the cut PNG, the texture made earlier is dropped from the pointer when the load
    // fails.
    EXPECT_FALSE(tex);
    EXPECT_EQ(info.width, 0u);
}

}
