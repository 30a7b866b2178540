/*
 * Wraps a shared cEffect for drawing with the engine's matrices and textures. Construction
 * compiles the effect and looks up its parameters; callers set colour and textures, then draw once
 * for each true result of NextPass. Copies share the effect and its values, while the saved device
 * state and pass counters belong to each wrapper.
 */
#include "engine/render/shader/cShaderEffect.h"

#include "engine/core/cLog.h"
#include "engine/core/cStream.h"
#include "engine/render/cGraphics.h"
#include "engine/render/cTexture.h"

void cShaderEffect::LogCompileErrors(const std::string& text)
{
    // The compiler's text as it stands: an argument, never a format.
    cLog::GetInstance()->Print(cLog::Error, kLogSource, kLogLine, "%s", text.c_str());
}

cShaderEffect::cShaderEffect(cMemoryStream& source)
{
    Clear();
    std::string errors;
    m_effect = cEffect::Create(cGraphics::GetDevice(), source.GetBuffer(), source.GetSize(), errors,
                               [](const std::string& late) { LogCompileErrors(late); });
    if (!errors.empty())
        LogCompileErrors(errors);
    // Without an effect the wrapper stays as Clear left it: technique -1, no texture records, and
    // NextPass returns false.
    if (!m_effect)
        return;
    m_technique = 0;
    static const char* const kTextures[4] = {"g_Texture0", "g_Texture1", "g_Texture2", "g_Texture3"};
    static const char* const kOffsets[4] = {"g_TextureOffset0", "g_TextureOffset1", "g_TextureOffset2",
                                            "g_TextureOffset3"};
    // All four records are added even if undeclared, so that index 2 is always g_Texture2.
    for (const char* name : kTextures)
        m_textures.emplace_back(m_effect, name);
    for (const char* name : kOffsets)
        m_textureOffsets.emplace_back(m_effect, name);
    m_colour = cEffectParameter(m_effect, "g_Color");
    m_world = cEffectParameter(m_effect, "g_World");
    m_worldViewProj = cEffectParameter(m_effect, "g_WorldViewProj");
}

cShaderEffect::cShaderEffect(const cShaderEffect& other)
    : cDirectXGraphicsObject(other)
{
    CopyFrom(other);
}

cShaderEffect::~cShaderEffect()
{
    EndRunning();
}

void cShaderEffect::Clear()
{
    m_effect.reset();
    m_passCount = 0;
    m_nextPass = 0;
    m_technique = -1;
    m_textures.clear();
    m_textureOffsets.clear();
    m_world = cEffectParameter();
    m_worldViewProj = cEffectParameter();
    m_colour = cEffectParameter();
    m_saved = cEffect::SavedState();
}

void cShaderEffect::CopyFrom(const cShaderEffect& other)
{
    m_effect = other.m_effect;
    m_technique = other.m_technique;
    m_textures = other.m_textures;
    m_textureOffsets = other.m_textureOffsets;
    m_world = other.m_world;
    m_worldViewProj = other.m_worldViewProj;
    m_colour = other.m_colour;
    // The copy starts outside any run; the device state saved by the other wrapper is the other's
    // to restore.
    m_passCount = 0;
    m_nextPass = 0;
    m_saved = cEffect::SavedState();
}

void cShaderEffect::Assign(const cShaderEffect& other)
{
    if (&other == this)
        return;
    // Must come before Clear, which drops both the effect and the saved state needed to restore
    // the device.
    EndRunning();
    Clear();
    CopyFrom(other);
}

void cShaderEffect::EndRunning()
{
    if (m_effect && m_saved.active) {
        platform::gpu::Device* device = cGraphics::GetDevice();
        if (device && device->IsDeviceThread())
            m_effect->End(*device, m_saved);
    }
    m_saved = cEffect::SavedState();
    m_passCount = 0;
    m_nextPass = 0;
}

void cShaderEffect::SetColour(const float colour[4])
{
    if (m_colour.IsValid())
        m_colour.SetFloatArray(colour, 4);
}

void cShaderEffect::SetTexture(uint32_t index, cTexture* texture)
{
    if (!m_effect || index >= m_textures.size())
        return;
    if (texture)
        texture->ApplyToEffect(m_textures[index]);
    else
        m_textures[index].SetTexture(nullptr);
    // With a null texture the offset matrix keeps its last value.
    if (texture && m_textureOffsets[index].IsValid())
        m_textureOffsets[index].SetMatrix(texture->GetTextureMatrix());
}

// Begins a run on the first call and ends it on the call after the last pass. With two passes the
// results are true, true, false, and the next call starts over. A caller that stops early leaves
// its states on the device until the wrapper is assigned to or destroyed.
bool cShaderEffect::NextPass()
{
    if (!m_effect)
        return false;
    platform::gpu::Device* device = cGraphics::GetDevice();
    if (!device)
        return false;
    if (m_passCount == 0) {
        uint32_t passes = 0;
        if (!m_effect->Begin(*device, m_saved, passes))
            return false;
        m_passCount = passes;
        // Matrices are read once per run, so a world matrix changed between passes takes effect
        // only in the next run.
        if (m_world.IsValid())
            m_world.SetMatrix(cGraphics::GetWorldMatrix());
        if (m_worldViewProj.IsValid())
            m_worldViewProj.SetMatrix(cGraphics::GetWorldViewProjection());
        m_nextPass = 0;
    }
    // False means past the last pass or a pass that failed; both need the saved state put back.
    if (!m_effect->Pass(*device, m_nextPass)) {
        m_effect->End(*device, m_saved);
        m_passCount = 0;
        m_nextPass = 0;
        return false;
    }
    ++m_nextPass;
    return true;
}
