// The sample's interface art as the generators write it: every picture is
// shown at its own proportions by the quad of its model (a button's cell as
// much as a whole window), the windows of the boxes and the menus share one
// frame and face, every button's label reads at 4.5:1 or better on every
// part of its body in every look, every text any generator draws into a
// picture reads at 4.5:1 on what lies under it, the texts the scenes lay out
// are measured on the pictures under them, and the logos fade out at their
// edges.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/cFileStream.h"
#include "engine/graphics/cModel.h"
#include "platform/gpu/ImageDecode.h"
#include "support/gl_device.h"
#include "support/graphics_device.h"
#include "support/temp_dir.h"
#include "tools/contentgen/ContentFiles.h"
#include "tools/contentgen/Drawing.h"
#include "tools/contentgen/Generator.h"
#include "tools/contentgen/Regulator.h"

namespace fs = std::filesystem;
using platform::gpu::Image;

namespace {

class SampleArt : public kit::GraphicsTest {
protected:
    void SetUp() override
    {
        ASSERT_NE(CreateDevice(kit::Windowed(1024, 768), kit::NullLayer()), nullptr);
        ctx = contentgen::MakeContext(folder.Path());
        for (const char* generator : {"boxes", "menus", "widgets"}) {
            ASSERT_TRUE(contentgen::RunGenerator(generator, ctx)) << generator;
        }
    }

    Image Picture(const std::string& relative)
    {
        const kit::Bytes bytes = kit::ReadBytes(ctx.data + "/" + relative);
        Image image;
        EXPECT_EQ(platform::gpu::DecodeImage(bytes.data(), bytes.size(), image), platform::gpu::ImageError::None)
            << relative;
        return image;
    }

    kit::TempDir folder{"rqx-sample-art"};
    contentgen::Context ctx;
};

struct Extent {
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f, u0 = 1e9f, v0 = 1e9f, u1 = -1e9f, v1 = -1e9f;
};

// Positions and first texture set of a model's vertices (format 0x142:
// position, colour, one set of texture coordinates).
Extent Measure(const cModel& model)
{
    Extent e;
    const std::vector<uint8_t>& data = model.GetVertexData();
    for (uint32_t i = 0; i < model.GetVertexCount(); ++i) {
        float v[6];
        std::memcpy(v, data.data() + size_t(i) * model.GetVertexSize(), 12);
        std::memcpy(v + 3, data.data() + size_t(i) * model.GetVertexSize() + 16, 8);
        e.x0 = std::min(e.x0, v[0]), e.x1 = std::max(e.x1, v[0]);
        e.y0 = std::min(e.y0, v[1]), e.y1 = std::max(e.y1, v[1]);
        e.u0 = std::min(e.u0, v[3]), e.u1 = std::max(e.u1, v[3]);
        e.v0 = std::min(e.v0, v[4]), e.v1 = std::max(e.v1, v[4]);
    }
    return e;
}

TEST_F(SampleArt, EveryPictureIsShownAtItsOwnProportions)
{
    int checked = 0;
    for (const char* area : {"boxes", "menus", "widgets", "logos"}) {
        for (const fs::directory_entry& entry : fs::directory_iterator(ctx.data + "/" + area)) {
            if (entry.path().extension() != ".model")
                continue;
            cFileStream stream(entry.path().string(), FILE_OPEN_EXISTING, FILE_ACCESS_READ, FILE_SHARE_READ_BIT);
            cModel model;
            ASSERT_TRUE(model.Load(stream, entry.path().filename().string())) << entry.path();
            const auto& materials = model.GetMaterials();
            if (materials.empty() || materials[0].textureNames.empty() || materials[0].textureNames[0].empty())
                continue;  // an area texts are laid out in, or a render target's page
            ASSERT_EQ(model.GetVertexFormat(), 0x142u) << entry.path();
            const Image picture = Picture(materials[0].textureNames[0]);
            const Extent e = Measure(model);
            const float quad = (e.x1 - e.x0) / (e.y1 - e.y0);
            const float shown = (e.u1 - e.u0) * float(picture.width) / ((e.v1 - e.v0) * float(picture.height));
            EXPECT_NEAR(quad / shown, 1.0f, 0.02f)
                << entry.path().filename() << ": a quad of " << e.x1 - e.x0 << " x " << e.y1 - e.y0 << " shows "
                << (e.u1 - e.u0) * float(picture.width) << " x " << (e.v1 - e.v0) * float(picture.height) << " pixels";
            ++checked;
        }
    }
    EXPECT_GT(checked, 30);
}

TEST_F(SampleArt, TheBoxesAndTheMenusShareOneWindow)
{
    const Image box = Picture("boxes/box_panel.png");
    for (const char* other : {"menus/menu_window.png", "menus/menu_window_wide.png"}) {
        const Image window = Picture(other);
        // The frame half way down the left side, the face in the middle.
        EXPECT_TRUE(kit::ColorNear(window.At(5, window.height / 2), box.At(5, box.height / 2), 2)) << other;
        EXPECT_TRUE(kit::ColorNear(window.At(window.width / 2, window.height / 2), box.At(box.width / 2, box.height / 2), 12))
            << other;
        EXPECT_EQ(window.At(window.width / 2, window.height / 2) >> 24, 0xFFu) << other << ": opaque";
    }
    EXPECT_EQ(box.At(box.width / 2, box.height / 2) >> 24, 0xFFu) << "opaque";
}

TEST(ButtonLabels, ReadAtFourAndAHalfToOneOnEveryPartOfEveryBody)
{
    using contentgen::ButtonKind;
    using contentgen::ButtonLook;
    for (ButtonKind kind : {ButtonKind::Go, ButtonKind::Neutral, ButtonKind::Stop, ButtonKind::Info})
        for (ButtonLook state : {ButtonLook::Normal, ButtonLook::Hovered, ButtonLook::Pressed, ButtonLook::Disabled})
            for (float t : {0.0f, 0.5f, 1.0f}) {
                const float ratio = contentgen::Contrast(contentgen::ButtonLabel(state), contentgen::ButtonBody(kind, state, t));
                EXPECT_GE(ratio, 4.5f) << "kind " << int(kind) << ", look " << int(state) << ", at " << t;
            }
}

TEST_F(SampleArt, TheHintLampsLabelReadsInEveryLook)
{
    ASSERT_TRUE(contentgen::RunGenerator("panel", ctx));
    const Image img = Picture("panel/panel_button_hint.png");
    ASSERT_EQ(img.width, 256u);
    // Four looks of 128 x 128; the label "Hint" is centred 34 below the middle.
    for (uint32_t look = 0; look < 4; ++look) {
        const uint32_t cx = (look % 2) * 128 + 64, cy = (look / 2) * 128 + 64 + 34;
        uint32_t ink = 0xFFFFFFFF;
        for (uint32_t y = cy - 8; y <= cy + 8; ++y)
            for (uint32_t x = cx - 22; x <= cx + 22; ++x)
                if (contentgen::Luminance(img.At(x, y)) < contentgen::Luminance(ink))
                    ink = img.At(x, y);
        // The glass beside, above and below the word.
        for (auto [dx, dy] : {std::pair{-26, 0}, {26, 0}, {0, -12}, {0, 12}}) {
            const uint32_t glass = img.At(uint32_t(int(cx) + dx), uint32_t(int(cy) + dy));
            EXPECT_GE(contentgen::Contrast(ink, glass), 4.5f) << "look " << look << " at " << dx << "," << dy;
        }
    }
}

TEST_F(SampleArt, TheLogosFadeOutAtTheirEdges)
{
    for (const char* logo : {"logos/vosteks_logo.png", "logos/quorin_logo.png"}) {
        const Image img = Picture(logo);
        auto alpha = [&](uint32_t x, uint32_t y) { return int(img.At(x, y) >> 24); };
        EXPECT_EQ(alpha(0, img.height / 2), 0) << logo;
        EXPECT_EQ(alpha(img.width / 2, 0), 0) << logo;
        EXPECT_EQ(alpha(img.width / 2, img.height / 2), 255) << logo;
        // No step anywhere: across a row and down a column the alpha moves gently.
        int steepest = 0;
        for (uint32_t x = 1; x < img.width; ++x)
            steepest = std::max(steepest, std::abs(alpha(x, img.height / 2) - alpha(x - 1, img.height / 2)));
        for (uint32_t y = 1; y < img.height; ++y)
            steepest = std::max(steepest, std::abs(alpha(img.width / 2, y) - alpha(img.width / 2, y - 1)));
        EXPECT_LE(steepest, 16) << logo;
    }
}

// The painter measures each text against the opaque surface under its
// glyphs: too faint a text is recorded, a legible one, a text on a
// transparent picture (judged where it is shown) and a shadow under a text
// are not.
TEST(TextPainter, RecordsATextFainterThanFourAndAHalfToOneOnItsSurface)
{
    contentgen::TakeIllegibleTexts();
    contentgen::TextPainter text;
    ASSERT_TRUE(text.Ok());
    struct Case {
        const char* what;
        uint32_t surface, ink;
        bool under;
        bool recorded;
    };
    const Case cases[] = {
        {"white on beige", 0xFFE8D8A8, 0xFFFFFFFF, false, true},
        {"dark ink on beige", 0xFFE8D8A8, 0xFF2A1A08, false, false},
        {"grey on grey", 0xFF707070, 0xFF9A9A9A, false, true},
        {"on a transparent picture", 0x00000000, 0xFFFFFFFF, false, false},
        {"a shadow, dark on dark", 0xFF202020, 0xFF101010, true, false},
    };
    for (const Case& c : cases) {
        Image img(200, 60, c.surface);
        if (c.under)
            text.DrawUnder(img, "Look here!", 24, 100, 30, c.ink);
        else
            text.Draw(img, "Look here!", 24, 100, 30, c.ink);
        const std::vector<contentgen::IllegibleText> found = contentgen::TakeIllegibleTexts();
        EXPECT_EQ(found.size(), c.recorded ? 1u : 0u) << c.what;
        if (c.recorded && !found.empty()) {
            EXPECT_EQ(found[0].text, "Look here!");
            EXPECT_LT(found[0].contrast, 4.5f) << c.what;
        }
    }
    // An outlined text reads on its rim, whatever lies under the rim.
    Image img(200, 60, 0xFFE8D8A8);
    text.DrawOutlined(img, "Look here!", 24, 100, 30, 0xFFFFFFFF, 0xFF101010, 2);
    EXPECT_TRUE(contentgen::TakeIllegibleTexts().empty());
}

// The engine's texts of a scene are measured on the picture of the nearest
// object above them that shows one, where the scene places them: a page
// 200 x 100 whose left half and right half are painted apart, shown at
// twice its size at (100, 50), and an 80 x 24 line on it.
TEST(SceneTexts, AreMeasuredOnThePictureOfTheObjectTheyAreWrittenOn)
{
    constexpr uint32_t kOldNotebook = 0xFFE8DCBE; // the cream page the words once had: 1.35:1
    constexpr uint32_t kLeather = 0xFF2E2418;
    struct Case {
        const char* what;
        uint32_t left, right;
        const char* line;   // the line's element and place on the page
        const char* found;  // "" when it reads
    };
    const Case cases[] = {
        {"white on cream", kOldNotebook, kOldNotebook, "<text name=\"line\" model=\"line\" local=\"1 0 0 0 1 0 0 0 1 10 10 -1\"/>",
         "page_scene/page/line"},
        {"white on leather", kLeather, kLeather, "<text name=\"line\" model=\"line\" local=\"1 0 0 0 1 0 0 0 1 10 10 -1\"/>", ""},
        {"an entry on cream", kOldNotebook, kLeather, "<editbox name=\"entry\" model=\"line\" local=\"1 0 0 0 1 0 0 0 1 10 10 -1\"/>",
         "page_scene/page/entry"},
        {"over the dark half", kOldNotebook, kLeather, "<text name=\"line\" model=\"line\" local=\"1 0 0 0 1 0 0 0 1 110 60 -1\"/>", ""},
        {"over the cream half", kLeather, kOldNotebook, "<text name=\"line\" model=\"line\" local=\"1 0 0 0 1 0 0 0 1 110 60 -1\"/>",
         "page_scene/page/line"},
        {"in a group on the page", kOldNotebook, kOldNotebook,
         "<object name=\"lines\"><text name=\"line\" model=\"line\" local=\"1 0 0 0 1 0 0 0 1 10 10 -1\"/></object>",
         "page_scene/page/lines/line"},
        {"over the transparent part", 0x00000000, 0x00000000, "<text name=\"line\" model=\"line\" local=\"1 0 0 0 1 0 0 0 1 10 10 -1\"/>", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        kit::TempDir folder{"rqx-scene-texts"};
        const contentgen::Context ctx = contentgen::MakeContext(folder.Path());
        fs::create_directories(ctx.data + "/t");
        Image page(200, 100, c.left);
        for (uint32_t y = 0; y < 100; ++y)
            for (uint32_t x = 100; x < 200; ++x)
                page.At(x, y) = c.right;
        ASSERT_TRUE(contentgen::WritePicture(ctx.data + "/t/page.png", page));
        ASSERT_TRUE(contentgen::WriteModelFile(ctx.data + "/t/page.model",
                                               contentgen::TexturedQuad(0, 0, 200, 100, 0, {"t/page.png"})));
        ASSERT_TRUE(contentgen::WriteModelFile(ctx.data + "/t/line.model", contentgen::TexturedQuad(0, 0, 80, 24, 0, {""})));
        // A line straight on the scene, over no picture, is not judged.
        kit::WriteText(ctx.data + "/t/t.resource",
                       std::string("<resources><resource name=\"page_scene\" type=\"scene_resource\">"
                                   "<text name=\"loose\" model=\"line\" local=\"1 0 0 0 1 0 0 0 1 110 60 0\"/>"
                                   "<geometry name=\"page\" model=\"page\" local=\"2 0 0 0 2 0 0 0 1 100 50 0\">") +
                           c.line + "</geometry></resource></resources>");
        const std::vector<contentgen::IllegibleText> found = contentgen::FindIllegibleSceneTexts(ctx);
        if (!*c.found) {
            EXPECT_TRUE(found.empty()) << found.front().text;
            continue;
        }
        ASSERT_EQ(found.size(), 1u);
        EXPECT_EQ(found[0].text, c.found);
        EXPECT_NEAR(found[0].contrast, 1.35f, 0.02f);
    }
}

// The sides of each of the regulator's six tiles whose traces a picture of
// its board shows: the board is the 3 x 2 block of the tiles' green (the
// columns and rows where it is thick), and a side has a trace when copper
// covers the middle of its edge. Tiles 1 to 3 are the top row.
std::vector<std::string> RegulatorTraceSides(const Image& img)
{
    auto tileGreen = [](uint32_t c) {
        const int a = int(c >> 24), r = int(c >> 16 & 0xFF), g = int(c >> 8 & 0xFF), b = int(c & 0xFF);
        return a > 200 && g > r + 25 && g > b + 10 && g < 130;
    };
    auto copper = [](uint32_t c) {
        return (c >> 24) > 200 && (c >> 16 & 0xFF) > 150 && (c >> 8 & 0xFF) > 100 && (c & 0xFF) < 110;
    };
    std::vector<int> columns(img.width), rows(img.height);
    for (uint32_t y = 0; y < img.height; ++y)
        for (uint32_t x = 0; x < img.width; ++x)
            if (tileGreen(img.At(x, y)))
                ++columns[x], ++rows[y];
    const int thickColumn = *std::max_element(columns.begin(), columns.end()) / 4;
    const int thickRow = *std::max_element(rows.begin(), rows.end()) / 4;
    float x0 = float(img.width), x1 = 0, y0 = float(img.height), y1 = 0;
    for (uint32_t x = 0; x < img.width; ++x)
        if (columns[x] > 0 && columns[x] >= thickColumn)
            x0 = std::min(x0, float(x)), x1 = std::max(x1, float(x + 1));
    for (uint32_t y = 0; y < img.height; ++y)
        if (rows[y] > 0 && rows[y] >= thickRow)
            y0 = std::min(y0, float(y)), y1 = std::max(y1, float(y + 1));
    std::vector<std::string> tiles;
    const float w = (x1 - x0) / 3, h = (y1 - y0) / 2;
    for (int k = 0; k < 6; ++k) {
        const float tx = x0 + w * float(k % 3), ty = y0 + h * float(k / 3);
        const struct {
            char side;
            float x, y;
        } edges[] = {{'l', tx + 0.15f * w, ty + h / 2},
                     {'r', tx + 0.85f * w, ty + h / 2},
                     {'t', tx + w / 2, ty + 0.15f * h},
                     {'b', tx + w / 2, ty + 0.85f * h}};
        std::string sides;
        const int reach = std::max(1, int(0.08f * w));
        for (const auto& e : edges) {
            int all = 0, hit = 0;
            for (int y = int(e.y) - reach; y <= int(e.y) + reach; ++y)
                for (int x = int(e.x) - reach; x <= int(e.x) + reach; ++x)
                    if (x >= 0 && y >= 0 && x < int(img.width) && y < int(img.height)) {
                        ++all;
                        hit += copper(img.At(uint32_t(x), uint32_t(y)));
                    }
            if (all && hit * 5 > all)
                sides += e.side;
        }
        tiles.push_back(sides);
    }
    return tiles;
}

// The regulator's tiles, each at its place and upright, make one circuit:
// from the left terminal into tile 1, each tile's traces lead into the next
// tile through the side they share, through all six, and out at the right
// of tile 6 to the right terminal.
TEST(RegulatorBoard, TheTilesAtHomeJoinTheLeftTerminalToTheRightThroughEveryTile)
{
    auto opposite = [](char side) { return side == 'l' ? 'r' : side == 'r' ? 'l' : side == 't' ? 'b' : 't'; };
    int tile = 0;
    char in = 'l';
    std::string path = "1";
    std::set<int> through;
    bool out = false;
    for (int step = 0; step < 6 && !out; ++step) {
        through.insert(tile);
        const std::string sides = contentgen::kRegulatorTraces[tile];
        ASSERT_EQ(sides.size(), 2u) << "tile " << tile + 1 << "'s traces join two sides: " << sides;
        ASSERT_NE(sides.find(in), std::string::npos)
            << "tile " << tile + 1 << " (" << sides << ") has no trace where the circuit comes in, after " << path;
        const char leaves = sides[0] == in ? sides[1] : sides[0];
        out = tile == 5 && leaves == 'r';
        if (out)
            break;
        const int row = tile / 3 + (leaves == 'b') - (leaves == 't');
        const int column = tile % 3 + (leaves == 'r') - (leaves == 'l');
        ASSERT_TRUE(row >= 0 && row < 2 && column >= 0 && column < 3)
            << "tile " << tile + 1 << " (" << sides << ") leads off the board, after " << path;
        tile = row * 3 + column;
        in = opposite(leaves);
        path += " " + std::to_string(tile + 1);
    }
    EXPECT_TRUE(out) << "the circuit never reaches the right terminal: " << path;
    EXPECT_EQ(through.size(), 6u) << "the circuit runs through every tile: " << path;
}

// The engine room's control panel, in the room and on its close-up, is the
// clock's regulator whose puzzle ("device") the close-up opens: mended, its
// board shows each tile's traces as the puzzle's plan of the finished board
// does; broken, it shows them otherwise.
TEST_F(SampleArt, TheEngineRoomsControlPanelShowsItsRegulatorsBoard)
{
    ASSERT_TRUE(contentgen::CopyContent(RQX_CONTENT_DIR, ctx));
    for (const char* generator : {"location4", "device"})
        ASSERT_TRUE(contentgen::RunGenerator(generator, ctx)) << generator;
    const std::vector<std::string> plan = RegulatorTraceSides(Picture("minigames/device/device_plan.png"));
    ASSERT_EQ(plan.size(), 6u);
    const std::vector<std::string> mended = RegulatorTraceSides(Picture("location4/location4_panel_mended.png"));
    EXPECT_EQ(mended, plan);
    EXPECT_NE(RegulatorTraceSides(Picture("location4/location4_panel.png")), plan);
}

// The red blobs of a picture (pixels red and opaque, joined side by side).
int RedBlobs(const Image& image)
{
    const auto red = [&](uint32_t x, uint32_t y) {
        const uint32_t p = image.pixels[size_t(y) * image.width + x];
        const int a = int(p >> 24), r = int(p >> 16 & 0xFF), g = int(p >> 8 & 0xFF), b = int(p & 0xFF);
        return a > 200 && r > 160 && g < 80 && b < 80;
    };
    std::vector<uint8_t> seen(image.pixels.size(), 0);
    int blobs = 0;
    for (uint32_t y = 0; y < image.height; ++y)
        for (uint32_t x = 0; x < image.width; ++x) {
            if (seen[size_t(y) * image.width + x] || !red(x, y))
                continue;
            ++blobs;
            std::vector<std::pair<uint32_t, uint32_t>> stack{{x, y}};
            seen[size_t(y) * image.width + x] = 1;
            while (!stack.empty()) {
                const auto [cx, cy] = stack.back();
                stack.pop_back();
                const int d[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
                for (const auto& step : d) {
                    const int nx = int(cx) + step[0], ny = int(cy) + step[1];
                    if (nx < 0 || ny < 0 || nx >= int(image.width) || ny >= int(image.height))
                        continue;
                    uint8_t& s = seen[size_t(ny) * image.width + size_t(nx)];
                    if (!s && red(uint32_t(nx), uint32_t(ny))) {
                        s = 1;
                        stack.push_back({uint32_t(nx), uint32_t(ny)});
                    }
                }
            }
        }
    return blobs;
}

// The glass plate's close-up, mended, shows the puzzle's own prints: one in
// a red outline for each outline of the fingerprint puzzle.
TEST_F(SampleArt, TheEngineRoomsGlassPlateShowsThePuzzlesPrints)
{
    ASSERT_TRUE(contentgen::CopyContent(RQX_CONTENT_DIR, ctx));
    ASSERT_TRUE(contentgen::RunGenerator("location4", ctx));
    const std::string scene = kit::ReadText(ctx.data + "/minigames/fingers/fingers.resource");
    int outlines = 0;
    for (size_t at = scene.find("name=\"red_"); at != std::string::npos; at = scene.find("name=\"red_", at + 1))
        ++outlines;
    ASSERT_EQ(outlines, 4);
    EXPECT_EQ(RedBlobs(Picture("location4/location4_plate_mended.png")), outlines);
    EXPECT_EQ(RedBlobs(Picture("location4/location4_plate.png")), 0);
}

// The jumper board's close-up is the circuit puzzle's board: no jumper in
// it until mended (once a red bar lay across it), then the solution's
// jumpers in their sockets and the bulbs the power reaches lit.
TEST_F(SampleArt, TheEngineRoomsJumperBoardIsThePuzzlesBoard)
{
    ASSERT_TRUE(contentgen::CopyContent(RQX_CONTENT_DIR, ctx));
    ASSERT_TRUE(contentgen::RunGenerator("location4", ctx));
    const auto count = [](const Image& image, bool (*kind)(int r, int g, int b)) {
        int n = 0;
        for (uint32_t p : image.pixels)
            n += (p >> 24) > 200 && kind(int(p >> 16 & 0xFF), int(p >> 8 & 0xFF), int(p & 0xFF));
        return n;
    };
    const auto jumperRed = [](int r, int g, int b) { return r > 150 && g < 60 && b < 60; };
    const auto litBulb = [](int r, int g, int b) { return r > 230 && g > 190 && b < 120; };
    const Image broken = Picture("location4/location4_board.png");
    const Image mended = Picture("location4/location4_board_mended.png");
    EXPECT_EQ(count(broken, jumperRed), 0);
    EXPECT_EQ(count(broken, litBulb), 0);
    EXPECT_GT(count(mended, jumperRed), 100);
    EXPECT_GT(count(mended, litBulb), 100);
}

// Every generator of the sample, each on its own: every text it draws into
// a picture reads.
class SampleTexts : public ::testing::TestWithParam<std::string> {};

TEST_P(SampleTexts, EveryTextDrawnIntoThePicturesReadsOnItsSurface)
{
    kit::TempDir folder{"rqx-sample-texts"};
    const contentgen::Context ctx = contentgen::MakeContext(folder.Path());
    ASSERT_TRUE(contentgen::CopyContent(RQX_CONTENT_DIR, ctx));
    contentgen::TakeIllegibleTexts();
    ASSERT_TRUE(contentgen::RunGenerator(GetParam(), ctx));
    for (const contentgen::IllegibleText& t : contentgen::TakeIllegibleTexts())
        ADD_FAILURE() << "\"" << t.text << "\" at " << t.contrast << ":1";
}

std::vector<std::string> GeneratorNames()
{
    std::vector<std::string> names;
    for (const auto& [name, generator] : contentgen::Generators())
        names.push_back(name);
    return names;
}

INSTANTIATE_TEST_SUITE_P(EveryGenerator, SampleTexts, ::testing::ValuesIn(GeneratorNames()),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

} // namespace
