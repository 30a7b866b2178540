#pragma once
// Kind "particle" (extension "psys"): one particle system description read
// from a psys file (the layout is described with ParticleSystemData). The
// particle systems made from it read the description in place.

#include "engine/graphics/ParticleSystemData.h"
#include "engine/resources/cResource.h"

class cResourceManager;
class cStream;

class cParticleResource : public cResource {
public:
    static constexpr const char* kLookupWord = "particle";

    // The base resource and an empty description (no texture, keys or clips,
    // every number 0).
    cParticleResource(const std::string& name, const cResourceSource& source);
    ~cParticleResource() override;

    // Reads the source whole and the description from it. A source that
    // cannot be read, or a file the reader refuses (logged), leaves the
    // description empty: a system made from it never plays. True when the
    // description was read.
    bool Load() override;
    // Keeps the description in memory; true.
    bool Unload() override;
    // Base registries, then "particle" under the name (replacing an entry).
    void Register() override;
    // Base registries, then the name leaves "particle".
    void Unregister() override;
    bool IsCompressible() override { return true; }
    const char* GetTypeName() override { return "particle"; }

    const ParticleSystemData& GetData() const { return m_data; }

    // Reads a description at the stream's position: the 144 fixed bytes, the
    // texture name, the colour keys and the clips. Every count is checked
    // against the bytes left before anything is sized to it. A file that
    // ends early or holds a count its bytes cannot fill is refused: false,
    // the stream marked failed, and data left empty.
    static bool ReadData(cStream& stream, ParticleSystemData& data);

    // The creator of the kind "particle" and the extension "psys" for it.
    static void RegisterKind(cResourceManager& manager);

private:
    ParticleSystemData m_data;
};

cResource* CreateParticleResource(const std::string& name, const cResourceSource& source);
