// The sample game's drawn cursors: the program's own cursor pictures (the
// same ones its system cursors show) on 48 x 48 quads, blended by their
// alpha. "game_config" names the models and places each one's hot spot.
#include <cstdio>
#include <string>

#include "engine/files/cDirectory.h"
#include "engine/core/cStream.h"
#include "engine/graphics/cModel.h"
#include "engine/gui/CursorResources.h"
#include "platform/gpu/Image.h"
#include "platform/gpu/ImageDecode.h"
#include "tools/contentgen/ContentFiles.h"
#include "tools/contentgen/Generator.h"
#include "tools/contentgen/ModelWriter.h"

namespace {

using contentgen::WriteBytes;

// Makes a PNG and a textured quad model for each listed cursor. A missing picture, a failed encode
// or a model that does not read back ends the run at once, leaving files already written on disk;
// a failed write only clears ok, and the loop goes on.
bool GenerateCursors(const contentgen::Context& ctx)
{
    struct Entry {
        int id;
        const char* name;
    };
    // The id picks the picture and the name becomes the stem of both files: 102 gives
    // cursor_pointer.png and cursor_pointer.model.
    constexpr Entry kCursors[] = {
        {102, "cursor_pointer"}, {103, "cursor_dialog"}, {104, "cursor_lens"}, {105, "cursor_hours"}};
    const std::string dir = ctx.data + "/cursors";
    CreateDirectoryRecursive(dir);
    bool ok = true;
    for (const Entry& entry : kCursors) {
        CursorResource picture;
        if (!GetCursorResource(entry.id, picture)) {
            std::fprintf(stderr, "contentgen: no cursor picture %d\n", entry.id);
            return false;
        }
        platform::gpu::Image image(CursorResource::kSize, CursorResource::kSize);
        // The source pixels lie row after row: with a side of 48, the pixel at x 5, y 2 is number
        // 2 * 48 + 5 = 101.
        for (int y = 0; y < CursorResource::kSize; ++y)
            for (int x = 0; x < CursorResource::kSize; ++x)
                image.At(uint32_t(x), uint32_t(y)) = picture.pixels[size_t(y * CursorResource::kSize + x)];
        std::string png;
        if (!platform::gpu::EncodePng(image, true, png)) {
            std::fprintf(stderr, "contentgen: cannot encode cursor %s\n", entry.name);
            return false;
        }
        ok &= WriteBytes(dir + "/" + entry.name + ".png", png);

        // One unit per pixel, with a corner at the origin, not the middle. The texture path leaves
        // out ctx.data but must otherwise match where the PNG was written.
        contentgen::ModelDesc model = contentgen::TexturedQuad(
            0, 0, float(CursorResource::kSize), float(CursorResource::kSize), 0,
            {std::string("cursors/") + entry.name + ".png"});
        model.shaderName = "sample_textured";
        const std::string bytes = contentgen::WriteModel(model);
        // Loaded only as a test: read is dropped, and the same bytes go to disk below.
        cMemoryStream check(bytes.data(), uint32_t(bytes.size()));
        cModel read;
        if (!read.Load(check, entry.name)) {
            std::fprintf(stderr, "contentgen: cursor model %s does not read back\n", entry.name);
            return false;
        }
        ok &= WriteBytes(dir + "/" + entry.name + ".model", bytes);
    }
    return ok;
}

} // namespace

RQX_GENERATOR("cursors", GenerateCursors);
