#pragma once
// Kind "data": the raw bytes, held in memory while the resource is loaded.
// Every file whose extension names no kind, and every resource whose kind has
// no creator, is one of these.

#include "engine/core/cStream.h"
#include "engine/resources/cResource.h"

class cDataResource : public cResource {
public:
    static constexpr const char* kLookupWord = "data";

    cDataResource(const std::string& name, const cResourceSource& source);

    // The source's bytes into the data stream (at position 0); false when the
    // source cannot be read.
    bool Load() override;
    // Frees the bytes.
    bool Unload() override;
    void Register() override;
    void Unregister() override;
    const char* GetTypeName() override { return "data"; }

    cMemoryStream& GetData() { return m_data; }

private:
    cMemoryStream m_data;
};

// The fallback creator.
cResource* CreateDataResource(const std::string& name, const cResourceSource& source);
