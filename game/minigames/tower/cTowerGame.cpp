/*
 * Runs a sliding puzzle in which balls roll between linked places and a ring carries one ball at a
 * time between four outer places. The board lives in m_places; ProcessInput swaps its entries as
 * soon as a move starts, while the ball itself rides on a dummy or on the ring until the clip
 * ends. Update then sets the ball down at the target, plays "reset" and checks the colours.
 * m_movingBall links the two halves and blocks input in between.
 */
#include "game/minigames/tower/cTowerGame.h"

#include <string>

#include "engine/core/cLog.h"
#include "engine/gui/cPressTracker.h"
#include "game/minigames/cMiniGameFactory.h"

namespace {

// Balls stand this far in front of the game's plane.
constexpr float kBallZ = -400;

// One row of the starting board. The ball number indexes m_balls, filled white, red, green,
// yellow, so ball 6 is the first yellow one and its row must carry colour 4. The links are place
// numbers, with -1 for no track.
struct Board {
    int dummy;
    int ball;  // -1: none
    int colour;
    int up, down, left, right;
    bool open;
};

// The board as every Show builds it.
constexpr Board kBoard[cTowerGame::kPlaces] = {
    {9, -1, 0, -1, 1, -1, -1, true},  {3, 0, 1, 0, 4, 2, 3, true},     {0, 6, 4, 1, 7, 5, 6, true},
    {1, 2, 2, 1, 7, 10, 11, true},    {7, 3, 2, 1, -1, 6, 10, true},   {8, -1, 0, -1, -1, -1, 2, false},
    {4, 4, 3, 4, 9, 2, -1, true},     {2, 1, 1, 9, 8, 2, 3, true},     {11, -1, 0, 7, -1, -1, -1, false},
    {6, 7, 4, -1, 7, 6, 10, true},    {5, 5, 3, 4, 9, -1, 3, true},    {10, -1, 0, -1, -1, 3, -1, false},
};

// Places the cup visits in turn. Only the one under the cup is open; the other three are closed
// and empty. With the eight inner places, nine places are open for eight balls, so one free place
// is open at a time.
constexpr int kRingPlaces[4] = {0, 11, 8, 5};

// Place -> the colour it must hold.
constexpr int kTargets[][2] = {{1, cTowerGame::Green}, {4, cTowerGame::Green},  {2, cTowerGame::White},
                               {6, cTowerGame::White}, {7, cTowerGame::Red},    {9, cTowerGame::Red},
                               {3, cTowerGame::Yellow}, {10, cTowerGame::Yellow}};

constexpr const char* kDirections[4] = {"up", "down", "left", "right"};

cMiniGame* Create(const std::string&, cObject* owner)
{
    return new cTowerGame(owner);
}

} // namespace

cTowerGame::cTowerGame(cObject* owner) : cMiniGame("tower", owner)
{
    m_dummies = CollectNumbered("dummy_", 0);
    for (const char* colour : {"ball_white_", "ball_red_", "ball_green_", "ball_yellow_"})
        for (cObject* ball : CollectNumbered(colour, 1))
            m_balls.push_back(ball);
    // The homes below are read before any move has shifted a ball, and Show depends on them to
    // restart the board.
    m_ring.Reset(FindChild("ring"));
    for (cObject* ball : m_balls)
        m_homes.push_back(ball->GetTransform().GetLocal());
    m_complete = m_dummies.size() >= size_t(kPlaces) && m_balls.size() >= size_t(kBalls) && m_ring.Get();
    if (!m_complete)
        LOG_ERROR("tower: the scene has %d of 12 dummies, %d of 8 balls and %s ring; the game takes no input",
                  int(m_dummies.size()), int(m_balls.size()), m_ring.Get() ? "its" : "no");
    GetSoundHandle("roll").Assign("stone_take");
    GetSoundHandle("ring").Assign("metal_move_hard");
}

int cTowerGame::RingPlace(int state)
{
    // The second modulo keeps negative states in range: -1 gives 3 and so place 5, while 5 gives 1
    // and so place 11.
    return kRingPlaces[((state % 4) + 4) % 4];
}

void cTowerGame::Show()
{
    cMiniGame::Show();
    m_movingBall.Reset(nullptr);
    m_moveTarget.Reset(nullptr);
    m_ringState = 0;
    // An incomplete scene stops here, since the loops below index the dummies and balls without
    // checking their number.
    if (!m_complete)
        return;
    PlaceBallsHome();
    for (int i = 0; i < kPlaces; ++i) {
        const Board& b = kBoard[i];
        Place& p = m_places[size_t(i)];
        p.colour = b.colour;
        p.dummy = m_dummies[size_t(b.dummy)];
        p.ball = b.ball >= 0 ? m_balls[size_t(b.ball)] : nullptr;
        const int links[4] = {b.up, b.down, b.left, b.right};
        for (int d = 0; d < 4; ++d)
            p.links[d] = links[d];
        p.open = b.open;
    }
}

// The balls are the game's direct children: their home placements stand in
// the game's own space, whatever the game's place on the screen.
void cTowerGame::PlaceBallsHome()
{
    for (int i = 0; i < kBalls; ++i) {
        cObject* ball = m_balls[size_t(i)];
        // A game closed during a move leaves its ball under a dummy or the ring.
        if (ball->GetParent() != this)
            ball->SetParent(this, false);
        matrix home = m_homes[size_t(i)];
        home.m[3][2] = kBallZ;
        ball->GetTransform().SetLocal(home);
    }
}

int cTowerGame::PlaceOf(const cObject* ball) const
{
    for (int i = 0; i < kPlaces; ++i)
        if (m_places[size_t(i)].ball == ball)
            return i;
    return -1;
}

bool cTowerGame::ProcessInput()
{
    // m_movingBall also shuts out a press that comes after the clip has stopped but before Update
    // has set the ball down.
    if (!m_complete || IsVictory() || IsClipPlaying() || m_movingBall.Get() || !IsLeftPressed())
        return false;
    for (int i = 0; i < kBalls; ++i) {
        cObject* ball = m_balls[size_t(i)];
        if (!IsHitByPickRay(ball))
            continue;
        const int from = PlaceOf(ball);
        if (from < 0)
            return false;
        Place& a = m_places[size_t(from)];
        for (int d = 0; d < 4; ++d) {
            const int to = a.links[d];
            // At the start only place 0 is free and open, so only the ball on place 1 can move:
            // its "up" link leads there.
            if (to < 0 || m_places[size_t(to)].colour != Empty || !m_places[size_t(to)].open)
                continue;
            Place& b = m_places[size_t(to)];
            // The world placement is saved and restored around the change of parent, so the ball
            // does not jump when the dummy takes it over.
            const matrix world = ball->GetTransform().GetWorld();
            ball->SetParent(a.dummy, false);
            ball->GetTransform().SetWorldMatrix(world);
            PlaySound("roll", false, true);
            a.dummy->GetMotionControl().Play(kDirections[d]);
            m_moveTarget.Reset(b.dummy);
            // The board already shows the finished move while the ball is still rolling. The open
            // flag stays with the place here; only the ring moves it.
            std::swap(a.ball, b.ball);
            std::swap(a.colour, b.colour);
            m_movingBall.Reset(ball);
            return false;
        }
        // Boxed in: the ring is not tried.
        return false;
    }
    cObject* ring = m_ring.Get();
    if (!IsHitByPickRay(ring))
        return false;
    Place& a = m_places[size_t(RingPlace(m_ringState))];
    // An empty cup turns as well, but m_movingBall is then null and Update has nothing to set
    // down.
    m_movingBall.Reset(a.ball);
    if (a.ball) {
        const matrix world = a.ball->GetTransform().GetWorld();
        a.ball->SetParent(ring, false);
        a.ball->GetTransform().SetWorldMatrix(world);
    }
    PlaySound("ring", false, true);
    ring->GetMotionControl().Play("ring" + std::to_string(m_ringState));
    m_ringState = (m_ringState + 1) % 4;
    Place& b = m_places[size_t(RingPlace(m_ringState))];
    m_moveTarget.Reset(b.dummy);
    // Ball, colour and open flag travel together. From state 0 they go from place 0 to place 11,
    // and place 0 is left empty and closed, so no ball can roll into it until the cup returns.
    std::swap(a.ball, b.ball);
    std::swap(a.colour, b.colour);
    std::swap(a.open, b.open);
    return false;
}

void cTowerGame::Update(float dt)
{
    cMiniGame::Update(dt);
    cObject* ball = m_movingBall.Get();
    if (!ball || IsClipPlaying())
        return;
    matrix local = ball->GetTransform().GetWorld();
    if (cObject* target = m_moveTarget.Get()) {
        // The target dummy stands at rest under the game: its local place is
        // where the ball ends.
        local.m[3][0] = target->GetTransform().GetLocal().m[3][0];
        local.m[3][1] = target->GetTransform().GetLocal().m[3][1];
    }
    local.m[3][2] = kBallZ;
    // The ball leaves its carrier before "reset" plays; otherwise the clip would carry it back
    // along with the dummy or the ring.
    ball->SetParent(this, false);
    ball->MoveInParent(false);
    ball->GetTransform().SetLocal(local);
    m_movingBall.Reset(nullptr);
    GetMotionControl().Play("reset");
    CheckVictory();
}

void cTowerGame::CheckVictory()
{
    if (IsVictory())
        return;
    // The targets are the eight inner places, so a win also means an empty cup. Colours are
    // compared, not balls: either green ball will do on place 1.
    for (const auto& [place, colour] : kTargets)
        if (m_places[size_t(place)].colour != colour)
            return;
    StartVictoryWithSound();
}

void RegisterTowerGame()
{
    cMiniGameFactory::Provide("tower", &Create);
}
