#pragma once
// One device texture with what the engine needs to draw it: the size of the
// picture inside it, the engine's format id, whether that format has alpha,
// the texture matrix that maps texture coordinates 0..1 onto the picture, and
// the pool it lives in.
//
// Textures come from image files in memory (any form the picture decoders
// read: the picture sits at the top left of a power-of-two texture, the rest
// transparent black), as blank textures, or as render targets of the back
// buffer's size. Render targets enter the graphics-object list: they give
// their texture up when the device is lost and get a new one of the then
// current back buffer's size and format after a reset.
//
// Image and blank textures may be made on loader threads; render targets are
// made and used on the main thread.

#include <cstdint>
#include <memory>

#include "engine/core/Singletone.h"
#include "engine/math/Math.h"
#include "engine/render/cDirectXGraphicsObject.h"
#include "platform/gpu/GpuTypes.h"

class cMemoryStream;
class cEffectParameter;

namespace platform::gpu {
class Texture;
struct Image;
}

class cTexture : public cDirectXGraphicsObject, public NoCopy {
public:
    // The pool of an empty texture.
    static constexpr uint32_t kNoPool = 0x7FFFFFFF;

    // Engine format ids: 1 R8G8B8, 2 A8R8G8B8, 3 X8R8G8B8, 4 R5G6B5,
    // 5 A1R5G5B5, 6 A4R4G4B4; 0 unknown.
    static platform::gpu::Format FormatFromId(int formatId);
    static int IdFromFormat(platform::gpu::Format format);
    // True for ids 2, 5 and 6.
    static bool IdHasAlpha(int formatId);

    // Empty: no texture, picture rect 0, format id 0, identity matrix, pool kNoPool.
    cTexture();
    // From an image file in memory. Format id 0 means 2 (A8R8G8B8); managed
    // pool, else system memory. A picture that cannot be read logs
    // "Loading image failed: %x" and leaves the texture empty.
    cTexture(cMemoryStream& image, int formatId, bool managed);
    // The same from a picture decoded already (a failure logs "Create texture
    // failed" and leaves the texture empty).
    cTexture(const platform::gpu::Image& picture, int formatId, bool managed);
    // Blank, of the given size. A failure logs "Create texture failed" and
    // leaves the texture empty; a render target enters the graphics-object list.
    cTexture(uint32_t width, uint32_t height, int formatId, platform::gpu::Pool pool, bool renderTarget);
    // Leaves the graphics-object list (render targets), releases the texture.
    ~cTexture() override;

    // A new render target of the current render target's size and format
    // (normally the back buffer), in the default pool. Null without a device.
    static cTexture* CreateRenderTarget();

    // Binds the texture and its matrix to a stage. Stages above 0 are marked
    // in use and set to pass the colour on and multiply the alpha by the
    // texture; stage 0's combiner belongs to the drawing code.
    void Apply(uint32_t stage) const;
    // For a stage above 0 that is in use this frame: disables it and unbinds
    // its texture. Stage 0 and unused stages are left alone.
    static void ClearStage(uint32_t stage);
    // Makes level 0 the device's render target 0.
    void SetAsRenderTarget() const;
    // Sets the texture on an effect's texture parameter; false when the
    // effect rejects it. (Defined with the effect parameters.)
    bool ApplyToEffect(cEffectParameter& parameter) const;
    // Writes this texture's grey levels, (red + green + blue) / 3, into the
    // destination's alpha over the rows and columns both have; the
    // destination's colour stays. False (nothing touched) unless both format
    // ids have a pixel size (1, 2, 4, 5, 6) and the destination's has alpha;
    // false also when either has no pixels to lock.
    bool WriteGreyAsAlpha(cTexture& destination) const;
    // Releases its own texture, then shares the other's and copies its
    // matrix, picture rect, format id, render-target flag, pool and alpha flag.
    void Assign(const cTexture& other);

    // Render targets: release the texture / make it again at the back buffer's size.
    void OnLostDevice() override;
    void OnResetDevice() override;

    const std::shared_ptr<platform::gpu::Texture>& GetTexture() const { return m_texture; }
    bool IsEmpty() const { return !m_texture; }
    const platform::gpu::SurfaceDesc& GetLevelDesc() const { return m_levelDesc; }
    bool HasAlpha() const { return m_hasAlpha; }
    const platform::gpu::Rect& GetPictureRect() const { return m_pictureRect; }
    uint32_t GetPictureWidth() const { return uint32_t(m_pictureRect.right - m_pictureRect.left); }
    uint32_t GetPictureHeight() const { return uint32_t(m_pictureRect.bottom - m_pictureRect.top); }
    int GetFormatId() const { return m_formatId; }
    bool IsRenderTarget() const { return m_renderTarget; }
    const matrix& GetTextureMatrix() const { return m_textureMatrix; }
    // Materials write their texture offset into it.
    matrix& GetTextureMatrix() { return m_textureMatrix; }
    uint32_t GetPool() const { return m_pool; }

private:
    void MakeEmpty();
    void ReadLevelDesc();
    // Keeps a texture made from a picture of the given size.
    void AdoptPicture(std::shared_ptr<platform::gpu::Texture> texture, platform::gpu::Pool pool, uint32_t width,
                      uint32_t height);

    std::shared_ptr<platform::gpu::Texture> m_texture;
    platform::gpu::SurfaceDesc m_levelDesc;
    bool m_hasAlpha = false;
    platform::gpu::Rect m_pictureRect;
    int m_formatId = 0;
    bool m_renderTarget = false;
    matrix m_textureMatrix;
    uint32_t m_pool = kNoPool;
};
