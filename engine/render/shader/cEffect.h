#pragma once
// A compiled effect file: its techniques and passes as GPU programs and
// device states, and the values of the engine's parameters. Copies of a
// shader-effect wrapper share one cEffect (through a shared pointer), so a
// parameter value set through one copy is the value of all of them, as with
// any effect; what a copy keeps for itself is its pass state (see Begin).
//
// Programs are built on the device's thread. An effect read on another
// thread keeps the GLSL and builds its programs at the first Begin; a build
// failure there is reported once through the error handler and the effect
// is broken from then on (Begin refuses).

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/render/shader/EffectFile.h"
#include "platform/gpu/GpuDevice.h"

class cEffect {
public:
    using ErrorHandler = std::function<void(const std::string& errors)>;

    // Reads the effect file's bytes; on the device's thread (device given)
    // also builds every program of the technique in use. Null, with the one
    // error text, when the file is not a valid effect or a program does not
    // build. `onLateError` hears of a build that fails at the first Begin.
    static std::shared_ptr<cEffect> Create(platform::gpu::Device* device, const void* data, size_t size,
                                           std::string& errors, ErrorHandler onLateError = {});

    cEffect(const cEffect&) = delete;
    cEffect& operator=(const cEffect&) = delete;

    const EffectDesc& GetDesc() const { return m_desc; }
    // The technique in use: the file's first.
    const EffectTechniqueDesc& GetTechnique() const { return m_desc.techniques.front(); }
    uint32_t GetPassCount() const { return uint32_t(GetTechnique().passes.size()); }
    bool IsBroken() const;

    // Handle of an engine parameter the effect declares, else -1.
    int GetParameterByName(const char* name) const;
    // Values of the parameters; false for a handle the effect does not have
    // or a value of the wrong kind. Matrices and vectors reach every program
    // at once (they are sent with the next draw); textures are bound to
    // their units when a pass is applied.
    bool SetMatrix(int handle, const float m16[16]);
    bool SetFloatArray(int handle, const float* values, uint32_t count);
    bool SetTexture(int handle, std::shared_ptr<platform::gpu::Texture> texture);
    // The value last set (empty when never set).
    std::vector<float> GetFloats(int handle) const;
    std::shared_ptr<platform::gpu::Texture> GetTexture(int handle) const;

    // What Begin saves of the device: every state, texture binding and the
    // program that the technique's passes change. Kept by the caller, so
    // each wrapper copy begins and ends on its own.
    struct SavedState {
        bool active = false;
        std::vector<EffectStateAssignment> states;  // with the values found on the device
        std::vector<std::pair<uint32_t, std::shared_ptr<platform::gpu::Texture>>> textures;
        std::shared_ptr<platform::gpu::Program> program;
    };

    // Saves the states and returns the pass count; false when the effect is
    // broken or its programs cannot be built now.
    bool Begin(platform::gpu::Device& device, SavedState& saved, uint32_t& passes);
    // Applies pass `index`: its states, its program (or the built-in stages)
    // and the texture bindings. False beyond the last pass.
    bool Pass(platform::gpu::Device& device, uint32_t index);
    // Puts back everything Begin saved.
    void End(platform::gpu::Device& device, SavedState& saved);

    // The program of a pass (null for a built-in stages pass or before it is built).
    std::shared_ptr<platform::gpu::Program> GetProgram(uint32_t pass) const;

private:
    cEffect() = default;
    // Builds the programs still missing; false (and the text) when one fails.
    bool BuildPrograms(platform::gpu::Device& device, std::string& errors);
    void PushValue(int handle);

    EffectDesc m_desc;
    ErrorHandler m_onLateError;
    mutable std::mutex m_mutex;  // values, programs and the broken flag
    std::vector<std::shared_ptr<platform::gpu::Program>> m_programs;  // one per pass of the technique
    bool m_built = false;
    bool m_broken = false;
    std::vector<float> m_values[kEffectParameterCount];
    std::shared_ptr<platform::gpu::Texture> m_textures[4];
};
