#pragma once
// "tower": eight coloured balls (two each of white, red, green, yellow:
// "ball_white_1", "ball_white_2", "ball_red_1" ...) on twelve places joined
// by tracks, each place carried by a dummy ("dummy_0".."dummy_11"). A click
// on a ball rolls it into the first free open neighbour (up, down, left,
// right: the dummy it leaves plays that motion); a click on the "ring"
// turns it on ("ring0".."ring3") and carries the ball in its cup to the
// next of the four ring places. After every arrival "reset" brings the
// dummies and the ring back to rest and the colours are checked; won with
// the victory sound when each colour stands on its two target places.
// Sounds "roll" and "ring".

#include <array>
#include <vector>

#include "engine/math/Math.h"
#include "engine/scene/cObjectWatch.h"
#include "game/minigames/cMiniGame.h"

class cTowerGame : public cMiniGame {
public:
    static constexpr int kPlaces = 12;
    static constexpr int kBalls = 8;
    // Colour codes.
    enum { Empty = 0, White = 1, Red = 2, Green = 3, Yellow = 4 };
    // Link directions, in the order they are tried.
    enum { Up, Down, Left, Right };

    struct Place {
        int colour = Empty;
        cObject* dummy = nullptr;
        cObject* ball = nullptr;
        int links[4] = {-1, -1, -1, -1};
        bool open = false;
    };

    explicit cTowerGame(cObject* owner);

    // The balls home, the cup at place 0, the board rebuilt.
    void Show() override;
    // A press on a ball rolls it; one on the ring turns it.
    bool ProcessInput() override;
    // The base, then the end of a move and the victory check.
    void Update(float dt) override;

    const Place& GetPlace(int i) const { return m_places[size_t(i)]; }
    int GetRingState() const { return m_ringState; }
    bool IsMoving() const { return m_movingBall.Get() != nullptr; }
    // The scene held every dummy, ball and the ring (else no input is taken).
    bool IsComplete() const { return m_complete; }
    // The place that ring state's cup is at.
    static int RingPlace(int state);

private:
    void PlaceBallsHome();
    void CheckVictory();
    int PlaceOf(const cObject* ball) const;

    std::vector<cObject*> m_dummies;
    std::vector<cObject*> m_balls;
    std::vector<matrix> m_homes;
    int m_ringState = 0;
    std::array<Place, kPlaces> m_places{};
    cObjectWatch<cObject> m_ring;
    cObjectWatch<cObject> m_movingBall;
    cObjectWatch<cObject> m_moveTarget;
    bool m_complete = false;
};

// Gives the factory's name "tower" this class.
void RegisterTowerGame();
