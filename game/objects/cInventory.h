#pragma once
// One inventory slot of the game panel, the scene-object type "inventory":
// it carries one kind of item with a count, draws that item's model (named
// like the item) a little larger while the pointer rests on it, shows the
// count in its child "count" when more than one is held, plays the flights
// of newly gained items from where they were picked up, and moves on its
// own when the panel slides or combines slots.
//
// The panel owns the slots: it chooses which slot takes which item, binds
// the events and keeps the counts in the saved progress. Events, raised with
// the slot: "select" every input pass the pointer rests on a held item,
// "click" when the left button goes down there, "drop" when the count falls
// from above 0 to 0 or less and when the slot empties after a fade.
//
// The scene's "model" of a slot is its shape for hit tests only; the slot
// never draws it. An item whose model resource is missing is held and
// counted all the same, drawn as nothing, and flies no copy.
//
// Main thread only, except SetItem and AddItems, which the panel may call
// from the location loader thread under the scene manager's lock.

#include <memory>
#include <string>
#include <vector>

#include "engine/graphics/cModelController.h"
#include "engine/graphics/cParticleSystem.h"
#include "engine/gui/cPressTracker.h"
#include "engine/math/Math.h"
#include "engine/scene/cObject.h"

// One flight of gained items into the slot.
struct cInventoryFlight {
    // A copy of the slot's item model (never empty: a slot without a drawable
    // model flies nothing).
    std::unique_ptr<cModelController> model;
    matrix start;
    matrix current;
    colour color{0.0f, 1.0f, 1.0f, 1.0f};
    // The particles that travel with it (owned), or none.
    std::unique_ptr<cParticleSystem> effect;
    float progress = 0.0f;
    // Seconds left of the flight itself; the particles may outlast it.
    float time = kFlightTime;

    static constexpr float kFlightTime = 1.1f;
};

class cInventory : public cObject {
public:
    // What happens when the slot's own move ends.
    enum Arrival {
        kArriveNothing = 0,
        // Takes the pending item ("name#n": n of them, else 1).
        kArriveTakeItem = 1,
        // Empties: count 0, no model, "drop".
        kArriveEmpty = 2,
        // Fades out in place for 0.3 s, then empties.
        kArriveFadeOut = 3,
    };

    static constexpr float kMoveTime = 0.5f;
    static constexpr float kFadeTime = 0.3f;
    static constexpr float kMaxHoverScale = 1.12f;
    // How long the particles of a flight run (the flight and half a second).
    static constexpr float kEffectTime = 1.6f;

    cInventory(const std::string& name, cObject* parent);
    ~cInventory() override;

    // Puts the slot and its subtree on draw layer 20.
    void OnLoaded() override;
    bool ProcessInput() override;
    const char* GetTypeName() const override { return "inventory"; }
    void DrawSelf() override;
    void Update(float dt) override;

    // Carries that item (nothing for an empty name): count 0, hidden until
    // items are added, opaque, no fade, move or arrival pending.
    void SetItem(const std::string& item);
    // Adds number items (removes them when negative). With a flight (and a
    // positive number) a copy of the model flies from start into the slot,
    // carrying effect along; otherwise the item and its count show at once
    // and effect is dropped.
    void AddItems(const matrix& start, bool withFlight, int number, std::unique_ptr<cParticleSystem> effect);
    // Drops the item model, every flight and the move; the item name and
    // count stay.
    void Clear();
    // Slides to the world point in 0.5 s; ignored while an arrival is pending.
    void StartMove(const vector3& target);
    // Every flight lands and the move (with what its arrival does) ends at
    // once: a slot that is not updated (its panel out of sight) would
    // otherwise keep them under way for ever.
    void Land();
    // The "count" text from the count (nothing changes at 0 or less).
    void UpdateCountText();

    // What the move now running does when it ends, and the item it gives.
    void SetArrival(Arrival action, const std::string& pendingItem = std::string());

    const std::string& GetItem() const { return m_item; }
    int GetCount() const { return m_count; }
    bool IsShown() const { return m_shown; }
    bool IsHovered() const { return m_hovered; }
    float GetHoverScale() const { return m_hoverScale; }
    float GetMoveTime() const { return m_moveTime; }
    Arrival GetArrival() const { return m_arrival; }
    bool IsMoving() const { return m_moveTime > 0.0f; }
    const std::vector<cInventoryFlight>& GetFlights() const { return m_flights; }
    cModelController* GetItemModel() const { return m_itemModel.get(); }
    // The world position (translation of the world matrix).
    vector3 GetWorldPosition() const;

private:
    void SetWorldPosition(const vector3& position);
    void ShowCount();
    void SetCountText(const std::string& text);
    void Arrive(Arrival action);
    // No move running and no arrival pending.
    void EndMove();
    // A flight has landed: the item and its count show.
    void Landed();
    // Empties the slot and raises "drop".
    void Empty();
    void UpdateFlights(float dt);
    void UpdateMove(float dt);

    std::string m_item;
    std::unique_ptr<cModelController> m_itemModel;
    int m_count = 0;
    bool m_shown = false;
    bool m_hovered = false;
    float m_hoverScale = 1.0f;
    float m_fadeTime = -1.0f;
    float m_moveTime = -1.0f;
    vector3 m_moveTarget;
    vector3 m_moveOffset;
    Arrival m_arrival = kArriveNothing;
    std::string m_pendingItem;
    std::vector<cInventoryFlight> m_flights;
    cPressTracker m_press;
    cObjectHandler& m_onClick;
    cObjectHandler& m_onSelect;
    cObjectHandler& m_onDrop;
};

// The creator of the type "inventory" for the scene manager's factory.
cObject* CreateInventory(const std::string& name, cObject* parent);
