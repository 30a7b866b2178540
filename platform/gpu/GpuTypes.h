#pragma once
// Plain types of the GPU device: results, formats, pools, states and records.
// The device behaves like a Direct3D 9 device (states, defaults, row-vector
// matrices, buffers and locks), so the engine's drawing code reads naturally;
// these are our own names and nothing here depends on GL or SDL.

#include <cstdint>

namespace platform::gpu {

enum class Result {
    Ok = 0,
    InvalidCall,     // bad argument, wrong thread, wrong state
    DeviceLost,      // the device is lost and cannot be reset yet
    DeviceNotReset,  // the device is lost and waits for Reset
    OutOfMemory,     // a size that cannot be allocated
    NotAvailable,    // the platform lacks what is needed (GL version, window)
};

inline bool Succeeded(Result r) { return r == Result::Ok; }
const char* ResultName(Result r);

// Surface and texture formats. The byte layouts are little-endian words as
// their names read from the high bit down (A8R8G8B8 = bytes B, G, R, A).
enum class Format : uint32_t {
    Unknown = 0,
    R8G8B8,    // 3 bytes B, G, R
    A8R8G8B8,
    X8R8G8B8,  // alpha byte ignored, reads as opaque
    R5G6B5,
    X1R5G5B5,
    A1R5G5B5,
    A4R4G4B4,
    X4R4G4B4,
    D16,
    D24X8,
    D24S8,
    Index16,
};

// Bytes per pixel of a colour format; 0 for formats that cannot be locked.
uint32_t FormatPixelSize(Format format);
bool FormatHasAlpha(Format format);
bool IsDepthFormat(Format format);
bool IsColorFormat(Format format);
const char* FormatName(Format format);

enum class Pool : uint32_t {
    Default = 0,    // device memory; render targets, dynamic buffers
    Managed = 1,    // device memory with a CPU copy, survives resets
    SystemMem = 2,  // CPU only
};

// Usage bits.
enum : uint32_t {
    UsageRenderTarget = 0x1,
    UsageDepthStencil = 0x2,
    UsageWriteOnly = 0x8,
    UsageDynamic = 0x200,
};

// Lock flags.
enum : uint32_t {
    LockReadOnly = 0x10,
    LockNoOverwrite = 0x1000,
    LockDiscard = 0x2000,
};

// Clear flags.
enum : uint32_t {
    ClearTarget = 0x1,
    ClearZBuffer = 0x2,
    ClearStencil = 0x4,
};

// Flexible vertex format bits (the numeric values stored in model files).
enum : uint32_t {
    FvfXyz = 0x002,
    FvfXyzRhw = 0x004,
    FvfXyzB1 = 0x006,
    FvfXyzB2 = 0x008,
    FvfXyzB3 = 0x00A,
    FvfXyzB4 = 0x00C,
    FvfXyzB5 = 0x00E,
    FvfXyzW = 0x4002,
    FvfPositionMask = 0x400E,
    FvfNormal = 0x010,
    FvfPSize = 0x020,
    FvfDiffuse = 0x040,
    FvfSpecular = 0x080,
    FvfTexCountMask = 0xF00,
    FvfTexCountShift = 8,
    FvfTex0 = 0x000,
    FvfTex1 = 0x100,
    FvfTex2 = 0x200,
    FvfTex3 = 0x300,
    FvfTex4 = 0x400,
    FvfTex5 = 0x500,
    FvfTex6 = 0x600,
    FvfTex7 = 0x700,
    FvfTex8 = 0x800,
    FvfLastBetaUByte4 = 0x1000,
    FvfLastBetaColor = 0x8000,
};
// Size of texture coordinate set `set`: 1 to 4 floats (2 when not given).
constexpr uint32_t FvfTexCoordSize1(uint32_t set) { return 3u << (set * 2 + 16); }
constexpr uint32_t FvfTexCoordSize2(uint32_t) { return 0u; }
constexpr uint32_t FvfTexCoordSize3(uint32_t set) { return 1u << (set * 2 + 16); }
constexpr uint32_t FvfTexCoordSize4(uint32_t set) { return 2u << (set * 2 + 16); }

enum class PrimitiveType : uint32_t {
    PointList = 1,
    LineList = 2,
    LineStrip = 3,
    TriangleList = 4,
    TriangleStrip = 5,
    TriangleFan = 6,
};

// Render states. Values are 32-bit; booleans are 0 or not 0.
enum class RenderState : uint32_t {
    ZEnable,                   // default 1 (the device always has a depth surface)
    ZWriteEnable,              // 1
    ZFunc,                     // Cmp::LessEqual
    CullMode,                  // Cull::Ccw
    FillMode,                  // Fill::Solid
    AlphaBlendEnable,          // 0
    SrcBlend,                  // Blend::One
    DestBlend,                 // Blend::Zero
    BlendOp,                   // BlendOp::Add
    SeparateAlphaBlendEnable,  // 0
    SrcBlendAlpha,             // Blend::One
    DestBlendAlpha,            // Blend::Zero
    BlendOpAlpha,              // BlendOp::Add
    BlendFactor,               // 0xFFFFFFFF (ARGB)
    AlphaTestEnable,           // 0
    AlphaRef,                  // 0 (0..255)
    AlphaFunc,                 // Cmp::Always
    Lighting,                  // 1
    Ambient,                   // 0 (ARGB)
    ColorVertex,               // 1
    SpecularEnable,            // 0
    TextureFactor,             // 0xFFFFFFFF (ARGB)
    ClipPlaneEnable,           // 0 (bit i enables plane i, 6 planes)
    StencilEnable,             // 0
    StencilFunc,               // Cmp::Always
    StencilRef,                // 0
    StencilMask,               // 0xFFFFFFFF
    StencilWriteMask,          // 0xFFFFFFFF
    StencilFail,               // StencilOp::Keep
    StencilZFail,              // StencilOp::Keep
    StencilPass,               // StencilOp::Keep
    ColorWriteEnable,          // 0xF (bits red 1, green 2, blue 4, alpha 8)
    ScissorTestEnable,         // 0
    Count
};

namespace Cmp { enum : uint32_t { Never = 1, Less, Equal, LessEqual, Greater, NotEqual, GreaterEqual, Always }; }
namespace Cull { enum : uint32_t { None = 1, Cw = 2, Ccw = 3 }; }
namespace Fill { enum : uint32_t { Point = 1, Wireframe = 2, Solid = 3 }; }
namespace Blend {
enum : uint32_t {
    Zero = 1, One, SrcColor, InvSrcColor, SrcAlpha, InvSrcAlpha, DestAlpha, InvDestAlpha,
    DestColor, InvDestColor, SrcAlphaSat, BlendFactor = 14, InvBlendFactor = 15
};
}
namespace BlendOp { enum : uint32_t { Add = 1, Subtract, RevSubtract, Min, Max }; }
namespace StencilOp { enum : uint32_t { Keep = 1, Zero, Replace, IncrSat, DecrSat, Invert, Incr, Decr }; }

constexpr uint32_t kMaxTextureStages = 8;
constexpr uint32_t kMaxClipPlanes = 6;

// Texture stage states. Stage 0 starts as Modulate(Texture, Current) for
// colour and SelectArg1(Texture) for alpha; the other stages start disabled.
enum class StageState : uint32_t {
    ColorOp,
    ColorArg1,              // TexArg::Texture
    ColorArg2,              // TexArg::Current
    AlphaOp,
    AlphaArg1,              // TexArg::Texture
    AlphaArg2,              // TexArg::Current
    TexCoordIndex,          // the stage number (which vertex set feeds the stage)
    TextureTransformFlags,  // TexTransform::Disable
    Count
};

namespace TexOp {
enum : uint32_t {
    Disable = 1, SelectArg1, SelectArg2, Modulate, Modulate2x, Modulate4x, Add, AddSigned,
    AddSigned2x, Subtract, AddSmooth, BlendDiffuseAlpha, BlendTextureAlpha, BlendFactorAlpha,
    BlendCurrentAlpha = 16, DotProduct3 = 24
};
}
namespace TexArg {
enum : uint32_t {
    Diffuse = 0, Current = 1, Texture = 2, TFactor = 3, Specular = 4,
    SelectMask = 0xF, Complement = 0x10, AlphaReplicate = 0x20
};
}
namespace TexTransform {
enum : uint32_t { Disable = 0, Count1 = 1, Count2 = 2, Count3 = 3, Count4 = 4, Projected = 256 };
}

// Sampler states, one set per stage. Defaults: Wrap, Point, Point, None.
enum class SamplerState : uint32_t {
    AddressU,
    AddressV,
    AddressW,
    BorderColor,  // 0 (ARGB)
    MagFilter,
    MinFilter,
    MipFilter,
    MaxAnisotropy,  // 1
    Count
};
namespace Address { enum : uint32_t { Wrap = 1, Mirror, Clamp, Border }; }
namespace Filter { enum : uint32_t { None = 0, Point, Linear, Anisotropic }; }

// Transforms; every matrix is 16 floats, row-major, for row vectors (v x M).
enum class Transform : uint32_t {
    World,
    View,
    Projection,
    Texture0,  // Texture0 + stage
    Texture1,
    Texture2,
    Texture3,
    Texture4,
    Texture5,
    Texture6,
    Texture7,
    Count
};

struct Matrix4 {
    float m[16];
    float& operator()(int row, int col) { return m[row * 4 + col]; }
    float operator()(int row, int col) const { return m[row * 4 + col]; }
    static Matrix4 Identity();
};
// out = a x b (row vectors: first a, then b). out may alias a or b.
void MultiplyMatrices(Matrix4& out, const Matrix4& a, const Matrix4& b);

struct Viewport {
    uint32_t x = 0, y = 0, width = 0, height = 0;  // pixels, y from the top
    float minZ = 0.0f, maxZ = 1.0f;
};

struct Rect {
    int32_t left = 0, top = 0, right = 0, bottom = 0;
};

// Colour as four floats in the order red, green, blue, alpha.
struct ColorValue {
    float r = 0, g = 0, b = 0, a = 0;
};

// Material for lighting without lights: colour = ambient state x ambient + emissive.
struct Material {
    ColorValue diffuse, ambient, specular, emissive;
    float power = 0;
};

struct DisplayMode {
    uint32_t width = 0, height = 0, refreshRate = 0;
    Format format = Format::Unknown;
};

enum class PresentInterval : uint32_t { Immediate, One };

struct PresentParameters {
    uint32_t backBufferWidth = 0;   // 0 in a window: the window's drawable size
    uint32_t backBufferHeight = 0;
    Format backBufferFormat = Format::Unknown;  // Unknown in a window: the desktop's
    bool windowed = true;
    bool enableAutoDepthStencil = true;
    Format autoDepthStencilFormat = Format::D24S8;
    PresentInterval interval = PresentInterval::Immediate;
    void* window = nullptr;  // SDL_Window* made with an OpenGL surface
};

struct SurfaceDesc {
    Format format = Format::Unknown;
    uint32_t usage = 0;
    Pool pool = Pool::Default;
    uint32_t width = 0, height = 0;
    uint32_t multiSampleType = 0, multiSampleQuality = 0;
};

struct LockedRect {
    int32_t pitch = 0;
    void* bits = nullptr;
};

struct VertexBufferDesc {
    uint32_t length = 0, usage = 0, fvf = 0;
    Pool pool = Pool::Managed;
};

struct IndexBufferDesc {
    uint32_t length = 0, usage = 0;
    Format format = Format::Index16;
    Pool pool = Pool::Managed;
};

// Packs floats 0..1 into a 32-bit ARGB colour (rounded, clamped).
uint32_t PackArgb(float a, float r, float g, float b);

// Largest texture or surface side the device accepts.
constexpr uint32_t kMaxSurfaceSize = 8192;

}
