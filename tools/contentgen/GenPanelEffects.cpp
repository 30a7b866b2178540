// The panel's effects (the descriptions are the hand-written "effects_desc"):
// a soft spark picture and three particle systems, the burst of a found
// hidden object ("panel_ispy_burst"), the trail of an object flying onto the
// notebook page ("panel_diary_trail") and the trail of an item flying into
// its slot ("panel_fly_trail"); and the scratch of a word crossed out
// ("crossout"); the ink stroke that crosses a word out, drawn across the
// notebook line in four frames by its clip "complete" ("reset": none).
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/files/cDirectory.h"
#include "engine/graphics/cParticleResource.h"
#include "engine/core/cStream.h"
#include "platform/gpu/Image.h"
#include "platform/gpu/ImageDecode.h"
#include "tools/contentgen/ContentFiles.h"
#include "tools/contentgen/Drawing.h"
#include "tools/contentgen/Generator.h"
#include "tools/contentgen/ModelWriter.h"
#include "tools/contentgen/Shapes.h"
#include "tools/contentgen/ParticleWriter.h"

namespace {

using platform::gpu::Image;

constexpr float kPiF = 3.14159265f;

bool WriteSystem(const std::string& path, const ParticleSystemData& d)
{
    const std::string bytes = contentgen::WriteParticleSystem(d);
    cMemoryStream check(bytes.data(), uint32_t(bytes.size()));
    ParticleSystemData back;
    if (!cParticleResource::ReadData(check, back)) {
        std::fprintf(stderr, "contentgen: %s does not read back\n", path.c_str());
        return false;
    }
    return contentgen::WriteBytes(path, bytes);
}

// A warm white spark: opaque in the middle, fading to nothing at the rim.
Image Spark(uint32_t size)
{
    Image img(size, size, 0);
    const float centre = (float(size) - 1.0f) * 0.5f;
    for (uint32_t y = 0; y < size; ++y)
        for (uint32_t x = 0; x < size; ++x) {
            const float dx = (float(x) - centre) / centre, dy = (float(y) - centre) / centre;
            const float r = std::sqrt(dx * dx + dy * dy);
            const float t = r >= 1.0f ? 0.0f : 1.0f - r;
            img.At(x, y) = uint32_t(std::lround(t * t * 255.0f)) << 24 | 0x00FFF4D0;
        }
    return img;
}

// Sparks flying out in every direction in the picture's plane, emitted for
// the first window seconds of the effect.
ParticleSystemData Sparks(int32_t burst, float period, float window, float lifetime, float speed, float size, float r,
                          float g, float b)
{
    ParticleSystemData d;
    d.burstCount = burst;
    d.emissionPeriod = period;
    d.spinScale = 1.0f;
    d.windowLength = window;
    d.lifetimeBase = lifetime;
    d.lifetimeVariation = 0.3f;
    d.speedBase = speed;
    d.speedVariation = 0.6f;
    d.sizeBase = size;
    d.sizeVariation = 0.4f;
    d.spinBase = 1;
    d.spinVariation = 0.5f;
    d.polarAngle = kPiF / 2;
    d.polarSpread = kPiF;
    d.azimuthSpread = kPiF;
    d.growTime = 0.05f;
    d.shrinkTime = lifetime * 0.5f;
    d.textureName = "panel_spark";
    d.colourKeys = {{0.0f, {1.0f, 1.0f, 1.0f, 1.0f}}, {0.4f, {0.9f, r, g, b}}, {1.0f, {0.0f, r, g, b}}};
    d.clips = {{"play", 2.0f, false}};
    return d;
}

// Four cells side by side, each a notebook line: empty, then a red stroke
// (it shows on the dark page and across the white words) a third, two
// thirds and all the way across.
Image Strike()
{
    constexpr float kCell = 256.0f;
    contentgen::Canvas c(1024, 32);
    for (int k = 1; k < 4; ++k) {
        const float x0 = float(k) * kCell + 4.0f;
        const float x1 = x0 + (kCell - 8.0f) * float(k) / 3.0f;
        c.Paint(contentgen::Stroke(x0, 17, x1, 15, 3.5f), 0xFFE0584A);
    }
    return std::move(c.img);
}

// A short dry scratch of a pen, 16-bit stereo 44100 Hz.
std::string Scratch()
{
    const int rate = 44100, frames = rate / 5;
    std::vector<int16_t> pcm;
    uint32_t noise = 12345;
    for (int i = 0; i < frames; ++i) {
        noise = noise * 1103515245u + 12345u;
        const double t = double(i) / rate;
        const double n = double(int32_t(noise >> 8) % 2000 - 1000) / 1000.0;
        const double v = n * std::sin(M_PI * t * 5.0) * (0.6 + 0.4 * std::sin(2 * M_PI * 90.0 * t));
        const auto s = int16_t(std::lround(v * 7000.0));
        pcm.push_back(s);
        pcm.push_back(s);
    }
    return contentgen::Wav(pcm);
}

bool GeneratePanelEffects(const contentgen::Context& ctx)
{
    const std::string dir = ctx.data + "/panel_effects";
    CreateDirectoryRecursive(dir);
    std::string png;
    bool ok = platform::gpu::EncodePng(Spark(32), true, png) && contentgen::WriteBytes(dir + "/panel_spark.png", png);
    // A puff where the object lay; trails as long as an object's flight.
    ok &= WriteSystem(dir + "/panel_ispy_burst.psys", Sparks(10, 0.05f, 0.15f, 0.6f, 6.0f, 20.0f, 1.0f, 0.85f, 0.3f));
    ok &= WriteSystem(dir + "/panel_diary_trail.psys", Sparks(3, 0.04f, 0.8f, 0.4f, 1.5f, 16.0f, 0.6f, 0.8f, 1.0f));
    ok &= WriteSystem(dir + "/panel_fly_trail.psys", Sparks(3, 0.04f, 1.0f, 0.4f, 1.0f, 16.0f, 1.0f, 0.95f, 0.6f));
    ok &= contentgen::WritePicture(dir + "/panel_diary_strike.png", Strike());
    {
        contentgen::ModelDesc strike = contentgen::CellQuad(270, 24, 0.25f, 1.0f, "panel_effects/panel_diary_strike.png");
        strike.frameWidth = 0.25f;
        strike.frameHeight = 1.0f;
        strike.frameCount = 4;
        strike.columns = 4;
        strike.textureClips = {{"complete", {0, 3, 0.3f, false}}, {"reset", {0, 0, 0, false}}};
        ok &= contentgen::WriteModelFile(dir + "/panel_diary_strike.model", strike);
    }
    CreateDirectoryRecursive(ctx.data + "/sounds");
    ok &= contentgen::WriteBytes(ctx.data + "/sounds/crossout.wav", Scratch());
    return ok;
}

} // namespace

RQX_GENERATOR("panel_effects", GeneratePanelEffects);
