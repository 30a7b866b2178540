// The sample game's particle systems and what they show, written through the
// psys writer: a soft round particle picture; a fountain that changes colour
// along the particles' lives; a burst that puffs out only in a short window
// at the start of its clip; a sparkle meant to be emitted over a model's
// surface, with the star model it is shown on. Every file is read back
// through the engine's readers before it is written.
#include <cmath>
#include <cstdio>
#include <string>

#include "engine/files/cDirectory.h"
#include "engine/core/cStream.h"
#include "engine/graphics/cModel.h"
#include "engine/graphics/cParticleResource.h"
#include "platform/gpu/Image.h"
#include "platform/gpu/ImageDecode.h"
#include "tools/contentgen/ContentFiles.h"
#include "tools/contentgen/Generator.h"
#include "tools/contentgen/ModelWriter.h"
#include "tools/contentgen/ParticleWriter.h"

namespace {

using platform::gpu::Image;

constexpr float kPiF = 3.14159265f;

using contentgen::WriteBytes;

// White, opaque in the middle and fading to nothing at the rim.
Image SoftDot(uint32_t size)
{
    Image img(size, size, 0);
    const float centre = (float(size) - 1.0f) * 0.5f;
    for (uint32_t y = 0; y < size; ++y)
        for (uint32_t x = 0; x < size; ++x) {
            const float dx = (float(x) - centre) / centre, dy = (float(y) - centre) / centre;
            const float r = std::sqrt(dx * dx + dy * dy);
            const float t = r >= 1.0f ? 0.0f : 1.0f - r;
            const float a = t * t * (3.0f - 2.0f * t);  // smooth from the rim in
            img.At(x, y) = uint32_t(std::lround(a * 255.0f)) << 24 | 0x00FFFFFF;
        }
    return img;
}

bool WriteSystem(const std::string& path, const ParticleSystemData& d)
{
    const std::string bytes = contentgen::WriteParticleSystem(d);
    cMemoryStream check(bytes.data(), uint32_t(bytes.size()));
    ParticleSystemData back;
    if (!cParticleResource::ReadData(check, back) || back.clips.size() != d.clips.size()) {
        std::fprintf(stderr, "contentgen: %s does not read back\n", path.c_str());
        return false;
    }
    return WriteBytes(path, bytes);
}

// A five-pointed star of radius 120 around the model's origin, white, drawn
// with the particle picture's colour; ten triangles from the centre.
contentgen::ModelDesc Star()
{
    using namespace contentgen;
    ModelDesc m;
    m.vertexFormat = kTexturedVertexFormat;
    std::vector<TexturedVertex> vertices = {{0, 0, 0, 0xFFFFE080, 0.5f, 0.5f}};
    for (int i = 0; i < 10; ++i) {
        const float angle = kPiF / 2 + float(i) * kPiF / 5;
        const float radius = i % 2 == 0 ? 120.0f : 50.0f;
        const float x = radius * std::cos(angle), y = radius * std::sin(angle);
        vertices.push_back({x, y, 0, 0xFFFFE080, 0.5f + x / 240.0f, 0.5f - y / 240.0f});
        BoxAddPoint(m.box, vector3(x, y, 0));
    }
    AppendVertices(m, vertices);
    for (uint16_t i = 0; i < 10; ++i) {
        // Clockwise as the game's cameras see it.
        m.indices.insert(m.indices.end(), {0, uint16_t(1 + (i + 1) % 10), uint16_t(1 + i)});
    }
    ModelMaterial material;
    material.triangleCount = 10;
    m.materials.push_back(material);
    return m;
}

bool GenerateParticles(const contentgen::Context& ctx)
{
    const std::string dir = ctx.data + "/particles";
    CreateDirectoryRecursive(dir);
    bool ok = true;
    {
        std::string png;
        ok &= platform::gpu::EncodePng(SoftDot(32), true, png) && WriteBytes(dir + "/sample_particle.png", png);
    }

    // A fountain: drops thrown up in a narrow cone fall back under gravity,
    // pale blue turning white at the top and fading out deep blue.
    {
        ParticleSystemData d;
        d.burstCount = 4;
        d.emissionPeriod = 0.05f;
        d.spinScale = 1.0f;
        d.windowStart = 0.0f;
        d.windowLength = 2.0f;
        d.lifetimeBase = 1.5f;
        d.lifetimeVariation = 0.15f;
        d.speedBase = 40.0f;
        d.speedVariation = 0.15f;
        d.sizeBase = 14.0f;
        d.sizeVariation = 0.3f;
        d.polarAngle = 0.0f;
        d.polarSpread = 0.3f;
        d.azimuth = 0.0f;
        d.azimuthSpread = kPiF;
        d.acceleration[1] = -0.2f;
        d.growTime = 0.1f;
        d.shrinkTime = 0.4f;
        d.textureName = "sample_particle";
        d.colourKeys = {{0.0f, {0.9f, 0.6f, 0.8f, 1.0f}},
                        {0.4f, {1.0f, 1.0f, 1.0f, 1.0f}},
                        {1.0f, {0.0f, 0.1f, 0.2f, 0.9f}}};
        d.clips = {{"play", 2.0f, true}};
        ok &= WriteSystem(dir + "/sample_fountain.psys", d);
    }

    // A burst: a puff of spinning sparks only in the first 0.15 s of each
    // 1.5 s clip, yellow to orange to a transparent red.
    {
        ParticleSystemData d;
        d.burstCount = 30;
        d.emissionPeriod = 0.1f;
        d.spinScale = 1.0f;
        d.windowStart = 0.0f;
        d.windowLength = 0.15f;
        d.lifetimeBase = 0.8f;
        d.lifetimeVariation = 0.3f;
        d.speedBase = 25.0f;
        d.speedVariation = 0.5f;
        d.sizeBase = 18.0f;
        d.sizeVariation = 0.4f;
        d.spinBase = 2;
        d.spinVariation = 0.5f;
        d.angleBase = 1.0f;
        d.angleVariation = 1.0f;
        d.polarAngle = kPiF / 2;
        d.polarSpread = kPiF / 2;
        d.azimuth = 0.0f;
        d.azimuthSpread = kPiF;
        d.acceleration[1] = -0.05f;
        d.growTime = 0.05f;
        d.shrinkTime = 0.3f;
        d.textureName = "sample_particle";
        d.colourKeys = {{0.0f, {1.0f, 1.0f, 1.0f, 0.5f}},
                        {0.3f, {1.0f, 1.0f, 0.6f, 0.1f}},
                        {1.0f, {0.0f, 0.8f, 0.1f, 0.0f}}};
        d.clips = {{"play", 1.5f, true}, {"once", 1.5f, false}};
        ok &= WriteSystem(dir + "/sample_burst.psys", d);
    }

    // A sparkle over a model's surface (its owner gives it the model as its
    // shape): slow glints that twinkle in and out.
    {
        ParticleSystemData d;
        d.burstCount = 3;
        d.emissionPeriod = 0.08f;
        d.spinScale = 2.0f;
        d.windowStart = 0.0f;
        d.windowLength = 3.0f;
        d.lifetimeBase = 0.9f;
        d.lifetimeVariation = 0.3f;
        d.speedBase = 1.5f;
        d.speedVariation = 0.5f;
        d.sizeBase = 16.0f;
        d.sizeVariation = 0.5f;
        d.spinBase = 1;
        d.spinVariation = 0.3f;
        d.polarAngle = 0.0f;
        d.polarSpread = kPiF;
        d.azimuthSpread = kPiF;
        d.growTime = 0.3f;
        d.shrinkTime = 0.5f;
        d.textureName = "sample_particle";
        d.colourKeys = {{0.0f, {1.0f, 1.0f, 1.0f, 0.8f}}, {1.0f, {0.6f, 1.0f, 0.9f, 0.4f}}};
        d.clips = {{"play", 3.0f, true}};
        ok &= WriteSystem(dir + "/sample_sparkle.psys", d);

        const std::string bytes = contentgen::WriteModel(Star());
        cMemoryStream check(bytes.data(), uint32_t(bytes.size()));
        cModel model;
        if (!model.Load(check, "sample_star")) {
            std::fprintf(stderr, "contentgen: the star model does not read back\n");
            ok = false;
        } else {
            ok &= WriteBytes(dir + "/sample_star.model", bytes);
        }
    }
    return ok;
}

}  // namespace

RQX_GENERATOR("particles", GenerateParticles);
