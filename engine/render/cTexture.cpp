/*
 * Builds device textures from image files, decoded pictures or a bare size, and binds them to
 * texture stages or as render target 0. Both picture constructors end in AdoptPicture, which works
 * out the matrix and, for managed textures made off the device thread, queues a preload; a failed
 * construction ends in MakeEmpty. Render targets sit in cGraphicsObjectList, so that OnLostDevice
 * and OnResetDevice can drop and remake their texture. No mutex guards the members, so one object
 * must not be changed by two threads at once.
 */
#include "engine/render/cTexture.h"

#include <algorithm>

#include "engine/core/cLog.h"
#include "engine/core/cStream.h"
#include "engine/render/cGraphics.h"
#include "platform/gpu/GpuDevice.h"
#include "platform/gpu/Image.h"
#include "platform/gpu/ImageDecode.h"

using namespace platform::gpu;

namespace {

// The position in the table is the engine's format id, so the order matters: FormatFromId indexes
// it, IdFromFormat searches it, and GreyPixelSize and IdHasAlpha spell out the same ids.
constexpr Format kFormats[7] = {Format::Unknown,  Format::R8G8B8,   Format::A8R8G8B8, Format::X8R8G8B8,
                                Format::R5G6B5,   Format::A1R5G5B5, Format::A4R4G4B4};

// Bytes per pixel of the ids WriteGreyAsAlpha works on (0: none).
uint32_t GreyPixelSize(int id)
{
    // Id 3 (X8R8G8B8) gives 0, so WriteGreyAsAlpha turns it down as source and as destination.
    switch (id) {
    case 1: return 3;
    case 2: return 4;
    case 4:
    case 5:
    case 6: return 2;
    default: return 0;
    }
}

}  // namespace

Format cTexture::FormatFromId(int formatId)
{
    // The range is checked before indexing: ids such as -1 or 7 give Unknown instead of reading
    // outside the table.
    return formatId >= 1 && formatId <= 6 ? kFormats[formatId] : Format::Unknown;
}

int cTexture::IdFromFormat(Format format)
{
    // Starting at 1 skips Unknown, which therefore ends up as 0 like any format outside the table.
    for (int id = 1; id <= 6; ++id)
        if (kFormats[id] == format)
            return id;
    return 0;
}

bool cTexture::IdHasAlpha(int formatId)
{
    return formatId == 2 || formatId == 5 || formatId == 6;
}

cTexture::cTexture() = default;

cTexture::cTexture(cMemoryStream& image, int formatId, bool managed)
{
    const Pool pool = managed ? Pool::Managed : Pool::SystemMem;
    if (formatId == 0)
        formatId = 2;
    Device* device = cGraphics::GetDevice();
    // Preset for the case without a device, where neither branch below runs and the failure must
    // still be logged.
    ImageError error = ImageError::DeviceFailed;
    ImageInfo info;
    std::shared_ptr<Texture> texture;
    const Format format = FormatFromId(formatId);
    if (device && format != Format::Unknown)
        error = CreateTextureFromFileInMemory(*device, image.GetBuffer(), image.GetSize(), format, pool, texture, &info);
    else if (device)
        error = ImageError::InvalidData;
    if (error != ImageError::None || !texture) {
        LOG_ERROR("Loading image failed: %s\n", platform::gpu::ImageErrorText(error));
        MakeEmpty();
        return;
    }
    AdoptPicture(std::move(texture), pool, info.width, info.height);
}

cTexture::cTexture(const Image& picture, int formatId, bool managed)
{
    const Pool pool = managed ? Pool::Managed : Pool::SystemMem;
    if (formatId == 0)
        formatId = 2;
    Device* device = cGraphics::GetDevice();
    std::shared_ptr<Texture> texture;
    const Format format = FormatFromId(formatId);
    // The tests run from left to right, so *device is reached only when the pointer is set, and an
    // unknown format or a picture without pixels never gets as far as the creation call.
    if (!device || format == Format::Unknown || picture.width == 0 || picture.height == 0 ||
        CreateTextureFromImage(*device, picture, format, pool, texture) != Result::Ok || !texture) {
        LOG_ERROR("Create texture failed\n");
        MakeEmpty();
        return;
    }
    AdoptPicture(std::move(texture), pool, picture.width, picture.height);
}

void cTexture::AdoptPicture(std::shared_ptr<Texture> texture, Pool pool, uint32_t width, uint32_t height)
{
    m_texture = std::move(texture);
    m_pool = uint32_t(pool);
    m_pictureRect = Rect{0, 0, int32_t(width), int32_t(height)};
    m_renderTarget = false;
    // The real size and format are read back from the texture, which may be larger than the
    // picture; the format id and the matrix below depend on them.
    ReadLevelDesc();
    m_formatId = IdFromFormat(m_levelDesc.format);
    m_hasAlpha = IdHasAlpha(m_formatId);
    m_textureMatrix = matrix();
    // A 192x96 picture in a 256x128 texture gets 0.75 on both axes, so coordinate 1.0 lands on the
    // picture's edge and not in the padding beyond it.
    m_textureMatrix(0, 0) = float(width) / float(m_levelDesc.width);
    m_textureMatrix(1, 1) = float(height) / float(m_levelDesc.height);
    // Made by a loader: uploaded ahead of its first draw.
    if (Device* device = cGraphics::GetDevice(); device && pool == Pool::Managed && !device->IsDeviceThread())
        cGraphics::QueuePreLoad(m_texture);
}

cTexture::cTexture(uint32_t width, uint32_t height, int formatId, Pool pool, bool renderTarget)
{
    m_pool = uint32_t(pool);
    m_renderTarget = renderTarget;
    m_formatId = formatId;
    m_hasAlpha = IdHasAlpha(formatId);
    m_pictureRect = Rect{0, 0, int32_t(width), int32_t(height)};
    Device* device = cGraphics::GetDevice();
    Result r = Result::InvalidCall;
    // A single level is asked for, so level 0 is the whole texture for locking, describing and
    // rendering.
    if (device)
        r = device->CreateTexture(width, height, 1, renderTarget ? uint32_t(UsageRenderTarget) : 0u, FormatFromId(formatId), pool,
                                  m_texture);
    if (r != Result::Ok || !m_texture) {
        LOG_ERROR("Create texture failed\n");
        MakeEmpty();
        return;
    }
    ReadLevelDesc();
    // Entered only once the texture and its description exist; a failed construction has returned
    // before this.
    if (m_renderTarget)
        cGraphicsObjectList::Add(this);
}

cTexture::~cTexture()
{
    if (m_renderTarget)
        cGraphicsObjectList::Remove(this);
    m_texture.reset();
}

cTexture* cTexture::CreateRenderTarget()
{
    Device* device = cGraphics::GetDevice();
    if (!device)
        return nullptr;
    std::shared_ptr<Surface> target;
    device->GetRenderTarget(0, target);
    SurfaceDesc d;
    if (target)
        d = target->GetDesc();
    // The caller owns the new object and must delete it. If creation fails the pointer is still
    // not null, but the texture is empty.
    return new cTexture(d.width, d.height, IdFromFormat(d.format), Pool::Default, true);
}

void cTexture::MakeEmpty()
{
    // Must come before m_renderTarget is cleared below, because that flag is the object's only
    // record of being listed.
    if (m_renderTarget)
        cGraphicsObjectList::Remove(this);
    m_texture.reset();
    m_levelDesc = SurfaceDesc();
    m_textureMatrix = matrix();
    m_pictureRect = Rect();
    m_formatId = 0;
    m_renderTarget = false;
    m_pool = kNoPool;
    m_hasAlpha = false;
}

void cTexture::ReadLevelDesc()
{
    // Cleared first, so that without a texture the description is a default one and not that of an
    // earlier texture.
    m_levelDesc = SurfaceDesc();
    if (m_texture)
        m_texture->GetLevelDesc(0, m_levelDesc);
}

void cTexture::Apply(uint32_t stage) const
{
    Device* device = cGraphics::GetDevice();
    if (!device || stage >= kMaxTextureStages)
        return;
    if (stage > 0) {
        cGraphics::MarkStageInUse(stage);
        // SelectArg1 with Current passes the colour of the stage before through and ignores
        // ColorArg2. Modulate multiplies the alphas: 0.5 from the stage before and 0.5 from the
        // texture give 0.25.
        device->SetTextureStageState(stage, StageState::ColorOp, TexOp::SelectArg1);
        device->SetTextureStageState(stage, StageState::ColorArg1, TexArg::Current);
        device->SetTextureStageState(stage, StageState::ColorArg2, TexArg::Texture);
        device->SetTextureStageState(stage, StageState::AlphaOp, TexOp::Modulate);
        device->SetTextureStageState(stage, StageState::AlphaArg1, TexArg::Current);
        device->SetTextureStageState(stage, StageState::AlphaArg2, TexArg::Texture);
    }
    // The texture transforms are numbered in a row, so stage 2 takes Texture0 + 2.
    device->SetTransform(static_cast<Transform>(uint32_t(Transform::Texture0) + stage),
                         static_cast<const float*>(m_textureMatrix));
    device->SetTexture(stage, m_texture);
}

void cTexture::ClearStage(uint32_t stage)
{
    Device* device = cGraphics::GetDevice();
    // Apply's MarkStageInUse is what opens this path; a stage that was never marked keeps its
    // state.
    if (!device || stage == 0 || stage >= kMaxTextureStages || !cGraphics::IsStageInUse(stage))
        return;
    device->SetTextureStageState(stage, StageState::ColorOp, TexOp::Disable);
    device->SetTextureStageState(stage, StageState::AlphaOp, TexOp::Disable);
    device->SetTexture(stage, nullptr);
}

void cTexture::SetAsRenderTarget() const
{
    Device* device = cGraphics::GetDevice();
    if (!device || !m_texture)
        return;
    std::shared_ptr<Surface> surface;
    if (m_texture->GetSurfaceLevel(0, surface) == Result::Ok && surface)
        device->SetRenderTarget(0, surface);
}

bool cTexture::WriteGreyAsAlpha(cTexture& destination) const
{
    const uint32_t srcSize = GreyPixelSize(m_formatId), dstSize = GreyPixelSize(destination.m_formatId);
    if (srcSize == 0 || dstSize == 0 || !IdHasAlpha(destination.m_formatId))
        return false;
    const Format srcFormat = FormatFromId(m_formatId), dstFormat = FormatFromId(destination.m_formatId);
    LockedRect src, dst;
    const bool haveSrc = m_texture && m_texture->LockRect(0, src, nullptr, 0) == Result::Ok && src.bits;
    // A texture may write its own grey into its alpha: one lock serves both.
    const bool same = destination.m_texture == m_texture;
    bool haveDst = false;
    if (same) {
        haveDst = haveSrc;
        dst = src;
    } else {
        haveDst = destination.m_texture && destination.m_texture->LockRect(0, dst, nullptr, 0) == Result::Ok && dst.bits;
    }
    if (haveSrc && haveDst) {
        // The pitch is the bytes of a whole row, padding included, so padding pixels may be
        // processed too, but neither row is overrun. A 1024-byte row at 4 bytes per pixel and a
        // 512-byte row at 2 both give 256 pixels.
        const uint32_t width = std::min(uint32_t(dst.pitch) / dstSize, uint32_t(src.pitch) / srcSize);
        const uint32_t rows = std::min(destination.m_levelDesc.height, m_levelDesc.height);
        for (uint32_t y = 0; y < rows; ++y) {
            const uint8_t* s = static_cast<const uint8_t*>(src.bits) + size_t(y) * uint32_t(src.pitch);
            uint8_t* d = static_cast<uint8_t*>(dst.bits) + size_t(y) * uint32_t(dst.pitch);
            for (uint32_t x = 0; x < width; ++x, s += srcSize, d += dstSize) {
                uint32_t argb = 0;
                UnpackPixel(s, srcFormat, argb);
                // A plain average without weights: red 200, green 100 and blue 30 add up to 330
                // and give 110.
                const uint32_t grey = (((argb >> 16) & 0xFF) + ((argb >> 8) & 0xFF) + (argb & 0xFF)) / 3;
                if (dstFormat == Format::A8R8G8B8) {
                    d[3] = uint8_t(grey);  // colour bytes untouched
                } else {
                    // In the 16-bit formats alpha shares a byte with colour bits, so the pixel is
                    // unpacked, its top byte replaced and the whole packed again.
                    uint32_t out = 0;
                    UnpackPixel(d, dstFormat, out);
                    PackPixel((out & 0x00FFFFFFu) | (grey << 24), dstFormat, d);
                }
            }
        }
    }
    // A lock that succeeded is ended even when the other one failed; with a shared texture the
    // single lock is ended once, here.
    if (haveSrc)
        m_texture->UnlockRect(0);
    if (haveDst && !same)
        destination.m_texture->UnlockRect(0);
    return haveSrc && haveDst;
}

void cTexture::Assign(const cTexture& other)
{
    // Without this test the reset below would drop the texture before it could be copied from the
    // same object.
    if (&other == this)
        return;
    m_texture.reset();
    m_texture = other.m_texture;
    m_levelDesc = other.m_levelDesc;
    m_textureMatrix = other.m_textureMatrix;
    m_pictureRect = other.m_pictureRect;
    m_formatId = other.m_formatId;
    const bool wasTarget = m_renderTarget;
    m_renderTarget = other.m_renderTarget;
    m_pool = other.m_pool;
    m_hasAlpha = other.m_hasAlpha;
    // List membership follows the render-target flag.
    if (wasTarget && !m_renderTarget)
        cGraphicsObjectList::Remove(this);
    else if (!wasTarget && m_renderTarget)
        cGraphicsObjectList::Add(this);
}

void cTexture::OnLostDevice()
{
    // The render-target flag and the list entry stay, which is how OnResetDevice finds the object
    // again.
    m_texture.reset();
}

void cTexture::OnResetDevice()
{
    Device* device = cGraphics::GetDevice();
    if (!device)
        return;
    std::shared_ptr<Surface> target;
    device->GetRenderTarget(0, target);
    if (!target)
        return;
    const SurfaceDesc d = target->GetDesc();
    std::shared_ptr<Texture> texture;
    // On failure m_texture is not touched and the object stays listed, so a later reset tries
    // again.
    if (device->CreateTexture(d.width, d.height, 1, UsageRenderTarget, d.format, Pool::Default, texture) == Result::Ok) {
        m_texture = std::move(texture);
        ReadLevelDesc();
    }
}
