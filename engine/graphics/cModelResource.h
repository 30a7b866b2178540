#pragma once
// Kind "model" (extension "model"): a model file read into a cModel. Model
// instances share the model it holds.

#include "engine/resources/cResource.h"

class cModel;

class cModelResource : public cResource {
public:
    static constexpr const char* kLookupWord = "model";

    cModelResource(const std::string& name, const cResourceSource& source);
    ~cModelResource() override;

    // Reads the source and, when that works, replaces the model held so far
    // by a new one read from it. A file the model reader refuses (logged)
    // leaves no model. True when a model was read.
    bool Load() override;
    // Deletes the model.
    bool Unload() override;
    void Register() override;
    void Unregister() override;
    const char* GetTypeName() override { return "model"; }

    // The model; null while unloaded or when the file could not be read.
    cModel* GetModel() const { return m_model; }

private:
    cModel* m_model = nullptr;
};

cResource* CreateModelResource(const std::string& name, const cResourceSource& source);
