// The picture puzzle: selection, a click in another group, a swap that
// exchanges two rings' places, a piece found by a click anywhere on it,
// the solved test naming the first place near a ring, the win of a solved
// layout, pictures in which no piece looks like another turned onto its
// place, and an arrow pointing up over every label, none cut by a seam.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "game/minigames/picture/cPictureGame.h"
#include "minigame_support.h"
#include "platform/gpu/ImageDecode.h"
#include "support/sample_content.h"
#include "support/temp_dir.h"

namespace {

using namespace minigametest;
using platform::gpu::Image;

class Picture : public PuzzleTest<cPictureGame> {
protected:
    Picture() : PuzzleTest("picture") {}
    cObject* Child(const std::string& name) { return game->FindChild(name); }
    static vector3 At(cObject* o)
    {
        const matrix& m = o->GetTransform().GetWorld();
        return vector3(m.m[3][0], m.m[3][1], m.m[3][2]);
    }
    // A click on the place's middle moved out from the chart's middle by
    // out and clockwise round it by round (world units), then time for a
    // flight.
    void Click(const std::string& place, float seconds = 0.2f, float out = 0, float round = 0)
    {
        const vector3 p = At(Child(place));
        // The chart's middle is the middle of the inner ring's places.
        vector3 mid(0, 0, 0);
        for (int k = 1; k <= 4; ++k) {
            mid.x += At(Child("dummy_3_" + std::to_string(k))).x / 4;
            mid.y += At(Child("dummy_3_" + std::to_string(k))).y / 4;
        }
        const float dx = p.x - mid.x, dy = p.y - mid.y, length = std::hypot(dx, dy);
        const float ox = dx / length, oy = dy / length;
        rig.Run(Events("click 0.05 " + Px(p.x + out * ox + round * oy, p.y + out * oy - round * ox)), seconds,
                [](float) { return false; });
    }
    // The ring standing on the place.
    cObject* RingOn(const std::string& place)
    {
        const vector3 p = At(Child(place));
        for (cObject* child : game->GetHierarchy().GetChildren())
            if (child->GetName().rfind("ring_", 0) == 0 && std::hypot(At(child).x - p.x, At(child).y - p.y) < 1)
                return child;
        return nullptr;
    }
};

TEST_F(Picture, ASwapExchangesTwoRingsAndAnotherGroupOnlyDeselects)
{
    rig.Idle(0.5f);
    cObject* first = RingOn("dummy_1_1");
    cObject* second = RingOn("dummy_1_2");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    const vector3 home1 = At(Child("dummy_1_1")), home2 = At(Child("dummy_1_2"));
    Click("dummy_1_1");
    EXPECT_EQ(game->GetSelected(), first);
    EXPECT_NEAR(first->GetTransform().GetLocalColor().r, 0.7f, 1e-4f) << "darkened";
    Click("dummy_2_1");
    EXPECT_EQ(game->GetSelected(), nullptr) << "another group deselects";
    EXPECT_NEAR(first->GetTransform().GetLocalColor().r, 1.0f, 1e-4f);
    Click("dummy_1_1");
    Click("dummy_1_2", 1.2f);
    EXPECT_FALSE(game->IsSwapping());
    EXPECT_EQ(RingOn("dummy_1_1"), second);
    EXPECT_EQ(RingOn("dummy_1_2"), first);
    EXPECT_EQ(first->GetParent(), game) << "back under the game";
    EXPECT_NEAR(At(Child("dummy_1_1")).x, home1.x, 0.01f) << "the carriers came back to their own places";
    EXPECT_NEAR(At(Child("dummy_1_1")).y, home1.y, 0.01f);
    EXPECT_NEAR(At(Child("dummy_1_2")).x, home2.x, 0.01f);
    EXPECT_NEAR(At(Child("dummy_1_2")).y, home2.y, 0.01f);
}

// Anywhere on a piece, near its seams and its rims, finds it and the place
// under it: the second click swaps.
TEST_F(Picture, AClickAnywhereOnAPieceSelectsItAndSwaps)
{
    rig.Idle(0.5f);
    const struct {
        const char* first;
        const char* second;
        float out, round;
    } cases[] = {
        {"dummy_1_1", "dummy_1_2", 22, 60},   // the outer ring near its rim and a seam
        {"dummy_1_3", "dummy_1_4", -22, -60},
        {"dummy_2_1", "dummy_2_4", 22, -45},  // the middle ring
        {"dummy_2_5", "dummy_2_6", -22, 45},
        {"dummy_3_1", "dummy_3_2", 24, 32},   // the inner ring
        {"dummy_3_3", "dummy_3_4", -24, -32},
    };
    for (const auto& c : cases) {
        cObject* first = RingOn(c.first);
        cObject* second = RingOn(c.second);
        ASSERT_NE(first, nullptr) << c.first;
        ASSERT_NE(second, nullptr) << c.second;
        Click(c.first, 0.2f, c.out, c.round);
        EXPECT_EQ(game->GetSelected(), first) << c.first;
        Click(c.second, 1.2f, -c.out, -c.round);
        EXPECT_FALSE(game->IsSwapping()) << c.second;
        EXPECT_EQ(RingOn(c.first), second) << c.first;
        EXPECT_EQ(RingOn(c.second), first) << c.second;
    }
    // Off the pieces: the sun at the chart's heart, the table beyond the rim.
    for (const auto& [place, out] : {std::pair{"dummy_3_1", -60.0f}, std::pair{"dummy_1_1", 50.0f}}) {
        Click(place, 0.2f, out, 0);
        EXPECT_EQ(game->GetSelected(), nullptr) << place << " " << out;
    }
}

TEST_F(Picture, TheSolvedTestNamesTheFirstPlaceNearARingAndASolvedLayoutWins)
{
    rig.Idle(0.5f);
    // Every ring onto its own place (its turn with it).
    for (int g = 1; g <= 3; ++g)
        for (int j = 1;; ++j) {
            cObject* ring = Child("ring_" + std::to_string(g) + "_" + std::to_string(j));
            if (!ring)
                break;
            matrix m = IdentityMatrix;
            const vector3 p = At(Child("dummy_" + std::to_string(g) + "_" + std::to_string(j)));
            m.m[3][0] = p.x;
            m.m[3][1] = p.y;
            m.m[3][2] = 10;
            ring->GetTransform().SetLocal(m);
        }
    // Place 2 moved 8 units from place 1; ring 1_2 midway between them is
    // named by place 1, the earlier: not solved.
    cObject* place1 = Child("dummy_1_1");
    cObject* place2 = Child("dummy_1_2");
    const matrix saved = place2->GetTransform().GetLocal();
    matrix near = place1->GetTransform().GetLocal();
    near.m[3][0] += 8;
    place2->GetTransform().SetLocal(near);
    matrix between = Child("ring_1_2")->GetTransform().GetLocal();
    between.m[3][0] = place1->GetTransform().GetLocal().m[3][0] + 4;
    between.m[3][1] = place1->GetTransform().GetLocal().m[3][1];
    Child("ring_1_2")->GetTransform().SetLocal(between);
    rig.Idle(0.1f);
    EXPECT_FALSE(game->IsSolved());
    EXPECT_FALSE(game->IsVictory());
    // Place 2 and its ring back: solved, and won in the next update.
    place2->GetTransform().SetLocal(saved);
    matrix own = between;
    own.m[3][0] = saved.m[3][0];
    own.m[3][1] = saved.m[3][1];
    Child("ring_1_2")->GetTransform().SetLocal(own);
    const kit::PuzzleOutcome outcome = rig.Play(game, {}, 5);
    EXPECT_TRUE(outcome.victory);
    EXPECT_EQ(outcome.result, "win");
}

// A piece of the sample's chart, as its generator wrote it (a square about
// its sector's middle, to within a pixel).
Image PiecePicture(int group, int piece)
{
    const kit::Bytes bytes = kit::ReadBytes(kit::SampleFolder() + "/data/minigames/picture/picture_piece_" +
                                            std::to_string(group) + "_" + std::to_string(piece) + ".png");
    Image image;
    EXPECT_EQ(platform::gpu::DecodeImage(bytes.data(), bytes.size(), image), platform::gpu::ImageError::None);
    return image;
}

// Where each piece belongs shows: every piece, turned onto another place of
// its ring as a swap would carry it, differs plainly from the piece that
// belongs there (so an unsolved chart never looks whole).
TEST(PictureArt, NoPieceLooksLikeAnotherTurnedOntoItsPlace)
{
    constexpr double kPi = 3.14159265358979323846;
    const int pieces[3] = {6, 6, 4};
    for (int g = 1; g <= 3; ++g) {
        std::vector<Image> images;
        for (int k = 1; k <= pieces[g - 1]; ++k)
            images.push_back(PiecePicture(g, k));
        for (int j = 0; j < pieces[g - 1]; ++j)
            for (int k = 0; k < pieces[g - 1]; ++k) {
                if (j == k)
                    continue;
                const Image& own = images[size_t(k)];
                const Image& moved = images[size_t(j)];
                // Piece j turned clockwise by the angle from its sector to k's about its middle.
                const double turn = 2 * kPi * (k - j) / pieces[g - 1];
                const double c = std::cos(turn), s = std::sin(turn);
                const double hx = double(own.width) / 2;
                int compared = 0, differing = 0;
                for (uint32_t y = 0; y < own.height; ++y)
                    for (uint32_t x = 0; x < own.width; ++x) {
                        const uint32_t a = own.At(x, y);
                        if ((a >> 24) < 250)
                            continue;
                        const double px = x + 0.5 - hx, py = y + 0.5 - hx;
                        // Undo the turn (clockwise on the screen, y downwards) to find j's pixel.
                        const double sx = c * px + s * py + hx, sy = -s * px + c * py + hx;
                        if (sx < 0 || sy < 0 || sx >= moved.width || sy >= moved.height)
                            continue;
                        // A pixel either way: the squares' middles are the
                        // sectors' to within a pixel.
                        int nearest = 1 << 30;
                        for (int dy = -1; dy <= 1; ++dy)
                            for (int dx = -1; dx <= 1; ++dx) {
                                const int bx = int(sx) + dx, by = int(sy) + dy;
                                if (bx < 0 || by < 0 || bx >= int(moved.width) || by >= int(moved.height))
                                    continue;
                                const uint32_t b = moved.At(uint32_t(bx), uint32_t(by));
                                if ((b >> 24) < 250)
                                    continue;
                                int d = 0;
                                for (int shift : {0, 8, 16})
                                    d += std::abs(int(a >> shift & 0xFF) - int(b >> shift & 0xFF));
                                nearest = std::min(nearest, d);
                            }
                        if (nearest == 1 << 30)
                            continue;
                        ++compared;
                        differing += nearest > 120;
                    }
                EXPECT_GT(compared, 1000) << g << " " << j + 1 << " on " << k + 1;
                EXPECT_GT(differing, 60) << "piece " << j + 1 << " of ring " << g << " on place " << k + 1;
            }
    }
}


// Every piece shows which way is up at any turn: over each of its labels
// (two hours on an outer piece, a name or a quarter on the others) an arrow
// in the chart's only cyan, whole on the piece and pointing up. And no hour
// is cut by a seam: its gold never reaches the piece's cut edge.
TEST(PictureArt, EveryLabelHasAWholeArrowPointingUpAndNoHourIsCut)
{
    const int pieces[3] = {6, 6, 4};
    const int labels[3] = {2, 1, 1};
    auto cyan = [](uint32_t c) {
        const int r = int(c >> 16 & 0xFF), g = int(c >> 8 & 0xFF), b = int(c & 0xFF);
        return (c >> 24) > 250 && r < 140 && g > 150 && b > 160 && g > r + 50;
    };
    auto hourGold = [](uint32_t c) {
        return (c >> 24) > 250 && int(c >> 16 & 0xFF) > 225 && int(c >> 8 & 0xFF) > 195 && int(c & 0xFF) < 150;
    };
    for (int g = 1; g <= 3; ++g)
        for (int k = 1; k <= pieces[g - 1]; ++k) {
            SCOPED_TRACE("piece " + std::to_string(k) + " of ring " + std::to_string(g));
            const Image img = PiecePicture(g, k);
            const int w = int(img.width), h = int(img.height);
            // Within two pixels of the piece's cut edge (a pixel left clear).
            auto nearEdge = [&](int x, int y) {
                for (int dy = -2; dy <= 2; ++dy)
                    for (int dx = -2; dx <= 2; ++dx) {
                        const int nx = x + dx, ny = y + dy;
                        if (nx < 0 || ny < 0 || nx >= w || ny >= h || (img.At(uint32_t(nx), uint32_t(ny)) >> 24) < 128)
                            return true;
                    }
                return false;
            };
            std::vector<bool> seen(size_t(w * h), false);
            int arrows = 0;
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) {
                    if (seen[size_t(y * w + x)] || !cyan(img.At(uint32_t(x), uint32_t(y))))
                        continue;
                    // The arrow's pixels, joined at sides and corners.
                    std::vector<std::pair<int, int>> pending{{x, y}}, pixels;
                    seen[size_t(y * w + x)] = true;
                    while (!pending.empty()) {
                        const auto [px, py] = pending.back();
                        pending.pop_back();
                        pixels.emplace_back(px, py);
                        for (int dy = -1; dy <= 1; ++dy)
                            for (int dx = -1; dx <= 1; ++dx) {
                                const int nx = px + dx, ny = py + dy;
                                if (nx < 0 || ny < 0 || nx >= w || ny >= h || seen[size_t(ny * w + nx)] ||
                                    !cyan(img.At(uint32_t(nx), uint32_t(ny))))
                                    continue;
                                seen[size_t(ny * w + nx)] = true;
                                pending.emplace_back(nx, ny);
                            }
                    }
                    ++arrows;
                    double cx = 0, cy = 0;
                    int top = h, bottom = 0, edge = 0;
                    for (const auto& [px, py] : pixels) {
                        cx += px;
                        cy += py;
                        top = std::min(top, py);
                        bottom = std::max(bottom, py);
                        edge += nearEdge(px, py);
                    }
                    cx /= double(pixels.size());
                    cy /= double(pixels.size());
                    EXPECT_GT(pixels.size(), 25u) << "an arrow at " << cx << ", " << cy;
                    EXPECT_EQ(edge, 0) << "the arrow at " << cx << ", " << cy << " is whole";
                    // A triangle pointing up: its tip twice as far above its
                    // middle as its base below, and over the middle.
                    EXPECT_GT(cy - top, 1.5 * (bottom - cy)) << "the arrow at " << cx << ", " << cy << " points up";
                    double tipX = 0;
                    int tips = 0;
                    for (const auto& [px, py] : pixels)
                        if (py <= top + 1) {
                            tipX += px;
                            ++tips;
                        }
                    EXPECT_NEAR(tipX / tips, cx, 1.5) << "the arrow at " << cx << ", " << cy;
                }
            EXPECT_EQ(arrows, labels[g - 1]);
            if (g != 1)
                continue;
            int cut = 0;
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x)
                    cut += hourGold(img.At(uint32_t(x), uint32_t(y))) && nearEdge(x, y);
            EXPECT_EQ(cut, 0) << "an hour's gold at the cut edge";
        }
}

}
