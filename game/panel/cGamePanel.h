#pragma once
// The in-game panel that lies over every location: the inventory slots and
// the item carried on the cursor, the objectives, the tooltip beside the
// cursor, the hint button, the menu button (the in-game options) and the map
// button. One form, built once from the scene "gamepanel" (by the loading
// screen's thread) and registered as the game's panel (GamePanel()) until it
// is deleted.
//
// The panel and its buttons and slots take input only while it is working
// (state 2). Its input pass runs before its children's: it follows the
// cursor with the objects carried on it, drops the carried item on a right
// press, and closes the objectives list on a left press. It draws, over
// everything of the scene, the carried item at the cursor and the tooltip.
//
// Threads: the constructor may run on the loading thread; it builds the panel
// detached and attaches it under the scene manager's lock at its end. The
// operations the location loader thread calls (ResetForLocation,
// StartFlyEffect, RestoreObject, SetTooltip) take the scene manager's lock
// themselves; everything else belongs to the main thread.

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "engine/forms/cForm.h"
#include "engine/graphics/cParticleResource.h"
#include "engine/graphics/cParticleSystem.h"
#include "engine/graphics/cGraphicsText.h"
#include "engine/graphics/cModelController.h"
#include "engine/gui/WidgetSupport.h"
#include "engine/math/Math.h"
#include "engine/scene/cObjectWatch.h"
#include "game/core/cGamePanelInterface.h"
#include "game/panel/cIspyList.h"

class cGameProgress;
class cXmlNode;
class cInventory;
class cOptionsForm;

// A named effect of "effects_desc": the particle system, the emitter's base
// matrix (its translation replaced where the effect is made) and how long a
// new effect runs.
struct cEffectDesc {
    cResourceHandle<cParticleResource> particles;
    ::matrix matrix;
    float length = 1.0f;
};

// An effect moving in a straight line at constant speed from one point to
// another, optionally carrying a scene object that fades in behind it.
class cEffectFlight {
public:
    // The object (if any) becomes visible and fully transparent.
    cEffectFlight(const float from[3], const float to[3], std::shared_ptr<cParticleSystem> effect, float duration,
                  cObject* object, int carriesObject);
    void Update(float dt);

    vector3 from;
    vector3 to;
    cObjectWatch<cObject> object;
    int carriesObject = 0;
    std::shared_ptr<cParticleSystem> effect;
    float elapsed = 0.0f;
    float duration = 0.0f;
};

class cGamePanel : public cForm, public cGamePanelInterface {
public:
    // The font the tooltip is laid out in.
    static constexpr int kTooltipFont = 6;
    // Seconds the objectives button is dead after the list closed.
    static constexpr float kObjectivesCloseDelay = 0.3f;
    // The carried item is drawn at this scale, its centre this far from the cursor.
    static constexpr float kCarriedScale = 0.8f;
    static constexpr float kCarriedOffsetX = 30.0f;
    static constexpr float kCarriedOffsetY = -40.0f;

    // Builds the panel from the scene "gamepanel" under effectForm's
    // "rt/target" (under the scene root without one) and registers it.
    explicit cGamePanel(cForm* effectForm);
    // Unregisters the panel first; its scene objects (and the options
    // window, which lives at the scene root) are not the panel's to delete
    // beyond its own subtree.
    ~cGamePanel() override;

    cForm* GetForm() override { return this; }

    // ---- The form ----
    // The panel's input pass; never blocks its children.
    bool ProcessInput() override;
    void DrawSelf() override;
    void Update(float dt) override;
    // Enabled exactly while working.
    void SetStateValue(int state) override;
    void Show() override;
    void Hide() override;

    // ---- Queries ----
    bool IsBusy() override;
    bool IsObjectivesOpen() override;
    // The pointer is the panel's in this frame, whether or not the panel's
    // input pass has run yet (the room asks in its own pass).
    bool IsPointerTaken() override;
    bool IsPointerOverPanel() override;
    void ShowClothes(const std::string& location) override;

    // ---- Tooltip ----
    void SetTooltip(const std::u16string& text) override;
    // A slot's "select": the pointer rests on it.
    void OnInventorySelect(cObject* slot);
    // Where a tooltip of that laid-out width is drawn for the cursor at (x, y).
    static vector3 TooltipPlace(float x, float y, float width);
    const std::u16string& GetTooltipText() const { return m_tooltipText; }
    // Drawn in this frame: a text that was set (or set again) in this frame.
    bool IsTooltipShown() const;
    const TextBlock& GetTooltipBlock() const { return m_tooltipBlock; }
    // How many times a tooltip has been laid out.
    int GetTooltipLayoutCount() const { return m_tooltipLayouts; }

    // ---- Hint button ----
    // Seconds an empty hint charge takes to fill, unless the setting
    // kHintRechargeSetting gives another positive number of seconds (read
    // when the panel is built).
    static constexpr float kHintRechargeSeconds = 50.0f;
    static constexpr const char* kHintRechargeSetting = "hint_recharge_seconds";
    // Taken into account at the next update.
    void SetHintEnabled(bool allowed) override { m_hintAllowed = allowed; }
    // The charge grows by GetHintRate() a second; the button is enabled only
    // when it is full and hints are allowed. Reaching full plays "hint_full"
    // and "glow".
    void StepHintCharge(float dt);
    // The charge gained a second: one over the recharge time.
    float GetHintRate() const { return m_hintRate; }
    // The hint button shows the charge: its "hint" clips at that fraction, held still.
    void PoseHintButton(float charge);
    // "hint_button"'s "on_click": a hint from the current location, unless a
    // conversation runs.
    void OnHintClick(cObject* sender);
    // "hint_fx" at (x, y) of position, "hint_fx_2" on the slot holding item
    // (off screen without an item), and the sound "hint".
    void ShowHint(const float position[3], const std::string& item) override;

    // ---- Objectives ----
    void AddAim(const std::string& name, const std::u16string& text, int order) override;
    void SolveAim(const std::string& name) override;
    // The objectives button's "on_click": opens the list, or closes it.
    void OnAimsClick(cObject* sender);
    float GetObjectivesCloseDelay() const { return m_objectivesCloseDelay; }

    // ---- Inventory and the carried item ----
    void StartFlyEffect(const matrix& from, const std::string& name, int count, bool fly) override;
    void RemoveInventoryItem(const std::string& name, int amount) override;
    bool HasInventoryItem(const std::string& name, int amount) override;
    void CombineItems(const cActionArguments& arguments) override;
    void ResetForLocation() override;
    const std::string& GetCursorItem() override;
    void DropCarriedItem() override;
    bool IsAnySlotMoving() override;
    bool IsAnySlotFlying() override;
    void AddCursorObject(cObject* object) override;
    void RestoreObject(cObject* object) override;
    // A slot's "click": its item goes onto the cursor.
    void OnSlotClick(cObject* slot);
    // A slot's "drop": an emptied slot is freed and the later ones slide forward.
    void OnSlotDrop(cObject* slot);
    // The pointer rests on a slot holding an item, where the slot raises
    // "select" (outside a conversation).
    bool IsPointerOnHeldSlot();
    // The slot's index among the used slots, or -1.
    int FindUsedSlot(cObject* slot) const;
    const std::vector<cInventory*>& GetUsedSlots() const { return m_usedSlots; }
    const std::vector<cInventory*>& GetFreeSlots() const { return m_freeSlots; }
    // The world position of place k of the row.
    vector3 GetPlacePosition(size_t place) const;
    cModelController* GetCarriedModel() const { return m_carriedModel.get(); }
    // Where the carried model is drawn for the cursor at (x, y).
    static matrix CarriedModelMatrix(const cModelController& model, float x, float y);

    // ---- Effects, flights and the word list ----
    // Seconds a collected object's effect runs, and its flight to a page's picture.
    static constexpr float kCollectEffectLength = 2.0f;
    static constexpr float kCollectFlightTime = 0.8f;
    cParticleSystem* CreateEffect(const std::string& name, const float position[3], matrix* matrixOut) override;
    void CollectObject(const std::string& name, const matrix& source, cModelController* model) override;
    bool HasCollectFlights() override;
    void AddIspyPage(const std::string& name, const void* owner = nullptr) override;
    void SelectIspyPage(const std::string& name) override;
    void RemoveIspyPage(const std::string& name, const void* owner = nullptr) override;
    void GetIspyPageChildren(const std::vector<cObject*>*& out) override;
    void AddIspyWord(const std::string& name, const std::u16string& text) override;
    void ClearIspyList() override;
    bool IsIspyListIdle() override { return m_ispyList.IsIdle(); }
    // Reads the effect descriptions of an "effects_desc" document (its
    // top-level "effect" elements) into the table; a later name replaces.
    static void ReadEffects(const cXmlNode& root, std::map<std::string, cEffectDesc>& out);
    const std::map<std::string, cEffectDesc>& GetEffects() const { return m_effects; }
    const std::vector<cEffectFlight>& GetFlights() const { return m_flights; }
    cIspyList& GetIspyList() { return m_ispyList; }
    const std::map<std::string, cObject*>& GetIspyPages() const { return m_ispyPages; }

    // ---- Buttons ----
    void OnMenuClick(cObject* sender);
    void OnBackToMainMenu(cObject* sender);
    void OnRoomClick(cObject* sender);
    cOptionsForm* GetOptionsForm() const { return m_optionsForm.Get(); }

    // A panel exists (from its construction to its destruction).
    static bool Exists() { return sPanelExists.load(); }

private:
    struct CursorObject {
        cObjectWatch<cObject> object;
        // Its world matrix when it was first put on the cursor.
        matrix saved;
    };

    // The game's progress, or null without a current profile (logged once).
    cGameProgress* Progress();
    void Build(cForm* effectForm);
    void BindSlots();
    void ReadEffectsDesc();
    void UpdateFlights(float dt);
    // While the panel is out of sight: every flight and slot move ends at once.
    void SettleWhileHidden();
    void BindButtons();
    void CloseObjectives();
    bool IsObjectivesPlaying() const;
    void DropCarried();
    // Puts the slot among the free ones; the later used slots slide forward.
    void FreeSlot(size_t index);
    void DrawCarriedModel(const vector3& cursor);
    void DrawTooltip(const vector3& cursor);
    CursorObject* FindCursorRecord(cObject* object);
    // Puts the object back where it was first put on the cursor and takes it off.
    void RestoreOne(cObject* object);
    // The scene manager's lock (none without a scene manager), for the calls
    // the location loader thread makes.
    static std::unique_lock<std::recursive_mutex> LockScene();

    static std::atomic<bool> sPanelExists;

    cObjectWatch<cOptionsForm> m_optionsForm;
    // The word-list pages by name ("": the built-in page "diary/lines_parent").
    std::map<std::string, cObject*> m_ispyPages;
    // Who holds each loaded page; it goes with the last of them.
    std::map<std::string, std::set<const void*>> m_ispyPageOwners;
    cIspyList m_ispyList;
    std::map<std::string, cEffectDesc> m_effects;
    std::vector<cEffectFlight> m_flights;
    // The flights' effects as one drawing: the list and the vertices, kept between frames.
    std::vector<cParticleSystem*> m_flightEffects;
    cVertexBuffer m_flightVertices;
    cObject* m_hintFx = nullptr;
    cObject* m_hintFx2 = nullptr;
    cSoundHandle m_hintSound;
    cSoundHandle m_hintFullSound;
    bool m_hintAllowed = false;
    std::u16string m_tooltipText;
    TextBlock m_tooltipBlock;
    std::vector<TextVertex> m_tooltipVertices;
    int m_tooltipLayouts = 0;
    unsigned m_tooltipFrame = 0; // the input frame that last set the tooltip
    int m_tooltipFont = kTooltipFont;
    // Every object ever put on the cursor with its first world matrix
    // (forgotten once the object is gone).
    std::vector<CursorObject> m_cursorMatrices;
    // The objects now on the cursor, in the order they were put there.
    std::vector<cObjectWatch<cObject>> m_cursorObjects;
    cObject* m_hintButton = nullptr;
    cObject* m_objectives = nullptr;
    std::vector<cObject*> m_objectiveBackgrounds;
    cObject* m_clothes = nullptr;
    // Set once, as the panel is built.
    float m_hintRate;
    float m_objectivesCloseDelay = 0.0f;
    matrix m_slotsParentMatrix;
    std::vector<matrix> m_slotMatrices;
    std::vector<cInventory*> m_usedSlots;
    std::vector<cInventory*> m_freeSlots;
    cInventory* m_carriedSlot = nullptr;
    bool m_slotClickedThisPass = false;
    bool m_pointerTaken = false;
    // The input frame whose pass m_pointerTaken is of.
    unsigned m_pointerFrame = 0;
    std::unique_ptr<cModelController> m_carriedModel;
    bool m_noProgressLogged = false;
};
