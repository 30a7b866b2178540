// Writes the sample game's effect files (GenEffects.h), each read back through
// the engine's effect-file reader before it is written.
#include <cstdio>
#include <string>

#include "engine/files/cDirectory.h"
#include "engine/render/shader/EffectFile.h"
#include "tools/contentgen/GenEffects.h"
#include "tools/contentgen/ContentFiles.h"
#include "tools/contentgen/Generator.h"

namespace {

// Parses the text first, so when the reader rejects it nothing is written and a file already at
// path stays as it was. The parsed desc serves only this test; the text itself is written as
// given.
bool Write(const std::string& path, const std::string& text)
{
    EffectDesc desc;
    std::string errors;
    if (!ParseEffectFile(text, desc, errors)) {
        std::fprintf(stderr, "contentgen: %s is not a valid effect: %s\n", path.c_str(), errors.c_str());
        return false;
    }
    return contentgen::WriteBytes(path, text);
}

bool GenerateEffects(const contentgen::Context& ctx)
{
    const std::string dir = ctx.data + "/effects";
    CreateDirectoryRecursive(dir);
    bool ok = Write(dir + "/sample_textured.fx", contentgen::SampleTexturedEffect());
    // Because of &= rather than &&, this Write runs even if the one before failed, so one run
    // reports every bad effect.
    ok &= Write(dir + "/sample_tinted.fx", contentgen::SampleTintedEffect());
    ok &= Write(dir + "/sample_two_pass.fx", contentgen::SampleTwoPassEffect());
    return ok;
}

}  // namespace

RQX_GENERATOR("effects", GenerateEffects);
