#pragma once
// "statue": a statue whose parts (below "body") the player clicks to move
// them between two poses, "hit1" and "hit2". The feathers "1_pero".."5_pero"
// move only while the head is not raised ("hit1"), the head only once every
// feather stands in "hit1", any other part only while the head does. When
// the feathers, the head and both arms stand in "hit1" the doors open
// ("open_doors") and, once they have, the game is won with the victory sound.
// A part's clips are "<part>_hit1" and "<part>_hit2" (motion and animation);
// a part without them keeps its pose. The sound "stone_take".

#include <map>
#include <string>

#include "engine/scene/cObjectWatch.h"
#include "game/minigames/cMiniGame.h"

class cStatueGame : public cMiniGame {
public:
    explicit cStatueGame(cObject* owner);

    // Forgets the poses (the parts' clips are left as they are).
    void Show() override;
    // A press on a part moves it to its other pose when the order allows.
    bool ProcessInput() override;
    // The base, then the doors and the victory once everything has stopped.
    void Update(float dt) override;

    // The first part below object, depth first in child order, whose visual
    // is under the pointer; null when none.
    static cObject* PickPart(cObject* object);
    // The pose the part stands in: "hit1", "hit2" or "" when never moved.
    std::string GetPose(const std::string& part) const;
    bool IsDone() const { return m_done; }
    bool IsOpened() const { return m_opened; }

private:
    bool AllInFirstPose(std::initializer_list<const char*> parts) const;

    cObjectWatch<cObject> m_body;
    std::map<std::string, std::string> m_poses;
    bool m_done = false;
    bool m_opened = false;
};

// Gives the factory's name "statue" this class.
void RegisterStatueGame();
