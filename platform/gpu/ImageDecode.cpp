/*
 * Recognises a picture file from its leading bytes, hands it to the decoder for that format, and
 * makes a texture from the result. CreateTextureFromFileInMemory normally runs DecodeImage and
 * then CreateTextureFromImage. A PNG wanted as A8R8G8B8 on a little-endian machine takes a shorter
 * way, in which the decoder may write into the locked texture itself. Failures come back as an
 * ImageError, with the caller's texture pointer left null.
 */
#include "platform/gpu/ImageDecode.h"

#include <bit>
#include <cstring>

#include "platform/gpu/GpuDevice.h"
#include "platform/gpu/Image.h"
#include "platform/gpu/ImageDecodeInternal.h"

namespace platform::gpu {

namespace imagedetail {

// Cuts out the channel under mask and scales it to 0..255 with rounding. For mask 0x07E0, shift is
// 5 and max 63, so a stored 32 gives (32 * 255 + 31) / 63 = 130.
uint32_t MaskedChannel(uint32_t pixel, uint32_t mask, uint32_t absent)
{
    // Must come first: the search for the lowest set bit below would not end on an empty mask.
    // Callers choose the result, 255 for alpha and 0 for colour.
    if (mask == 0)
        return absent;
    uint32_t shift = 0;
    while (!((mask >> shift) & 1u))
        ++shift;
    const uint32_t max = mask >> shift;
    const uint32_t v = (pixel & mask) >> shift;
    if (max == 255)
        return v;
    // v cannot exceed max, so the result fits a byte. The product needs 64 bits because a mask may
    // be up to 32 bits wide.
    return uint32_t((uint64_t(v) * 255 + max / 2) / max);
}

}  // namespace imagedetail

using namespace imagedetail;

const char* ImageFileFormatName(ImageFileFormat format)
{
    switch (format) {
    case ImageFileFormat::Bmp: return "BMP";
    case ImageFileFormat::Jpeg: return "JPEG";
    case ImageFileFormat::Tga: return "TGA";
    case ImageFileFormat::Png: return "PNG";
    case ImageFileFormat::Dds: return "DDS";
    default: return "unknown";
    }
}

const char* ImageErrorText(ImageError error)
{
    switch (error) {
    case ImageError::None: return "no error";
    case ImageError::InvalidData: return "not a picture that can be read, or cut short or damaged";
    case ImageError::TooLarge: return "larger than the largest texture the device takes";
    case ImageError::OutOfMemory: return "out of memory";
    case ImageError::DeviceFailed: return "the device could not make the texture";
    }
    return "unknown error";
}

namespace {

// TGA has no signature at its start, so the 18-byte header is judged by whether its fields make
// sense together.
bool LooksLikeTga(const uint8_t* d, size_t size)
{
    if (size < 18)
        return false;
    const uint32_t mapType = d[1], type = d[2], mapEntry = d[7], depth = d[16], desc = d[17];
    const uint32_t width = LoadLe16(d + 12), height = LoadLe16(d + 14);
    if (mapType > 1 || width == 0 || height == 0 || (desc & 0xC0))
        return false;
    // Types 9 to 11 are the run-length forms of 1 to 3 and have the same depth rules.
    switch (type) {
    case 1:
    case 9:
        return mapType == 1 && (depth == 8 || depth == 16) &&
               (mapEntry == 15 || mapEntry == 16 || mapEntry == 24 || mapEntry == 32);
    case 2:
    case 10: return depth == 15 || depth == 16 || depth == 24 || depth == 32;
    case 3:
    case 11: return depth == 8 || depth == 16;
    default: return false;
    }
}

}  // namespace

// Signatures are tried first and the TGA guess last. The signatures here all have a second byte
// above 1, which LooksLikeTga refuses as a map type, so a file cannot match both.
ImageFileFormat DetectImageFileFormat(const uint8_t* data, size_t size)
{
    if (!data)
        return ImageFileFormat::Unknown;
    static const uint8_t kPng[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    if (size >= 8 && std::memcmp(data, kPng, 8) == 0)
        return ImageFileFormat::Png;
    if (size >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF)
        return ImageFileFormat::Jpeg;
    if (size >= 4 && std::memcmp(data, "DDS ", 4) == 0)
        return ImageFileFormat::Dds;
    if (size >= 2 && data[0] == 'B' && data[1] == 'M')
        return ImageFileFormat::Bmp;
    if (LooksLikeTga(data, size))
        return ImageFileFormat::Tga;
    return ImageFileFormat::Unknown;
}

ImageError DecodeImage(const uint8_t* data, size_t size, Image& out, ImageFileFormat* format, uint32_t maxSide,
                       std::string* detail)
{
    out = Image();
    const ImageFileFormat f = DetectImageFileFormat(data, size);
    // Stored before decoding, so the caller learns the format even if the decoder then fails.
    if (format)
        *format = f;
    ImageError e;
    switch (f) {
    case ImageFileFormat::Png: e = DecodePng(data, size, out, maxSide, detail); break;
    case ImageFileFormat::Jpeg: e = DecodeJpeg(data, size, out, maxSide, detail); break;
    case ImageFileFormat::Dds: e = DecodeDds(data, size, out, maxSide, detail); break;
    case ImageFileFormat::Bmp: e = DecodeBmp(data, size, out, maxSide, detail); break;
    case ImageFileFormat::Tga: e = DecodeTga(data, size, out, maxSide, detail); break;
    default: return Invalid(detail, "not a picture of a known form");
    }
    // A decoder may fail with the picture partly filled; callers get an empty one instead.
    if (e != ImageError::None)
        out = Image();
    return e;
}

namespace {

ImageError TextureFailure(Result r, std::string* detail)
{
    if (detail)
        *detail = std::string("the texture could not be made: ") + ResultName(r);
    return r == Result::OutOfMemory ? ImageError::OutOfMemory : ImageError::DeviceFailed;
}

// A8R8G8B8 from a PNG on a little-endian machine: a picture whose sides are
// powers of two (glyph pages, most art) is decoded straight into the locked
// texture, with no picture in between; any other goes through one.
ImageError CreateTextureFromPng(Device& device, const uint8_t* data, size_t size, Pool pool,
                                std::shared_ptr<Texture>& out, ImageInfo* info, std::string* detail)
{
    // Exactly one of image and texture receives the pixels; a null texture after decoding means
    // they went into image.
    Image image;
    std::shared_ptr<Texture> texture;
    Result made = Result::Ok;
    uint32_t width = 0, height = 0;
    const ImageError e = DecodePngRows(
        data, size, kMaxSurfaceSize,
        [&](uint32_t w, uint32_t h, size_t& stride) -> uint8_t* {
            width = w;
            height = h;
            // Both sides have to be powers of two already, as the direct way has no step that adds
            // padding.
            if (NextPowerOfTwo(w) != w || NextPowerOfTwo(h) != h) {
                if (Allocate(image, w, h, 0, nullptr) != ImageError::None)
                    return nullptr;
                stride = size_t(w) * 4;
                return reinterpret_cast<uint8_t*>(image.pixels.data());
            }
            // The result is kept outside the callback, which can itself return just a null
            // pointer.
            made = device.CreateTexture(w, h, 1, 0, Format::A8R8G8B8, pool, texture);
            LockedRect lr;
            // Dropping the texture here matters: a non-null texture after decoding is taken to be
            // locked and gets unlocked.
            if (made != Result::Ok || !texture || (made = texture->LockRect(0, lr, nullptr, 0)) != Result::Ok) {
                texture.reset();
                return nullptr;
            }
            // The decoder steps by the texture's pitch, so any padding between texture rows is
            // left alone.
            stride = size_t(lr.pitch);
            return static_cast<uint8_t*>(lr.bits);
        },
        detail);
    // Done before the error checks, so the lock is released after a failed decode too; the
    // half-written texture is then freed on return.
    if (texture)
        texture->UnlockRect(0);
    // Tested before e, so that a device failure is reported as such and not as the decoder's error
    // about having nowhere to write.
    if (made != Result::Ok)
        return TextureFailure(made, detail);
    if (e != ImageError::None)
        return e;
    if (!texture) {
        const Result r = CreateTextureFromImage(device, image, Format::A8R8G8B8, pool, texture);
        if (r != Result::Ok)
            return TextureFailure(r, detail);
    }
    out = std::move(texture);
    if (info) {
        info->width = width;
        info->height = height;
        info->fileFormat = ImageFileFormat::Png;
    }
    return ImageError::None;
}

}  // namespace

ImageError CreateTextureFromFileInMemory(Device& device, const void* data, size_t size, Format format, Pool pool,
                                         std::shared_ptr<Texture>& out, ImageInfo* info, std::string* detail)
{
    out.reset();
    if (info)
        *info = ImageInfo();
    Image image;
    ImageFileFormat f = ImageFileFormat::Unknown;
    const auto* bytes = static_cast<const uint8_t*>(data);
    // On such a machine A8R8G8B8 words are blue, green, red, alpha in memory, which is the layout
    // the direct PNG path writes.
    if (format == Format::A8R8G8B8 && std::endian::native == std::endian::little &&
        DetectImageFileFormat(bytes, size) == ImageFileFormat::Png)
        return CreateTextureFromPng(device, bytes, size, pool, out, info, detail);
    const ImageError e = DecodeImage(bytes, size, image, &f, kMaxSurfaceSize, detail);
    if (e != ImageError::None)
        return e;
    const Result r = CreateTextureFromImage(device, image, format, pool, out);
    if (r != Result::Ok) {
        out.reset();
        if (detail)
            *detail = std::string("the texture could not be made: ") + ResultName(r);
        return r == Result::OutOfMemory ? ImageError::OutOfMemory : ImageError::DeviceFailed;
    }
    // These are the picture's own sides, not the texture's: a 300 x 200 picture reports 300 x 200
    // though its texture is 512 x 256. Callers need them to find the used part.
    if (info) {
        info->width = image.width;
        info->height = image.height;
        info->fileFormat = f;
    }
    return ImageError::None;
}

}
