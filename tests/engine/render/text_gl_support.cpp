/*
 * Generates the sample fonts under a root folder and copies the game configuration beside them,
 * returning the data folder, or an empty string when either step fails.
 */
#include "text_gl_support.h"

#include <filesystem>

#include "tools/contentgen/Generator.h"

namespace textgl {

std::string GenerateSampleFonts(const std::string& root)
{
    const contentgen::Context ctx = contentgen::MakeContext(root);
    const bool generated = contentgen::RunGenerator("fonts", ctx);
    // The font ids come from the sample's hand-written game configuration.
    std::error_code error;
    // Passing the error code makes a failed copy report there instead of throwing.
    std::filesystem::copy_file(RQX_SOURCE_DIR "/content/data/game_config.xml", ctx.data + "/game_config.xml",
                               std::filesystem::copy_options::overwrite_existing, error);
    return generated && !error ? ctx.data : std::string();
}

}
