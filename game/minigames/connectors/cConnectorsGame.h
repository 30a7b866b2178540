#pragma once
// "connectors": a circuit board whose lamps stand for its nodes. Fixed
// wiring joins some nodes; six loose wires plug into sockets ("places"),
// each joining the two nodes its property "link" names ("a-b"). Power
// enters at node 0 and lights every lamp it reaches ("lamp_<n + 1>" for
// node n); lighting node 29 wins. A click takes a wire, it follows the
// cursor, the next click plugs it into a free socket of its kind or sends
// it home. Sounds: "take" ("button_click") and "put" ("connect").

#include <map>
#include <utility>
#include <vector>

#include "engine/math/Math.h"
#include "game/minigames/cMiniGame.h"

class cConnectorsGame : public cMiniGame {
public:
    static constexpr int kGoalNode = 29;
    static constexpr int kWires = 6;

    explicit cConnectorsGame(cObject* owner);

    // The base, then no wire plugged, every wire home, the fixed wiring and
    // the lamps it lights.
    void Show() override;
    bool ProcessInput() override;

    void AddLink(int a, int b);
    // Every a -> b and b -> a.
    void RemoveLink(int a, int b);
    // The place's "link" as two nodes; false (logged) when it cannot be read.
    static bool ParseLink(cObject* place, int& a, int& b);
    // Every lamp dark, then lit from node 0.
    void Relight();
    void LightNode(int n);

    bool IsLit(int node) const;
    const std::vector<cObject*>& GetWires() const { return m_wires; }
    const std::vector<cObject*>& GetPlaces(char kind) const;
    cObject* GetWirePlace(int wire) const { return m_wirePlaces[size_t(wire)]; }
    cObject* GetCarried() const { return m_carried; }
    const std::multimap<int, int>& GetLinks() const { return m_links; }
    const matrix& GetRestPose(int wire) const { return m_restPoses[size_t(wire)]; }

private:
    void PickUp();
    void Drop();

    std::vector<cObject*> m_vertical;
    std::vector<cObject*> m_horizontal;
    std::vector<cObject*> m_diagonal;
    std::vector<cObject*> m_wires;
    std::vector<cObject*> m_wirePlaces;
    std::vector<cObject*> m_lamps;
    std::multimap<int, int> m_links;
    std::multimap<int, int> m_fixedLinks;
    std::vector<matrix> m_restPoses;
    cObject* m_indicator = nullptr;
    cObject* m_carried = nullptr;
};

// Gives the factory's name "connectors" this class.
void RegisterConnectorsGame();
