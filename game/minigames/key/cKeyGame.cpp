/*
 * Lets the player drag a cloth over dirt and turns the fading alpha into an indicator fill and a
 * win. ProcessInput moves the cloth and, once the rub tick has run out, calls Evaluate, which
 * fades the dirt and measures the key pieces. Update runs down the timers that ProcessInput tests
 * and carries out the glide set up by StartGlide. Show has to run before play, since it collects
 * the lists Evaluate works on.
 */
#include "game/minigames/key/cKeyGame.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/gui/cPressTracker.h"
#include "game/minigames/PuzzlePointer.h"
#include "game/minigames/cMiniGameFactory.h"

namespace {

// The glide home runs at 1000 units a second.
constexpr float kGlideSpeed = 1000.0f;
constexpr float kRubHalf = 16.0f;
constexpr float kFadeStep = 0.1f;

cMiniGame* Create(const std::string&, cObject* owner)
{
    return new cKeyGame(owner);
}

} // namespace

cKeyGame::cKeyGame(cObject* owner) : cMiniGame("key", owner)
{
    puzzle::ClipCameraTo(GetGameCamera(), FindChild("background"));
    m_cloth = FindChild("platok");
    if (m_cloth)
        m_home = m_cloth->GetTransform().GetWorld();
    GetSoundHandle("cloth_rub").Assign("cloth_rub");
}

void cKeyGame::Show()
{
    PlayClip("fill_ind");
    GetAnimationControl().StopAll();
    GetMotionControl().StopAll();
    cMiniGame::Show();
    m_glideLeft = 0;
    m_grabbed = false;
    // Collected anew because Evaluate erases worn pieces from this list. The key pieces have a
    // list of their own, so an erased one still counts toward the fill.
    m_dirt = CollectNumbered("dirt_part_", 1);
    m_keyPieces.clear();
    GetHierarchy().CollectByProperty(m_keyPieces, "key", "true");
    for (cObject* piece : m_dirt)
        SetLocalColour(piece, 1, 1, 1, 1);
    m_fill = 0;
    m_rubTick = 0;
    m_rubTimer = 0;
    m_rubbing = false;
}

void cKeyGame::Hide()
{
    cMiniGame::Hide();
    if (m_cloth)
        puzzle::SetWorldXY(m_cloth, m_home.m[3][0], m_home.m[3][1]);
}

void cKeyGame::StartGlide()
{
    m_grabbed = false;
    if (!m_cloth)
        return;
    const matrix& world = m_cloth->GetTransform().GetWorld();
    // Home takes the cloth's present depth, so the glide moves it in x and y only. A cloth 300 and
    // 400 units off is 500 away and takes 0.5 s; one already home gets length 0, and Update then
    // skips the division by it.
    m_home.m[3][2] = world.m[3][2];
    m_glide = vector3(m_home.m[3][0] - world.m[3][0], m_home.m[3][1] - world.m[3][1], 0);
    m_glideLength = m_glideLeft = std::hypot(m_glide.x, m_glide.y) / kGlideSpeed;
}

bool cKeyGame::ProcessInput()
{
    if (IsVictory() || m_glideLeft > 0)
        return false;
    if (IsLeftPressed()) {
        m_grabbed = IsHitByPickRay(m_cloth);
        return false;
    }
    if (!m_grabbed)
        return false;
    if (!IsLeftDown()) {
        FadeOutSound("cloth_rub", 0.5f);
        StartGlide();
        return false;
    }
    const vector3 point = puzzle::PointerPoint();
    // The cloth sits 10 units off the pointer in x and y, while the rub is judged at the pointer
    // itself.
    const float x = point.x + 10, y = point.y + 10;
    if (m_rubbing && m_rubTimer < 0) {
        m_rubbing = false;
        FadeOutSound("cloth_rub", 0.5f);
    }
    const matrix& world = m_cloth->GetTransform().GetWorld();
    // Held still: no rubbing.
    if (world.m[3][0] == x && world.m[3][1] == y)
        return false;
    puzzle::SetWorldXY(m_cloth, x, y);
    // Update must first bring the tick below zero, so however often the cloth moves, the dirt
    // fades at most once per 0.04 s.
    if (m_rubTick < 0)
        Evaluate(point);
    return false;
}

void cKeyGame::Evaluate(const vector3& point)
{
    const float square[6] = {point.x - kRubHalf, point.y - kRubHalf, -1e9f, point.x + kRubHalf, point.y + kRubHalf, 1e9f};
    for (auto it = m_dirt.begin(); it != m_dirt.end();) {
        cObject* piece = *it;
        float box[6];
        puzzle::WorldBox(piece, box);
        // Depth is opened wide on both boxes, so only x and y decide the overlap.
        box[2] = -1e9f;
        box[5] = 1e9f;
        if (!BoxesOverlap(square, box)) {
            ++it;
            continue;
        }
        m_rubTimer = kRubHold;
        if (!m_rubbing) {
            m_rubbing = true;
            PlaySound("cloth_rub", true, true);
        }
        const colour& c = piece->GetTransform().GetCombinedColor();
        const float alpha = c.a - kFadeStep;
        if (alpha <= 0) {
            it = m_dirt.erase(it);
            continue;
        }
        SetLocalColour(piece, alpha, c.r, c.g, c.b);
        ++it;
    }
    m_rubTick = kRubTick;

    // Without key pieces every one of them is clean: the first rub wins,
    // the indicator full.
    float sum = 0;
    bool allClean = true;
    for (cObject* piece : m_keyPieces) {
        const float a = piece->GetTransform().GetCombinedColor().a;
        // A piece at alpha 1 adds 0, at 0.7 adds 0.5, at 0.4 or less adds 1.
        sum += 1 - Clamp(a - kCleanAlpha, 0, 0.6f) / 0.6f;
        allClean = allClean && a <= kCleanAlpha;
    }
    // The mean is squared, so the indicator lags at first: a mean of 0.5 fills a quarter.
    m_fill = m_keyPieces.empty() ? 1.0f : (sum / float(m_keyPieces.size())) * (sum / float(m_keyPieces.size()));
    // Steps of 0.1 may leave a piece a rounding error above 0.4; the fill test still accepts it.
    const bool won = allClean || m_fill > 0.98f;
    GetMotionControl().SetTime("fill_ind", GetMotionControl().GetLength("fill_ind") * m_fill);
    GetAnimationControl().SetPositionOf("fill_ind", m_fill);
    if (won) {
        StartVictoryWithSound();
        FadeOutSound("cloth_rub", 0.3f);
        StartGlide();
    }
}

void cKeyGame::Update(float dt)
{
    cMiniGame::Update(dt);
    m_rubTick -= dt;
    m_rubTimer -= dt;
    if (m_glideLeft > 0 && m_cloth) {
        m_glideLeft -= dt;
        matrix world = m_cloth->GetTransform().GetWorld();
        // The last step sets home exactly, whatever the summed steps missed or overshot.
        if (m_glideLeft <= 0) {
            world.m[3][0] = m_home.m[3][0];
            world.m[3][1] = m_home.m[3][1];
            world.m[3][2] = m_home.m[3][2];
        } else {
            world.m[3][0] += m_glide.x * dt / m_glideLength;
            world.m[3][1] += m_glide.y * dt / m_glideLength;
        }
        m_cloth->GetTransform().SetWorldMatrix(world);
    }
}

void RegisterKeyGame()
{
    cMiniGameFactory::Provide("key", &Create);
}
