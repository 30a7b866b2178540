#pragma once
// "fingers": fingerprint pieces ("finger_d1", ...) carried one at a time
// onto their red spots ("red_1", ...; piece k matches spot k). A click
// picks a piece up, it follows the cursor, the next click puts it back
// where it was; on its own spot the spot shows the print ("fadeon"), the
// piece greys out and can no longer be taken ("bip"); on another spot
// "error" sounds. Every piece placed wins the game.

#include <vector>

#include "engine/math/Math.h"
#include "game/minigames/cMiniGame.h"

class cFingersGame : public cMiniGame {
public:
    explicit cFingersGame(cObject* owner);

    // The base, then every piece opaque and available, none carried.
    void Show() override;
    bool ProcessInput() override;
    // The base, then the victory once no piece remains.
    void Update(float dt) override;

    const std::vector<cObject*>& GetSpots() const { return m_spots; }
    const std::vector<cObject*>& GetPieces() const { return m_pieces; }
    cObject* GetCarried() const { return m_carried; }
    int GetRemaining() const { return m_remaining; }

private:
    void Drop();

    std::vector<cObject*> m_spots;
    std::vector<cObject*> m_pieces;
    cObject* m_carried = nullptr;
    matrix m_carriedHome;
    int m_remaining = 0;
};

// Gives the factory's name "fingers" this class.
void RegisterFingersGame();
