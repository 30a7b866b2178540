#pragma once
// "device": wiring tiles ("mashine_1", ...) of a machine's board scattered
// at Show, each turned by a random multiple of 30 degrees. A click takes a
// loose tile, it follows the cursor (kept inside 192..832 x 144..624), a
// right click turns it 30 degrees ("wire_rotate"), the next click drops it:
// within 10 units of its place and less than 30 degrees of its own turn (or
// of the half turn from it) it snaps in for good ("connect"); a tile a
// whole 30-degree step off does not. Every tile placed wins.

#include <vector>

#include "engine/math/Math.h"
#include "game/minigames/cMiniGame.h"

class cDeviceGame : public cMiniGame {
public:
    static constexpr float kSnapDistance = 10.0f;
    static constexpr float kSnapDegrees = 30.0f;
    // Where a carried tile's middle may go.
    static constexpr float kMinX = 192, kMaxX = 832, kMinY = 144, kMaxY = 624;

    explicit cDeviceGame(cObject* owner);

    // The base, then every tile scattered loose, none carried.
    void Show() override;
    bool ProcessInput() override;
    // The base, then the carried tile follows the cursor.
    void Update(float dt) override;

    // Whether a tile at `now` snaps to its place at `rest` (local matrices).
    static bool Snaps(const matrix& rest, const matrix& now);

    const std::vector<cObject*>& GetTiles() const { return m_tiles; }
    const matrix& GetRestPose(int tile) const { return m_restPoses[size_t(tile)]; }
    bool IsPlaced(int tile) const { return m_placed[size_t(tile)]; }
    cObject* GetCarried() const { return m_carried; }
    float GetLooseDepth() const { return m_looseDepth; }
    float GetLiftedDepth() const { return m_liftedDepth; }

private:
    void PickUp();
    void Drop();

    std::vector<cObject*> m_tiles;
    std::vector<matrix> m_restPoses;
    std::vector<bool> m_placed;
    cObject* m_background = nullptr;
    float m_liftedDepth = 0;
    float m_looseDepth = 0;
    cObject* m_carried = nullptr;
};

// Gives the factory's name "device" this class.
void RegisterDeviceGame();
