// The sample game's models and their pictures, written through the model
// writer: a textured quad, a quad of three materials with their own
// textures, a quad stepping through a grid of texture frames, and a quad
// drawn with the two-pass effect. Every model is read back through the
// engine's model reader before it is written.
#include <cstdio>
#include <string>

#include "engine/app/cDirectory.h"
#include "engine/core/cFileStream.h"
#include "engine/core/cStream.h"
#include "engine/graphics/cModel.h"
#include "platform/gpu/Image.h"
#include "platform/gpu/ImageDecode.h"
#include "tools/contentgen/Generator.h"
#include "tools/contentgen/ModelWriter.h"

namespace {

using platform::gpu::Image;

bool WriteBytes(const std::string& path, const std::string& bytes)
{
    return SaveFileAtomically(path, bytes.data(), uint32_t(bytes.size()));
}

bool WritePicture(const std::string& path, const Image& image)
{
    std::string bytes;
    if (!platform::gpu::EncodePng(image, true, bytes)) {
        std::fprintf(stderr, "contentgen: cannot encode %s\n", path.c_str());
        return false;
    }
    return WriteBytes(path, bytes);
}

bool WriteModelFile(const std::string& path, const contentgen::ModelDesc& desc)
{
    const std::string bytes = contentgen::WriteModel(desc);
    cMemoryStream check(bytes.data(), uint32_t(bytes.size()));
    cModel model;
    if (!model.Load(check, path)) {
        std::fprintf(stderr, "contentgen: %s does not read back\n", path.c_str());
        return false;
    }
    return WriteBytes(path, bytes);
}

// Planks: brown boards with darker seams.
Image Crate(uint32_t size)
{
    Image img(size, size);
    for (uint32_t y = 0; y < size; ++y)
        for (uint32_t x = 0; x < size; ++x) {
            const bool seam = y % 16 == 0 || x == 0 || x == size - 1;
            const uint32_t grain = (x * 7 + y * 3) % 23;
            const uint32_t r = seam ? 0x50 : 0x90 + grain, g = seam ? 0x30 : 0x60 + grain / 2, b = seam ? 0x18 : 0x30;
            img.At(x, y) = 0xFF000000u | r << 16 | g << 8 | b;
        }
    return img;
}

// A plain colour with a light frame.
Image Tile(uint32_t size, uint32_t argb)
{
    Image img(size, size, argb);
    for (uint32_t i = 0; i < size; ++i) {
        img.At(i, 0) = img.At(i, size - 1) = img.At(0, i) = img.At(size - 1, i) = 0xFFF0F0F0;
    }
    return img;
}

// Eight frames of 32 x 32 in four columns and two rows: a bar that grows
// frame by frame over a background whose hue turns.
Image FrameGrid()
{
    Image img(128, 64);
    for (uint32_t frame = 0; frame < 8; ++frame) {
        const uint32_t fx = (frame % 4) * 32, fy = (frame / 4) * 32;
        const uint32_t background = 0xFF000000u | (0x20 + frame * 0x18) << 16 | 0x40 << 8 | (0xE0 - frame * 0x18);
        for (uint32_t y = 0; y < 32; ++y)
            for (uint32_t x = 0; x < 32; ++x) {
                const bool bar = y >= 24 && y < 30 && x >= 2 && x < 2 + (frame + 1) * 3;
                img.At(fx + x, fy + y) = bar ? 0xFFFFFFFF : background;
            }
    }
    return img;
}

bool GenerateModels(const contentgen::Context& ctx)
{
    using namespace contentgen;
    const std::string dir = ctx.data + "/models";
    CreateDirectoryRecursive(dir);
    bool ok = WritePicture(dir + "/sample_crate.png", Crate(64));
    ok &= WritePicture(dir + "/sample_red.png", Tile(32, 0xFFC03030));
    ok &= WritePicture(dir + "/sample_green.png", Tile(32, 0xFF30A040));
    ok &= WritePicture(dir + "/sample_blue.png", Tile(32, 0xFF3050C0));
    ok &= WritePicture(dir + "/sample_frames.png", FrameGrid());

    // One picture on a quad of 256 x 256.
    ok &= WriteModelFile(dir + "/sample_quad.model", TexturedQuad(0, 0, 256, 256, 0, {"models/sample_crate.png"}));

    // Three strips side by side, one material each; the names are written as
    // designers write them (folders, capitals, no extension, an empty slot).
    {
        ModelDesc m;
        m.box = cBoundingBox(0, 0, 0, 300, 100, 0);
        m.vertexFormat = kTexturedVertexFormat;
        const char* textures[3][2] = {
            {"Models/Sample_Red.PNG", nullptr}, {"sample_green", ""}, {"models\\sample_blue.png", nullptr}};
        for (uint16_t strip = 0; strip < 3; ++strip) {
            const float x0 = 100.0f * strip, x1 = x0 + 100.0f;
            AppendVertices(m, {{x0, 0, 0, 0xFFFFFFFF, 0, 1},
                               {x0, 100, 0, 0xFFFFFFFF, 0, 0},
                               {x1, 100, 0, 0xFFFFFFFF, 1, 0},
                               {x1, 0, 0, 0xFFFFFFFF, 1, 1}});
            const uint16_t b = uint16_t(strip * 4);
            m.indices.insert(m.indices.end(), {b, uint16_t(b + 1), uint16_t(b + 2), uint16_t(b + 2),
                                               uint16_t(b + 3), b});
            ModelMaterial material;
            material.firstIndex = strip * 6u;
            material.triangleCount = 2;
            for (const char* name : textures[strip])
                if (name)
                    material.textureNames.push_back(name);
            m.materials.push_back(material);
        }
        ok &= WriteModelFile(dir + "/sample_three_materials.model", m);
    }

    // One frame of the grid on the quad; the texture animator moves the
    // offset from frame to frame.
    {
        ModelDesc m;
        m.box = cBoundingBox(0, 0, 0, 128, 128, 0);
        m.vertexFormat = kTexturedVertexFormat;
        AppendVertices(m, {{0, 0, 0, 0xFFFFFFFF, 0, 0.5f},
                           {0, 128, 0, 0xFFFFFFFF, 0, 0},
                           {128, 128, 0, 0xFFFFFFFF, 0.25f, 0},
                           {128, 0, 0, 0xFFFFFFFF, 0.25f, 0.5f}});
        m.indices = {0, 1, 2, 2, 3, 0};
        ModelMaterial material;
        material.triangleCount = 2;
        material.textureNames = {"models/sample_frames.png"};
        m.materials.push_back(material);
        m.frameWidth = 0.25f;
        m.frameHeight = 0.5f;
        m.frameCount = 8;
        m.columns = 4;
        m.textureClips = {{"walk", {0, 7, 0.8f, true}}, {"stand", {0, 0, 0, false}}};
        ok &= WriteModelFile(dir + "/sample_frames.model", m);
    }

    // The crate drawn by the two-pass effect (tinted picture, then a glow).
    {
        ModelDesc m = TexturedQuad(0, 0, 256, 256, 0, {"models/sample_crate.png"});
        m.shaderName = "sample_two_pass";
        ok &= WriteModelFile(dir + "/sample_glow.model", m);
    }
    return ok;
}

}  // namespace

RQX_GENERATOR("models", GenerateModels);
