#include "platform/gpu/Screenshot.h"

#include <png.h>

#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/gpu/GpuDevice.h"
#include "platform/system/File.h"

namespace platform::gpu {

namespace {

bool SetError(std::string* error, const std::string& text)
{
    if (error)
        *error = text;
    return false;
}

}  // namespace

bool SavePng(const Image& image, const std::string& path, std::string* error)
{
    if (image.width == 0 || image.height == 0 || image.pixels.size() != size_t(image.width) * image.height)
        return SetError(error, "empty image");
    if (image.width > 0x7FFFFFFFu / 4)
        return SetError(error, "image too wide");
    png_image png;
    std::memset(&png, 0, sizeof(png));
    png.version = PNG_IMAGE_VERSION;
    png.width = image.width;
    png.height = image.height;
    png.format = PNG_FORMAT_BGRA;  // A8R8G8B8 words are B, G, R, A bytes in memory
    const void* rows = image.pixels.data();
    png_int_32 stride = png_int_32(image.width * 4);
    // A grey picture (glyphs: white with coverage in alpha) is stored as grey,
    // with alpha when it has any: a half or a quarter of the bytes to inflate
    // when it is read, and the same pixels back.
    bool grey = true, opaque = true;
    for (uint32_t p : image.pixels) {
        const uint32_t b = p & 0xFF;
        grey = grey && ((p >> 8) & 0xFF) == b && ((p >> 16) & 0xFF) == b;
        opaque = opaque && (p >> 24) == 0xFF;
        if (!grey)
            break;
    }
    std::vector<uint8_t> greyBytes;
    if (grey) {
        const size_t channels = opaque ? 1 : 2;
        greyBytes.resize(image.pixels.size() * channels);
        for (size_t i = 0, o = 0; i < image.pixels.size(); ++i, o += channels) {
            greyBytes[o] = uint8_t(image.pixels[i]);
            if (!opaque)
                greyBytes[o + 1] = uint8_t(image.pixels[i] >> 24);
        }
        png.format = opaque ? PNG_FORMAT_GRAY : PNG_FORMAT_GA;
        rows = greyBytes.data();
        stride = png_int_32(image.width * channels);
    }
    std::string reason;
    int failure = 0;
    const bool ok = ReplaceFile(
        path,
        [&](const std::string& temp) {
            if (png_image_write_to_file(&png, temp.c_str(), 0, rows, stride, nullptr))
                return true;
            reason = png.message;
            png_image_free(&png);
            return false;
        },
        failure);
    if (!ok && !reason.empty())
        return SetError(error, "cannot write " + path + ": " + reason);
    if (!ok)
        return SetError(error, "cannot replace " + path + ": " + std::strerror(failure));
    return true;
}

bool SaveScreenshot(Device& device, const std::string& path, std::string* error)
{
    std::shared_ptr<Surface> back;
    device.GetBackBuffer(back);
    Image frame;
    const Result r = back ? device.ReadSurface(*back, frame) : Result::InvalidCall;
    if (r != Result::Ok)
        return SetError(error, std::string("cannot read the back buffer: ") + ResultName(r));
    return SavePng(frame, path, error);
}

}
