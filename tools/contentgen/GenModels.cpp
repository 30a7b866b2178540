// The sample game's models and their pictures, written through the model
// writer: a textured quad, a quad of three materials with their own
// textures, a quad stepping through a grid of texture frames, a quad drawn
// with the two-pass effect, a quad that breathes through morph keys and a
// strip skinned to a chain of three bones. Every model is read back through
// the engine's model reader before it is written.
#include <cmath>
#include <string>

#include "engine/files/cDirectory.h"
#include "engine/graphics/cModel.h"
#include "platform/gpu/Image.h"
#include "tools/contentgen/ContentFiles.h"
#include "tools/contentgen/Generator.h"
#include "tools/contentgen/ModelWriter.h"

namespace {

using platform::gpu::Image;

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

// A quad whose top edge rises and falls through three morph keys (times 0,
// 1, 2), with a colour channel that the animator leaves alone; clip "breathe".
contentgen::ModelDesc Breathing()
{
    contentgen::ModelDesc m = contentgen::TexturedQuad(0, 0, 128, 128, 0, {"models/sample_green.png"});
    m.box = cBoundingBox(0, 0, 0, 128, 160, 0);
    MorphChannel positions;
    positions.component = 0;
    for (float top : {128.0f, 160.0f, 128.0f})
        positions.keys.push_back({{0, 0, 0}, {0, top, 0}, {128, top, 0}, {128, 0, 0}});
    MorphChannel colours;
    colours.component = 2;
    colours.keys.assign(3, std::vector<vector3>(4, vector3(1, 1, 1)));
    m.morphChannels = {positions, colours};
    m.morphKeyTimes = {0, 1, 2};
    m.morphClips = {{"breathe", {0, 2, 2.0f, true}}};
    return m;
}

// A strip of four quads, 32 wide and 128 high, skinned to "root" -> "middle"
// -> "tip": the bottom row has no weights and stays put, the middle bends
// about its joint at y 64, the tip stretches and shifts; clip "sway" over
// key times 0, 1, 2 (its length is the float parameter "sway_length").
contentgen::ModelDesc Chain()
{
    using namespace contentgen;
    ModelDesc m;
    m.vertexFormat = kTexturedVertexFormat;
    m.box = cBoundingBox(-64, 0, 0, 96, 160, 0);
    std::vector<TexturedVertex> vertices;
    for (int row = 0; row <= 4; ++row)
        for (int column = 0; column <= 1; ++column)
            vertices.push_back({32.0f * column, 32.0f * row, 0, 0xFFFFFFFF, float(column), 1.0f - row / 4.0f});
    AppendVertices(m, vertices);
    for (uint16_t row = 0; row < 4; ++row) {
        const uint16_t a = uint16_t(row * 2), b = uint16_t(a + 2);
        m.indices.insert(m.indices.end(), {a, b, uint16_t(b + 1), uint16_t(b + 1), uint16_t(a + 1), a});
    }
    ModelMaterial material;
    material.triangleCount = 8;
    material.textureNames = {"models/sample_crate.png"};
    m.materials = {material};

    m.boneNames = {"root", "middle", "tip"};
    auto offset = [](float y) {
        matrix t;
        const float by[3] = {0, -y, 0};
        MatrixTranslation(t, by);
        return t;
    };
    SkinRecord root, middle, tip;
    root.boneName = "root";
    root.weights = {{2, 1.0f}, {3, 1.0f}, {4, 0.5f}, {5, 0.5f}};
    middle.boneName = "middle";
    middle.weights = {{4, 0.5f}, {5, 0.5f}, {6, 1.0f}, {7, 1.0f}};
    middle.offset = offset(64);
    tip.boneName = "tip";
    tip.weights = {{8, 1.0f}, {9, 1.0f}};
    tip.offset = offset(128);
    m.skins = {root, middle, tip};
    BoneRecord rootBone, middleBone, tipBone;
    rootBone.name = "root";
    rootBone.skinIndex = 0;
    middleBone.name = "middle";
    middleBone.skinIndex = 1;
    tipBone.name = "tip";
    tipBone.skinIndex = 2;
    middleBone.children = {tipBone};
    rootBone.children = {middleBone};
    m.boneTree = {rootBone};
    m.skeletalClips = {{"sway", {"sway_length", 0, 2}}};
    m.skeletalKeyTimes = {0, 1, 2};

    auto turn = [](float degrees) {
        const float half = degrees * 3.14159265f / 360.0f;
        return quaternion(0, 0, std::sin(half), std::cos(half));
    };
    BoneTrack rootTrack;  // the base slides a little
    rootTrack.boneName = "root";
    rootTrack.translationKeys = {{0, 0, 0}, {4, 0, 0}, {0, 0, 0}};
    BoneTrack middleTrack;  // bends about its joint
    middleTrack.boneName = "middle";
    middleTrack.rotationKeys = {turn(0), turn(25), turn(0)};
    middleTrack.translationKeys = {{0, 64, 0}, {0, 64, 0}, {0, 64, 0}};
    BoneTrack tipTrack;  // stretches and leans
    tipTrack.boneName = "tip";
    tipTrack.scaleKeys = {{1, 1, 1}, {1, 1.25f, 1}, {1, 1, 1}};
    tipTrack.translationKeys = {{0, 64, 0}, {6, 64, 0}, {0, 64, 0}};
    m.boneTracks = {rootTrack, middleTrack, tipTrack};
    return m;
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
    ok &= WriteModelFile(dir + "/sample_morph.model", Breathing());
    ok &= WriteModelFile(dir + "/sample_chain.model", Chain());
    return ok;
}

}  // namespace

RQX_GENERATOR("models", GenerateModels);
