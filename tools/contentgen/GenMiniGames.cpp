// What every puzzle shares: the frame "border" around a puzzle (a brass
// frame with a transparent middle and a dark band along its foot for the
// description), its round close button and its "Skip" button (four looks
// each), the bar that fills under the skip button ("fill", then a golden
// "complete"), the area the description is laid out in, the overlay that
// celebrates a solved puzzle (a red plaque "Solved!" on a golden star that
// grows in, holds and fades) and the victory chime.
#include <algorithm>
#include <cmath>
#include <string>

#include "engine/files/cDirectory.h"
#include "tools/contentgen/ContentFiles.h"
#include "tools/contentgen/Drawing.h"
#include "tools/contentgen/Generator.h"
#include "tools/contentgen/MotionWriter.h"
#include "tools/contentgen/PuzzleContent.h"
#include "tools/contentgen/SoundSynth.h"

namespace {

using namespace contentgen;


// The frame's size and the width of its brass, the height of its foot band.
constexpr uint32_t kFrameW = 832, kFrameH = 672, kBrass = 18, kBand = 72;

// Brass all round (rivets at the corners), a dark band above the foot, and
// nothing inside.
Image Frame()
{
    Image img(kFrameW, kFrameH, 0);
    const float w = float(kFrameW), h = float(kFrameH), b = float(kBrass);
    FillMetal(img, 0, 0, w, h, 0xFF6A4A18, 0xFFE8C870, 7);
    // The inside cleared again: the puzzle shows through.
    for (uint32_t y = kBrass; y < kFrameH - kBrass - kBand; ++y)
        for (uint32_t x = kBrass; x < kFrameW - kBrass; ++x)
            img.At(x, y) = 0;
    // The band: dark walnut with a thin light rule on top.
    FillRect(img, b, h - b - float(kBand), w - b, h - b, 0xFF2A1A10);
    FillRect(img, b, h - b - float(kBand), w - b, h - b - float(kBand) + 2, 0xFFB89050);
    // An inner shadow line and the outer rim.
    for (float inset : {1.0f, b - 2})
        for (float t = 0; t < 2; t += 1) {
            FillRect(img, inset + t, inset + t, w - inset - t, inset + t + 1, 0xFF3A2808);
            FillRect(img, inset + t, h - inset - t - 1, w - inset - t, h - inset - t, 0xFF3A2808);
            FillRect(img, inset + t, inset + t, inset + t + 1, h - inset - t, 0xFF3A2808);
            FillRect(img, w - inset - t - 1, inset + t, w - inset - t, h - inset - t, 0xFF3A2808);
        }
    for (float x : {b / 2, w - b / 2})
        for (float y : {b / 2, h - b / 2}) {
            FillCircle(img, x, y, 5, 0xFF4A3410);
            FillCircle(img, x - 1, y - 1, 3, 0xFFFFF0B0);
        }
    return img;
}

// Four 64 x 64 looks (normal, hovered / pressed, disabled): a red disc with a white cross.
Image CloseAtlas()
{
    Image img(128, 128, 0);
    const uint32_t bodies[4] = {0xFFB02020, 0xFFE04040, 0xFF701010, 0xFF707070};
    for (int look = 0; look < 4; ++look) {
        const float ox = float(look % 2) * 64, oy = float(look / 2) * 64;
        FillCircle(img, ox + 32, oy + 32, 28, 0xFF3A1008);
        FillCircle(img, ox + 32, oy + 32, 25, bodies[look]);
        FillCircle(img, ox + 28, oy + 26, 10, look == 3 ? 0x30FFFFFF : 0x50FFFFFF);
        const uint32_t cross = look == 3 ? 0xFFB0B0B0 : 0xFFFFF4E8;
        DrawLine(img, ox + 21, oy + 21, ox + 43, oy + 43, 6, cross);
        DrawLine(img, ox + 43, oy + 21, ox + 21, oy + 43, 6, cross);
    }
    return img;
}

// A bar that glows from amber to gold along its length.
Image FillBar()
{
    Image img(128, 8, 0);
    for (uint32_t x = 0; x < 128; ++x)
        for (uint32_t y = 0; y < 8; ++y) {
            const uint32_t edge = y == 0 || y == 7 ? 0x40 : 0;
            img.At(x, y) = Argb(0xFF, 0xF0 - edge, 0x90 + x / 3 - edge / 2, 0x20);
        }
    return img;
}

// A red plaque with "Solved!" on a golden sixteen-point star.
Image Banner(TextPainter& text)
{
    Image img(320, 160, 0);
    const float cx = 160, cy = 80;
    for (uint32_t y = 0; y < 160; ++y)
        for (uint32_t x = 0; x < 320; ++x) {
            const float dx = (float(x) - cx) / 1.9f, dy = float(y) - cy;
            const float a = std::atan2(dy, dx);
            const float r = std::hypot(dx, dy);
            const float star = 62 + 16 * float(std::cos(16 * a));
            if (r < star)
                Blend(img.At(x, y), Argb(0xFF, 0xF8, uint32_t(0xC0 + 0x30 * (1 - r / 80)), 0x30),
                      std::clamp(star - r, 0.0f, 1.0f));
        }
    FillLitBar(img, 50, 40, 220, 80, 0xFF8E1E1E, 16);
    FillRect(img, 60, 48, 260, 50, 0x60FFFFFF);
    text.Draw(img, "Solved!", 40, int(cx), int(cy), 0xFFFFF4D8);
    return img;
}

// C5 E5 G5 C6 rising on a bell, then the chord rings out: 1.3 s.
std::vector<int16_t> VictoryChime()
{
    Track track = SilentTrack(1.3);
    const std::vector<double> bell = {1.0, 0.0, 0.4, 0.0, 0.15, 0.0, 0.06};
    const int notes[4] = {72, 76, 79, 84};
    for (int i = 0; i < 4; ++i)
        AddNote(track, 0.12 * i, 1.3 - 0.12 * i, NoteHz(notes[i]), 0.45, 0.3 + 0.13 * i, 0.004, 2.5, bell);
    return ToPcm16(track, 0.7);
}

// A short high beep: a piece accepted, 0.15 s.
std::vector<int16_t> Bip()
{
    Track track = SilentTrack(0.15);
    AddNote(track, 0.0, 0.15, 1760.0, 0.4, 0.5, 0.002, 18.0, {1.0, 0.0, 0.2});
    return ToPcm16(track, 0.6);
}

// A stone lifted and set down: a dull knock and a short scrape, 0.3 s.
std::vector<int16_t> StoneTake()
{
    Track track = SilentTrack(0.3);
    AddNoise(track, 0.0, 0.25, 0.6, 14.0, 0.85, 977);
    AddNote(track, 0.0, 0.2, 110.0, 0.5, 0.5, 0.002, 20.0, {1.0, 0.4, 0.2});
    return ToPcm16(track, 0.7);
}

bool GenerateMiniGames(const Context& ctx)
{
    TextPainter text;
    if (!text.Ok())
        return false;
    const std::string dir = ctx.data + "/minigames/common";
    const std::string rel = "minigames/common/";
    CreateDirectoryRecursive(dir);
    bool ok = WritePicture(dir + "/minigame_border.png", PowerOfTwo(Frame()));
    ok &= WriteModelFile(dir + "/minigame_border.model", PictureQuad(0, 0, kFrameW, kFrameH, rel + "minigame_border.png"));
    ok &= WritePicture(dir + "/minigame_close.png", CloseAtlas());
    ok &= WriteModelFile(dir + "/minigame_close.model", CellQuad(48, 48, 0.5f, 0.5f, rel + "minigame_close.png"));
    ok &= WritePicture(dir + "/minigame_skip.png", ButtonAtlas(text, "Skip", ButtonKind::Go, 128, 64, 26));
    // The 128 x 64 look at 7/8 of its size.
    ok &= WriteModelFile(dir + "/minigame_skip.model", CellQuad(112, 56, 0.5f, 0.5f, rel + "minigame_skip.png"));
    ok &= WritePicture(dir + "/minigame_fill.png", FillBar());
    ok &= WriteModelFile(dir + "/minigame_fill.model", TexturedQuad(0, 0, 100, 5, 0, {rel + "minigame_fill.png"}));
    // Where the description is laid out (never drawn: no picture).
    ok &= WriteModelFile(dir + "/minigame_description_area.model", TexturedQuad(0, 0, 640, 48, 0, {""}));

    // The fill bar grows from nothing to its length (keys 0-1, "fill"), then
    // turns gold (keys 1-2, "complete": the scenes give it no length, so it
    // never holds up a puzzle's input). Scale offsets on the base scale of 1.
    MotionData fill;
    fill.scales = {MotionKeyOf(-1, 0, 0), MotionKeyOf(0, 0, 0), MotionKeyOf(0, 0, 0)};
    fill.colours = {MotionKeyOf(1, 1, 1, 1), MotionKeyOf(1, 1, 1, 1), MotionKeyOf(1, 0.9f, 0.45f, 1)};
    fill.keyTimes = {0, 1, 2};
    ok &= WriteMotionFile(dir + "/minigame_fill_grow.motion", fill);

    // The overlay, centred on its model's origin: grows in and appears (0-1),
    // holds (1-2), swells a little and fades (2-3).
    ok &= WritePicture(dir + "/minigame_banner.png", PowerOfTwo(Banner(text)));
    ok &= WriteModelFile(dir + "/minigame_banner.model", PictureQuad(-160, -80, 320, 160, rel + "minigame_banner.png"));
    MotionData banner;
    banner.scales = {MotionKeyOf(-0.6f, -0.6f, 0), MotionKeyOf(0, 0, 0), MotionKeyOf(0, 0, 0), MotionKeyOf(0.15f, 0.15f, 0)};
    banner.colours = {MotionKeyOf(1, 1, 1, 0), MotionKeyOf(1, 1, 1, 1), MotionKeyOf(1, 1, 1, 1), MotionKeyOf(1, 1, 1, 0)};
    banner.keyTimes = {0, 1, 2, 3};
    ok &= WriteMotionFile(dir + "/minigame_banner_show.motion", banner);

    CreateDirectoryRecursive(ctx.data + "/sounds");
    ok &= WriteBytes(ctx.data + "/sounds/victory.wav", Wav(VictoryChime()));
    // The puzzles' shared sounds: a piece accepted (a wrong move's "error" is
    // the rollers', a plug's "connect" the skull's; each file has one writer,
    // as the generators run side by side).
    ok &= WriteBytes(ctx.data + "/sounds/bip.wav", Wav(Bip()));
    ok &= WriteBytes(ctx.data + "/sounds/stone_take.wav", Wav(StoneTake()));
    return ok;
}

} // namespace

RQX_GENERATOR("minigames", GenerateMiniGames);
