// The art and sounds of the rooms after the workshop and of the workshop's
// close-ups: location1's drawer (the note with the strongbox's numbers in
// it, a frame with a close button) and its toolbox opened (tools in a red
// box), location2 the
// library (shelves of books, a gramophone that plays a looping tune, a door
// to the observatory; music and ambient creaks and rustles), location3 the
// observatory (a dome with a starry slit, a telescope lowered or raised to
// the sky, a door back to the library, one down to the engine room, the
// frame its close-ups lie on).
#include <cmath>
#include <string>
#include <vector>

#include "engine/files/cDirectory.h"
#include "game/minigames/code_enter/cCodeEnterGame.h"
#include "tools/contentgen/ContentFiles.h"
#include "tools/contentgen/Drawing.h"
#include "tools/contentgen/Generator.h"
#include "tools/contentgen/ModelWriter.h"
#include "tools/contentgen/RoomArt.h"
#include "tools/contentgen/StoryArt.h"
#include "tools/contentgen/Shapes.h"

namespace {

using namespace contentgen;

// Notes of the given frequencies, each a decaying tone, one after the other;
// 16-bit stereo 44100 Hz.
std::string Tune(const std::vector<double>& notes, double noteSeconds, double decay, double volume)
{
    const int rate = 44100;
    std::vector<int16_t> pcm;
    for (double f : notes) {
        const int frames = int(noteSeconds * rate);
        for (int i = 0; i < frames; ++i) {
            const double t = double(i) / rate;
            const double v = (std::sin(2 * M_PI * f * t) + 0.3 * std::sin(4 * M_PI * f * t)) * std::exp(-t * decay);
            const int16_t s = int16_t(std::lround(v * volume));
            pcm.push_back(s);
            pcm.push_back(s);
        }
    }
    return Wav(pcm);
}

// A soft noise burst (a page turned, a board creaking when low is set).
std::string Noise(double seconds, bool low)
{
    const int rate = 44100, frames = int(seconds * rate);
    std::vector<int16_t> pcm;
    uint32_t seed = 12345;
    double smooth = 0;
    for (int i = 0; i < frames; ++i) {
        seed = seed * 1664525u + 1013904223u;
        const double white = double(int32_t(seed >> 8) % 2000) / 1000.0 - 1.0;
        smooth += (white - smooth) * (low ? 0.05 : 0.5);
        const double t = double(i) / frames;
        const double shape = std::sin(M_PI * t);
        const double creak = low ? std::sin(2 * M_PI * (180 + 60 * t) * i / rate) * 0.5 : 0.0;
        const int16_t s = int16_t(std::lround((smooth + creak) * shape * 5000.0));
        pcm.push_back(s);
        pcm.push_back(s);
    }
    return Wav(pcm);
}

// The note in the drawer, in Grandfather's ink: the strongbox's numbers.
Image Note(TextPainter& text)
{
    Canvas c(400, 250);
    c.Paint(Box(8, 8, 392, 242, 4), 0xFFEAE0C4, [](float x, float y) { return 1.0f - 0.1f * (x + y) / 640.0f; });
    c.Paint(Stroke(200, 12, 200, 238, 2), 0xFFD0C4A4); // the fold
    std::string numbers;
    for (int n : cCodeEnter1Game::kAnswer)
        numbers += (numbers.empty() ? "" : "  ") + std::to_string(n);
    text.Draw(c.img, "Strongbox", 40, 200, 80, 0xFF3A3050);
    text.Draw(c.img, numbers, 64, 200, 160, 0xFF1A2A5A);
    return std::move(c.img);
}

Image ToolboxOpen()
{
    Canvas c(768, 480);
    c.Paint(Box(0, 120, 768, 480, 16), 0xFFB02A20, [](float, float y) { return 1.25f - 0.45f * y / 480.0f; });
    c.Paint(Box(24, 140, 744, 456, 10), 0xFF401410);
    c.Paint(Box(0, 0, 768, 130, 16), 0xFFD04030);
    c.Paint(Stroke(80, 300, 420, 240, 22), 0xFF8A6A3A);   // a screwdriver's handle
    c.Paint(Stroke(420, 240, 640, 200, 8), 0xFFC0C4C8);   // and its blade
    c.Paint(Stroke(120, 400, 560, 380, 14), 0xFF90989C);  // a file
    c.Paint(Ring(640, 370, 26, 44), 0xFF90989C);          // a wrench's ring
    return std::move(c.img);
}

Image Library()
{
    Canvas c(1024, 768, 0xFF2A1C14);
    // Two shelves of books, a narrower one left of the door and one right of
    // the gramophone; the floor below.
    for (int side = 0; side < 2; ++side) {
        const float x0 = side == 0 ? 20.0f : 640.0f, width = side == 0 ? 280.0f : 360.0f;
        const int books = side == 0 ? 9 : 12;
        c.Paint(Box(x0, 40, x0 + width, 580, 6), 0xFF4A2E18, Grain(-1, 0.7f));
        for (int shelf = 0; shelf < 4; ++shelf) {
            const float y1 = 160.0f + 130.0f * float(shelf);
            c.Paint(Box(x0 + 10, y1, x0 + width - 10, y1 + 14), 0xFF6A4424);
            for (int b = 0; b < books; ++b) {
                const uint32_t tones[] = {0xFF7A2A24, 0xFF2A4A6A, 0xFF3A5A2A, 0xFF8A6A2A, 0xFF5A2A5A};
                const float bx = x0 + 18 + 27.0f * float(b);
                const float height = 80.0f + float((b * 7 + shelf * 3) % 5) * 8.0f;
                c.Paint(Box(bx, y1 - height, bx + 22, y1 - 2, 2), tones[(b + shelf) % 5]);
            }
        }
    }
    for (int i = 0; i < 5; ++i) {
        const float y0 = 590.0f + float(i) * 36.0f;
        c.Paint(Box(0, y0, 1024, y0 + 34), i % 2 ? 0xFF3E2A1A : 0xFF46301E, Grain(1, 0.5f));
    }
    // A rug under the gramophone, at the foot of the right shelves.
    c.Paint(Box(470, 606, 680, 660, 20), 0xFF6A2430);
    return std::move(c.img);
}

Image Gramophone()
{
    Canvas c(256, 320);
    c.Paint(Box(48, 220, 208, 316, 8), 0xFF5A3418, Grain(1, 0.8f));
    c.Paint(Box(40, 206, 216, 226, 4), 0xFF2A2A2A);
    c.Paint(Stroke(128, 210, 160, 160, 12), 0xFFC8A040);
    // The horn: rings widening towards its mouth.
    for (int k = 0; k < 6; ++k)
        c.Paint(Circle(176 - 8.0f * float(k), 150 - 12.0f * float(k), 14 + 11.0f * float(k)),
                k % 2 ? 0xFFD8B048 : 0xFFB08A30);
    c.Paint(Circle(136, 90, 34), 0xFF3A2A10);
    return std::move(c.img);
}

// The record on the gramophone's turntable, seen edge on: black with a red label.
Image Record()
{
    Canvas c(160, 40);
    c.Paint([](float x, float y) { return (std::hypot((x - 80) / 76, (y - 20) / 16) - 1) * 16; }, 0xFF141414);
    for (float r : {0.8f, 0.6f})
        c.Paint([r](float x, float y) { return std::fabs(std::hypot((x - 80) / 76, (y - 20) / 16) - r) * 16 - 0.6f; },
                0xFF3A3A3A);
    c.Paint([](float x, float y) { return (std::hypot((x - 80) / 22, (y - 20) / 5) - 1) * 5; }, 0xFFB02A20);
    return std::move(c.img);
}

Image Observatory()
{
    Canvas c(1024, 768, 0xFF141C2C);
    // The dome, with its slit open on the stars.
    c.Paint(Circle(512, 768, 620), 0xFF3A4458, [](float, float y) { return 0.7f + 0.5f * y / 768.0f; });
    c.Paint(Box(440, 0, 584, 420), 0xFF060A18);
    for (int s = 0; s < 24; ++s) {
        const float x = 452.0f + float((s * 53) % 120), y = 12.0f + float((s * 97) % 400);
        c.Paint(Circle(x, y, s % 3 ? 1.6f : 2.6f), 0xFFF8F4D8);
    }
    c.Paint(Box(0, 600, 1024, 768), 0xFF2A2A34);
    for (int i = 0; i < 8; ++i)
        c.Paint(Stroke(128.0f * float(i), 600, 128.0f * float(i) - 60, 768, 3), 0xFF1E1E28);
    return std::move(c.img);
}

// The telescope on its tripod; raised towards the slit or lowered.
Image Telescope(bool raised)
{
    Canvas c(384, 384);
    const uint32_t brass = 0xFFC8A040, dark = 0xFF3A3A40;
    c.Paint(Stroke(192, 250, 110, 380, 10), dark);
    c.Paint(Stroke(192, 250, 274, 380, 10), dark);
    c.Paint(Stroke(192, 250, 192, 380, 10), dark);
    const float ex = raised ? 250.0f : 340.0f, ey = raised ? 30.0f : 200.0f;
    const float sx = raised ? 150.0f : 50.0f, sy = raised ? 300.0f : 280.0f;
    c.Paint(Stroke(sx, sy, ex, ey, 44), brass, [](float x, float) { return 0.8f + 0.4f * x / 384.0f; });
    c.Paint(Stroke(sx, sy, sx + (ex - sx) * 0.12f, sy + (ey - sy) * 0.12f, 30), 0xFF806020);
    c.Paint(Circle(192, 250, 16), dark);
    return std::move(c.img);
}

// The brass periscope standing in the observatory: a tube with its bent
// eyepiece at the top and two handles.
Image PeriscopeTube()
{
    Canvas c(110, 320, 0);
    auto brass = [](float x, float) { return 0.7f + 0.5f * std::sin((x - 30) / 50 * 3.14159f); };
    c.Paint(Box(35, 60, 75, 310, 6), 0xFFC89B3C, brass);
    c.Paint(Box(22, 296, 88, 318, 6), 0xFF6E5020);
    c.Paint(Box(25, 20, 85, 70, 10), 0xFFC89B3C, brass);
    c.Paint(Circle(55, 45, 16), 0xFF1A1A22);
    c.Paint(Circle(50, 40, 5), 0x90FFFFFF);
    for (float y : {150.0f, 200.0f})
        c.Paint(Box(5, y, 105, y + 12, 6), 0xFF6E5020);
    c.Paint(Box(33, 100, 77, 106, 2), 0xFF6E5020);
    return std::move(c.img);
}

bool GenerateLocation1CloseUps(const Context& ctx)
{
    const std::string drawer = ctx.data + "/location1_drawer";
    CreateDirectoryRecursive(drawer);
    bool ok = WriteObject(drawer, "location1_drawer", "location1_drawer_inside", Frame(768, 512, 0xFF74502C, 0xFF3A2614),
                          768, 512);
    ok &= WriteObject(drawer, "location1_drawer", "location1_drawer_close", CloseButton(), 56, 56);
    TextPainter text;
    ok &= text.Ok() && WriteObject(drawer, "location1_drawer", "location1_drawer_note", Note(text), 320, 200);
    const std::string box = ctx.data + "/location1_box";
    CreateDirectoryRecursive(box);
    ok &= WriteObject(box, "location1_box", "location1_box_inside", ToolboxOpen(), 768, 480);
    return ok;
}

bool GenerateLocation2(const Context& ctx)
{
    const std::string dir = ctx.data + "/location2";
    CreateDirectoryRecursive(dir);
    bool ok = WriteObject(dir, "location2", "location2_room", Library(), 1024, 768);
    // The gramophone takes the clicks on its record too, which turns on it
    // at (30, 82), 140 x 34 of its 200 x 250 units, while it plays.
    const Image gramophone = Gramophone();
    Image shape = gramophone;
    const float px = float(gramophone.width) / 200.0f, py = float(gramophone.height) / 250.0f;
    AddShape(shape, Record(), 30 * px, (250 - 82 - 34) * py, 140 * px, 34 * py);
    ok &= WriteObject(dir, "location2", "location2_gramophone", gramophone, 200, 250, &shape);
    ok &= WriteObject(dir, "location2", "location2_record", Record(), 140, 34);
    ok &= WriteObject(dir, "location2", "location2_door", DoorPicture(0xFF4A3A5A, 0xFF3A2A4A), 180, 360);
    CreateDirectoryRecursive(ctx.data + "/sounds");
    // A slow waltz for the room, the gramophone's tune, a page turning, a board creaking.
    ok &= WriteBytes(ctx.data + "/sounds/location2_music.wav",
                     Tune({220.0, 277.2, 329.6, 277.2, 246.9, 293.7, 370.0, 293.7}, 0.5, 2.0, 3000.0));
    ok &= WriteBytes(ctx.data + "/sounds/location2_gramophone.wav",
                     Tune({523.3, 659.3, 784.0, 659.3}, 0.25, 6.0, 4000.0));
    ok &= WriteBytes(ctx.data + "/sounds/location2_rustle.wav", Noise(0.4, false));
    ok &= WriteBytes(ctx.data + "/sounds/location2_creak.wav", Noise(0.7, true));
    ok &= WriteStoryArt(ctx, "location2");
    return ok;
}

bool GenerateLocation3(const Context& ctx)
{
    const std::string dir = ctx.data + "/location3";
    CreateDirectoryRecursive(dir);
    bool ok = WriteObject(dir, "location3", "location3_room", Observatory(), 1024, 768);
    ok &= WriteObject(dir, "location3", "location3_telescope", Telescope(false), 300, 300);
    ok &= WriteObject(dir, "location3", "location3_telescope_up", Telescope(true), 300, 300);
    ok &= WriteObject(dir, "location3", "location3_door", DoorPicture(0xFF3A4A5A, 0xFF2A3A4A), 180, 360);
    ok &= WriteObject(dir, "location3", "location3_door_down", DoorPicture(0xFF4A4A4A, 0xFF34363A), 180, 360);
    ok &= WriteObject(dir, "location3", "location3_periscope_tube", PeriscopeTube(), 110, 320);
    // The frame of the observatory's close-ups: slate round a dark inside,
    // above the panel. The puzzle's picture lies on it where the puzzle
    // itself is drawn, 24 in from its left and top and 8 from its foot,
    // with a column at its right for the close button.
    ok &= WriteObject(dir, "location3", "location3_closeup", Frame(908, 596, 0xFF4A5468, 0xFF1A2030), 908, 596);
    ok &= WriteStoryArt(ctx, "location3");
    return ok;
}

} // namespace

RQX_GENERATOR("location1_closeups", GenerateLocation1CloseUps);
RQX_GENERATOR("location2", GenerateLocation2);
RQX_GENERATOR("location3", GenerateLocation3);
