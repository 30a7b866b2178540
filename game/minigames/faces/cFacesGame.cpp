/*
 * Plays the eight-queens board. The constructor gathers heads, cell points and rays and records
 * how each head sits relative to its starting cell, and Show lines the heads up on row 7.
 * ProcessInput picks a head or hands the picked one to MoveHead, which books the new cell at once
 * and leaves the slide to Update. On arrival Update calls Evaluate, which redraws the lines of
 * sight and looks for the win. m_board and m_headCells describe the same position from two sides
 * and must change together. While m_moving is 0 or more, no input is taken.
 */
#include "game/minigames/faces/cFacesGame.h"

#include <cstdlib>
#include <string>

#include "engine/core/cLog.h"
#include "engine/gui/cPressTracker.h"
#include "engine/scene/cVisual.h"
#include "game/minigames/cMiniGameFactory.h"

namespace {

constexpr float kPickScale = 1.1f;

// The comparisons count as 0 or 1, so 5 gives 1 - 0 = 1, -3 gives 0 - 1 = -1 and 0 gives 0.
int Sign(int v)
{
    return (v > 0) - (v < 0);
}

bool OnBoard(int row, int column)
{
    return row >= 0 && row < cFacesGame::kSize && column >= 0 && column < cFacesGame::kSize;
}

cMiniGame* Create(const std::string&, cObject* owner)
{
    return new cFacesGame(owner);
}

} // namespace

cFacesGame::cFacesGame(cObject* owner) : cMiniGame("faces", owner)
{
    m_complete = true;
    for (cObject* head : CollectNumbered("head_", 0))
        m_heads.emplace_back(head);
    if (m_heads.size() < size_t(kSize)) {
        LOG_ERROR("faces: the scene has %d of the 8 heads", int(m_heads.size()));
        m_complete = false;
    }
    // Pads a short list with empty watches, or cuts a long one, so that indices 0 to 7 stay valid
    // in every loop below.
    m_heads.resize(size_t(kSize));
    for (int r = 0; r < kSize; ++r)
        for (int c = 0; c < kSize; ++c) {
            cObject* point = FindChild("point_" + std::to_string(r) + "_" + std::to_string(c));
            if (!point) {
                LOG_ERROR("faces: the scene has no point_%d_%d", r, c);
                m_complete = false;
            }
            m_cells[size_t(r)][size_t(c)].Reset(point);
            SetShown(point, false);
        }
    for (cObject* child : GetHierarchy().GetChildren()) {
        const std::string& name = child->GetName();
        // A usable name has at least 9 characters: the 4 of "ray_", two digits, a separator and
        // two digits.
        if (name.rfind("ray_", 0) != 0 || name.size() < 9)
            continue;
        const int a = std::atoi(name.substr(4, 2).c_str());
        const int b = std::atoi(name.substr(7, 2).c_str());
        SetShown(child, false);
        // Stored under both orders so that ShowLine finds the ray whichever way it walks:
        // "ray_34_35" gets the keys 34035 and 35034.
        m_rays[a * 1000 + b].Reset(child);
        m_rays[b * 1000 + a].Reset(child);
    }
    // Heads and points are the game's direct children: their local matrices
    // stand in the game's space, so the offsets hold whatever the game's place.
    m_offsets.resize(size_t(kSize));
    // The offset is the head's local matrix times the inverse of its starting cell's. Multiplied
    // by any cell's matrix in MoveHead, it puts the head on that cell in the same relative pose;
    // with the starting cell it gives back the original pose.
    for (int i = 0; i < kSize; ++i) {
        cObject* head = m_heads[size_t(i)].Get();
        cObject* cell = Point(kSize - 1, i);
        if (!head || !cell)
            continue;
        matrix inverse;
        if (!MatrixInverse(inverse.m[0], nullptr, cell->GetTransform().GetLocal().m[0]))
            inverse = IdentityMatrix;
        MatrixMultiply(m_offsets[size_t(i)].m[0], head->GetTransform().GetLocal().m[0], inverse.m[0]);
    }
    GetSoundHandle("stone_take").Assign("stone_take");
}

cObject* cFacesGame::Point(int row, int column) const
{
    return m_cells[size_t(row)][size_t(column)].Get();
}

void cFacesGame::Show()
{
    cMiniGame::Show();
    m_picked = -1;
    m_moving = -1;
    for (auto& row : m_board)
        row.fill(0);
    m_headCells.fill({0, 0});
    if (!m_complete)
        return;
    // An instant move rebuilds the whole matrix from the offset, so a head left enlarged or in mid
    // slide is restored too. Evaluate waits until all eight stand on the board.
    for (int i = 0; i < kSize; ++i)
        MoveHead(i, kSize - 1, i, true);
    Evaluate();
}

// Books head i on the cell immediately, even when the picture has yet to slide there. The caller
// makes sure that the cell is free. There is one set of slide fields, so only one head can slide
// at a time.
void cFacesGame::MoveHead(int i, int row, int column, bool instant)
{
    cObject* head = m_heads[size_t(i)].Get();
    cObject* cell = Point(row, column);
    if (!head || !cell)
        return;
    const auto [oldRow, oldColumn] = m_headCells[size_t(i)];
    // Clears the old cell only if this head is the one booked there. After Show's reset every head
    // claims cell (0, 0), and without the test a later head could wipe another's entry.
    if (m_board[size_t(oldRow)][size_t(oldColumn)] == i + 1)
        m_board[size_t(oldRow)][size_t(oldColumn)] = 0;
    m_headCells[size_t(i)] = {row, column};
    m_board[size_t(row)][size_t(column)] = i + 1;
    matrix target;
    MatrixMultiply(target.m[0], m_offsets[size_t(i)].m[0], cell->GetTransform().GetLocal().m[0]);
    if (instant) {
        head->GetTransform().SetLocal(target);
        return;
    }
    m_target = target;
    const matrix& now = head->GetTransform().GetLocal();
    m_slide = vector3(target.m[3][0] - now.m[3][0], target.m[3][1] - now.m[3][1], target.m[3][2] - now.m[3][2]);
    m_slideTime = kSlideSeconds;
    m_moving = i;
}

// Only the signs of the difference count, so the target may lie off the board: from (3, 3) towards
// (-5, -5) the step is (-1, -1). The found cell is written only when the result is true.
bool cFacesGame::FindInDirection(int row, int column, int towardsRow, int towardsColumn, int& foundRow,
                                 int& foundColumn) const
{
    const int dr = Sign(towardsRow - row), dc = Sign(towardsColumn - column);
    if (dr == 0 && dc == 0)
        return false;
    for (int r = row + dr, c = column + dc; OnBoard(r, c); r += dr, c += dc)
        if (m_board[size_t(r)][size_t(c)] != 0) {
            foundRow = r;
            foundColumn = c;
            return true;
        }
    return false;
}

// Lights each cell's point from the first cell to the second, both included, and the ray between
// each pair of neighbours. The cells must share a row, column or diagonal; otherwise the walk
// misses the end and stops at the edge.
void cFacesGame::ShowLine(int row1, int column1, int row2, int column2)
{
    const int dr = Sign(row2 - row1), dc = Sign(column2 - column1);
    int r = row1, c = column1;
    while (OnBoard(r, c)) {
        SetShown(Point(r, c), true);
        if (r == row2 && c == column2)
            break;
        const int nr = r + dr, nc = c + dc;
        if (!OnBoard(nr, nc))
            break;
        // From (3, 4) to (3, 5) the key is 34 * 1000 + 35 = 34035. A ray absent from the scene is
        // skipped and the line goes on.
        const auto ray = m_rays.find((r * 10 + c) * 1000 + nr * 10 + nc);
        if (ray != m_rays.end())
            SetShown(ray->second.Get(), true);
        r = nr;
        c = nc;
    }
}

// Everything is hidden first, since the lines are rebuilt from nothing each time. Sight is mutual,
// so each line is drawn once from either end, which does no harm.
void cFacesGame::Evaluate()
{
    for (int r = 0; r < kSize; ++r)
        for (int c = 0; c < kSize; ++c)
            SetShown(Point(r, c), false);
    for (auto& [key, ray] : m_rays)
        SetShown(ray.Get(), false);
    bool allFree = true;
    for (int i = 0; i < kSize; ++i) {
        const auto [r, c] = m_headCells[size_t(i)];
        // Adding or taking 8 always leads off the board, so a diagonal step never has a zero sign.
        // A head already on an edge gets a zero step towards that edge, which FindInDirection
        // answers with false.
        const int towards[8][2] = {{0, c},         {7, c},         {r, 0},         {r, 7},
                                   {r - 8, c - 8}, {r - 8, c + 8}, {r + 8, c - 8}, {r + 8, c + 8}};
        bool free = true;
        for (const auto& t : towards) {
            int fr, fc;
            if (FindInDirection(r, c, t[0], t[1], fr, fc)) {
                ShowLine(r, c, fr, fc);
                free = false;
            }
        }
        m_free[size_t(i)] = free;
        allFree = allFree && free;
        if (cObject* head = m_heads[size_t(i)].Get())
            if (cVisual* visual = head->GetVisual())
                visual->SetTextureOffset(free ? 0.5f : 0.0f, 0.0f);
    }
    if (allFree && !IsVictory())
        StartVictoryWithSound();
}

bool cFacesGame::ProcessInput()
{
    if (!m_complete || IsVictory() || m_moving >= 0 || !IsLeftPressed())
        return false;
    int k = -1;
    // The former pick goes back to its own size before the heads are tested. Otherwise a second
    // click on it would save the enlarged matrix as its normal one, and the head would grow to 1.1
    // * 1.1 = 1.21.
    if (m_picked >= 0) {
        k = m_picked;
        if (cObject* head = m_heads[size_t(k)].Get())
            head->GetTransform().SetLocal(m_pickedMatrix);
        m_picked = -1;
    }
    for (int i = 0; i < kSize; ++i) {
        cObject* head = m_heads[size_t(i)].Get();
        if (!IsHitByPickRay(head))
            continue;
        m_picked = i;
        m_pickedMatrix = head->GetTransform().GetLocal();
        matrix scale;
        const float t[3] = {0, 0, 0}, s[3] = {kPickScale, kPickScale, kPickScale};
        MatrixScaleTranslation(scale.m[0], t, s);
        matrix grown;
        // The scale stands on the left, so it acts in the head's own space and leaves its position
        // alone.
        MatrixMultiply(grown.m[0], scale.m[0], m_pickedMatrix.m[0]);
        head->GetTransform().SetLocal(grown);
        return false;
    }
    if (k < 0)
        return false;
    for (int r = 0; r < kSize; ++r)
        for (int c = 0; c < kSize; ++c) {
            if (!IsHitByPickRay(Point(r, c)))
                continue;
            // One head to a cell: a taken cell drops the pick and moves nothing.
            if (m_board[size_t(r)][size_t(c)] != 0)
                return false;
            PlaySound("stone_take", false, true);
            MoveHead(k, r, c, false);
            return false;
        }
    return false;
}

void cFacesGame::Update(float dt)
{
    cMiniGame::Update(dt);
    if (m_moving < 0)
        return;
    cObject* head = m_heads[size_t(m_moving)].Get();
    m_slideTime -= dt;
    // Each frame adds its share of the path: with dt 0.05 that is 0.05 / 0.2, a quarter. The frame
    // that uses up the time sets m_target instead, so rounding errors do not remain and a long
    // frame cannot overshoot.
    if (head && m_slideTime > 0) {
        matrix& local = head->GetTransform().GetLocalMatrix();
        const float part = dt / kSlideSeconds;
        local.m[3][0] += m_slide.x * part;
        local.m[3][1] += m_slide.y * part;
        local.m[3][2] += m_slide.z * part;
        return;
    }
    if (head)
        head->GetTransform().SetLocal(m_target);
    // Cleared even if the head has vanished in the meantime, or input would stay blocked.
    m_moving = -1;
    Evaluate();
}

void RegisterFacesGame()
{
    cMiniGameFactory::Provide("faces", &Create);
}
