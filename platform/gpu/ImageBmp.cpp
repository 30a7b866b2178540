// BMP: OS/2 and Windows headers (12, 40, 52, 56, 108, 124 bytes), 1/4/8-bit
// palettes (plain or RLE4/RLE8), 16/24/32-bit pixels (plain or bit fields),
// rows bottom-up (positive height) or top-down (negative height). 32-bit
// pixels without bit fields are opaque; bit fields with an alpha mask give
// alpha.
#include "platform/gpu/ImageDecodeInternal.h"

#include <climits>
#include <vector>

namespace platform::gpu {

using namespace imagedetail;

namespace {

enum : uint32_t { kRgb = 0, kRle8 = 1, kRle4 = 2, kBitFields = 3, kAlphaBitFields = 6 };

// RLE4/RLE8 into palette indices; pixels never written stay index 0.
bool DecodeRle(ByteReader& in, bool four, uint32_t width, uint32_t height, std::vector<uint8_t>& indices)
{
    // x may run past width: put drops such pixels but still counts them, so an overlong run
    // neither writes outside the row nor spills into the next one.
    uint32_t x = 0, y = 0;  // y counts file rows
    auto put = [&](uint32_t index) {
        if (x < width && y < height)
            indices[size_t(y) * width + x] = uint8_t(index);
        ++x;
    };
    // Reaching the last row ends the picture even without an end marker; running out of bytes
    // before that is a failure.
    while (y < height) {
        uint32_t count, value;
        if (!in.U8(count) || !in.U8(value))
            return false;
        if (count > 0) {
            // In RLE4 the two nibbles of value take turns, high one first: count 3 with value 0x12
            // paints 1, 2, 1.
            for (uint32_t i = 0; i < count; ++i)
                put(four ? ((i & 1) ? (value & 15) : (value >> 4)) : value);
            continue;
        }
        if (value == 0) {  // end of line
            x = 0;
            ++y;
        } else if (value == 1) {  // end of picture
            return true;
        } else if (value == 2) {  // move
            uint32_t dx, dy;
            if (!in.U8(dx) || !in.U8(dy))
                return false;
            // The pixels jumped over keep index 0, since nothing is written for them.
            x += dx;
            y += dy;
        } else {  // `value` literal indices, padded to a 16-bit boundary
            // Five RLE4 literals take (5 + 1) / 2 = 3 bytes and one of padding, so 4 are checked
            // for and skipped. Without the padding the next packet would be read one byte off.
            const uint32_t bytes = four ? (value + 1) / 2 : value;
            if (!in.Has(bytes + (bytes & 1)))
                return false;
            const uint8_t* p = in.Here();
            for (uint32_t i = 0; i < value; ++i)
                put(four ? ((i & 1) ? (p[i / 2] & 15) : (p[i / 2] >> 4)) : p[i]);
            in.Skip(bytes + (bytes & 1));
        }
    }
    return true;
}

}  // namespace

// Reads headers, masks and palette in file order, then checks the sides and the amount of pixel
// data before allocating the picture, so a short file with large sides is refused early. After
// that, rows are decoded in file order and placed by topDown.
ImageError DecodeBmp(const uint8_t* data, size_t size, Image& out, uint32_t maxSide, std::string* detail)
{
    out = Image();
    // A null pointer is treated as an empty file, which the first read then refuses.
    ByteReader in(data, data ? size : 0);
    uint32_t magic, fileSize, reserved, dataOffset, headerSize;
    // 0x4D42 is "BM" read as a little-endian word. The file size and reserved words are read just
    // to move past them.
    if (!in.U16(magic) || magic != 0x4D42 || !in.U32(fileSize) || !in.U32(reserved) || !in.U32(dataOffset) ||
        !in.U32(headerSize))
        return Invalid(detail, "BMP: file header cut short");
    int32_t width = 0, height = 0;
    uint32_t planes = 0, bits = 0, compression = kRgb, colorsUsed = 0;
    uint32_t masks[4] = {0, 0, 0, 0};  // red, green, blue, alpha
    const size_t infoStart = 14;
    // The 12-byte header has unsigned 16-bit sides, so its height cannot be negative and its rows
    // run bottom-up.
    if (headerSize == 12) {
        uint32_t w, h;
        if (!in.U16(w) || !in.U16(h) || !in.U16(planes) || !in.U16(bits))
            return Invalid(detail, "BMP: header cut short");
        width = int32_t(w);
        height = int32_t(h);
    } else if (headerSize >= 40 && headerSize <= 1024) {
        uint32_t sizeImage, xppm, yppm, important;
        if (!in.I32(width) || !in.I32(height) || !in.U16(planes) || !in.U16(bits) || !in.U32(compression) ||
            !in.U32(sizeImage) || !in.U32(xppm) || !in.U32(yppm) || !in.U32(colorsUsed) || !in.U32(important))
            return Invalid(detail, "BMP: header cut short");
        if (compression == kBitFields || compression == kAlphaBitFields) {
            // Masks sit inside the longer headers, or follow the 40-byte one.
            const uint32_t count = compression == kAlphaBitFields ? 4 : 3;
            for (uint32_t i = 0; i < count; ++i)
                if (!in.U32(masks[i]))
                    return Invalid(detail, "BMP: bit fields cut short");
            // The fourth mask belongs to headers of 56 bytes and up; for a shorter one with
            // kBitFields it stays 0, which later means opaque.
            if (headerSize >= 56 && compression == kBitFields && !in.U32(masks[3]))
                return Invalid(detail, "BMP: bit fields cut short");
        }
        // Goes to the end of the header whatever was read of it. With a 40-byte header that is
        // offset 54, in front of the masks just read, so they have to be skipped again to reach
        // the palette position.
        if (!in.Seek(infoStart + headerSize))
            return Invalid(detail, "BMP: header cut short");
        if (headerSize == 40 && (compression == kBitFields || compression == kAlphaBitFields))
            in.Skip(compression == kAlphaBitFields ? 16 : 12);
    } else {
        return Invalid(detail, "BMP: unknown header size");
    }
    if (planes != 1)
        return Invalid(detail, "BMP: more than one plane");
    // INT_MIN is refused because negating it for a top-down picture would overflow.
    if (width <= 0 || height == 0 || height == INT_MIN)
        return Invalid(detail, "BMP: bad size");
    const bool topDown = height < 0;
    const uint32_t w = uint32_t(width), h = uint32_t(topDown ? -height : height);
    const bool paletted = bits == 1 || bits == 4 || bits == 8;
    const bool rle = compression == kRle8 || compression == kRle4;
    if (!paletted && bits != 16 && bits != 24 && bits != 32)
        return Invalid(detail, "BMP: unsupported bit count");
    // RLE is tied to its own bit count and bit fields to 16 or 32 bits, which lets the decoding
    // below rely on these pairs.
    if ((compression == kRle8 && bits != 8) || (compression == kRle4 && bits != 4) ||
        ((compression == kBitFields || compression == kAlphaBitFields) && bits != 16 && bits != 32) ||
        compression > kAlphaBitFields || compression == 4 || compression == 5)
        return Invalid(detail, "BMP: unsupported compression");

    std::vector<uint32_t> palette;
    if (paletted) {
        // Palette entries are blue, green, red, with a fourth byte, ignored here, in all but the
        // 12-byte header.
        const uint32_t entry = headerSize == 12 ? 3 : 4;
        uint32_t count = colorsUsed ? colorsUsed : (1u << bits);
        if (count > 256)
            return Invalid(detail, "BMP: palette too long");
        // Writers often store fewer entries than the bit count allows; the
        // pixel data's offset tells how many there are.
        if (dataOffset > in.Position() && (dataOffset - in.Position()) / entry < count)
            count = uint32_t((dataOffset - in.Position()) / entry);
        // Count is final here. With a 40-byte header and 8 bits, pixel data at offset 118 leaves
        // (118 - 54) / 4 = 16 entries to read instead of 256.
        if (!in.Has(size_t(count) * entry))
            return Invalid(detail, "BMP: palette cut short");
        // Filled to 256 whatever the count, so an index beyond the stored entries gives opaque
        // black instead of reading outside the table.
        palette.assign(256, Argb(255, 0, 0, 0));
        for (uint32_t i = 0; i < count; ++i) {
            const uint8_t* p = in.Here() + size_t(i) * entry;
            palette[i] = Argb(255, p[2], p[1], p[0]);
        }
    }
    ImageError e = CheckSides(w, h, maxSide, detail);
    if (e != ImageError::None)
        return e;
    if (!in.Seek(dataOffset))
        return Invalid(detail, "BMP: pixel data outside the file");
    // Rows are padded to four bytes: 3 pixels of 24 bits are 72 bits, (72 + 31) / 32 = 3 words, 12
    // bytes. The 64-bit type keeps the product from wrapping.
    const uint64_t stride = ((uint64_t(w) * bits + 31) / 32) * 4;
    if (rle) {
        // A run packet of two bytes paints at most 255 pixels.
        if (uint64_t(w) * h > uint64_t(in.Left()) / 2 * 255 + 255)
            return Invalid(detail, "BMP: pixel data cut short");
    } else if (stride * h > in.Left()) {
        return Invalid(detail, "BMP: pixel data cut short");
    }
    e = Allocate(out, w, h, 0, detail);
    if (e != ImageError::None)
        return e;

    if (rle) {
        std::vector<uint8_t> indices;
        try {
            // This second buffer is as long as the picture in pixels and can fail after out was
            // allocated, so out is emptied again on that path.
            indices.assign(size_t(w) * h, 0);
        } catch (const std::bad_alloc&) {
            out = Image();
            return ImageError::OutOfMemory;
        }
        if (!DecodeRle(in, compression == kRle4, w, h, indices)) {
            out = Image();
            return Invalid(detail, "BMP: run data cut short");
        }
        for (uint32_t fy = 0; fy < h; ++fy) {
            // Indices are kept in file order and turned over here: in a bottom-up picture of 4
            // rows, file row 0 lands in row 3.
            const uint32_t y = topDown ? fy : h - 1 - fy;
            for (uint32_t x = 0; x < w; ++x)
                out.At(x, y) = palette[indices[size_t(fy) * w + x]];
        }
        return ImageError::None;
    }

    const bool fields = compression == kBitFields || compression == kAlphaBitFields;
    // Plain 16-bit pixels are 5-5-5. The alpha mask stays 0, so MaskedChannel returns its absent
    // value, 255.
    if (bits == 16 && !fields) {
        masks[0] = 0x7C00;
        masks[1] = 0x03E0;
        masks[2] = 0x001F;
    }
    for (uint32_t fy = 0; fy < h; ++fy) {
        // The reader stays at the start of the pixel data; rows are found by stride, and the
        // length check above covers them all.
        const uint8_t* row = in.Here() + fy * stride;
        const uint32_t y = topDown ? fy : h - 1 - fy;
        for (uint32_t x = 0; x < w; ++x) {
            uint32_t argb;
            switch (bits) {
            // The leftmost pixel is in the highest bit: x = 0 shifts by 7, x = 7 by 0.
            case 1: argb = palette[(row[x / 8] >> (7 - x % 8)) & 1]; break;
            case 4: argb = palette[(row[x / 2] >> ((x & 1) ? 0 : 4)) & 15]; break;
            case 8: argb = palette[row[x]]; break;
            case 24: argb = Argb(255, row[x * 3 + 2], row[x * 3 + 1], row[x * 3]); break;
            case 16: {
                const uint32_t v = LoadLe16(row + x * 2);
                argb = Argb(MaskedChannel(v, masks[3], 255), MaskedChannel(v, masks[0], 0),
                            MaskedChannel(v, masks[1], 0), MaskedChannel(v, masks[2], 0));
                break;
            }
            // Just 32 bits can arrive here, as other counts were refused earlier. Without bit
            // fields the top byte of the word is overwritten with full alpha.
            default: {
                const uint32_t v = LoadLe32(row + x * 4);
                argb = fields ? Argb(MaskedChannel(v, masks[3], 255), MaskedChannel(v, masks[0], 0),
                                     MaskedChannel(v, masks[1], 0), MaskedChannel(v, masks[2], 0))
                              : (v | 0xFF000000u);
                break;
            }
            }
            out.At(x, y) = argb;
        }
    }
    return ImageError::None;
}

}
