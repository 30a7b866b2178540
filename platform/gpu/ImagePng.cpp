// PNG through libpng's simplified reading and writing interface, which keeps
// libpng's error jumps inside the library.
#include <png.h>

#include <bit>
#include <cstring>

#include "platform/gpu/ImageDecodeInternal.h"

namespace platform::gpu {

using namespace imagedetail;

namespace imagedetail {

ImageError DecodePngRows(const uint8_t* data, size_t size, uint32_t maxSide, const PngTarget& target,
                         std::string* detail)
{
    if (!data || size < 8)
        return Invalid(detail, "PNG: too short");
    png_image png;
    std::memset(&png, 0, sizeof(png));
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&png, data, size)) {
        std::string reason = png.message;
        png_image_free(&png);
        if (detail)
            *detail = "PNG: " + reason;
        return ImageError::InvalidData;
    }
    const uint32_t width = png.width, height = png.height;
    ImageError e = CheckSides(width, height, maxSide, detail);
    if (e != ImageError::None) {
        png_image_free(&png);
        return e;
    }
    // Deflate packs at most 1032 bytes into one, and the smallest rows are a
    // filter byte and one bit per pixel: a file too short for its picture is
    // refused before the picture's memory is taken.
    const uint64_t minRaw = uint64_t(height) * (1 + (uint64_t(width) + 7) / 8);
    if (minRaw > uint64_t(size) * 1032 + 1024) {
        png_image_free(&png);
        return Invalid(detail, "PNG: the file is too short for its picture");
    }
    size_t stride = 0;
    uint8_t* rows = target(width, height, stride);
    if (!rows) {
        png_image_free(&png);
        if (detail)
            *detail = "out of memory";
        return ImageError::OutOfMemory;
    }
    png.format = PNG_FORMAT_BGRA;
    if (!png_image_finish_read(&png, nullptr, rows, png_int_32(stride), nullptr)) {
        std::string reason = png.message;
        png_image_free(&png);
        if (detail)
            *detail = "PNG: " + reason;
        return ImageError::InvalidData;
    }
    png_image_free(&png);
    return ImageError::None;
}

}  // namespace imagedetail

ImageError DecodePng(const uint8_t* data, size_t size, Image& out, uint32_t maxSide, std::string* detail)
{
    out = Image();
    // On a little-endian machine B, G, R, A bytes are the A8R8G8B8 words
    // themselves: libpng writes straight into the picture.
    std::vector<uint8_t> bgra;
    const ImageError e = DecodePngRows(
        data, size, maxSide,
        [&](uint32_t width, uint32_t height, size_t& stride) -> uint8_t* {
            if (Allocate(out, width, height, 0, nullptr) != ImageError::None)
                return nullptr;
            stride = size_t(width) * 4;
            if constexpr (std::endian::native == std::endian::little)
                return reinterpret_cast<uint8_t*>(out.pixels.data());
            try {
                bgra.resize(size_t(width) * height * 4);
            } catch (const std::bad_alloc&) {
                return nullptr;
            }
            return bgra.data();
        },
        detail);
    if (e != ImageError::None) {
        out = Image();
        return e;
    }
    if constexpr (std::endian::native != std::endian::little)
        for (size_t i = 0, n = out.pixels.size(); i < n; ++i)
            out.pixels[i] = LoadLe32(&bgra[i * 4]);
    return ImageError::None;
}

bool EncodePng(const Image& image, bool alpha, std::string& out)
{
    out.clear();
    if (image.width == 0 || image.height == 0 || image.pixels.size() != size_t(image.width) * image.height ||
        image.width > 0x7FFFFFFFu / 4)
        return false;
    std::vector<uint8_t> bgra(image.pixels.size() * 4);
    for (size_t i = 0; i < image.pixels.size(); ++i)
        StoreLe32(&bgra[i * 4], image.pixels[i]);
    png_image png;
    std::memset(&png, 0, sizeof(png));
    png.version = PNG_IMAGE_VERSION;
    png.width = image.width;
    png.height = image.height;
    png.format = PNG_FORMAT_BGRA;
    if (!alpha) {
        // Drop the alpha bytes: BGR rows.
        size_t o = 0;
        for (size_t i = 0; i < image.pixels.size(); ++i, o += 3)
            std::memmove(&bgra[o], &bgra[i * 4], 3);
        bgra.resize(o);
        png.format = PNG_FORMAT_BGR;
    }
    const png_int_32 stride = png_int_32(image.width * (alpha ? 4 : 3));
    // One pass into a buffer of libpng's own worst-case size (the rows stored
    // uncompressed), not a first pass that only measures.
    png_alloc_size_t bytes = PNG_IMAGE_PNG_SIZE_MAX(png);
    out.resize(bytes);
    if (!png_image_write_to_memory(&png, out.data(), &bytes, 0, bgra.data(), stride, nullptr)) {
        png_image_free(&png);
        out.clear();
        return false;
    }
    out.resize(bytes);
    png_image_free(&png);
    return true;
}

}
