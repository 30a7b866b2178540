#include "platform/gpu/Screenshot.h"

#include <png.h>

#include <cstdio>
#include <vector>

#include "platform/gpu/GpuDevice.h"
#include "platform/system/File.h"
#include "platform/system/SystemError.h"

namespace platform::gpu {

namespace {

bool SetError(std::string* error, const std::string& text)
{
    if (error)
        *error = text;
    return false;
}

void OnPngError(png_structp png, png_const_charp message)
{
    auto* reason = static_cast<std::string*>(png_get_error_ptr(png));
    if (reason)
        *reason = message;
    png_longjmp(png, 1);
}

void OnPngWarning(png_structp, png_const_charp) {}

// libpng's output into an open file.
void WriteToFile(png_structp png, png_bytep data, png_size_t length)
{
    auto* file = static_cast<File*>(png_get_io_ptr(png));
    if (file->Write(data, length) != int64_t(length)) {
        // png_error leaves by a long jump: the text lives in a plain array.
        char reason[256];
        std::snprintf(reason, sizeof reason, "%s", ErrorText(file->GetError()).c_str());
        png_error(png, reason);
    }
}

void FlushNothing(png_structp) {}

// Grey (and alpha) rows, 8 bits a channel, no row filters, sRGB like the
// simplified writer's files.
bool WriteGreyPng(const Image& image, bool alpha, File& file, std::string& reason)
{
    const size_t channels = alpha ? 2 : 1;
    std::vector<uint8_t> row(size_t(image.width) * channels);
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &reason, OnPngError, OnPngWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!png || !info) {
        png_destroy_write_struct(&png, &info);
        reason = "out of memory";
        return false;
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_write_fn(png, &file, WriteToFile, FlushNothing);
    png_set_IHDR(png, info, image.width, image.height, 8, alpha ? PNG_COLOR_TYPE_GRAY_ALPHA : PNG_COLOR_TYPE_GRAY,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_sRGB(png, info, PNG_sRGB_INTENT_PERCEPTUAL);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
    png_write_info(png, info);
    for (uint32_t y = 0; y < image.height; ++y) {
        const uint32_t* src = &image.pixels[size_t(y) * image.width];
        for (uint32_t x = 0; x < image.width; ++x) {
            row[x * channels] = uint8_t(src[x]);
            if (alpha)
                row[x * channels + 1] = uint8_t(src[x] >> 24);
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return true;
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
    // A grey picture (glyphs: white with coverage in alpha) is stored as grey,
    // with alpha when it has any, and without row filters: a half or a
    // quarter of the bytes to inflate when it is read, nothing to unfilter,
    // and the same pixels back.
    bool grey = true, opaque = true;
    for (uint32_t p : image.pixels) {
        const uint32_t b = p & 0xFF;
        grey = grey && ((p >> 8) & 0xFF) == b && ((p >> 16) & 0xFF) == b;
        opaque = opaque && (p >> 24) == 0xFF;
        if (!grey)
            break;
    }
    if (grey) {
        int failure = 0;
        std::string reason;
        const bool ok =
            ReplaceFile(path, [&](File& file) { return WriteGreyPng(image, !opaque, file, reason); }, failure);
        if (!ok && !reason.empty())
            return SetError(error, "cannot write " + path + ": " + reason);
        if (!ok)
            return SetError(error, "cannot replace " + path + ": " + ErrorText(failure));
        return true;
    }
    std::string reason;
    int failure = 0;
    const bool ok = ReplaceFile(
        path,
        [&](File& file) {
            // Encoded in memory first (the simplified writer knows no other
            // output than a path, a stdio file or memory), then written.
            png_alloc_size_t bytes = 0;
            std::vector<uint8_t> encoded;
            if (png_image_write_get_memory_size(png, bytes, 0, image.pixels.data(), png_int_32(image.width * 4),
                                                nullptr)) {
                encoded.resize(bytes);
                if (png_image_write_to_memory(&png, encoded.data(), &bytes, 0, image.pixels.data(),
                                              png_int_32(image.width * 4), nullptr)) {
                    if (file.Write(encoded.data(), bytes) == int64_t(bytes))
                        return true;
                    reason = ErrorText(file.GetError());
                    return false;
                }
            }
            reason = png.message;
            png_image_free(&png);
            return false;
        },
        failure);
    if (!ok && !reason.empty())
        return SetError(error, "cannot write " + path + ": " + reason);
    if (!ok)
        return SetError(error, "cannot replace " + path + ": " + ErrorText(failure));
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
