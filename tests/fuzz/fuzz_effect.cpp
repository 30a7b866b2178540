// Effect files: the text is parsed into techniques and passes (no device is
// needed). A file that parses gives passes whose code is complete.

#include <string_view>

#include "fuzz_support.h"
#include "engine/render/shader/EffectFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::Quiet();
    EffectDesc desc;
    std::string errors;
    const bool ok = ParseEffectFile(std::string_view(reinterpret_cast<const char*>(data), size), desc, errors);
    fuzz::Require(ok == errors.empty());
    if (ok) {
        for (const EffectTechniqueDesc& t : desc.techniques)
            for (const EffectPassDesc& p : t.passes)
                fuzz::Require(p.vertexSource.empty() == p.fragmentSource.empty());
    } else {
        fuzz::Require(desc.techniques.empty());
    }
    return 0;
}
