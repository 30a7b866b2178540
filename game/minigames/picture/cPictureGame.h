#pragma once
// "picture": a picture cut into three groups of rings ("ring_<g>_<j>")
// shuffled within each group. A click selects a ring (darkened), a click on
// another ring of its group swaps the two: each is carried by the place
// under it ("dummy_<g>_<j>", motions "fly_to_<n>" and "start") to the
// other's place. Won with the victory sound when every ring lies on its own
// place. The places are carriers the player never sees: they stay shown
// (so their flights run and carry the rings) with pictures that draw
// nothing. The sound "switch".

#include <array>
#include <vector>

#include "engine/scene/cObjectWatch.h"
#include "game/minigames/cMiniGame.h"

class cPictureGame : public cMiniGame {
public:
    static constexpr int kGroups = 3;

    explicit cPictureGame(cObject* owner);

    // Colours back to normal, the selection cleared; the rings stay where
    // they were left.
    void Show() override;
    // Select, deselect or swap.
    bool ProcessInput() override;
    // The base; the end of a swap; the solved test.
    void Update(float dt) override;

    cObject* GetSelected() const { return m_ringA.Get(); }
    bool IsSwapping() const { return m_ringA.Get() && m_ringB.Get(); }
    // Every ring of every group lies within 10 units of its own place, the
    // first place of its group found that near naming it.
    bool IsSolved() const;

private:
    // The first object of the list under the pointer.
    static int FirstHit(const std::vector<cObject*>& list, const cObject* skip = nullptr);
    static bool Centre(const cObject* object, float& x, float& y);

    std::array<std::vector<cObject*>, kGroups> m_rings;
    std::array<std::vector<cObject*>, kGroups> m_places;
    cObjectWatch<cObject> m_placeA;
    cObjectWatch<cObject> m_placeB;
    cObjectWatch<cObject> m_ringA;
    cObjectWatch<cObject> m_ringB;
    int m_group = 0;
    bool m_skipUpdate = false;
};

// Gives the factory's name "picture" this class.
void RegisterPictureGame();
