// The conversations' art and the workshop's small life: the two speakers
// (the heroine and Pip the parrot) as framed portraits that slide in from
// the sides with a speech bubble each, the parrot on its perch in the
// workshop as two idle pictures its character set picks between, the glow
// under a hovered toolbox or lamp with its sparkle, and the workshop's
// ambient ticks and creaks.
#include <cmath>
#include <string>
#include <vector>

#include "engine/files/cDirectory.h"
#include "tools/contentgen/ContentFiles.h"
#include "tools/contentgen/Drawing.h"
#include "tools/contentgen/Generator.h"
#include "tools/contentgen/ModelWriter.h"
#include "tools/contentgen/MotionWriter.h"
#include "tools/contentgen/ParticleWriter.h"
#include "tools/contentgen/Shapes.h"
#include "tools/contentgen/SoundSynth.h"
#include "tools/contentgen/StoryArt.h"

namespace {

using namespace contentgen;

constexpr uint32_t kFrame = 0xFF4A2E16;
constexpr uint32_t kBrassTrim = 0xFFC8A040;

// A portrait in a walnut frame with a brass line: the sitter drawn by paint.
Image Portrait(uint32_t backdrop, const std::function<void(Canvas&)>& sitter)
{
    Canvas c(256, 320);
    c.Paint(Box(2, 2, 254, 318, 14), kFrame, Grain(-1, 0.6f));
    c.Paint(Box(14, 14, 242, 306, 8), kBrassTrim);
    c.Paint(Box(20, 20, 236, 300, 6), backdrop, [](float, float y) { return 1.15f - 0.3f * y / 320.0f; });
    sitter(c);
    return std::move(c.img);
}

void Heroine(Canvas& c)
{
    // Shoulders in a blue coat, a pale face, dark hair tied back.
    c.Paint(Box(40, 230, 216, 300, 40), 0xFF2E4C8C);
    c.Paint(Box(112, 196, 144, 240, 8), 0xFFE8C4A0);
    c.Paint(Circle(128, 140, 62), 0xFF3A2214);
    c.Paint(Circle(128, 156, 50), 0xFFF0D0B0);
    c.Paint(Box(76, 90, 180, 126, 20), 0xFF3A2214);
    c.Paint(Circle(108, 152, 6), 0xFF2A2A40);
    c.Paint(Circle(148, 152, 6), 0xFF2A2A40);
    c.Paint(Stroke(114, 184, 142, 184, 3), 0xFFB04040);
}

// Pip: a green parrot with a red face and a hooked yellow beak.
void Parrot(Canvas& c, float dx, float dy, bool eyeOpen)
{
    c.Paint(Circle(128 + dx, 200 + dy, 64), 0xFF2E9A3A, [](float x, float) { return 0.8f + 0.4f * x / 256.0f; });
    c.Paint(Stroke(100 + dx, 250 + dy, 80 + dx, 300 + dy, 16), 0xFF1E7A2A);
    c.Paint(Circle(132 + dx, 118 + dy, 46), 0xFFD0302A);
    c.Paint(Circle(170 + dx, 124 + dy, 16), 0xFFF0C030);
    c.Paint(Circle(182 + dx, 138 + dy, 8), 0xFFF0C030);
    c.Paint(Circle(140 + dx, 106 + dy, 11), 0xFFFFFFFF);
    if (eyeOpen)
        c.Paint(Circle(142 + dx, 106 + dy, 6), 0xFF101010);
    else
        c.Paint(Stroke(131 + dx, 106 + dy, 151 + dx, 106 + dy, 3), 0xFF101010);
}

// The speech bubble: dark walnut with a brass rim (the white text reads on
// it, as on the game's other windows) and a tail pointing down to the
// speaker's side (tailLeft: the tail near its left end); height 192 for the
// 440 x 165 bubble, 184 for the rooms' 390 x 140 one.
Image Bubble(bool tailLeft, float height = 192)
{
    Canvas c(512, uint32_t(height));
    const float tx = tailLeft ? 70.0f : 442.0f;
    const float foot = height - 42;
    c.Paint(Box(4, 4, 508, foot + 6, 36), kBrassTrim);
    c.Paint(Stroke(tx, foot, tx + (tailLeft ? -40.0f : 40.0f), height - 4, 14), kBrassTrim);
    c.Paint(Box(10, 10, 502, foot, 30), 0xF02A1C10);
    c.Paint(Stroke(tx, foot - 6, tx + (tailLeft ? -36.0f : 36.0f), height - 12, 8), 0xF02A1C10);
    return std::move(c.img);
}

// Where Pip's talk stands in each room (logical screen, y upwards; each
// place is a picture's lower left corner): the portraits, at 0.56 of their
// size (112 x 140), slide in from the side given by off and stop at on; the
// bubble (390 x 140), the one the speaker of the line shows, stands at its
// place. Each room's talk keeps clear of Pip on his perch, of what the talk
// is about (the room's locks, puzzles, lamps and ways on) and of the panel
// (content/data/scenes/dialogs holds the scenes that use these motions).
struct TalkPlace {
    const char* room;
    float heroineOff, heroineX, heroineY;
    float pipOff, pipX, pipY;
    float bubbleX, bubbleY;
};
constexpr TalkPlace kTalkPlaces[] = {
    // The workshop: a row along the wall's top, between the clock and the door.
    {"location1", -140, 205, 618, 1040, 723, 618, 325, 618},
    // The library: over the right bookcase, the portraits under the bubble,
    // clear of the talk's skip button.
    {"location2", -140, 520, 403, 1040, 798, 403, 520, 553},
    // The observatory: the bubble on the dome between the way down and the
    // periscope, the portraits over the door up.
    {"location3", 1040, 788, 403, 1040, 906, 403, 252, 403},
    // The engine room: a row along the pipes, above the lamps.
    {"location4", -140, 12, 622, 1040, 530, 622, 132, 622},
    // The music room: the bubble on the wall between the clock and the
    // rings, the portraits under it right of the skull.
    {"location5", -140, 366, 476, 1040, 500, 476, 228, 622},
};

// The parrot on its own, two frames side by side (frame 0 awake, frame 1
// blinking or preening), 256 x 320 each, on a transparent ground.
Image ParrotFrames(bool preen)
{
    Canvas c(512, 320);
    for (int frame = 0; frame < 2; ++frame) {
        Canvas one(256, 320);
        const float dy = preen && frame == 1 ? 14.0f : 0.0f;
        const float dx = preen && frame == 1 ? -18.0f : 0.0f;
        Parrot(one, dx, dy, !(frame == 1 && !preen));
        for (uint32_t y = 0; y < 320; ++y)
            for (uint32_t x = 0; x < 256; ++x)
                c.img.At(x + uint32_t(frame) * 256, y) = one.img.At(x, y);
    }
    return std::move(c.img);
}

// The perch: a brass stand with a wooden bar across, at the foot of a
// picture as tall as the stand and the bird on it together (the room's
// clicks on Pip land on the perch's picture, transparent above the bar).
Image Perch()
{
    Canvas c(146, 375);
    const float ox = 9, oy = 119;
    c.Paint(Box(ox + 24, oy + 236, ox + 104, oy + 252, 6), kFrame);
    c.Paint(Stroke(ox + 64, oy + 240, ox + 64, oy + 40, 8), kBrassTrim);
    c.Paint(Stroke(ox + 12, oy + 44, ox + 116, oy + 44, 10), 0xFF8A5E34);
    return std::move(c.img);
}

// A soft warm glow, bright in the middle, gone at the rim.
Image Glow()
{
    Image img(128, 128);
    for (uint32_t y = 0; y < 128; ++y)
        for (uint32_t x = 0; x < 128; ++x) {
            const float dx = (float(x) - 63.5f) / 64.0f, dy = (float(y) - 63.5f) / 64.0f;
            const float d = std::min(1.0f, std::sqrt(dx * dx + dy * dy));
            const float a = (1.0f - d) * (1.0f - d);
            img.At(x, y) = Argb(uint32_t(a * 200.0f), 255, 226, 140);
        }
    return img;
}

// The frames of a textured quad: one picture, a clip "idle" playing once
// through its two frames.
ModelDesc IdleQuad(float w, float h, const std::string& picture, float seconds)
{
    ModelDesc m = CellQuad(w, h, 0.5f, 1.0f, picture);
    m.frameWidth = 0.5f;
    m.frameHeight = 1.0f;
    m.frameCount = 2;
    m.columns = 2;
    m.textureClips = {{"idle", {0, 1, seconds, false}}};
    return m;
}

// A speaker slides between off (off screen) and on: keys 0 off, 1 on, 2 on,
// 3 off, a second apart ("move_in" 0-1, the speaking poses 1-2, "move_out" 2-3).
MotionData Slide(float offX, float onX, float y)
{
    MotionData m;
    for (float x : {offX, onX, onX, offX})
        m.positions.push_back(MotionKeyOf(x, y, 0));
    m.keyTimes = {0, 1, 2, 3};
    return m;
}

// The bubble, standing where its speaker stops (a sibling of the body, so
// the line is found at "cloud/text"): hidden while the body moves, fades in
// to speak, out when done:
// keys 0 and 1 clear, 2 whole, 3 and 4 clear.
MotionData BubbleFade(float x, float y)
{
    MotionData m;
    for (float a : {0.0f, 0.0f, 1.0f, 0.0f, 0.0f}) {
        m.colours.push_back(MotionKeyOf(1, 1, 1, a));
        m.positions.push_back(MotionKeyOf(x, y, -1));
    }
    m.keyTimes = {0, 1, 2, 3, 4};
    return m;
}

// The sparkle a lit glow gives off over its model: a few slow glints.
bool WriteSelectionSparkle(const std::string& path)
{
    ParticleSystemData d;
    d.burstCount = 2;
    d.emissionPeriod = 0.1f;
    d.spinScale = 2.0f;
    d.windowStart = 0.0f;
    d.windowLength = 1.0f;
    d.lifetimeBase = 0.8f;
    d.lifetimeVariation = 0.3f;
    d.speedBase = 1.0f;
    d.speedVariation = 0.5f;
    d.sizeBase = 12.0f;
    d.sizeVariation = 0.5f;
    d.spinBase = 1;
    d.spinVariation = 0.3f;
    d.polarAngle = 0.0f;
    d.polarSpread = 3.14159265f;
    d.azimuthSpread = 3.14159265f;
    d.growTime = 0.2f;
    d.shrinkTime = 0.4f;
    d.textureName = "sample_particle";
    d.colourKeys = {{0.0f, {1.0f, 1.0f, 0.9f, 0.8f}}, {1.0f, {1.0f, 0.85f, 0.5f, 0.3f}}};
    d.clips = {{"start", 1.0f, true}};
    return WriteBytes(path, WriteParticleSystem(d));
}

std::string Tick(uint32_t seed, double gain, double decay, double smoothing, double seconds)
{
    Track track = SilentTrack(seconds);
    AddNoise(track, 0.0, seconds, gain, decay, smoothing, seed);
    return Wav(ToPcm16(track, 0.5));
}

bool GenerateDialogs(const Context& ctx)
{
    const std::string dir = ctx.data + "/dialogs";
    CreateDirectoryRecursive(dir);
    bool ok = WritePicture(dir + "/speaker_heroine.png", Portrait(0xFF8CA4C8, Heroine));
    ok &= WritePicture(dir + "/speaker_parrot.png",
                       Portrait(0xFFC8B48C, [](Canvas& c) { Parrot(c, 0, 0, true); }));
    ok &= WriteModelFile(dir + "/speaker_heroine.model", TexturedQuad(0, 0, 200, 250, 0, {"dialogs/speaker_heroine.png"}));
    ok &= WriteModelFile(dir + "/speaker_parrot.model", TexturedQuad(0, 0, 200, 250, 0, {"dialogs/speaker_parrot.png"}));
    ok &= WritePicture(dir + "/speaker_bubble_left.png", Bubble(true));
    ok &= WriteModelFile(dir + "/speaker_bubble_left.model",
                         TexturedQuad(0, 0, 440, 165, 0, {"dialogs/speaker_bubble_left.png"}));
    // The text's area inside the bubble; never drawn.
    ok &= WriteModelFile(dir + "/speaker_text_area.model", TexturedQuad(0, 0, 380, 100, 0, {""}));
    // The heroine's remarks on a wrong click: from the left, her bubble
    // above her, towards the middle.
    ok &= WriteMotionFile(dir + "/speaker_slide_left.motion", Slide(-240, 24, 90));
    ok &= WriteMotionFile(dir + "/speaker_bubble_left.motion", BubbleFade(144, 360));
    // The rooms' talks: a smaller bubble, and each room's places.
    ok &= WritePicture(dir + "/speaker_bubble_small_left.png", Bubble(true, 184));
    ok &= WritePicture(dir + "/speaker_bubble_small_right.png", Bubble(false, 184));
    ok &= WriteModelFile(dir + "/speaker_bubble_small_left.model",
                         TexturedQuad(0, 0, 390, 140, 0, {"dialogs/speaker_bubble_small_left.png"}));
    ok &= WriteModelFile(dir + "/speaker_bubble_small_right.model",
                         TexturedQuad(0, 0, 390, 140, 0, {"dialogs/speaker_bubble_small_right.png"}));
    ok &= WriteModelFile(dir + "/speaker_text_area_small.model", TexturedQuad(0, 0, 340, 84, 0, {""}));
    for (const TalkPlace& p : kTalkPlaces) {
        const std::string room = p.room;
        ok &= WriteMotionFile(dir + "/speaker_slide_" + room + "_heroine.motion",
                              Slide(p.heroineOff, p.heroineX, p.heroineY));
        ok &= WriteMotionFile(dir + "/speaker_slide_" + room + "_parrot.motion", Slide(p.pipOff, p.pipX, p.pipY));
        for (const char* speaker : {"heroine", "parrot"})
            ok &= WriteMotionFile(dir + "/speaker_bubble_" + room + "_" + speaker + ".motion",
                                  BubbleFade(p.bubbleX, p.bubbleY));
    }

    // Pip in the workshop: awake and blinking, or preening.
    const std::string room = ctx.data + "/location1";
    CreateDirectoryRecursive(room);
    ok &= WritePip(room, "location1");
    // The glow under a hovered object, centred on its light.
    ok &= WritePicture(room + "/location1_glow.png", Glow());
    ok &= WriteModelFile(room + "/location1_glow.model", TexturedQuad(-120, -80, 120, 80, 0, {"location1/location1_glow.png"}));
    CreateDirectoryRecursive(ctx.data + "/particles");
    ok &= WriteSelectionSparkle(ctx.data + "/particles/gamepanel.p_selection.psys");
    // The workshop's ambient sounds: a dry tick and a long low creak.
    CreateDirectoryRecursive(ctx.data + "/sounds");
    ok &= WriteBytes(ctx.data + "/sounds/location1_tick.wav", Tick(11, 0.9, 40.0, 0.2, 0.15));
    ok &= WriteBytes(ctx.data + "/sounds/location1_creak.wav", Tick(23, 0.6, 3.0, 0.9, 0.8));
    return ok;
}

} // namespace

bool contentgen::WritePip(const std::string& dir, const std::string& room)
{
    const std::string folder = room + "/" + room;
    bool ok = WritePicture(dir + "/" + room + "_parrot_blink.png", ParrotFrames(false));
    ok &= WritePicture(dir + "/" + room + "_parrot_preen.png", ParrotFrames(true));
    ok &= WriteModelFile(dir + "/" + room + "_parrot_blink.model", IdleQuad(80, 100, folder + "_parrot_blink.png", 2.5f));
    ok &= WriteModelFile(dir + "/" + room + "_parrot_preen.model", IdleQuad(80, 100, folder + "_parrot_preen.png", 1.5f));
    const Image perch = Perch();
    ok &= WritePicture(dir + "/" + room + "_perch.png", perch);
    // The stand keeps its 70 x 140 from the perch's place; the picture
    // reaches over Pip, who sits 5 to the left and 105 up of it, on a quad
    // of 80 x 100 (the perch's top 100 of 205 units). The model is cut out
    // to the stand and to Pip in every pose, so the room's clicks on Pip
    // land on the perch and nothing beside them does.
    Image shape = perch;
    for (const Image& poses : {ParrotFrames(false), ParrotFrames(true)})
        for (uint32_t frame = 0; frame < 2; ++frame)
            AddShape(shape, poses, 0, 0, float(perch.width), float(perch.height) * 100.0f / 205.0f, frame * 256, 256);
    ok &= WriteModelFile(dir + "/" + room + "_perch.model", CutOutQuad(-5, 0, 75, 205, 0, shape, {folder + "_perch.png"}));
    return ok;
}

RQX_GENERATOR("dialogs", GenerateDialogs);
