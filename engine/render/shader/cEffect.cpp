/*
 * Turns effect text into GPU programs and drives the device through its passes. Create parses the
 * text and builds the programs if it runs on the device's thread; otherwise the first Begin builds
 * them. A draw then goes Begin, Pass for each index, End: Begin records the device's current
 * values in the caller's SavedState, Pass overwrites them and End writes them back. Parameter
 * setters may come before or after the build, because values are kept in the effect and replayed
 * into programs built later. One mutex covers values, textures, programs and the built and broken
 * flags.
 */
#include "engine/render/shader/cEffect.h"

#include <algorithm>
#include <string_view>

namespace gpu = platform::gpu;

namespace {

// The float count SetMatrix and SetFloatArray demand: 4 for the colour, 16 for matrices, texture
// offsets included. Textures give 0, which no float setter accepts. Ids out of range would also
// get 16, so callers check the range first.
uint32_t ParameterFloats(int id)
{
    if (id == kEffectColor)
        return 4;
    if (IsEffectTextureParameter(id))
        return 0;
    return 16;
}

// True when both assignments write the same device slot; the values are not compared. For a
// texture binding the stage alone is the slot.
bool SameState(const EffectStateAssignment& a, const EffectStateAssignment& b)
{
    return a.kind == b.kind && a.index == b.index && (a.kind == EffectStateAssignment::Kind::Texture || a.state == b.state);
}

gpu::Result ApplyState(gpu::Device& device, const EffectStateAssignment& a,
                       const std::shared_ptr<gpu::Texture>* textures)
{
    switch (a.kind) {
    case EffectStateAssignment::Kind::Render:
        return device.SetRenderState(static_cast<gpu::RenderState>(a.state), a.value);
    case EffectStateAssignment::Kind::Stage:
        return device.SetTextureStageState(a.index, static_cast<gpu::StageState>(a.state), a.value);
    case EffectStateAssignment::Kind::Sampler:
        return device.SetSamplerState(a.index, static_cast<gpu::SamplerState>(a.state), a.value);
    case EffectStateAssignment::Kind::Texture:
        // End passes no texture array, which is enough because Begin never puts a Texture
        // assignment into the saved states; it saves bindings by unit instead.
        return device.SetTexture(a.index, textures ? textures[a.value] : nullptr);
    }
    return gpu::Result::InvalidCall;
}

}  // namespace

std::shared_ptr<cEffect> cEffect::Create(gpu::Device* device, const void* data, size_t size, std::string& errors,
                                         ErrorHandler onLateError)
{
    errors.clear();
    std::shared_ptr<cEffect> effect(new cEffect());
    // Null data becomes an empty text whatever size says, so the parser never reads through the
    // null pointer.
    const std::string_view text(static_cast<const char*>(data), data ? size : 0);
    if (!ParseEffectFile(text, effect->m_desc, errors))
        return nullptr;
    effect->m_onLateError = std::move(onLateError);
    // BuildPrograms and Pass index this by pass number, so it needs one slot per pass, still null,
    // before either runs.
    effect->m_programs.resize(effect->GetPassCount());
    // When this is skipped m_built stays false, which is what makes the first Begin do the build.
    if (device && device->IsDeviceThread()) {
        std::lock_guard<std::mutex> lock(effect->m_mutex);
        if (!effect->BuildPrograms(*device, errors))
            return nullptr;
    }
    return effect;
}

bool cEffect::IsBroken() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_broken;
}

// The caller holds m_mutex; it is not recursive, so locking here would deadlock. Passes without
// code keep a null slot.
bool cEffect::BuildPrograms(gpu::Device& device, std::string& errors)
{
    const EffectTechniqueDesc& tech = GetTechnique();
    for (size_t i = 0; i < tech.passes.size(); ++i) {
        const EffectPassDesc& pass = tech.passes[i];
        if (!pass.HasCode() || m_programs[i])
            continue;
        std::string text;
        std::shared_ptr<gpu::Program> program;
        const gpu::Result r = device.CreateProgram(pass.vertexSource, pass.fragmentSource, program,
                                                   [&text](const std::string& e) { text = e; });
        if (r != gpu::Result::Ok || !program || program->GetStatus() == gpu::Program::Status::Failed) {
            // The first source that has a text wins: the callback's, then the program's own
            // errors, then the device's last error.
            if (text.empty())
                text = program ? program->GetErrors() : device.GetLastError();
            errors = "technique '" + tech.name + "', pass '" + pass.name + "' (line " + std::to_string(pass.line) +
                     "):\n" + text;
            return false;
        }
        // Sampler k reads unit k, so g_Texture2 gets the integer 2. Pass binds the textures by the
        // same numbering, and the two must stay in step.
        for (int k = 0; k < 4; ++k)
            if (m_desc.declares[kEffectTexture0 + k])
                program->SetInt(EffectParameterName(kEffectTexture0 + k), k);
        // Values set before this program existed reached no program through PushValue, so they are
        // sent now.
        for (int id = 0; id < kEffectParameterCount; ++id)
            if (!m_values[id].empty())
                program->SetFloats(EffectParameterName(id), m_values[id].data(), uint32_t(m_values[id].size()));
        // Stored only after the samplers and values are in, so a non-null slot is a program that
        // is fully set up.
        m_programs[i] = std::move(program);
    }
    m_built = true;
    return true;
}

int cEffect::GetParameterByName(const char* name) const
{
    if (!name)
        return -1;
    const int id = FindEffectParameter(name);
    return id >= 0 && m_desc.declares[id] ? id : -1;
}

// Called with m_mutex held. Null slots are passes without code or programs not built yet; the
// latter get the value from BuildPrograms.
void cEffect::PushValue(int id)
{
    for (const auto& program : m_programs)
        if (program)
            program->SetFloats(EffectParameterName(id), m_values[id].data(), uint32_t(m_values[id].size()));
}

bool cEffect::SetMatrix(int handle, const float m16[16])
{
    if (handle < 0 || handle >= kEffectParameterCount || !m_desc.declares[handle] || ParameterFloats(handle) != 16 ||
        !m16)
        return false;
    std::lock_guard<std::mutex> lock(m_mutex);
    m_values[handle].assign(m16, m16 + 16);
    PushValue(handle);
    return true;
}

bool cEffect::SetFloatArray(int handle, const float* values, uint32_t count)
{
    if (handle < 0 || handle >= kEffectParameterCount || !m_desc.declares[handle] || !values ||
        count != ParameterFloats(handle) || count == 0)
        return false;
    std::lock_guard<std::mutex> lock(m_mutex);
    m_values[handle].assign(values, values + count);
    PushValue(handle);
    return true;
}

// Only stores the texture; the device sees it at the next Pass. Null is accepted and clears the
// slot.
bool cEffect::SetTexture(int handle, std::shared_ptr<gpu::Texture> texture)
{
    if (!IsEffectTextureParameter(handle) || !m_desc.declares[handle])
        return false;
    std::lock_guard<std::mutex> lock(m_mutex);
    m_textures[handle - kEffectTexture0] = std::move(texture);
    return true;
}

std::vector<float> cEffect::GetFloats(int handle) const
{
    if (handle < 0 || handle >= kEffectParameterCount)
        return {};
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_values[handle];
}

std::shared_ptr<gpu::Texture> cEffect::GetTexture(int handle) const
{
    if (!IsEffectTextureParameter(handle))
        return nullptr;
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_textures[handle - kEffectTexture0];
}

std::shared_ptr<gpu::Program> cEffect::GetProgram(uint32_t pass) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return pass < m_programs.size() ? m_programs[pass] : nullptr;
}

bool cEffect::Begin(gpu::Device& device, SavedState& saved, uint32_t& passes)
{
    passes = 0;
    // Whatever the record held is dropped here, so a run still active in it must be ended before
    // Begin is called again.
    saved = SavedState();
    if (!device.IsDeviceThread())
        return false;
    std::string lateErrors;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_broken)
            return false;
        if (!m_built && !BuildPrograms(device, lateErrors))
            m_broken = true;
    }
    // The text is non-empty only when the build just failed. The handler runs after the lock is
    // released, so it may call back into the effect, for example IsBroken.
    if (!lateErrors.empty()) {
        if (m_onLateError)
            m_onLateError(lateErrors);
        return false;
    }

    // Everything any pass changes, with the value it has now.
    const EffectTechniqueDesc& tech = GetTechnique();
    std::vector<uint32_t> units;
    for (const EffectPassDesc& pass : tech.passes) {
        for (const EffectStateAssignment& a : pass.states) {
            if (a.kind == EffectStateAssignment::Kind::Texture) {
                units.push_back(a.index);
                continue;
            }
            // A state set by several passes needs one entry: no pass has been applied yet, so a
            // second read would find the same value.
            if (std::any_of(saved.states.begin(), saved.states.end(),
                            [&](const EffectStateAssignment& s) { return SameState(s, a); }))
                continue;
            EffectStateAssignment s = a;
            switch (a.kind) {
            case EffectStateAssignment::Kind::Render:
                s.value = device.GetRenderState(static_cast<gpu::RenderState>(a.state));
                break;
            case EffectStateAssignment::Kind::Stage:
                s.value = device.GetTextureStageState(a.index, static_cast<gpu::StageState>(a.state));
                break;
            // Only Sampler is left here, since Texture went into units above.
            default:
                s.value = device.GetSamplerState(a.index, static_cast<gpu::SamplerState>(a.state));
                break;
            }
            saved.states.push_back(s);
        }
        // Passes with code also rebind units 0 to 3 for the textures the effect declares, without
        // any assignment in their state list.
        if (pass.HasCode())
            for (uint32_t k = 0; k < 4; ++k)
                if (m_desc.declares[kEffectTexture0 + k])
                    units.push_back(k);
    }
    // unique removes only neighbouring duplicates, hence the sort: units 1, 0, 1 become 0, 1, 1
    // and then 0, 1.
    std::sort(units.begin(), units.end());
    units.erase(std::unique(units.begin(), units.end()), units.end());
    for (uint32_t unit : units)
        saved.textures.emplace_back(unit, device.GetTexture(unit));
    saved.program = device.GetProgram();
    saved.active = true;
    passes = uint32_t(tech.passes.size());
    return true;
}

// Needs a Begin first, which saves what is overwritten here. A failure midway leaves the earlier
// changes on the device, so the caller must still call End.
bool cEffect::Pass(gpu::Device& device, uint32_t index)
{
    const EffectTechniqueDesc& tech = GetTechnique();
    if (index >= tech.passes.size())
        return false;
    const EffectPassDesc& pass = tech.passes[index];
    std::shared_ptr<gpu::Program> program;
    std::shared_ptr<gpu::Texture> textures[4];
    {
        // Program and textures are copied under the lock and used after it, so a setter on another
        // thread cannot change them halfway through the pass.
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_broken || !m_built)
            return false;
        program = m_programs[index];
        for (int k = 0; k < 4; ++k)
            textures[k] = m_textures[k];
    }
    if (pass.HasCode() && !program)
        return false;
    for (const EffectStateAssignment& a : pass.states)
        if (ApplyState(device, a, textures) != gpu::Result::Ok)
            return false;
    if (device.SetProgram(pass.HasCode() ? program : nullptr) != gpu::Result::Ok)
        return false;
    // Runs after the states, so where a Texture assignment names the same unit, the declared
    // g_Texture parameter wins.
    if (pass.HasCode())
        for (uint32_t k = 0; k < 4; ++k)
            if (m_desc.declares[kEffectTexture0 + k] && device.SetTexture(k, textures[k]) != gpu::Result::Ok)
                return false;
    return true;
}

void cEffect::End(gpu::Device& device, SavedState& saved)
{
    if (!saved.active)
        return;
    // Results are ignored so that one refused state does not keep the rest from being put back.
    for (auto it = saved.states.rbegin(); it != saved.states.rend(); ++it)
        ApplyState(device, *it, nullptr);
    for (auto& [unit, texture] : saved.textures)
        device.SetTexture(unit, texture);
    device.SetProgram(saved.program);
    // Clears active, so a second End does nothing, and lets go of the saved textures and program.
    saved = SavedState();
}
