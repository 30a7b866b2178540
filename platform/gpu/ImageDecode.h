#pragma once
// Image files in memory -> pictures and textures.
//
// Reads PNG (libpng), JPEG (libjpeg), TGA (uncompressed and RLE, colour-mapped,
// true-colour and grey, either origin), BMP (1/4/8-bit palettes, RLE4/RLE8,
// 16/24/32-bit with or without bit fields, either row order) and DDS (DXT1/2/3/
// 4/5 and uncompressed RGB, luminance and alpha layouts; the first surface of
// level 0). Every decoder checks each size and offset against the bytes it
// was given and refuses, before allocating, a picture that the bytes cannot
// hold or that the device could not take.
//
// CreateTextureFromFileInMemory then does what the engine's texture loading
// needs: the picture keeps its pixels and sits at the top left of a texture
// whose sides are rounded up to powers of two; the rest is transparent black.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/gpu/GpuTypes.h"
#include "platform/gpu/Image.h"

namespace platform::gpu {

class Device;
class Texture;

enum class ImageFileFormat { Unknown, Bmp, Jpeg, Tga, Png, Dds };
const char* ImageFileFormatName(ImageFileFormat format);

// Why a picture did not load (ImageErrorText gives it in words). The values
// keep the 32-bit codes of the interface this one stands in for.
enum class ImageError : uint32_t {
    None = 0,
    InvalidData = 0x88760B59,  // not a picture we read, truncated or corrupt
    TooLarge = 0x8876086C,     // a side above the largest texture the device takes
    OutOfMemory = 0x8007000E,  // memory could not be had
    DeviceFailed = 0x88760868, // the texture could not be made
};

// The reason in words, for a log line.
const char* ImageErrorText(ImageError error);

struct ImageInfo {
    uint32_t width = 0, height = 0;  // the picture's own size
    ImageFileFormat fileFormat = ImageFileFormat::Unknown;
};

// The form the bytes start like; TGA, which has no signature, is recognised by
// a plausible header. Unknown when nothing fits.
ImageFileFormat DetectImageFileFormat(const uint8_t* data, size_t size);

// Decodes into `out` (A8R8G8B8, row 0 at the top). `maxSide` bounds the
// texture the picture will need: a side whose power-of-two rounding exceeds it
// gives TooLarge. On failure `out` is left empty and `detail` (when given)
// says what was wrong.
ImageError DecodeImage(const uint8_t* data, size_t size, Image& out, ImageFileFormat* format = nullptr,
                       uint32_t maxSide = kMaxSurfaceSize, std::string* detail = nullptr);

// Single-format decoders with the same contract.
ImageError DecodePng(const uint8_t* data, size_t size, Image& out, uint32_t maxSide, std::string* detail);
ImageError DecodeJpeg(const uint8_t* data, size_t size, Image& out, uint32_t maxSide, std::string* detail);
ImageError DecodeTga(const uint8_t* data, size_t size, Image& out, uint32_t maxSide, std::string* detail);
ImageError DecodeBmp(const uint8_t* data, size_t size, Image& out, uint32_t maxSide, std::string* detail);
ImageError DecodeDds(const uint8_t* data, size_t size, Image& out, uint32_t maxSide, std::string* detail);

// Decodes and makes a one-level texture of `format` in `pool` (see above).
// On failure `out` is null.
ImageError CreateTextureFromFileInMemory(Device& device, const void* data, size_t size, Format format, Pool pool,
                                         std::shared_ptr<Texture>& out, ImageInfo* info = nullptr,
                                         std::string* detail = nullptr);

// Writes a PNG file of the picture (8-bit RGBA, or RGB when `alpha` is false)
// into `out`. For content tools and tests.
bool EncodePng(const Image& image, bool alpha, std::string& out);
// Writes a JPEG file (colour, alpha dropped) of quality 1..100 into `out`.
bool EncodeJpeg(const Image& image, int quality, bool progressive, std::string& out);

}
