#pragma once
// A location: a scene (the scene resource of the location's name) driven by a
// scenario (the XML resource of the same name: one command tree per named
// state). A main location is built without a parent, on a loader thread, and
// becomes the current location as it is built; a sublocation (a close-up) is
// built as a child of its location while that location's scenario is read.
//
// Building classifies the scene's top-level objects: "ispy" = "true" makes a
// hidden object (grouped with the others of the same display text, disabled
// and visible); otherwise, unless "ignore" = "true", a clickable object,
// which starts disabled and hidden unless "tooltip" = "true". Only the exact
// text "true" counts ("just_close" of the background also takes "1").
//
// Each frame the input pass (OnInput) turns the pointer into the hovered
// object, its tooltip and the object clicked in this frame, and the update
// takes one step of the scenario, which may use that click; fades, the
// cursor, the end of a hidden-object search and the location change run
// there too. The parts of the location that other parts of the game build
// (hidden-object mode, sublocations, hints, saving, the loader, the panel,
// the conversations, the help window, the map) are reached through game/core's
// interfaces and do nothing while they do not exist.
//
// Threads: see docs/architecture.md. The constructor of a main location runs
// on a loader thread and writes the shared state (the shared references, the
// progress, the panel) under the scene manager's lock; everything else runs
// on the main thread.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/forms/cForm.h"
#include "engine/graphics/cModelController.h"
#include "engine/scene/cObjectWatch.h"
#include "engine/sound/cSoundPlayer.h"
#include "game/core/cGameProgress.h"
#include "game/core/cLocationInterface.h"
#include "game/location/cAmbientSounds.h"
#include "game/location/cLocationEffects.h"
#include "game/scenario/ScenarioFile.h"

// One word of a hidden-object search: a display text and its scene objects.
struct cIspyGroup {
    std::u16string text;
    std::vector<cObject*> objects;
};

class cLocationForm : public cForm, public cLocationInterface {
public:
    // The seconds after showing before the cursor logic starts.
    static constexpr float kCursorDelay = 0.5f;
    // The seconds between two hidden-object helps.
    static constexpr float kIspyHelpPeriod = 30.0f;

    // A null parent builds a main location, otherwise a sublocation of parent.
    cLocationForm(const std::string& name, cLocationForm* parent);
    ~cLocationForm() override;

    // The first-visit state of the location and its sublocations, and the
    // first step of the state "startup" (nothing runs without one).
    void StartFresh();
    // The handler of "border/close": hides this form unless a sublocation is open.
    void OnCloseClick();
    // The request to go to another location once the update allows it.
    static void SetNextLocation(const std::string& name) { sNextLocation = name; }

    // ---- The form ----
    bool ProcessInput() override { return OnInput(); }
    // The pointer, the cheat keys and this frame's click; never blocks the children.
    bool OnInput();
    void Update(float dt) override;
    // With a puzzle open in front, only the puzzle is drawn.
    void CollectRenderList(cRenderList& list, const cCamera** camera) override;

    // ---- cLocationInterface ----
    cForm* GetForm() override { return this; }
    const std::string& GetLocationName() override { return GetName(); }
    cObject* FindObject(const std::string& path, cObject* start = nullptr) override;
    const std::vector<cObject*>& GetClickables() override { return m_clickables; }
    // The text "default\<location>\<object>"; empty when there is none.
    std::u16string GetObjectText(const std::string& name) override;
    cCommand* GetScenarioState(const std::string& name) override;
    void SetScenarioState(const std::string& name) override;
    cCommand* GetRunning() override { return m_running; }
    void SetRunning(cCommand* command) override { m_running = command; }
    const std::string& GetLastClick() override { return m_lastClick; }
    const std::string& GetLastClicked() override { return m_lastClicked; }
    void SetLastClicked(const std::string& name) override { m_lastClicked = name; }
    bool IsLensCursor() override { return m_lensCursor; }
    void SetClickUsed() override { m_clickUsed = true; }
    void StartFade(cObject* object, bool fadeIn) override;
    void ResetEffects() override { m_effects.Reset(); }
    void TrackAnimation(const std::string& name) override { m_effects.AddAnimation(name); }
    void TrackSound(const cSoundHandle& sound) override { m_effects.SetSound(sound); }
    bool AreEffectsBusy() override { return m_effects.IsBusy(); }
    void SetOpenMiniGame(cMiniGameInterface* game) override;
    // The item flies into the inventory from the centre of the object
    // clicked last (without such an object it is added where it is).
    void StartPickupFly(const std::string& item, int count) override;
    // The objective with its text "aims\<this location>\<name>", kept as
    // its room's (AimKey).
    void AddAim(const std::string& name, int order) override;
    void SolveAim(const std::string& name) override;
    void PreloadModel(const std::string& name) override;

    // ---- Hidden-object mode ----
    // Switches the panel's word-list layout on the current location; on
    // lists what the page items pictures (the empty name: the built-in page).
    void SetIspyMode(const std::string& items, bool on, bool instant) override;
    // Lists one visible direct child under its display text.
    void AddIspyItem(const std::string& name) override;
    // Lists count groups chosen at random among those not listed and not found.
    void AddRandomIspyItems(int count) override;
    void SetIspyTotal(int total) override;
    // Starts collecting once something is listed.
    void StartIspySearch() override;
    void EnableIspyHelp() override { m_ispyHelpOn = true; }
    // A press during a search: the nearest listed, enabled hidden object under
    // the pointer is found.
    void PickIspyObject() override;
    const std::vector<cIspyGroup>& GetIspyActive() const { return m_ispyActive; }
    int GetIspyTotal() const { return m_ispyTotal; }
    int GetIspyFound() const { return m_ispyFound; }
    float GetIspyHelpTime() const { return m_ispyHelpTime; }
    // Seconds before the first help, and before the next after a find.
    static constexpr float kIspyFirstHelp = 9.0f;
    static constexpr float kIspyHelpAfterFind = 20.0f;
    // A found object is collected this much nearer the viewer.
    static constexpr float kIspyCollectLift = 100.0f;
    // ---- Hints, wrong-click remarks, ambient sounds ----
    bool UseHint() override;
    void CollectHints(std::vector<cHintRecord>& out, const std::string& object, int dropType) override;
    void CollectRunningHints(std::vector<cHintRecord>& out) override;
    // A random line "wrong1" .. "wrong15" of "special", unless a conversation runs.
    void ShowWrongClickRemark() override;
    void StepAmbientSounds(float dt) override;
    void SetAmbientOn(bool on) override { m_ambient.SetOn(on); }
    void SetAmbientPeriod(float seconds) override { m_ambient.SetPeriod(seconds); }
    void AddAmbientSound(const std::string& name, float weight) override { m_ambient.Add(name, weight); }
    cAmbientSounds& GetAmbientSounds() { return m_ambient; }

    // ---- Showing and hiding ----
    // The activation: the location (and for a main location the page effect,
    // the panel, the conversation form and the help window) appears, the
    // saved music and looping sounds play, and the scenario takes a step.
    void Show() override;
    // A main location goes behind the page effect (or at once with the
    // shared hide-at-once) and is saved; a close-up fades out.
    void Hide() override;
    void SetState(int state) override;
    bool IsAppearFinished(float dt) override;
    bool IsDisappearFinished(float dt) override;
    void OnHidden() override;
    bool TakeJustShown() override;

    // ---- Saving and restoring ----
    void SaveToProgress() override;
    bool RestoreFromProgress() override;
    // One saved state from an object and its subtree. An object under a
    // running fade is saved as the fade leaves it (the fade's end is what
    // the scenario, saved past its start, counts on).
    using cFadeEnds = std::map<const cObject*, bool>;
    static void FillObjectState(cObjectState& state, cObject* object, const cFadeEnds& fadeEnds = {});

    // ---- Sublocations ----
    // Built the first time; null (logged) for this location's own name or
    // one of the locations it is a close-up of.
    cLocationInterface* GetSublocation(const std::string& name) override;
    void OpenSublocation(cLocationInterface* sublocation) override;
    void CloseSublocation() override;

    // ---- Services of the scenario's commands and actions ----
    void AddToCursor(const std::string& path) override;
    void RemoveFromCursor(const std::string& path) override;
    void PrepareComics(const std::string& name) override;
    void PrepareMovie(const std::string& name) override;
    cGameScreenInterface* OpenComics(const std::string& name) override;
    cGameScreenInterface* OpenMovie(const std::string& name) override;

    // ---- Inspection ----
    const std::vector<cObject*>& GetObjects() const { return m_objects; }
    const std::vector<cIspyGroup>& GetIspyGroups() const { return m_ispyGroups; }
    const cScenarioStates& GetStates() const { return m_states; }
    const std::string& GetCurrentStateName() const { return m_currentStateName; }
    cCommand* GetCurrentState() const { return m_currentState; }
    const std::string& GetHovered() const { return m_hovered; }
    cObject* GetBackground() const { return m_background; }
    bool IsJustClose() const { return m_justClose; }
    const cFadeList& GetFades() const { return m_fades; }
    cLocationEffects& GetEffects() { return m_effects; }
    const std::vector<cObjectWatch<cLocationForm>>& GetSublocations() const { return m_sublocations; }
    cLocationForm* GetOpenSublocation() const { return m_openSublocation.Get(); }
    bool IsClosed() const { return m_closed; }
    // The number of location forms alive (main locations and close-ups).
    static int GetLiveCount();

protected:
    // The direct children of this form, classified.
    void Classify();
    // Where each object under a running fade of this location or of its
    // close-ups (and theirs) ends: shown or hidden.
    void CollectFadeEnds(cFadeEnds& out) const;
    // This location's record and its close-ups' into the progress (each
    // handed to the profile writer), objects under a fade as it leaves them.
    void SaveRecord(cGameProgress& progress, const cFadeEnds& fadeEnds);
    // The items the player carries (the progress's inventory) go back into
    // the panel's emptied slots, without flying.
    void GiveInventoryBack();
    // The clickable object under the pointer names itself in the tooltip and
    // becomes the hovered one; null (the tooltip emptied) when there is none.
    cObject* HoverClickable();
    // While a tutorial note holds the input, the update's stand-in for the
    // input pass's hovering: tooltips, no clicks.
    void HoverUnderHelp();
    // The cheat keys of the input pass; true when the pass ends here.
    bool OnCheatKeys();
    // One of this location's close-ups or puzzles is shown over it (fading
    // in or out included).
    bool IsCoveredByOwnForm() const;
    // The update's step of the running fades.
    void StepFades(float dt);
    // The magnifier or the plain cursor, once the location is settled.
    void UpdateCursor();
    // The current location that has finished disappearing goes.
    void DeleteSelf();
    // A main location (built without a parent location).
    bool IsMain() const { return m_parentLocation == nullptr; }
    // The name of the main location this one is, or is a close-up of.
    const std::string& GetRoomName() const;
    // A prepared comics or movie screen, shown; null when none was prepared.
    struct PreparedScreen {
        cGameScreenInterface* screen = nullptr;
        cObjectWatch<cForm> form;
    };
    using PreparedScreens = std::map<std::string, PreparedScreen>;
    void PrepareScreen(PreparedScreens& screens, const std::string& name, bool comics);
    cGameScreenInterface* OpenScreen(PreparedScreens& screens, const std::string& name);

    cFadeList m_fades;
    std::vector<cObject*> m_objects;
    std::vector<cIspyGroup> m_ispyGroups;
    std::vector<cIspyGroup> m_ispyActive;
    std::vector<cObjectWatch<cLocationForm>> m_sublocations;
    cLocationEffects m_effects;
    // The sound of a found hidden object.
    cSoundHandle m_findSound;
    bool m_justClose = false;
    bool m_ispyHelpOn = false;
    bool m_lensCursor = false;
    float m_ispyHelpTime = 0.0f;
    float m_cursorDelay = 0.0f;
    int m_ispyTotal = 0;
    int m_ispyFound = 0;
    std::vector<cObject*> m_clickables;
    cScenarioStates m_states;
    bool m_closed = false;
    bool m_updatedSinceShow = false;
    cObjectWatch<cObject> m_openMiniGame;
    cCommand* m_currentState = nullptr;
    cCommand* m_running = nullptr;
    std::string m_lastClick;
    std::string m_hovered;
    std::string m_lastClicked;
    std::string m_currentStateName;
    bool m_clickUsed = false;
    cObject* m_background = nullptr;
    cObjectWatch<cLocationForm> m_openSublocation;
    bool m_pressed = false;

    // The location this one is a close-up of; null for a main location.
    cLocationForm* m_parentLocation = nullptr;
    // A close-up's own fade in and out.
    float m_fadeTime = 0.0f;
    bool m_justShown = false;
    cSoundHandle m_music;
    // The screens prepared while the scenario was read: children of this form.
    PreparedScreens m_comics;
    PreparedScreens m_movies;
    // The models of the inventory items the scenario gives or takes, kept
    // loaded while the location lives.
    std::vector<std::unique_ptr<cModelController>> m_itemModels;
    cAmbientSounds m_ambient;
};
