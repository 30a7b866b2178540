#pragma once
// One material of a model instance: its draw range, its textures (looked up
// by the file names of the material's texture slots) and a texture-coordinate
// offset, measured in pictures, that is written into each texture's matrix
// when the material is applied.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/graphics/cTextureResource.h"
#include "engine/math/Math.h"
#include "engine/resources/cResourceHandle.h"

struct ModelMaterial;
class cShaderEffect;
class cTexture;

class cMaterialController {
public:
    // Texture stages of the fixed-function path and texture slots of an effect.
    static constexpr uint32_t kStages = 8;
    static constexpr uint32_t kEffectSlots = 4;

    // Range and matrices from the material, offset (0, 0). Each texture name
    // becomes a key (file name without directory and extension, A-Z
    // lowered): an empty key gives an empty slot and no reference; otherwise
    // the "itexture" of that name is looked up (a miss is logged) and the
    // slot gets its texture, or stays empty when there is none.
    explicit cMaterialController(const ModelMaterial& material);
    cMaterialController(const cMaterialController&) = default;
    cMaterialController& operator=(const cMaterialController&) = default;
    virtual ~cMaterialController() = default;

    void SetOffset(float u, float v);
    // Replaces the texture of a slot; a slot not below the slot count is ignored.
    void SetTexture(uint32_t slot, cTexture* texture);
    // The name of texture reference number index (named slots only, a name
    // that found no texture included), or "".
    std::string GetTextureName(uint32_t index) const;

    // Fixed-function drawing: slot i on stage i (up to stage 7) with the
    // offset in its texture matrix, an empty slot's stage cleared, and the
    // stages above the slots cleared up to 7.
    void Apply();
    // The textures of slots 0-3 on the effect, the offset in their matrices;
    // an empty slot hands the effect no texture. A null effect does Apply.
    void ApplyToEffect(cShaderEffect* effect);

    uint32_t GetFirstIndex() const { return m_firstIndex; }
    uint32_t GetTriangleCount() const { return m_triangleCount; }
    float GetOffsetU() const { return m_offsetU; }
    float GetOffsetV() const { return m_offsetV; }
    const std::vector<matrix>& GetMatrices() const { return m_matrices; }
    const std::vector<cTexture*>& GetTextures() const { return m_textures; }

private:
    // Element (3,1) = (1,1) x u and (3,2) = (2,2) x v of the texture's matrix.
    void WriteOffset(cTexture* texture) const;

    uint32_t m_firstIndex = 0;
    uint32_t m_triangleCount = 0;
    float m_offsetU = 0;
    float m_offsetV = 0;
    std::vector<matrix> m_matrices;
    std::vector<std::string> m_textureKeys;  // one per named slot
    std::vector<cResourceHandle<cTextureResource>> m_textureRefs;  // one per named slot; empty when not found
    std::vector<cTexture*> m_textures;
};
