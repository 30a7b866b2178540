// Pictures, models, motions and the sound of the shared boxes (OK, Yes/No,
// name entry) and of the two logo screens, in the studio's look (Drawing.h):
// the window with its frame and title band, buttons whose four looks
// (normal, hovered, pressed, disabled) sit in the quadrants of one picture
// with their label rendered in, the entry field, the veil that dims what lies
// behind a modal window, two logos with soft edges, and the short rising
// blip "menu_appear" that boxes play when they open. The fade the boxes'
// forms play ("form_fade") is the motions generator's.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/files/cDirectory.h"
#include "tools/contentgen/ContentFiles.h"
#include "tools/contentgen/Drawing.h"
#include "tools/contentgen/Generator.h"
#include "tools/contentgen/ModelWriter.h"

namespace {

using namespace contentgen;

// The developer's logo: a brass gear with a clock hand in lamplight over
// walnut, and the studio's name.
Image DeveloperLogo()
{
    Image img(512, 256);
    for (uint32_t y = 0; y < 256; ++y)
        for (uint32_t x = 0; x < 512; ++x) {
            const float dx = (float(x) - 256.0f) / 256.0f, dy = (float(y) - 96.0f) / 160.0f;
            const float glow = std::clamp(1.0f - std::sqrt(dx * dx + dy * dy), 0.0f, 1.0f);
            uint32_t c = Mix(look::kInk, Scale(look::kWalnut, 1.5f), glow);
            const float gx = float(x) + 0.5f - 256.0f, gy = float(y) + 0.5f - 92.0f;
            const float d = std::sqrt(gx * gx + gy * gy);
            const float tooth = std::cos(std::atan2(gy, gx) * 12.0f) > 0.1f ? 9.0f : 0.0f;
            const float body = std::clamp(62.0f + tooth - d, 0.0f, 1.0f) * std::clamp(d - 38.0f, 0.0f, 1.0f);
            if (body > 0)
                Blend(c, Scale(look::kBrass, 1.1f - 0.3f * gy / 70.0f), body);
            // The hand, from the hub towards two o'clock, and the hub.
            const float along = (gx * 0.7f - gy * 0.7f), across = std::fabs(gx * 0.7f + gy * 0.7f);
            if ((along > 0 && along < 34 && across < 2.5f) || d < 6.0f)
                Blend(c, look::kBrassLight, 1.0f);
            img.At(x, y) = c;
        }
    TextPainter serif("DejaVuSerif-Bold.ttf");
    serif.DrawOutlined(img, "Vostek's Games", 40, 256, 190, look::kCream, look::kInk, 2);
    SoftEdges(img, 40);
    return img;
}

// The publisher's logo: its own cool blue, a cut diamond and its name.
Image PublisherLogo()
{
    Image img(512, 256);
    for (uint32_t y = 0; y < 256; ++y)
        for (uint32_t x = 0; x < 512; ++x) {
            const float t = (float(x) + float(y)) / 768.0f;
            uint32_t c = Argb(0xFF, uint32_t(0x0C + 0x18 * t), uint32_t(0x1C + 0x30 * t), uint32_t(0x38 + 0x50 * t));
            const float dx = std::fabs(float(x) + 0.5f - 256.0f), dy = std::fabs(float(y) + 0.5f - 80.0f);
            const float edge = 50.0f - (dx + dy);
            if (edge > -1.0f)
                Blend(c, edge > 6.0f ? (float(x) < 256.0f ? 0xFF7FD4EE : 0xFF40A8D0) : 0xFFE8F6FF,
                      std::clamp(edge + 0.5f, 0.0f, 1.0f));
            img.At(x, y) = c;
        }
    TextPainter serif("DejaVuSerif-Bold.ttf");
    serif.DrawOutlined(img, "Quorin", 44, 256, 168, 0xFFEAF6FF, 0xFF06101E, 2);
    TextPainter sans("DejaVuSans.ttf");
    sans.Draw(img, "PUBLISHING", 16, 256, 204, 0xFFA8D8F0);
    SoftEdges(img, 40);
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
    bool ok = WritePicture(dir + "/box_panel.png", Window(480, 240, 56));
    ok &= WriteModelFile(dir + "/box_panel.model", TexturedQuad(0, 0, 480, 240, 0, {"boxes/box_panel.png"}));
    const struct {
        const char* name;
        const char* label;
        ButtonKind kind;
    } buttons[] = {{"ok", "OK", ButtonKind::Go}, {"cancel", "Cancel", ButtonKind::Stop}, {"yes", "Yes", ButtonKind::Go},
                   {"no", "No", ButtonKind::Stop}};
    for (const auto& b : buttons) {
        const std::string picture = std::string("boxes/box_button_") + b.name + ".png";
        ok &= WritePicture(ctx.data + "/" + picture, ButtonAtlas(text, b.label, b.kind, 128, 48, 22));
        ok &= WriteModelFile(dir + "/box_button_" + b.name + ".model", CellQuad(128, 48, 0.5f, 0.5f, picture));
    }
    // The entry across the window's face: a full name of the widest letters
    // (22 at 20 px, and the caret) fits on its line.
    ok &= WritePicture(dir + "/box_entry.png", EntryField(448, 36));
    ok &= WriteModelFile(dir + "/box_entry.model", TexturedQuad(0, 0, 448, 36, 0, {"boxes/box_entry.png"}));
    // Behind every modal window: the whole screen dimmed.
    ok &= WritePicture(dir + "/veil.png", Veil());
    ok &= WriteModelFile(dir + "/veil.model", TexturedQuad(0, 0, 1024, 768, 0, {"boxes/veil.png"}));
    // Areas texts are laid out in (never drawn: no picture).
    ok &= WriteModelFile(dir + "/box_title_area.model", TexturedQuad(0, 0, 440, 48, 0, {""}));
    ok &= WriteModelFile(dir + "/box_text_area.model", TexturedQuad(0, 0, 440, 80, 0, {""}));
    ok &= WriteModelFile(dir + "/box_entry_area.model", TexturedQuad(0, 0, 436, 36, 0, {""}));
    ok &= WriteModelFile(dir + "/box_note_area.model", TexturedQuad(0, 0, 440, 22, 0, {""}));

    const std::string logos = ctx.data + "/logos";
    CreateDirectoryRecursive(logos);
    ok &= WritePicture(logos + "/vosteks_logo.png", DeveloperLogo());
    ok &= WritePicture(logos + "/quorin_logo.png", PublisherLogo());
    ok &= WriteModelFile(logos + "/vosteks_logo.model", TexturedQuad(0, 0, 512, 256, 0, {"logos/vosteks_logo.png"}));
    ok &= WriteModelFile(logos + "/quorin_logo.model", TexturedQuad(0, 0, 512, 256, 0, {"logos/quorin_logo.png"}));

    CreateDirectoryRecursive(ctx.data + "/sounds");
    ok &= WriteBytes(ctx.data + "/sounds/menu_appear.wav", AppearBlip());
    return ok;
}

}  // namespace

RQX_GENERATOR("boxes", GenerateBoxes);
