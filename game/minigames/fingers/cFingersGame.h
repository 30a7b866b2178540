#pragma once
// "fingers": fingerprint pieces ("finger_d1", ...) carried one at a time
// onto their red spots ("red_1", ...; piece k matches spot k). A press
// picks a piece up and it follows the cursor; it is put down by the next
// click, or, when the button was held and the pointer moved (a drag), by
// the release, wherever that comes. Put down, it goes back where it was; on
// its own spot the spot shows the print ("fadeon"), the piece greys out and
// can no longer be taken ("bip"); on another spot "error" sounds. Every
// piece placed wins the game.

#include <vector>

#include "engine/math/Math.h"
#include "game/minigames/cMiniGame.h"

class cFingersGame : public cMiniGame {
public:
    // How far (world units) the pointer moves, the button held, before the
    // press that took a piece becomes a drag.
    static constexpr float kDragDistance = 8.0f;

    explicit cFingersGame(cObject* owner);

    // The base, then every piece opaque and available, none carried.
    void Show() override;
    bool ProcessInput() override;
    // The base, then the victory once no piece remains.
    void Update(float dt) override;

    const std::vector<cObject*>& GetSpots() const { return m_spots; }
    const std::vector<cObject*>& GetPieces() const { return m_pieces; }
    cObject* GetCarried() const { return m_carried; }
    // The carried piece is being dragged: the button still held since the
    // press that took it, and the pointer moved.
    bool IsDragging() const { return m_held && m_dragged; }
    int GetRemaining() const { return m_remaining; }

private:
    void Drop();

    std::vector<cObject*> m_spots;
    std::vector<cObject*> m_pieces;
    cObject* m_carried = nullptr;
    matrix m_carriedHome;
    // The button is still held since the press that took the carried
    // piece, and where that press was.
    bool m_held = false;
    vector3 m_pressPoint{0, 0, 0};
    // The pointer has moved from there while held.
    bool m_dragged = false;
    int m_remaining = 0;
};

// Gives the factory's name "fingers" this class.
void RegisterFingersGame();
