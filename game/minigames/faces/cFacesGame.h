#pragma once
// "faces": eight heads ("head_0".."head_7") on an 8 x 8 board. A head sees
// the first head along its row, its column and both diagonals; every such
// line of sight is drawn with the cells' points ("point_<row>_<column>")
// and the rays between neighbouring cells ("ray_<code>_<code>", a cell's
// code being row x 10 + column, two digits). A head that sees none shows
// the other half of its picture. A click picks a head (it grows a little),
// the next click on a free cell slides it there; a taken cell is refused.
// Won, with the victory sound, when no head sees another (eight queens).
// The sound "stone_take". Row 0 is the board's top row.

#include <array>
#include <map>
#include <vector>

#include "engine/math/Math.h"
#include "engine/scene/cObjectWatch.h"
#include "game/minigames/cMiniGame.h"

class cFacesGame : public cMiniGame {
public:
    static constexpr int kSize = 8;
    static constexpr float kSlideSeconds = 0.2f;

    explicit cFacesGame(cObject* owner);

    // Puts head i on cell (7, i) and draws the lines of sight.
    void Show() override;
    // A press picks a head, or moves the picked one onto a free cell.
    bool ProcessInput() override;
    // The base, then the sliding head; its arrival is evaluated.
    void Update(float dt) override;

    // The nearest head from (row, column) in the direction of the target
    // cell (signs of the difference); false when the walk leaves the board.
    bool FindInDirection(int row, int column, int towardsRow, int towardsColumn, int& foundRow,
                         int& foundColumn) const;
    // Head i's cell.
    std::pair<int, int> GetHeadCell(int i) const { return m_headCells[size_t(i)]; }
    // 0 for an empty cell, else the index of the head on it + 1.
    int GetBoard(int row, int column) const { return m_board[size_t(row)][size_t(column)]; }
    // Head i saw no other at the last evaluation.
    bool IsFree(int i) const { return m_free[size_t(i)]; }
    int GetPickedHead() const { return m_picked; }
    bool IsMoving() const { return m_moving >= 0; }
    // The board's objects were all found (else the game takes no input).
    bool IsComplete() const { return m_complete; }

private:
    void MoveHead(int i, int row, int column, bool instant);
    void ShowLine(int row1, int column1, int row2, int column2);
    void Evaluate();
    cObject* Point(int row, int column) const;

    std::map<int, cObjectWatch<cObject>> m_rays;
    std::vector<cObjectWatch<cObject>> m_heads;
    // Head i's local matrix relative to its cell's point, taken at construction.
    std::vector<matrix> m_offsets;
    std::array<std::pair<int, int>, kSize> m_headCells{};
    std::array<std::array<int, kSize>, kSize> m_board{};
    std::array<std::array<cObjectWatch<cObject>, kSize>, kSize> m_cells;
    std::array<bool, kSize> m_free{};
    bool m_complete = false;
    int m_picked = -1;
    matrix m_pickedMatrix;
    int m_moving = -1;
    matrix m_target;
    vector3 m_slide;
    float m_slideTime = 0;
};

// Gives the factory's name "faces" this class.
void RegisterFacesGame();
