#pragma once
// "fan": a magnet ("magnit") dragged behind a ventilation grille through a
// passage of wall pieces ("col_" objects) to a key ("key_parent"). Touching
// a wall ("error"), letting go or leaving the play rectangle glides the
// magnet home in 0.3 s; leaving the grille's area ("back") snaps it home at
// once. Reaching the key plays "key" and wins. The ventilation noise
// "vents" loops while the game is open.

#include <vector>

#include "engine/math/Math.h"
#include "engine/math/cOrientedBox.h"
#include "game/minigames/cMiniGame.h"

class cFanGame : public cMiniGame {
public:
    static constexpr float kGlideSeconds = 0.3f;

    explicit cFanGame(cObject* owner);

    // The base, the magnet free, "vents" looping.
    void Show() override;
    // The base, the magnet home, "vents" stopped.
    void Hide() override;
    bool ProcessInput() override;
    // The base, then the glide home.
    void Update(float dt) override;

    const std::vector<cObject*>& GetWalls() const { return m_walls; }
    cObject* GetMagnet() const { return m_magnet; }
    cObject* GetKey() const { return m_key; }
    const matrix& GetHome() const { return m_home; }
    bool IsDragging() const { return m_dragging; }
    bool IsReturning() const { return m_returning; }

private:
    void StartGlide();
    // The box of `extents`' visual, depth replaced, placed by `placed`'s world matrix.
    static cOrientedBox BoxOf(cObject* extents, cObject* placed, float depth);

    std::vector<cObject*> m_walls;
    cObject* m_magnet = nullptr;
    cObject* m_key = nullptr;
    float m_area[6];
    matrix m_home;
    bool m_dragging = false;
    bool m_returning = false;
    vector3 m_returnVector;
    float m_returnTime = 0;
};

// Gives the factory's name "fan" this class.
void RegisterFanGame();
