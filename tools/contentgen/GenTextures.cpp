// Pictures of the sample game in every form the engine reads, all drawn here
// from simple patterns: PNG, JPEG, TGA (plain with alpha and run-length
// encoded), BMP, DDS (DXT1 and plain A8R8G8B8) and one "aimg" (a colour JPEG
// with a grey PNG as its alpha). Each file is read back through the engine's
// decoders before the generator reports success.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/files/cDirectory.h"
#include "platform/gpu/ImageDecode.h"
#include "tools/contentgen/ContentFiles.h"
#include "tools/contentgen/Generator.h"

using platform::gpu::Image;

namespace {

// Appends values to a byte string with the low byte first. The wider writes all go through u8, so
// the result does not depend on the byte order of the machine: u32(0x01020304) gives 04 03 02 01.
struct Writer {
    std::string bytes;
    // Only the low eight bits are kept, so callers may pass a shifted value without masking it.
    void u8(uint32_t v) { bytes.push_back(char(v & 0xFF)); }
    void u16(uint32_t v)
    {
        u8(v);
        u8(v >> 8);
    }
    void u32(uint32_t v)
    {
        u16(v);
        u16(v >> 16);
    }
    // Drops the alpha of a 0xAARRGGBB pixel and writes blue first, the order both TGA and BMP use.
    void bgr(uint32_t argb)
    {
        u8(argb);
        u8(argb >> 8);
        u8(argb >> 16);
    }
    void bgra(uint32_t argb)
    {
        bgr(argb);
        u8(argb >> 24);
    }
};

// Each channel is capped at 255 so that too large a value cannot spill into the channel above it.
uint32_t Argb(uint32_t a, uint32_t r, uint32_t g, uint32_t b)
{
    return (std::min(a, 255u) << 24) | (std::min(r, 255u) << 16) | (std::min(g, 255u) << 8) | std::min(b, 255u);
}

// ---- Patterns

Image Checker(uint32_t size, uint32_t cell, uint32_t a, uint32_t b)
{
    Image img(size, size);
    // The parity of cell column plus cell row picks the colour: with cell 8, pixel (9, 0) gives 1
    // + 0, odd, so it takes b. The cell size must not be zero.
    for (uint32_t y = 0; y < size; ++y)
        for (uint32_t x = 0; x < size; ++x)
            img.At(x, y) = ((x / cell + y / cell) & 1) ? b : a;
    return img;
}

Image Gradient(uint32_t w, uint32_t h)
{
    Image img(w, h);
    // As x stays below w, the blue term subtracts less than 120 and the unsigned arithmetic cannot
    // wrap: at w 300, x 299 gives red 239 and blue 61.
    for (uint32_t y = 0; y < h; ++y)
        for (uint32_t x = 0; x < w; ++x)
            img.At(x, y) = Argb(255, 40 + x * 200 / w, 60 + y * 160 / h, 180 - x * 120 / w);
    return img;
}

// A disc with a soft edge; `colour` inside, clear outside.
Image Disc(uint32_t size, uint32_t colour)
{
    Image img(size, size);
    // The centre lies between pixels for an even size: 48 gives c 23.5 and r 23.
    const float c = (float(size) - 1.0f) / 2.0f, r = float(size) / 2.0f - 1.0f;
    for (uint32_t y = 0; y < size; ++y)
        for (uint32_t x = 0; x < size; ++x) {
            const float d = std::hypot(float(x) - c, float(y) - c);
            // Alpha climbs from 0 at the radius to full two pixels further in; one pixel inside it
            // is 0.5, stored as 128.
            const float a = std::clamp((r - d) / 2.0f, 0.0f, 1.0f);
            // The alpha byte of the colour argument is ignored, and clear pixels still carry its
            // red, green and blue.
            img.At(x, y) = (uint32_t(a * 255.0f + 0.5f) << 24) | (colour & 0xFFFFFF);
        }
    return img;
}

Image Stripes(uint32_t w, uint32_t h)
{
    Image img(w, h);
    const uint32_t colours[4] = {0xFFE04030, 0xFFF0C040, 0xFF40A060, 0xFF3060C0};
    // Pixels with equal x + y share a colour, so the bands run diagonally, 8 pixels wide along a
    // row, and repeat every 32.
    for (uint32_t y = 0; y < h; ++y)
        for (uint32_t x = 0; x < w; ++x)
            img.At(x, y) = colours[((x + y) / 8) % 4];
    return img;
}

// Grey levels of a leaf shape: white inside, black outside, soft edge.
Image LeafMask(uint32_t size)
{
    Image img(size, size);
    const float c = (float(size) - 1.0f) / 2.0f;
    for (uint32_t y = 0; y < size; ++y)
        for (uint32_t x = 0; x < size; ++x) {
            const float u = (float(x) - c) / c, v = (float(y) - c) / c;
            // Measured from the centre in half sizes, this is 1 in the middle and 0 on an ellipse
            // about 0.67 wide and 1 high. Tripling it below makes everything from a third upwards
            // plain white. The size must be above 1, or c would be zero.
            const float inside = 1.0f - (u * u * 2.2f + v * v);
            const uint32_t g = uint32_t(std::clamp(inside * 3.0f, 0.0f, 1.0f) * 255.0f + 0.5f);
            img.At(x, y) = Argb(255, g, g, g);
        }
    return img;
}

// ---- Our own writers of the simpler forms

// The 18-byte header of a TGA file without id or colour map: the image type
// (2 true colour, 10 run-length encoded true colour), the bits per pixel and
// the descriptor byte (alpha bits, 0x20 for rows from the top).
Writer TgaHeader(const Image& img, uint32_t type, uint32_t bits, uint32_t descriptor)
{
    Writer w;
    w.u8(0);
    w.u8(0);
    w.u8(type);
    // Five zero bytes for the absent colour map, then the x and y origin.
    w.u16(0);
    w.u16(0);
    w.u8(0);
    w.u16(0);
    w.u16(0);
    w.u16(img.width);
    w.u16(img.height);
    w.u8(bits);
    w.u8(descriptor);
    return w;
}

// 32-bit with 8 alpha bits, rows from the top.
std::string Tga32(const Image& img)
{
    Writer w = TgaHeader(img, 2, 32, 0x28);
    for (uint32_t p : img.pixels)
        w.bgra(p);
    return w.bytes;
}

// 24-bit run-length encoded, rows from the bottom (the form's default).
std::string TgaRle24(const Image& img)
{
    Writer w = TgaHeader(img, 10, 24, 0);
    // The pixels are laid out in file order first, with alpha masked off so that it cannot break a
    // run of equal colours.
    std::vector<uint32_t> order;
    for (uint32_t y = img.height; y-- > 0;)
        for (uint32_t x = 0; x < img.width; ++x)
            order.push_back(img.At(x, y) & 0xFFFFFF);
    size_t i = 0;
    while (i < order.size()) {
        // A packet holds at most 128 pixels, since its count is stored less one in seven bits. The
        // top bit marks a run: eight equal pixels become 0x87 and one colour.
        size_t run = 1;
        while (i + run < order.size() && run < 128 && order[i + run] == order[i])
            ++run;
        if (run > 1) {
            w.u8(0x80 | uint32_t(run - 1));
            w.bgr(order[i]);
            i += run;
            continue;
        }
        // A raw packet stops before the next equal pair, leaving it for a run packet: A B C C
        // gives a raw packet of A B, then a run of two C. The test for the last pixel comes first
        // so that nothing is read past the end.
        size_t raw = 1;
        while (i + raw < order.size() && raw < 128 &&
               (i + raw + 1 >= order.size() || order[i + raw] != order[i + raw + 1]))
            ++raw;
        w.u8(uint32_t(raw - 1));
        for (size_t k = 0; k < raw; ++k)
            w.bgr(order[i + k]);
        i += raw;
    }
    return w.bytes;
}

// 24-bit, rows from the bottom, each padded to four bytes.
std::string Bmp24(const Image& img)
{
    // Rounds the row up to a multiple of four bytes: 30 pixels take 90 bytes and are stored as 92.
    const uint32_t stride = (img.width * 3 + 3) & ~3u;
    Writer w;
    w.u8('B');
    w.u8('M');
    // The pixels start at byte 54, after a 14-byte file header and the 40-byte info header.
    w.u32(54 + stride * img.height);
    w.u32(0);
    w.u32(54);
    w.u32(40);
    w.u32(img.width);
    w.u32(img.height);
    w.u16(1);
    w.u16(24);
    w.u32(0);
    w.u32(stride * img.height);
    w.u32(2835);
    w.u32(2835);
    w.u32(0);
    w.u32(0);
    for (uint32_t y = img.height; y-- > 0;) {
        for (uint32_t x = 0; x < img.width; ++x)
            w.bgr(img.At(x, y));
        for (uint32_t k = img.width * 3; k < stride; ++k)
            w.u8(0);
    }
    return w.bytes;
}

// Appends the magic word and the 124-byte header, 128 bytes in all; the caller must add the pixel
// data straight after it.
void DdsHeader(Writer& w, const Image& img, uint32_t pfFlags, uint32_t fourCc, uint32_t bits, uint32_t r, uint32_t g,
               uint32_t b, uint32_t a, uint32_t linearSize)
{
    w.bytes += "DDS ";
    w.u32(124);
    w.u32(0x1007 | 0x80000);  // caps, height, width, pixel format, linear size
    w.u32(img.height);
    w.u32(img.width);
    w.u32(linearSize);
    w.u32(0);
    w.u32(1);
    for (int i = 0; i < 11; ++i)
        w.u32(0);
    w.u32(32);
    w.u32(pfFlags);
    w.u32(fourCc);
    w.u32(bits);
    w.u32(r);
    w.u32(g);
    w.u32(b);
    w.u32(a);
    w.u32(0x1000);
    for (int i = 0; i < 4; ++i)
        w.u32(0);
}

// Keeps the top 5, 6 and 5 bits of red, green and blue.
uint32_t To565(uint32_t argb)
{
    return (((argb >> 19) & 31) << 11) | (((argb >> 10) & 63) << 5) | ((argb >> 3) & 31);
}

uint32_t From565(uint32_t v)
{
    // The high bits are repeated in the low ones so that the full range survives: 31 becomes 248 |
    // 7 = 255, and 0 stays 0.
    const uint32_t r = (v >> 11) & 31, g = (v >> 5) & 63, b = v & 31;
    return Argb(255, (r << 3) | (r >> 2), (g << 2) | (g >> 4), (b << 3) | (b >> 2));
}

// The squared distance is enough, as results are only compared with each other. Alpha is left out.
int ColourDistance(uint32_t a, uint32_t b)
{
    int d = 0;
    for (int s : {0, 8, 16}) {
        const int k = int((a >> s) & 0xFF) - int((b >> s) & 0xFF);
        d += k * k;
    }
    return d;
}

// DXT1, four-colour blocks: the darkest and brightest pixels as end points.
std::string DdsDxt1(const Image& img)
{
    // Sizes round up to whole blocks of 4 by 4 pixels, 8 bytes each: 64 by 64 gives 16 by 16
    // blocks, 2048 bytes.
    const uint32_t bw = (img.width + 3) / 4, bh = (img.height + 3) / 4;
    Writer w;
    DdsHeader(w, img, 0x4, 0x31545844 /* "DXT1" */, 0, 0, 0, 0, 0, bw * bh * 8);
    for (uint32_t by = 0; by < bh; ++by)
        for (uint32_t bx = 0; bx < bw; ++bx) {
            uint32_t px[16];
            // A block that hangs over the right or bottom edge repeats the last column or row.
            for (uint32_t i = 0; i < 16; ++i)
                px[i] = img.At(std::min(bx * 4 + i % 4, img.width - 1), std::min(by * 4 + i / 4, img.height - 1));
            auto luma = [](uint32_t c) { return ((c >> 16) & 0xFF) * 3 + ((c >> 8) & 0xFF) * 6 + (c & 0xFF); };
            uint32_t lo = px[0], hi = px[0];
            for (uint32_t c : px) {
                if (luma(c) < luma(lo))
                    lo = c;
                if (luma(c) > luma(hi))
                    hi = c;
            }
            uint32_t c0 = To565(hi), c1 = To565(lo);
            // A decoder reads a block as four-colour only when c0 is greater than c1. The brighter
            // colour can be the smaller number: pure green is 0x07E0, pure red 0xF800.
            if (c0 < c1)
                std::swap(c0, c1);
            // With equal end points the indices stay 0, so every pixel takes c0; index 3 would be
            // transparent in that mode.
            uint32_t bits = 0;
            if (c0 != c1) {
                // The table is built from the end points as they decode, so pixels are matched
                // with the colours a reader will get.
                const uint32_t e0 = From565(c0), e1 = From565(c1);
                uint32_t table[4] = {e0, e1, 0, 0};
                for (int k = 0; k < 3; ++k) {
                    const uint32_t s = uint32_t(k * 8);
                    const uint32_t a = (e0 >> s) & 0xFF, b = (e1 >> s) & 0xFF;
                    // The two mixed colours lie a third and two thirds of the way between: 255 and
                    // 0 give 170 and 85. Their alpha stays zero, which the distance ignores.
                    table[2] |= ((2 * a + b) / 3) << s;
                    table[3] |= ((a + 2 * b) / 3) << s;
                }
                for (uint32_t i = 0; i < 16; ++i) {
                    uint32_t best = 0;
                    for (uint32_t k = 1; k < 4; ++k)
                        if (ColourDistance(px[i], table[k]) < ColourDistance(px[i], table[best]))
                            best = k;
                    // Two bits per pixel, the first pixel lowest; pixel 5 uses bits 10 and 11. A
                    // tie keeps the lower index.
                    bits |= best << (2 * i);
                }
            }
            w.u16(c0);
            w.u16(c1);
            w.u32(bits);
        }
    return w.bytes;
}

std::string DdsArgb(const Image& img)
{
    Writer w;
    // The masks describe the value read as a little-endian word, which is why bgra's byte order
    // fits them.
    DdsHeader(w, img, 0x41, 0, 32, 0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000, img.width * 4);
    for (uint32_t p : img.pixels)
        w.bgra(p);
    return w.bytes;
}

std::string Le32(uint32_t v)
{
    Writer w;
    w.u32(v);
    return w.bytes;
}

// ---- The generator

bool Write(const std::string& path, const std::string& bytes, uint32_t width, uint32_t height)
{
    // Read back through the engine's own decoders first.
    Image check;
    std::string why;
    // A picture that fails to decode, or decodes to another size, is reported and never reaches
    // the disk.
    if (platform::gpu::DecodeImage(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), check, nullptr,
                                   platform::gpu::kMaxSurfaceSize, &why) != platform::gpu::ImageError::None ||
        check.width != width || check.height != height) {
        std::fprintf(stderr, "contentgen: %s does not read back: %s\n", path.c_str(), why.c_str());
        return false;
    }
    return contentgen::WriteBytes(path, bytes);
}

bool GenerateTextures(const contentgen::Context& ctx)
{
    const std::string dir = ctx.data + "/textures";
    CreateDirectoryRecursive(dir);
    // Results are gathered with &=, which does not short-circuit, so one failed picture does not
    // stop the later ones from being tried.
    bool ok = true;
    std::string bytes;

    const Image checker = Checker(64, 8, 0xFFD8D0C0, 0xFF504840);
    ok &= platform::gpu::EncodePng(checker, false, bytes) && Write(dir + "/sample_checker.png", bytes, 64, 64);

    const Image gradient = Gradient(300, 200);
    ok &= platform::gpu::EncodeJpeg(gradient, 90, false, bytes) &&
          Write(dir + "/sample_gradient.jpg", bytes, 300, 200);

    ok &= Write(dir + "/sample_badge.tga", Tga32(Disc(48, 0xFFE0B030)), 48, 48);
    ok &= Write(dir + "/sample_stripes.tga", TgaRle24(Stripes(96, 40)), 96, 40);
    // A width of 30 is not a multiple of four, so this picture also has padded rows.
    ok &= Write(dir + "/sample_tile.bmp", Bmp24(Checker(30, 5, 0xFF806040, 0xFFC0A070)), 30, 30);
    ok &= Write(dir + "/sample_block.dds", DdsDxt1(Gradient(64, 64)), 64, 64);
    ok &= Write(dir + "/sample_glass.dds", DdsArgb(Disc(32, 0xFF80C0FF)), 32, 32);

    // The "aimg": colour picture, then the picture whose grey becomes alpha.
    std::string colour, mask;
    ok &= platform::gpu::EncodeJpeg(Stripes(64, 64), 90, false, colour);
    ok &= platform::gpu::EncodePng(LeafMask(64), false, mask);
    if (ok) {
        // Each part follows its own length, so the mask's length is found at 4 + the colour size.
        // Any earlier failure keeps this file from being written.
        const std::string aimg = Le32(uint32_t(colour.size())) + colour + Le32(uint32_t(mask.size())) + mask;
        ok &= contentgen::WriteBytes(dir + "/sample_leaf.aimg", aimg);
    }
    return ok;
}

}  // namespace

RQX_GENERATOR("textures", GenerateTextures);
