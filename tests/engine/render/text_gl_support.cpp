#include "engine/render/text_gl_support.h"

#include <filesystem>
#include <utility>
#include <vector>

#include "tools/contentgen/Generator.h"

// The generators compiled into the test register here.
namespace contentgen {
static std::vector<std::pair<std::string, GeneratorFn>>& Registered()
{
    static std::vector<std::pair<std::string, GeneratorFn>> list;
    return list;
}
bool RegisterGenerator(const char* name, GeneratorFn fn)
{
    Registered().emplace_back(name, fn);
    return true;
}
}

namespace textgl {

std::string GenerateSampleFonts(const std::string& root)
{
    contentgen::Context ctx;
    ctx.root = root;
    ctx.data = ctx.root + "/data";
    ctx.localization = ctx.root + "/localization";
    bool generated = false;
    for (auto& [name, fn] : contentgen::Registered())
        if (name == "fonts")
            generated = fn(ctx);
    // The font ids come from the sample's hand-written game configuration.
    std::error_code error;
    std::filesystem::copy_file(RQX_SOURCE_DIR "/content/data/game_config.xml", ctx.data + "/game_config.xml",
                               std::filesystem::copy_options::overwrite_existing, error);
    return generated && !error ? ctx.data : std::string();
}

}
