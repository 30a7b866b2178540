#pragma once
// "triangles": sixteen triangular tiles ("triangle_0".."triangle_15"), each
// with three lamps (children whose names hold "light"), one towards each
// side, and twelve fixed lamps by the edge. A click turns a tile a third
// ("rotation<turn state>"); a lamp glows when the neighbour on its side
// shows it the same colour (from the lamp's name: "red", "green", "white",
// anything else yellow). Won with the victory sound when every lamp glows.
// Every Show deals each tile a random turn. The sound "rotate".

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "engine/math/Math.h"
#include "engine/scene/cObjectWatch.h"
#include "game/minigames/cMiniGame.h"

class cTrianglesGame : public cMiniGame {
public:
    static constexpr int kTiles = 16;
    static constexpr int kCells = 28;

    explicit cTrianglesGame(cObject* owner);

    // Every tile home, then a random turn each; the lamps lit (a start that
    // happens to match all round is won at once).
    void Show() override;
    // A press on a tile turns it, unless one turns already.
    bool ProcessInput() override;
    // The base, then the end of a turn: every lamp refreshed, the victory.
    void Update(float dt) override;

    // 0 red, 1 white, 2 green, 3 yellow (and anything else).
    static int ColourFromName(const std::string& name);
    int GetTurn(int tile) const { return m_turns[size_t(tile)]; }
    bool IsTurning() const { return m_turning; }
    // The scene held every tile with three lamps and every fixed lamp
    // (else the game takes no input).
    bool IsComplete() const { return m_complete; }
    // Where Show's random numbers come from (std::rand unless set).
    void SetRandom(std::function<int()> random) { m_random = std::move(random); }

private:
    struct Cell {
        cObject* tile = nullptr;
        cObject* lights[3] = {};
        int colours[3] = {};
        int neighbours[3] = {};
        int turn = -1;  // index into the turns; -1 for a fixed lamp
    };

    bool SetupTile(int cell, int tile, int side0, int side1, int side2);
    bool SetupFixedLight(int cell, const char* light, int neighbour);
    int GetSideColour(int cell, int asking) const;
    // Lights the cell's lamps that match; false when one does not.
    bool UpdateLights(int cell);
    void CheckVictory();

    std::vector<cObject*> m_tiles;
    std::vector<int> m_turns;
    std::vector<matrix> m_homes;
    std::array<Cell, kCells> m_cells{};
    cObjectWatch<cObject> m_turningTile;
    bool m_turning = false;
    bool m_complete = false;
    std::function<int()> m_random;
};

// Gives the factory's name "triangles" this class.
void RegisterTrianglesGame();
