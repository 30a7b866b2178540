#include "engine/render/text_gl_support.h"

#include "tools/contentgen/Generator.h"

namespace textgl {

std::string GenerateSampleFonts(const std::string& root)
{
    const contentgen::Context ctx = contentgen::MakeContext(root);
    return contentgen::RunGenerator("fonts", ctx) ? ctx.data : std::string();
}

}
