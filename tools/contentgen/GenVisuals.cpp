// Models the visuals of the sample game need: the frame a text is laid out
// in (a panel picture on a quad whose box is the text's area) and the window
// of a masked model (a quad in the middle of the screen whose texture
// coordinates are its own place on the screen, so the subtree drawn into the
// mask shows where it would have been drawn).
#include <string>

#include "engine/files/cDirectory.h"
#include "platform/gpu/Image.h"
#include "tools/contentgen/ContentFiles.h"
#include "tools/contentgen/Generator.h"
#include "tools/contentgen/ModelWriter.h"

namespace {

using namespace contentgen;
using platform::gpu::Image;

// A dark blue panel, lighter towards the top, with a two-pixel gold rim.
Image TextFrame(uint32_t width, uint32_t height)
{
    Image img(width, height);
    for (uint32_t y = 0; y < height; ++y)
        for (uint32_t x = 0; x < width; ++x) {
            const bool rim = x < 2 || y < 2 || x >= width - 2 || y >= height - 2;
            const uint32_t shade = 0x40 - (0x30 * y) / height;
            img.At(x, y) = rim ? 0xFFD0A040 : 0xD0000000u | shade << 16 | shade << 8 | (shade + 0x30);
        }
    return img;
}

bool GenerateVisuals(const contentgen::Context& ctx)
{
    const std::string dir = ctx.data + "/models";
    CreateDirectoryRecursive(dir);
    bool ok = WritePicture(dir + "/sample_text_frame.png", TextFrame(256, 64));
    // 400 x 100 units: the area a text visual lays its text out in.
    ok &= WriteModelFile(dir + "/sample_text_frame.model",
                         TexturedQuad(0, 0, 400, 100, 0, {"models/sample_text_frame.png"}));

    // The middle half of the 1024 x 768 screen, one empty texture slot that
    // the masked visual fills with its render target.
    {
        ModelDesc m;
        const float x0 = 256, y0 = 192, x1 = 768, y1 = 576;
        m.box = cBoundingBox(x0, y0, 0, x1, y1, 0);
        m.vertexFormat = kTexturedVertexFormat;
        // v counts down from the top of the screen, y up from its bottom.
        auto u = [](float x) { return x / 1024.0f; };
        auto v = [](float y) { return 1.0f - y / 768.0f; };
        AppendVertices(m, {{x0, y0, 0, 0xFFFFFFFF, u(x0), v(y0)},
                           {x0, y1, 0, 0xFFFFFFFF, u(x0), v(y1)},
                           {x1, y1, 0, 0xFFFFFFFF, u(x1), v(y1)},
                           {x1, y0, 0, 0xFFFFFFFF, u(x1), v(y0)}});
        m.indices = {0, 1, 2, 2, 3, 0};
        ModelMaterial material;
        material.triangleCount = 2;
        material.textureNames = {""};
        m.materials.push_back(material);
        ok &= WriteModelFile(dir + "/sample_mask_window.model", m);
    }
    return ok;
}

}  // namespace

RQX_GENERATOR("visuals", GenerateVisuals);
