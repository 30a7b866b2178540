/*
 * Runs a puzzle of turning triangles whose lamps glow where neighbouring colours agree. The
 * constructor builds a graph of cells, each either a tile with three lamps or one fixed lamp, and
 * m_turns holds how far each tile has been turned. Show deals the turns, ProcessInput starts one
 * and Update finishes it; Show and Update both end in CheckVictory, which relights the whole board
 * from the graph and the turns. Tiles and cells are numbered separately, and Cell::turn leads from
 * a cell to its tile's turn.
 */
#include "game/minigames/triangles/cTrianglesGame.h"

#include <cmath>
#include <utility>

#include "engine/core/cLog.h"
#include "engine/gui/cPressTracker.h"
#include "engine/math/Random.h"
#include "engine/scene/cCameraObject.h"
#include "engine/scene/cMotionPlayer.h"
#include "game/minigames/cMiniGameFactory.h"

namespace {

constexpr int kTurnLayer = 100;

void ShowLamp(cObject* lamp, bool shown)
{
    // A lamp that already has the wanted state is left alone.
    if (lamp && lamp->IsVisible() != shown)
        lamp->SetVisible(shown);
}

cMiniGame* Create(const std::string&, cObject* owner)
{
    return new cTrianglesGame(owner);
}

} // namespace

cTrianglesGame::cTrianglesGame(cObject* owner) : cMiniGame("triangles", owner), m_random([] { return Random(); })
{
    m_tiles = CollectNumbered("triangle_", 0);
    // Read before any turn, so Show can bring the tiles back to turn 0.
    for (cObject* tile : m_tiles)
        m_homes.push_back(tile->GetTransform().GetLocal());
    m_turns.assign(m_tiles.size(), 0);
    m_complete = m_tiles.size() >= size_t(kTiles);
    if (!m_complete)
        LOG_ERROR("triangles: the scene has %d of the 16 tiles; the game takes no input", int(m_tiles.size()));
    else {
        struct TileRow {
            int cell, tile, sides[3];
        };
        struct LampRow {
            int cell;
            const char* name;
            int neighbour;
        };
        // The row {3, 2, {0, 5, 4}} puts "triangle_2" in cell 3, with cell 0 on its side 0, cell 5
        // on side 1 and cell 4 on side 2. Links must be mutual: GetSideColour takes an asking cell
        // it does not find for the one on side 2.
        const TileRow tiles[] = {{0, 0, {1, 2, 3}},     {3, 2, {0, 5, 4}},     {4, 1, {6, 3, 8}},
                                 {5, 3, {3, 7, 9}},     {8, 5, {4, 10, 11}},   {9, 7, {5, 12, 10}},
                                 {10, 6, {8, 9, 16}},   {11, 4, {13, 8, 15}},  {12, 8, {9, 14, 17}},
                                 {15, 10, {11, 19, 18}}, {16, 12, {10, 20, 19}}, {17, 14, {12, 21, 20}},
                                 {18, 9, {22, 15, 24}}, {19, 11, {15, 16, 25}}, {20, 13, {16, 17, 26}},
                                 {21, 15, {17, 23, 27}}};
        const LampRow lamps[] = {{1, "light_green_0", 0},    {2, "light_white_1", 0},   {6, "light_red_0", 4},
                                 {7, "light_yellow_4", 5},   {13, "light_yellow_0", 11}, {14, "light_red_4", 12},
                                 {22, "light_white_0", 18},  {23, "light_green_15", 21}, {24, "light_yellow_13", 18},
                                 {25, "light_green_16", 19}, {26, "light_white_13", 20}, {27, "light_red_13", 21}};
        // &= does not stop at the first failure, so every bad tile and missing lamp is logged.
        for (const TileRow& t : tiles)
            m_complete &= SetupTile(t.cell, t.tile, t.sides[0], t.sides[1], t.sides[2]);
        for (const LampRow& l : lamps)
            m_complete &= SetupFixedLight(l.cell, l.name, l.neighbour);
    }
    // Turning tiles are drawn over their neighbours by layer, not by depth.
    if (cCameraObject* camera = GetGameCamera())
        camera->GetCamera().SetDepthTest(false);
    GetSoundHandle("rotate").Assign("stone_take");
}

int cTrianglesGame::ColourFromName(const std::string& name)
{
    // The tests run in order and look anywhere in the name; the first colour found decides.
    if (name.find("red") != std::string::npos)
        return 0;
    if (name.find("green") != std::string::npos)
        return 2;
    if (name.find("white") != std::string::npos)
        return 1;
    return 3;
}

bool cTrianglesGame::SetupTile(int cell, int tile, int side0, int side1, int side2)
{
    Cell& c = m_cells[size_t(cell)];
    c.tile = m_tiles[size_t(tile)];
    c.neighbours[0] = side0;
    c.neighbours[1] = side1;
    c.neighbours[2] = side2;
    // The index is the tile's number, not the cell's, because m_turns runs parallel to m_tiles.
    c.turn = tile;
    std::vector<cObject*> lights;
    for (cObject* child : c.tile->GetHierarchy().GetChildren())
        if (child->GetName().find("light") != std::string::npos)
            lights.push_back(child);
    if (lights.size() != 3) {
        LOG_ERROR("triangles: %s has %d lamps, not 3", c.tile->GetName().c_str(), int(lights.size()));
        return false;
    }
    // Slots clockwise from the top (or the top left) lamp, by the lamps' centres.
    float x[3], y[3];
    for (int i = 0; i < 3; ++i) {
        const float* box = lights[size_t(i)]->GetBoundingBox();
        const float middle[3] = {(box[0] + box[3]) / 2, (box[1] + box[4]) / 2, (box[2] + box[5]) / 2};
        vector3 at;
        // Local places, tile by tile: the same order as the world's, the tile unturned.
        Vec3TransformCoord(at, middle, lights[size_t(i)]->GetTransform().GetLocal());
        x[i] = at.x;
        y[i] = at.y;
    }
    auto swap = [&](int a, int b) {
        std::swap(lights[size_t(a)], lights[size_t(b)]);
        std::swap(x[a], x[b]);
        std::swap(y[a], y[b]);
    };
    // Three swaps sort the lamps from highest to lowest. Centres at (20, 12), (-20, 10) and (0,
    // -25) are already in that order.
    if (y[1] > y[0])
        swap(0, 1);
    if (y[2] > y[0])
        swap(0, 2);
    if (y[2] > y[1])
        swap(1, 2);
    // Two lamps of nearly equal height mean a tile pointing down: top left, top right, bottom. In
    // the example the heights differ by 2, so the x test puts (-20, 10) first. Otherwise one lamp
    // is on top, and the right one of the lower two must come next to keep the slots clockwise.
    if (std::fabs(y[0] - y[1]) < 10.0f) {
        if (x[1] < x[0])
            swap(0, 1);
    } else if (x[2] > x[1]) {
        swap(1, 2);
    }
    for (int i = 0; i < 3; ++i) {
        c.lights[i] = lights[size_t(i)];
        c.colours[i] = ColourFromName(lights[size_t(i)]->GetName());
    }
    return true;
}

bool cTrianglesGame::SetupFixedLight(int cell, const char* light, int neighbour)
{
    Cell& c = m_cells[size_t(cell)];
    cObject* lamp = FindChild(light);
    if (!lamp)
        LOG_ERROR("triangles: the scene has no %s", light);
    const int colour = ColourFromName(light);
    // All three slots hold the same lamp, so no side needs to be chosen. The cell's turn stays at
    // -1, which marks it as fixed. A missing lamp leaves null here, which ShowLamp accepts.
    for (int i = 0; i < 3; ++i) {
        c.lights[i] = lamp;
        c.colours[i] = colour;
        c.neighbours[i] = neighbour;
    }
    return lamp != nullptr;
}

int cTrianglesGame::GetSideColour(int cell, int asking) const
{
    const Cell& c = m_cells[size_t(cell)];
    if (c.turn < 0)
        return c.colours[0];
    const int side = c.neighbours[0] == asking ? 0 : c.neighbours[1] == asking ? 1 : 2;
    // Sides belong to the board and slots to the tile: a tile turned t times shows slot s on side
    // (s + t) % 3, and this is the reverse. With turn 1, side 0 gives -1, then 2: the lamp from
    // slot 2 has come round to side 0. Adding 3 is needed because % keeps the minus sign.
    const int slot = ((side - m_turns[size_t(c.turn)]) % 3 + 3) % 3;
    return c.colours[slot];
}

bool cTrianglesGame::UpdateLights(int cell)
{
    const Cell& c = m_cells[size_t(cell)];
    if (c.turn < 0) {
        const bool match = c.colours[0] == GetSideColour(c.neighbours[0], cell);
        ShowLamp(c.lights[0], match);
        return match;
    }
    bool all = true;
    // Each side is visited even after a mismatch, so that all three lamps are set.
    for (int side = 0; side < 3; ++side) {
        const int slot = ((side - m_turns[size_t(c.turn)]) % 3 + 3) % 3;
        const bool match = c.colours[slot] == GetSideColour(c.neighbours[side], cell);
        ShowLamp(c.lights[slot], match);
        all = all && match;
    }
    return all;
}

void cTrianglesGame::CheckVictory()
{
    // Every lamp is refreshed, whatever the first mismatch.
    bool solved = true;
    for (int cell = 0; cell < kCells; ++cell)
        solved &= UpdateLights(cell);
    if (solved && !IsVictory())
        StartVictoryWithSound();
}

void cTrianglesGame::Show()
{
    cMiniGame::Show();
    m_turningTile.Reset(nullptr);
    m_turning = false;
    if (!m_complete)
        return;
    for (size_t i = 0; i < m_tiles.size(); ++i) {
        m_turns[i] = 0;
        m_tiles[i]->GetTransform().SetLocal(m_homes[i]);
    }
    GetMotionControl().Rebase();
    for (int i = 0; i < kTiles; ++i) {
        // Draws 0 to 9 become odd numbers and then a clip number: 4 becomes 5 and gives 2, 8
        // becomes 9 and gives 0. Over the ten draws, clips 0 and 1 come up four times each and
        // clip 2 twice. The source must not return negative numbers, as they could give a negative
        // clip number.
        int r = m_random() % 10;
        if (r % 2 == 0)
            ++r;
        const int k = r % 3;
        const std::string clip = "rotation" + std::to_string(k);
        cMotionControl& motion = m_tiles[size_t(i)]->GetMotionControl();
        // The clip is taken straight to its end, and the zero-time update applies that pose before
        // StopAll ends the clip, so the tile is seen turned without a visible motion.
        motion.Play(clip);
        motion.SetTime(clip, motion.GetPlayingLength());
        if (cMotionPlayer* player = motion.GetPlayer())
            player->Update(0.0f);
        motion.StopAll();
        // "rotation0" leads from turn 0 to 1 and "rotation2" from 2 back to 0, the same rule as a
        // click follows.
        m_turns[size_t(i)] = (k + 1) % 3;
    }
    CheckVictory();
}

bool cTrianglesGame::ProcessInput()
{
    if (!m_complete || IsVictory() || m_turning || !IsLeftPressed())
        return false;
    for (int i = 0; i < kTiles; ++i) {
        cObject* tile = m_tiles[size_t(i)];
        if (!IsHitByPickRay(tile))
            continue;
        // The lamps go one layer above their tile, so they stay visible on it while both are over
        // the neighbours.
        for (cObject* child : tile->GetHierarchy().GetChildren())
            child->SetOwnLayer(kTurnLayer + 1);
        tile->MoveInParent(false);
        int& turn = m_turns[size_t(i)];
        // The clip is named after the turn the tile starts from, so it has to be chosen before the
        // count goes up.
        tile->GetMotionControl().Play("rotation" + std::to_string(turn));
        tile->SetOwnLayer(kTurnLayer);
        PlaySound("rotate", false, true);
        // The count is ahead of the picture until the clip ends; the lamps are not relit before
        // Update does so.
        turn = (turn + 1) % 3;
        m_turningTile.Reset(tile);
        m_turning = true;
        return false;
    }
    return false;
}

void cTrianglesGame::Update(float dt)
{
    cMiniGame::Update(dt);
    if (!m_turning || IsClipPlaying())
        return;
    if (cObject* tile = m_turningTile.Get()) {
        tile->SetOwnLayer(0);
        for (cObject* child : tile->GetHierarchy().GetChildren())
            child->SetOwnLayer(0);
    }
    // The turn ends even if the watch gives no tile, because m_turning and not the watch says that
    // one is under way.
    m_turningTile.Reset(nullptr);
    CheckVictory();
    m_turning = false;
}

void RegisterTrianglesGame()
{
    cMiniGameFactory::Provide("triangles", &Create);
}
