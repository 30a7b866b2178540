#pragma once
// One of the engine's parameters of a compiled effect: the effect it belongs
// to and its handle there (-1 when the effect does not declare it). Setting it
// reports success only when the effect takes the value.
//
// A record addresses the compiled effect itself, which every copy of a
// shader-effect wrapper shares and keeps alive, so records copied from a
// wrapper stay good after that wrapper is gone.

#include <cstdint>
#include <memory>

#include "engine/math/Math.h"

class cEffect;

namespace platform::gpu {
class Texture;
}

class cEffectParameter {
public:
    cEffectParameter() = default;
    // Looks the name up in the effect (null effect: no parameter).
    cEffectParameter(const std::shared_ptr<cEffect>& effect, const char* name);

    // True when the effect declares the parameter.
    bool IsValid() const { return m_effect && m_handle >= 0; }
    int GetHandle() const { return m_handle; }
    cEffect* GetEffect() const { return m_effect.get(); }

    bool SetMatrix(const matrix& value) const;
    bool SetFloatArray(const float* values, uint32_t count) const;
    bool SetTexture(std::shared_ptr<platform::gpu::Texture> texture) const;

private:
    std::shared_ptr<cEffect> m_effect;
    int m_handle = -1;
};
