#include "platform/gpu/ImageDecode.h"

#include <cstring>

#include "platform/gpu/GpuDevice.h"
#include "platform/gpu/ImageDecodeInternal.h"

namespace platform::gpu {

namespace imagedetail {

uint32_t MaskedChannel(uint32_t pixel, uint32_t mask, uint32_t absent)
{
    if (mask == 0)
        return absent;
    uint32_t shift = 0;
    while (!((mask >> shift) & 1u))
        ++shift;
    const uint32_t max = mask >> shift;
    const uint32_t v = (pixel & mask) >> shift;
    if (max == 255)
        return v;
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

namespace {

bool LooksLikeTga(const uint8_t* d, size_t size)
{
    if (size < 18)
        return false;
    const uint32_t mapType = d[1], type = d[2], mapEntry = d[7], depth = d[16], desc = d[17];
    const uint32_t width = LoadLe16(d + 12), height = LoadLe16(d + 14);
    if (mapType > 1 || width == 0 || height == 0 || (desc & 0xC0))
        return false;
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
    if (e != ImageError::None)
        out = Image();
    return e;
}

ImageError CreateTextureFromFileInMemory(Device& device, const void* data, size_t size, Format format, Pool pool,
                                         std::shared_ptr<Texture>& out, ImageInfo* info, std::string* detail)
{
    out.reset();
    if (info)
        *info = ImageInfo();
    Image image;
    ImageFileFormat f = ImageFileFormat::Unknown;
    const ImageError e = DecodeImage(static_cast<const uint8_t*>(data), size, image, &f, kMaxSurfaceSize, detail);
    if (e != ImageError::None)
        return e;
    const Result r = CreateTextureFromImage(device, image, format, pool, out);
    if (r != Result::Ok) {
        out.reset();
        if (detail)
            *detail = std::string("the texture could not be made: ") + ResultName(r);
        return r == Result::OutOfMemory ? ImageError::OutOfMemory : ImageError::DeviceFailed;
    }
    if (info) {
        info->width = image.width;
        info->height = image.height;
        info->fileFormat = f;
    }
    return ImageError::None;
}

}
