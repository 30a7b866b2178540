#pragma once
// The engine's wrapper of one compiled effect: it knows the engine's fixed
// set of effect parameters and runs the passes of the effect's technique.
//
// Every model instance takes its own copy: copies share the compiled effect
// (and so the parameter values) but each keeps its own pass state, so several
// instances of one model can draw in one frame.
//
// A source that does not compile leaves a wrapper without an effect: its
// parameters are not set and NextPass is false at once, so the caller draws
// on its path without an effect. The compiler's text is logged once.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/cDirectXGraphicsObject.h"
#include "engine/render/shader/cEffect.h"
#include "engine/render/shader/cEffectParameter.h"

class cMemoryStream;
class cTexture;

class cShaderEffect : public cDirectXGraphicsObject {
public:
    // Compiles the effect file held in the stream.
    explicit cShaderEffect(cMemoryStream& source);
    // A copy: the same effect and technique, its own pass state (none running).
    cShaderEffect(const cShaderEffect& other);
    cShaderEffect& operator=(const cShaderEffect&) = delete;
    // Ends a technique left running, then lets go of the effect.
    ~cShaderEffect() override;

    // Drops its own effect, then shares the other's as the copy does.
    void Assign(const cShaderEffect& other);

    // "g_Color": alpha, red, green, blue, 0 to 1.
    void SetColour(const float colour[4]);
    // "g_Texture<index>" gets the texture (null: none) and, when the effect
    // has it, "g_TextureOffset<index>" the texture's matrix. Index 0 to 3.
    void SetTexture(uint32_t index, cTexture* texture);
    // Applies the next pass; false once the technique has run all of them
    // (the states it changed are then back). The first call of a run begins
    // the technique and loads "g_World" and "g_WorldViewProj" from the
    // device's current matrices. One draw per true.
    bool NextPass();

    // True when there is an effect to draw with.
    bool HasEffect() const { return m_effect && !m_effect->IsBroken(); }
    const std::shared_ptr<cEffect>& GetEffect() const { return m_effect; }
    // Passes of the running technique (0 when none runs) and the next one.
    uint32_t GetPassCount() const { return m_passCount; }
    uint32_t GetNextPass() const { return m_nextPass; }
    const cEffectParameter& GetColourParameter() const { return m_colour; }

    // Effects are not told of device loss: nothing of theirs dies with it.
    void OnLostDevice() override {}
    void OnResetDevice() override {}

    // Log source and line of compiler messages.
    static constexpr const char* kLogSource = ".\\source\\directx\\shader\\cDirectXShaderEffect";
    static constexpr int kLogLine = 21;
    static void LogCompileErrors(const std::string& text);

private:
    void Clear();
    void CopyFrom(const cShaderEffect& other);
    void EndRunning();

    std::shared_ptr<cEffect> m_effect;
    uint32_t m_passCount = 0;
    uint32_t m_nextPass = 0;
    int m_technique = -1;  // the technique in use (the file's first); -1 without an effect
    std::vector<cEffectParameter> m_textures;
    std::vector<cEffectParameter> m_textureOffsets;
    cEffectParameter m_world;
    cEffectParameter m_worldViewProj;
    cEffectParameter m_colour;
    cEffect::SavedState m_saved;
};
