// TGA: colour-mapped (1, 9), true-colour (2, 10) and grey (3, 11) pictures,
// uncompressed or run-length encoded, rows from the bottom (the default) or
// from the top (descriptor bit 5), columns right to left with bit 4.
#include "platform/gpu/ImageDecodeInternal.h"

#include <algorithm>
#include <vector>

namespace platform::gpu {

using namespace imagedetail;

namespace {

// One stored pixel (or colour-map entry) of `bits` bits as A8R8G8B8.
uint32_t TgaColor(const uint8_t* p, uint32_t bits, bool useAlpha)
{
    // The caller must have the whole entry in range: one byte is read for 8 bits, two for 15 and
    // 16, three for 24, four otherwise.
    switch (bits) {
    case 8: return Argb(255, p[0], p[0], p[0]);
    case 15:
    case 16: {
        const uint32_t v = LoadLe16(p);
        // Five-bit channels repeat their top bits at the bottom so the full range is reached: 31
        // gives 248 | 7 = 255 and 16 gives 128 | 4 = 132.
        const uint32_t r = (v >> 10) & 31, g = (v >> 5) & 31, b = v & 31;
        const uint32_t a = (bits == 16 && useAlpha) ? ((v & 0x8000) ? 255 : 0) : 255;
        return Argb(a, (r << 3) | (r >> 2), (g << 3) | (g >> 2), (b << 3) | (b >> 2));
    }
    case 24: return Argb(255, p[2], p[1], p[0]);
    default: return Argb(useAlpha ? p[3] : 255, p[2], p[1], p[0]);
    }
}

}  // namespace

// Refuses bad headers and pictures too large for the remaining bytes before allocating; a single
// loop then unpacks both raw and run-length data.
ImageError DecodeTga(const uint8_t* data, size_t size, Image& out, uint32_t maxSide, std::string* detail)
{
    out = Image();
    // Null data becomes an empty range, so the first header read fails.
    ByteReader in(data, data ? size : 0);
    uint32_t idLength, mapType, type, mapFirst, mapLength, mapEntry, xOrigin, yOrigin, width, height, depth, desc;
    // The 18 header bytes are read in file order; the origin fields are read only to step past
    // them.
    if (!in.U8(idLength) || !in.U8(mapType) || !in.U8(type) || !in.U16(mapFirst) || !in.U16(mapLength) ||
        !in.U8(mapEntry) || !in.U16(xOrigin) || !in.U16(yOrigin) || !in.U16(width) || !in.U16(height) ||
        !in.U8(depth) || !in.U8(desc))
        return Invalid(detail, "TGA: header cut short");
    // Types 9 to 11 fold onto kinds 1 to 3, so later checks need only the kind.
    const bool rle = type >= 9;
    const uint32_t kind = rle ? type - 8 : type;
    if (mapType > 1 || (kind != 1 && kind != 2 && kind != 3) || (type > 3 && type < 9) || type > 11)
        return Invalid(detail, "TGA: unknown picture type");
    const bool mapped = kind == 1;
    // For mapped pictures, depth is the width of an index; the colour's width is mapEntry.
    if (mapped && (mapType != 1 || (depth != 8 && depth != 16)))
        return Invalid(detail, "TGA: bad colour-mapped depth");
    if (kind == 2 && depth != 15 && depth != 16 && depth != 24 && depth != 32)
        return Invalid(detail, "TGA: bad true-colour depth");
    if (kind == 3 && depth != 8 && depth != 16)
        return Invalid(detail, "TGA: bad grey depth");
    if (desc & 0xC0)
        return Invalid(detail, "TGA: interleaved rows are not read");
    const uint32_t alphaBits = desc & 15;
    const bool topDown = (desc & 0x20) != 0, rightToLeft = (desc & 0x10) != 0;

    if (!in.Skip(idLength))
        return Invalid(detail, "TGA: identification field cut short");
    std::vector<uint32_t> palette;
    if (mapType == 1) {
        if (mapEntry != 15 && mapEntry != 16 && mapEntry != 24 && mapEntry != 32)
            return Invalid(detail, "TGA: bad colour-map entry size");
        const uint32_t entryBytes = (mapEntry + 7) / 8;
        if (!in.Has(size_t(mapLength) * entryBytes))
            return Invalid(detail, "TGA: colour map cut short");
        if (mapped) {
            palette.resize(mapLength);
            // 32-bit entries keep their alpha whatever the descriptor says; 16-bit entries use
            // their top bit only when it declares alpha bits.
            for (uint32_t i = 0; i < mapLength; ++i)
                palette[i] = TgaColor(in.Here() + size_t(i) * entryBytes, mapEntry, alphaBits > 0 || mapEntry == 32);
        }
        // A map in a picture that is not colour-mapped is still stepped over, or its bytes would
        // be taken for pixels.
        in.Skip(size_t(mapLength) * entryBytes);
    }

    // Zero sides are refused here, and the division by width in `place` relies on that.
    ImageError e = CheckSides(width, height, maxSide, detail);
    if (e != ImageError::None)
        return e;
    const uint32_t bytesPer = (depth + 7) / 8;
    const uint64_t pixels = uint64_t(width) * height;
    // What the bytes left can hold at most: every stored pixel, or 128 per
    // run packet of one header byte and one pixel.
    const uint64_t capacity = rle ? uint64_t(in.Left()) / (1 + bytesPer) * 128 + 128 : uint64_t(in.Left()) / bytesPer;
    // For run-length data the capacity is only an upper limit: 8 bytes left at 24 bits give 8 / 4
    // * 128 + 128 = 384 pixels. The loop therefore still checks each packet.
    if (pixels > capacity)
        return Invalid(detail, "TGA: pixel data cut short");
    e = Allocate(out, width, height, 0, detail);
    if (e != ImageError::None)
        return e;

    // With no alpha bits declared, the fourth byte of a 32-bit pixel is ignored and the pixel is
    // opaque.
    const bool useAlpha = kind == 2 && (depth == 32 || depth == 16) && alphaBits > 0;
    auto decodePixel = [&](const uint8_t* p, uint32_t& argb) -> bool {
        if (mapped) {
            const uint32_t index = depth == 8 ? p[0] : LoadLe16(p);
            // The lower bound is tested first because the unsigned subtraction would wrap. With
            // mapFirst 16 and 4 entries, indices 16 to 19 pass and 17 picks palette[1].
            if (index < mapFirst || index - mapFirst >= palette.size())
                return false;
            argb = palette[index - mapFirst];
            return true;
        }
        if (kind == 3) {
            argb = depth == 16 ? Argb(alphaBits > 0 ? p[1] : 255, p[0], p[0], p[0]) : Argb(255, p[0], p[0], p[0]);
            return true;
        }
        argb = TgaColor(p, depth, useAlpha);
        return true;
    };
    // File order is row by row from the stored origin; place each pixel.
    auto place = [&](uint64_t n, uint32_t argb) {
        // In a 4 x 3 picture n = 5 is file column 1, row 1; n = 1 lands on row 2 when rows run
        // from the bottom.
        const uint32_t fx = uint32_t(n % width), fy = uint32_t(n / width);
        const uint32_t x = rightToLeft ? width - 1 - fx : fx;
        const uint32_t y = topDown ? fy : height - 1 - fy;
        out.At(x, y) = argb;
    };

    uint64_t n = 0;
    while (n < pixels) {
        uint32_t count = 1;
        bool run = false;
        if (rle) {
            uint32_t header;
            if (!in.U8(header)) {
                out = Image();
                return Invalid(detail, "TGA: run data cut short");
            }
            run = (header & 0x80) != 0;
            // 0x83 means one stored pixel repeated 4 times, 0x03 means 4 stored pixels. Packets
            // may cross row ends, since n counts through the whole picture.
            count = (header & 0x7F) + 1;
            if (count > pixels - n)  // a packet running past the picture is cut at its end
                count = uint32_t(pixels - n);
        } else {
            // Uncompressed pixels pass through the same code as stored chunks of up to 65536, with
            // one bounds check per chunk.
            count = uint32_t(std::min<uint64_t>(pixels - n, 1u << 16));
        }
        const size_t need = size_t(run ? 1 : count) * bytesPer;
        if (!in.Has(need)) {
            out = Image();
            return Invalid(detail, "TGA: pixel data cut short");
        }
        const uint8_t* p = in.Here();
        uint32_t argb = 0;
        for (uint32_t i = 0; i < count; ++i) {
            // A run decodes its pixel once, at i = 0, and argb keeps that colour for the remaining
            // places.
            if ((!run || i == 0) && !decodePixel(p + (run ? 0 : size_t(i) * bytesPer), argb)) {
                out = Image();
                return Invalid(detail, "TGA: colour index outside the colour map");
            }
            place(n++, argb);
        }
        in.Skip(need);
    }
    return ImageError::None;
}

}
