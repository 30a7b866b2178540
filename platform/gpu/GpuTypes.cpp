/*
 * Holds the helpers behind the plain GPU types: names for results and formats, format queries, 4x4
 * matrix products and colour packing. They keep no state, so they can be called in any order.
 * FormatPixelSize also decides what counts as a colour format, so a new colour format must be
 * given a size there.
 */
#include "platform/gpu/GpuTypes.h"

#include <cmath>

namespace platform::gpu {

const char* ResultName(Result r)
{
    switch (r) {
    case Result::Ok: return "ok";
    case Result::InvalidCall: return "invalid call";
    case Result::DeviceLost: return "device lost";
    case Result::DeviceNotReset: return "device not reset";
    case Result::OutOfMemory: return "out of memory";
    case Result::NotAvailable: return "not available";
    }
    // Reached only for a value outside the enumerators, such as one cast from an integer.
    return "unknown";
}

uint32_t FormatPixelSize(Format format)
{
    switch (format) {
    case Format::R8G8B8: return 3;
    case Format::A8R8G8B8:
    case Format::X8R8G8B8: return 4;
    case Format::R5G6B5:
    case Format::X1R5G5B5:
    case Format::A1R5G5B5:
    case Format::A4R4G4B4:
    case Format::X4R4G4B4: return 2;
    // Depth formats, Index16 and Unknown end here, and IsColorFormat depends on their 0.
    default: return 0;
    }
}

bool FormatHasAlpha(Format format)
{
    // The X formats are left out: their top bits are padding, not alpha.
    return format == Format::A8R8G8B8 || format == Format::A1R5G5B5 || format == Format::A4R4G4B4;
}

bool IsDepthFormat(Format format)
{
    return format == Format::D16 || format == Format::D24X8 || format == Format::D24S8;
}

bool IsColorFormat(Format format)
{
    return FormatPixelSize(format) != 0;
}

const char* FormatName(Format format)
{
    switch (format) {
    case Format::Unknown: return "unknown";
    case Format::R8G8B8: return "R8G8B8";
    case Format::A8R8G8B8: return "A8R8G8B8";
    case Format::X8R8G8B8: return "X8R8G8B8";
    case Format::R5G6B5: return "R5G6B5";
    case Format::X1R5G5B5: return "X1R5G5B5";
    case Format::A1R5G5B5: return "A1R5G5B5";
    case Format::A4R4G4B4: return "A4R4G4B4";
    case Format::X4R4G4B4: return "X4R4G4B4";
    case Format::D16: return "D16";
    case Format::D24X8: return "D24X8";
    case Format::D24S8: return "D24S8";
    case Format::Index16: return "INDEX16";
    }
    return "unknown";
}

Matrix4 Matrix4::Identity()
{
    Matrix4 r{};
    r.m[0] = r.m[5] = r.m[10] = r.m[15] = 1.0f;
    return r;
}

void MultiplyMatrices(Matrix4& out, const Matrix4& a, const Matrix4& b)
{
    // Built in a local so that out may be a or b without overwriting inputs still to be read.
    Matrix4 r;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) {
            float s = 0;
            for (int k = 0; k < 4; ++k)
                s += a(i, k) * b(k, j);
            r(i, j) = s;
        }
    out = r;
}

static uint32_t ToByte(float v)
{
    // Negated because every comparison with NaN is false, so NaN gives 0 and never reaches lround.
    if (!(v > 0.0f))  // also NaN
        return 0;
    if (v >= 1.0f)
        return 255;
    // Halves round away from zero: 0.5 gives 127.5, then 128.
    return static_cast<uint32_t>(std::lround(v * 255.0f));
}

uint32_t PackArgb(float a, float r, float g, float b)
{
    // Each part is at most 255, so the fields cannot overlap: (1, 0.5, 0, 0) packs to 0xFF800000.
    return (ToByte(a) << 24) | (ToByte(r) << 16) | (ToByte(g) << 8) | ToByte(b);
}

}
