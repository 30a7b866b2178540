/*
 * Forwards each value to the shared effect under the stored handle, and lets a cTexture hand over
 * its GPU texture by the same route.
 */
#include "engine/render/shader/cEffectParameter.h"

#include "engine/render/cTexture.h"
#include "engine/render/shader/cEffect.h"

cEffectParameter::cEffectParameter(const std::shared_ptr<cEffect>& effect, const char* name)
    : m_effect(effect)
    , m_handle(effect ? effect->GetParameterByName(name) : -1)
{
}

bool cEffectParameter::SetMatrix(const matrix& value) const
{
    // IsValid must stay on the left: it stops the call before a null m_effect is dereferenced.
    return IsValid() && m_effect->SetMatrix(m_handle, static_cast<const float*>(value));
}

bool cEffectParameter::SetFloatArray(const float* values, uint32_t count) const
{
    return IsValid() && m_effect->SetFloatArray(m_handle, values, count);
}

bool cEffectParameter::SetTexture(std::shared_ptr<platform::gpu::Texture> texture) const
{
    return IsValid() && m_effect->SetTexture(m_handle, std::move(texture));
}

// The texture's side of handing itself to an effect.
bool cTexture::ApplyToEffect(cEffectParameter& parameter) const
{
    return parameter.SetTexture(m_texture);
}
