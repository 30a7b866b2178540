// Pictures, models, motions and the sound of the shared boxes (OK, Yes/No,
// name entry) and of the two logo screens: panels with gradients and a rim,
// buttons whose four looks (normal, hovered, pressed, disabled) sit in the
// quadrants of one picture with their label rendered in, the entry field,
// two logos of shapes and rendered text, the fade that forms play
// ("appear", a looping or one-shot "working", "disappear" as colour keys),
// and the short rising blip "menu_appear" that boxes play when they open.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/files/cDirectory.h"
#include "engine/scene/cMotionResource.h"
#include "tools/contentgen/ContentFiles.h"
#include "tools/contentgen/Drawing.h"
#include "tools/contentgen/Generator.h"
#include "tools/contentgen/ModelWriter.h"
#include "tools/contentgen/MotionWriter.h"

namespace {

using namespace contentgen;

// A slate-blue window, lighter at the top, with a gold rim and a title band.
Image Panel(uint32_t w, uint32_t h)
{
    Image img(w, h);
    for (uint32_t y = 0; y < h; ++y)
        for (uint32_t x = 0; x < w; ++x) {
            const bool rim = x < 4 || y < 4 || x >= w - 4 || y >= h - 4;
            const bool band = y >= 8 && y < 56 && x >= 8 && x < w - 8;
            const uint32_t shade = 0x58 - (0x38 * y) / h;
            uint32_t c = Argb(0xF0, shade / 2, shade, shade + 0x40);
            if (band)
                c = Argb(0xFF, 0x20, 0x30 + (y - 8), 0x70 + (y - 8));
            img.At(x, y) = rim ? 0xFFD8B048 : c;
        }
    return img;
}

// Four looks of a button in the quadrants (normal, hovered / pressed,
// disabled), each a rounded bar with the label.
Image ButtonAtlas(TextPainter& text, const std::string& label, uint32_t body)
{
    return LabelledButtonAtlas(text, label, body, ButtonStyle{});
}

// The entry field: a dark inset line with a light lower edge.
Image EntryField(uint32_t w, uint32_t h)
{
    Image img(w, h, 0xFF101820);
    for (uint32_t x = 0; x < w; ++x) {
        img.At(x, 0) = img.At(x, 1) = 0xFF000000;
        img.At(x, h - 1) = img.At(x, h - 2) = 0xFF8090A0;
    }
    return img;
}

// The developer's logo: rings over a warm radial glow, and a line of text.
Image DeveloperLogo(TextPainter& text)
{
    Image img(512, 256);
    for (uint32_t y = 0; y < 256; ++y)
        for (uint32_t x = 0; x < 512; ++x) {
            const float dx = (float(x) - 256.0f) / 256.0f, dy = (float(y) - 100.0f) / 128.0f;
            const float d = std::sqrt(dx * dx + dy * dy);
            const float glow = std::max(0.0f, 1.0f - d);
            img.At(x, y) = Argb(0xFF, uint32_t(0x30 + 0xA0 * glow), uint32_t(0x18 + 0x60 * glow), uint32_t(0x10 + 0x20 * glow));
            const float r = std::sqrt((float(x) - 256.0f) * (float(x) - 256.0f) + (float(y) - 96.0f) * (float(y) - 96.0f));
            for (float ring : {30.0f, 48.0f, 66.0f})
                if (std::fabs(r - ring) < 3.0f)
                    img.At(x, y) = 0xFFFFE0A0;
        }
    text.Draw(img, "made by the studio", 30, 256, 208, 0xFFFFF0D0);
    return img;
}

// The publisher's logo: a cool diagonal gradient, a diamond and text.
Image PublisherLogo(TextPainter& text)
{
    Image img(512, 256);
    for (uint32_t y = 0; y < 256; ++y)
        for (uint32_t x = 0; x < 512; ++x) {
            const float t = (float(x) + float(y)) / 768.0f;
            img.At(x, y) = Argb(0xFF, uint32_t(0x10 + 0x30 * t), uint32_t(0x30 + 0x50 * t), uint32_t(0x60 + 0x80 * t));
            const int dx = std::abs(int(x) - 256), dy = std::abs(int(y) - 90);
            if (dx + dy < 60)
                img.At(x, y) = dx + dy < 52 ? 0xFF40C0E0 : 0xFFFFFFFF;
        }
    text.Draw(img, "brought to you by", 30, 256, 200, 0xFFE0F4FF);
    return img;
}

// 0.18 s: a soft sine gliding up a fifth, 16-bit stereo 44100 Hz.
std::string AppearBlip()
{
    const int rate = 44100, frames = rate * 18 / 100;
    std::vector<int16_t> pcm;
    double phase = 0;
    for (int i = 0; i < frames; ++i) {
        const double t = double(i) / frames;
        const double hz = 660.0 * (1.0 + 0.5 * t);
        phase += 2 * 3.14159265358979 * hz / rate;
        const double envelope = std::min(1.0, t * 20.0) * (1.0 - t);
        const auto s = int16_t(std::lround(std::sin(phase) * envelope * 9000.0));
        pcm.push_back(s);
        pcm.push_back(s);
    }
    return Wav(pcm);
}

bool GenerateBoxes(const contentgen::Context& ctx)
{
    TextPainter text;
    if (!text.Ok())
        return false;
    const std::string dir = ctx.data + "/boxes";
    CreateDirectoryRecursive(dir);
    bool ok = WritePicture(dir + "/box_panel.png", Panel(512, 256));
    ok &= WriteModelFile(dir + "/box_panel.model", TexturedQuad(0, 0, 480, 240, 0, {"boxes/box_panel.png"}));
    const struct {
        const char* name;
        const char* label;
        uint32_t body;
    } buttons[] = {{"ok", "OK", 0xFF2E7D32}, {"cancel", "Cancel", 0xFF8E2A2A}, {"yes", "Yes", 0xFF2E7D32},
                   {"no", "No", 0xFF8E2A2A}};
    for (const auto& b : buttons) {
        const std::string picture = std::string("boxes/box_button_") + b.name + ".png";
        ok &= WritePicture(ctx.data + "/" + picture, ButtonAtlas(text, b.label, b.body));
        ok &= WriteModelFile(dir + "/box_button_" + b.name + ".model", CellQuad(128, 48, 0.5f, 0.5f, picture));
    }
    ok &= WritePicture(dir + "/box_entry.png", EntryField(256, 32));
    ok &= WriteModelFile(dir + "/box_entry.model", TexturedQuad(0, 0, 400, 36, 0, {"boxes/box_entry.png"}));
    // Areas texts are laid out in (never drawn: no picture).
    ok &= WriteModelFile(dir + "/box_title_area.model", TexturedQuad(0, 0, 440, 48, 0, {""}));
    ok &= WriteModelFile(dir + "/box_text_area.model", TexturedQuad(0, 0, 440, 80, 0, {""}));
    ok &= WriteModelFile(dir + "/box_entry_area.model", TexturedQuad(0, 0, 384, 36, 0, {""}));

    const std::string logos = ctx.data + "/logos";
    CreateDirectoryRecursive(logos);
    ok &= WritePicture(logos + "/vosteks_logo.png", DeveloperLogo(text));
    ok &= WritePicture(logos + "/quorin_logo.png", PublisherLogo(text));
    ok &= WriteModelFile(logos + "/vosteks_logo.model", TexturedQuad(0, 0, 512, 256, 0, {"logos/vosteks_logo.png"}));
    ok &= WriteModelFile(logos + "/quorin_logo.model", TexturedQuad(0, 0, 512, 256, 0, {"logos/quorin_logo.png"}));

    CreateDirectoryRecursive(ctx.data + "/motions");
    // White at alphas 0, 1, 1, 0 one second apart: "appear" is keys 0-1,
    // "working" 1-2 and "disappear" 2-3; scenes give the clips their lengths.
    // The motions generator writes the same file: either makes it.
    ok &= WriteMotionFile(ctx.data + "/motions/form_fade.motion", WhiteFade({0, 1, 1, 0}));

    CreateDirectoryRecursive(ctx.data + "/sounds");
    ok &= WriteBytes(ctx.data + "/sounds/menu_appear.wav", AppearBlip());
    return ok;
}

}  // namespace

RQX_GENERATOR("boxes", GenerateBoxes);
