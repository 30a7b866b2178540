// DDS: the first surface of level 0, block-compressed (DXT1, DXT2/DXT3 with
// explicit alpha, DXT4/DXT5 with interpolated alpha) or uncompressed with
// channel masks (RGB, luminance, alpha only). Premultiplied DXT2/DXT4 are read
// as stored.
#include "platform/gpu/ImageDecodeInternal.h"

namespace platform::gpu {

using namespace imagedetail;

namespace {

// Bits of the pixel format's flags. Several may be set at once; DecodeDds tests kPfFourCc first
// and ignores the others if it is there.
enum : uint32_t {
    kPfAlphaPixels = 0x1,
    kPfAlpha = 0x2,
    kPfFourCc = 0x4,
    kPfRgb = 0x40,
    kPfLuminance = 0x20000,
};

constexpr uint32_t FourCc(char a, char b, char c, char d)
{
    // The first character goes into the lowest byte, matching a little-endian read of the file:
    // DXT1 is 0x31545844. The uint8_t casts stop a negative char from spreading its sign into the
    // higher bytes.
    return uint32_t(uint8_t(a)) | (uint32_t(uint8_t(b)) << 8) | (uint32_t(uint8_t(c)) << 16) |
           (uint32_t(uint8_t(d)) << 24);
}

void Expand565(uint32_t v, uint32_t rgb[3])
{
    const uint32_t r = (v >> 11) & 31, g = (v >> 5) & 63, b = v & 31;
    rgb[0] = (r << 3) | (r >> 2);
    rgb[1] = (g << 2) | (g >> 4);
    rgb[2] = (b << 3) | (b >> 2);
}

// The 16 colours of a colour block; `threeColor` allows DXT1's mode with a
// transparent fourth entry.
void ColorBlock(const uint8_t* b, bool allowThreeColor, uint32_t out[16])
{
    // Two 5-6-5 end colours, then sixteen 2-bit indices, the lowest pair for the top left pixel.
    const uint32_t c0 = LoadLe16(b), c1 = LoadLe16(b + 2), bits = LoadLe32(b + 4);
    uint32_t p[4][3];
    Expand565(c0, p[0]);
    Expand565(c1, p[1]);
    uint32_t table[4];
    // The order of the two raw 16-bit values picks the mode: in DXT1, c0 <= c1 means three colours
    // and a transparent entry.
    const bool four = !allowThreeColor || c0 > c1;
    for (int k = 0; k < 3; ++k) {
        // With ends 255 and 0 the four-colour mode gives 170 and 85 between them, the other one a
        // single middle value of 127.
        if (four) {
            p[2][k] = (2 * p[0][k] + p[1][k]) / 3;
            p[3][k] = (p[0][k] + 2 * p[1][k]) / 3;
        } else {
            p[2][k] = (p[0][k] + p[1][k]) / 2;
            p[3][k] = 0;
        }
    }
    for (int i = 0; i < 4; ++i)
        table[i] = Argb(255, p[i][0], p[i][1], p[i][2]);
    if (!four)
        table[3] = 0;  // transparent black
    for (int i = 0; i < 16; ++i)
        out[i] = table[(bits >> (2 * i)) & 3];
}

// Four bits of alpha for each pixel, low nibble first, widened by 17 so that 15 becomes 255. It
// replaces the top byte that ColorBlock set, so it must run after it.
void ExplicitAlpha(const uint8_t* b, uint32_t px[16])
{
    for (int i = 0; i < 16; ++i) {
        const uint32_t a = (b[i / 2] >> ((i & 1) * 4)) & 15;
        px[i] = (px[i] & 0x00FFFFFFu) | ((a * 17) << 24);
    }
}

void InterpolatedAlpha(const uint8_t* b, uint32_t px[16])
{
    const uint32_t a0 = b[0], a1 = b[1];
    uint32_t table[8] = {a0, a1, 0, 0, 0, 0, 0, 0};
    // With a0 = 200 and a1 = 60 the six steps between run from 180 to 80. With the ends the other
    // way round there are four steps, 88 to 172, and the last two entries are fixed at 0 and 255.
    if (a0 > a1) {
        for (uint32_t i = 1; i < 7; ++i)
            table[i + 1] = ((7 - i) * a0 + i * a1) / 7;
    } else {
        for (uint32_t i = 1; i < 5; ++i)
            table[i + 1] = ((5 - i) * a0 + i * a1) / 5;
        table[6] = 0;
        table[7] = 255;
    }
    // The 3-bit codes cross byte borders (the third takes bits 6 to 8), so the six bytes are
    // joined into one word before they are split.
    uint64_t bits = 0;
    for (int i = 0; i < 6; ++i)
        bits |= uint64_t(b[2 + i]) << (8 * i);
    for (int i = 0; i < 16; ++i)
        px[i] = (px[i] & 0x00FFFFFFu) | (table[(bits >> (3 * i)) & 7] << 24);
}

}  // namespace

// Reads the fixed 128 bytes of magic and header, checks the sides, then takes either the
// block-compressed or the masked path. Both compare the needed bytes with what is left before
// allocating, and both read straight from the reader's position afterwards.
ImageError DecodeDds(const uint8_t* data, size_t size, Image& out, uint32_t maxSide, std::string* detail)
{
    out = Image();
    ByteReader in(data, data ? size : 0);
    uint32_t magic, headerSize, flags, height, width, pitch, depth, mips;
    if (!in.U32(magic) || magic != FourCc('D', 'D', 'S', ' ') || !in.U32(headerSize) || !in.U32(flags) ||
        !in.U32(height) || !in.U32(width) || !in.U32(pitch) || !in.U32(depth) || !in.U32(mips))
        return Invalid(detail, "DDS: header cut short");
    // Eight words have been read, 32 bytes; skipping 44 more lands on the pixel format at offset
    // 76.
    if (headerSize != 124 || !in.Skip(44))
        return Invalid(detail, "DDS: bad header");
    uint32_t pfSize, pfFlags, fourCc, bitCount, masks[4];
    if (!in.U32(pfSize) || !in.U32(pfFlags) || !in.U32(fourCc) || !in.U32(bitCount) || !in.U32(masks[0]) ||
        !in.U32(masks[1]) || !in.U32(masks[2]) || !in.U32(masks[3]))
        return Invalid(detail, "DDS: pixel format cut short");
    // The pixel format ends at offset 108, and 20 bytes more reach the surface data at 128.
    if (pfSize != 32 || !in.Skip(20))
        return Invalid(detail, "DDS: bad pixel format");

    ImageError e = CheckSides(width, height, maxSide, detail);
    if (e != ImageError::None)
        return e;

    if (pfFlags & kPfFourCc) {
        uint32_t blockBytes = 0;
        bool explicitAlpha = false, interpolatedAlpha = false;
        switch (fourCc) {
        case FourCc('D', 'X', 'T', '1'): blockBytes = 8; break;
        case FourCc('D', 'X', 'T', '2'):
        case FourCc('D', 'X', 'T', '3'): blockBytes = 16; explicitAlpha = true; break;
        case FourCc('D', 'X', 'T', '4'):
        case FourCc('D', 'X', 'T', '5'): blockBytes = 16; interpolatedAlpha = true; break;
        default: return Invalid(detail, "DDS: unsupported compressed format");
        }
        // Rounded up because partly used blocks are stored whole: a width of 5 needs 2 blocks.
        const uint32_t bw = (width + 3) / 4, bh = (height + 3) / 4;
        if (uint64_t(bw) * bh * blockBytes > in.Left())
            return Invalid(detail, "DDS: block data cut short");
        e = Allocate(out, width, height, 0, detail);
        if (e != ImageError::None)
            return e;
        const uint8_t* blocks = in.Here();
        for (uint32_t by = 0; by < bh; ++by)
            for (uint32_t bx = 0; bx < bw; ++bx) {
                const uint8_t* b = blocks + (size_t(by) * bw + bx) * blockBytes;
                uint32_t px[16];
                // The colour part is the last 8 bytes of a block, after any alpha part.
                // Three-colour mode is allowed for the 8-byte DXT1 blocks alone; the others have
                // their own alpha.
                ColorBlock(b + (blockBytes - 8), blockBytes == 8, px);
                if (explicitAlpha)
                    ExplicitAlpha(b, px);
                else if (interpolatedAlpha)
                    InterpolatedAlpha(b, px);
                for (uint32_t i = 0; i < 16; ++i) {
                    const uint32_t x = bx * 4 + i % 4, y = by * 4 + i / 4;
                    // Drops the part of an edge block outside the picture: at width 5 the second
                    // block keeps just its first column.
                    if (x < width && y < height)
                        out.At(x, y) = px[i];
                }
            }
        return ImageError::None;
    }

    const bool rgb = (pfFlags & kPfRgb) != 0, lum = (pfFlags & kPfLuminance) != 0, alphaOnly = (pfFlags & kPfAlpha) != 0;
    if ((!rgb && !lum && !alphaOnly) || (bitCount != 8 && bitCount != 16 && bitCount != 24 && bitCount != 32))
        return Invalid(detail, "DDS: unsupported pixel format");
    const uint32_t bytesPer = bitCount / 8;
    // Rows are taken as packed without padding, so 5 pixels of 24 bits are 15 bytes.
    const uint64_t rowBytes = uint64_t(width) * bytesPer;
    if (rowBytes * height > in.Left())
        return Invalid(detail, "DDS: pixel data cut short");
    e = Allocate(out, width, height, 0, detail);
    if (e != ImageError::None)
        return e;
    // The alpha mask counts only when a flag says there is alpha; otherwise 0 makes MaskedChannel
    // return 255, opaque.
    const uint32_t alphaMask = (pfFlags & (kPfAlphaPixels | kPfAlpha)) ? masks[3] : 0;
    for (uint32_t y = 0; y < height; ++y) {
        const uint8_t* row = in.Here() + y * rowBytes;
        for (uint32_t x = 0; x < width; ++x) {
            const uint8_t* p = row + size_t(x) * bytesPer;
            uint32_t v = 0;
            // Builds the word byte by byte, low byte first, so a 24-bit pixel at the end of the
            // data is not read as four bytes.
            for (uint32_t k = 0; k < bytesPer; ++k)
                v |= uint32_t(p[k]) << (8 * k);
            const uint32_t a = MaskedChannel(v, alphaMask, 255);
            // Alpha-only pixels become black with the stored alpha; an empty mask is taken as the
            // low byte.
            if (alphaOnly && !rgb && !lum) {
                out.At(x, y) = Argb(MaskedChannel(v, masks[3] ? masks[3] : 0xFFu, 255), 0, 0, 0);
            } else if (lum) {
                // One value goes to all three colours. This branch wins over RGB if both flags are
                // set.
                const uint32_t l = MaskedChannel(v, masks[0] ? masks[0] : 0xFFu, 0);
                out.At(x, y) = Argb(a, l, l, l);
            } else {
                out.At(x, y) = Argb(a, MaskedChannel(v, masks[0], 0), MaskedChannel(v, masks[1], 0),
                                    MaskedChannel(v, masks[2], 0));
            }
        }
    }
    return ImageError::None;
}

}
