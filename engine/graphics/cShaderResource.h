#pragma once
// Kind "shader" (extension "fx"): an effect file compiled into a shader-effect
// wrapper. Model instances take copies of the wrapper it holds.

#include "engine/resources/cResource.h"

class cShaderEffect;

class cShaderResource : public cResource {
public:
    static constexpr const char* kLookupWord = "shader";

    cShaderResource(const std::string& name, const cResourceSource& source);
    ~cShaderResource() override;

    // Reads the source and, when that works, compiles a new wrapper in place
    // of the old one (a file that does not compile gives a wrapper without
    // an effect; the compiler's text is logged). True when the source was
    // read and, with a device, compiled.
    bool Load() override;
    // Deletes the wrapper.
    bool Unload() override;
    void Register() override;
    void Unregister() override;
    const char* GetTypeName() override { return "shader"; }

    // The wrapper; null while unloaded or when the source could not be read.
    cShaderEffect* GetEffect() const { return m_effect; }

private:
    cShaderEffect* m_effect = nullptr;
};

cResource* CreateShaderResource(const std::string& name, const cResourceSource& source);
