/*
 * Resolves one material's texture names once, on construction, and later binds the resulting slots
 * to fixed-function stages or to an effect. Both binding paths first write the current offset into
 * each texture's own matrix, so a changed offset shows from the next binding on.
 */
#include "engine/graphics/cMaterialController.h"

#include "engine/core/StringFunctions.h"
#include "engine/files/cFilePath.h"
#include "engine/graphics/cModel.h"
#include "engine/render/cTexture.h"
#include "engine/render/shader/cShaderEffect.h"

namespace {

// The file name without directory and extension, A-Z lowered.
std::string TextureKey(const std::string& textureName)
{
    return LowerAscii(cFilePath(textureName).name);
}

}  // namespace

cMaterialController::cMaterialController(const ModelMaterial& material)
    : m_firstIndex(material.firstIndex), m_triangleCount(material.triangleCount), m_matrices(material.matrices)
{
    m_textures.reserve(material.textureNames.size());
    for (const std::string& name : material.textureNames) {
        // Keys and references grow only for named slots: with "a.dds", "", "b.dds" there are three
        // slots, but GetTextureName(1) gives "b", the name of slot 2.
        const std::string key = TextureKey(name);
        if (key.empty()) {
            m_textures.push_back(nullptr);
            continue;
        }
        m_textureKeys.push_back(key);
        cResourceHandle<cTextureResource>& ref = m_textureRefs.emplace_back(key);
        m_textures.push_back(ref ? ref->GetTexture() : nullptr);
    }
}

void cMaterialController::SetOffset(float u, float v)
{
    m_offsetU = u;
    m_offsetV = v;
}

// Swaps only the plain pointer: GetTextureName keeps giving the old name, and the caller must keep
// the texture alive.
void cMaterialController::SetTexture(uint32_t slot, cTexture* texture)
{
    if (slot < m_textures.size())
        m_textures[slot] = texture;
}

std::string cMaterialController::GetTextureName(uint32_t index) const
{
    return index < m_textureKeys.size() ? m_textureKeys[index] : std::string();
}

void cMaterialController::WriteOffset(cTexture* texture) const
{
    matrix& m = texture->GetTextureMatrix();
    // Replaces the previous offset and keeps the scale: m(0, 0) = 0.25 and an offset of 3 give
    // 0.75.
    m(2, 0) = m(0, 0) * m_offsetU;
    m(2, 1) = m(1, 1) * m_offsetV;
}

void cMaterialController::Apply()
{
    uint32_t stage = 0;
    for (; stage < m_textures.size() && stage < kStages; ++stage) {
        cTexture* texture = m_textures[stage];
        if (texture) {
            WriteOffset(texture);
            texture->Apply(stage);
        } else {
            cTexture::ClearStage(stage);
        }
    }
    // Goes on where the first loop stopped, so no texture of an earlier material stays bound above
    // this one's slots.
    for (; stage < kStages; ++stage)
        cTexture::ClearStage(stage);
}

void cMaterialController::ApplyToEffect(cShaderEffect* effect)
{
    if (!effect) {
        Apply();
        return;
    }
    for (uint32_t slot = 0; slot < m_textures.size() && slot < kEffectSlots; ++slot) {
        cTexture* texture = m_textures[slot];
        if (texture)
            WriteOffset(texture);
        effect->SetTexture(slot, texture);
    }
}
