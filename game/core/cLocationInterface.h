#pragma once
// A location (a main location or a sublocation) as the rest of the game calls
// it: what the scenario's commands ask of the location that owns them, what
// the panel, the screens and the puzzles ask of the current one, and the
// shared references that carry the location change. The location form
// (game/location) overrides these; this class itself is the do-nothing
// location: every call does nothing and every query answers "nothing", so a
// command or a puzzle is built and tested without a location.
//
// The groups below are the location's services; a group that another part of
// the game builds later (hidden-object mode, sublocations, the actions'
// services) does nothing until that part overrides it.

#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "engine/scene/cObjectWatch.h"
#include "engine/sound/cSoundPlayer.h"
#include "game/core/cFormService.h"

class cCommand;
class cGameScreenInterface;
class cMiniGameInterface;
class cObject;
struct cHintRecord;

class cLocationInterface;

// A location held from outside the scene tree: reads null once the
// location's form is destroyed. Safe to read and write from any thread.
class cLocationRef {
public:
    cLocationRef() = default;
    cLocationRef(const cLocationRef&) = delete;
    cLocationRef& operator=(const cLocationRef&) = delete;

    cLocationRef& operator=(cLocationInterface* location);
    cLocationInterface* Get() const;
    bool operator==(const cLocationInterface* location) const { return Get() == location; }
    explicit operator bool() const { return Get() != nullptr; }

private:
    mutable std::mutex m_lock;
    cLocationInterface* m_location = nullptr;
    cObjectWatch<cObject> m_form;
};

// A text shared between threads.
class cSharedText {
public:
    cSharedText& operator=(const std::string& text);
    std::string Get() const;
    bool IsEmpty() const;

private:
    mutable std::mutex m_lock;
    std::string m_text;
};

class cLocationInterface : public cFormService {
public:
    // ---- Identity ----
    // The location's (and its scene's and scenario's) name.
    virtual const std::string& GetLocationName() { return NoText(); }
    // This is the current main location.
    bool IsCurrent() { return sCurrent == this; }

    // ---- Scene objects ----
    // The properties a location reads of its scene's top-level objects (only
    // the exact text "true" counts; "just_close" of the background also
    // takes "1"): the room's backdrop, whose surroundings close a close-up
    // (any click with just_close); an object never clicked; a clickable
    // object shown and enabled from the start; a thing of the hidden-object
    // search. contentgen refuses an attribute of a room's object that neither
    // this list nor the object's type reads.
    static constexpr const char* kBackgroundProperty = "background";
    static constexpr const char* kJustCloseProperty = "just_close";
    static constexpr const char* kIgnoreProperty = "ignore";
    static constexpr const char* kTooltipProperty = "tooltip";
    static constexpr const char* kIspyProperty = "ispy";
    static constexpr const char* kObjectProperties[] = {kBackgroundProperty, kJustCloseProperty, kIgnoreProperty,
                                                        kTooltipProperty, kIspyProperty};

    // The object at a dotted path from start (null: the location); a part
    // "parent" means the location's parent. Null when a step is missing.
    virtual cObject* FindObject(const std::string& /*path*/, cObject* /*start*/ = nullptr) { return nullptr; }
    // The objects the player can hover and click, in scene order.
    virtual const std::vector<cObject*>& GetClickables() { return NoObjects(); }
    // The display text of an object (tooltips, hidden-object words).
    virtual std::u16string GetObjectText(const std::string& /*name*/) { return {}; }

    // ---- The scenario ----
    // The root of the named state; the empty name gives the current state's.
    virtual cCommand* GetScenarioState(const std::string& /*name*/) { return nullptr; }
    virtual void SetScenarioState(const std::string& /*name*/) {}
    // The command at which the scenario goes on next frame.
    virtual cCommand* GetRunning() { return nullptr; }
    virtual void SetRunning(cCommand* /*command*/) {}

    // ---- This frame's click ----
    // The object clicked in this frame (empty: none).
    virtual const std::string& GetLastClick() { return NoText(); }
    // The object last clicked, kept until the next click (or set by an action).
    virtual const std::string& GetLastClicked() { return NoText(); }
    virtual void SetLastClicked(const std::string& /*name*/) {}
    // The magnifier cursor shows: a click may use any carried item.
    virtual bool IsLensCursor() { return false; }
    // A "click" command took this frame's click.
    virtual void SetClickUsed() {}

    // ---- What the scenario started and may wait for ----
    // A half-second alpha fade of a scene object, tracked.
    virtual void StartFade(cObject* /*object*/, bool /*fadeIn*/) {}
    // Forgets the tracked fades, animations and sound.
    virtual void ResetEffects() {}
    virtual void TrackAnimation(const std::string& /*name*/) {}
    virtual void TrackSound(const cSoundHandle& /*sound*/) {}
    // Something tracked still runs (or the panel's items are still moving).
    virtual bool AreEffectsBusy() { return false; }

    // ---- Sublocations and puzzles ----
    // The sublocation of that name, built as a child the first time.
    virtual cLocationInterface* GetSublocation(const std::string& /*name*/) { return nullptr; }
    virtual void OpenSublocation(cLocationInterface* /*sublocation*/) {}
    // Closes the open sublocation; without one, a sublocation closes itself.
    virtual void CloseSublocation() {}
    // The puzzle drawn in place of the location (null: none).
    virtual void SetOpenMiniGame(cMiniGameInterface* /*game*/) {}

    // ---- Hidden-object mode ----
    virtual void SetIspyMode(const std::string& /*items*/, bool /*on*/, bool /*instant*/) {}
    virtual void AddIspyItem(const std::string& /*name*/) {}
    virtual void AddRandomIspyItems(int /*count*/) {}
    virtual void SetIspyTotal(int /*total*/) {}
    virtual void StartIspySearch() {}
    virtual void EnableIspyHelp() {}
    // A press during a search: the hidden object under the pointer is found.
    virtual void PickIspyObject() {}

    // ---- Services of the scenario's actions ----
    // count of the item flies from the last clicked object into the inventory.
    virtual void StartPickupFly(const std::string& /*item*/, int /*count*/) {}
    virtual void AddAim(const std::string& /*name*/, int /*order*/) {}
    // The objective of that name is solved (the panel's, by the name alone).
    virtual void SolveAim(const std::string& name);
    // Keeps the inventory item's model loaded while the location lives.
    virtual void PreloadModel(const std::string& /*name*/) {}
    virtual void AddToCursor(const std::string& /*path*/) {}
    // The empty path gives back everything carried.
    virtual void RemoveFromCursor(const std::string& /*path*/) {}
    virtual void PrepareComics(const std::string& /*name*/) {}
    virtual void PrepareMovie(const std::string& /*name*/) {}
    // The prepared screen, shown; null when none was prepared.
    virtual cGameScreenInterface* OpenComics(const std::string& /*name*/) { return nullptr; }
    virtual cGameScreenInterface* OpenMovie(const std::string& /*name*/) { return nullptr; }

    // ---- Hints, wrong-click lines and ambient sounds ----
    // Shows a hint; false when the location closed itself instead.
    virtual bool UseHint() { return false; }
    // The hint records of the current state (object not empty: only what a
    // click on it leads to), without those of dropType.
    virtual void CollectHints(std::vector<cHintRecord>& /*out*/, const std::string& /*object*/, int /*dropType*/) {}
    // The hint records of the running command's subtree.
    virtual void CollectRunningHints(std::vector<cHintRecord>& /*out*/) {}
    // A remark on a click that used no carried item.
    virtual void ShowWrongClickRemark() {}
    // One count-down of the random ambient sounds (twice per frame).
    virtual void StepAmbientSounds(float /*dt*/) {}
    virtual void SetAmbientOn(bool /*on*/) {}
    virtual void SetAmbientPeriod(float /*seconds*/) {}
    virtual void AddAmbientSound(const std::string& /*name*/, float /*weight*/) {}

    // ---- Showing, saving and restoring ----
    // True once after each showing of the location ("onshow").
    virtual bool TakeJustShown() { return false; }
    // Writes the location and its sublocations into the progress and the profile.
    virtual void SaveToProgress() {}
    // Reads them back; false when there is no usable saved state.
    virtual bool RestoreFromProgress() { return false; }

    // ---- The shared references, one each for the whole game ----
    // The current main location.
    static cLocationRef sCurrent;
    // The main location the map shows when it closes.
    static cLocationRef sPendingShow;
    // The main location being replaced; deleted once it has disappeared.
    static cLocationRef sReplaced;
    // The requested next location (empty: none).
    static cSharedText sNextLocation;
    // The current location hides at once, without the page effect.
    static std::atomic<bool> sHideAtOnce;
    // Hidden-object mode is on; a hidden-object search is collecting.
    static std::atomic<bool> sIspyMode;
    static std::atomic<bool> sIspySearch;

    // ---- Services that act on the current location and the panel ----
    // Shows the panel in front of the location (with the current location's
    // decorations and the saved objects back on the cursor) or hides it; the
    // progress records which.
    static void ShowPanel(bool show);
    // Keeps the sound of that name loaded for the program's life (each once).
    static void PreloadSound(const std::string& name);
    // The panel's inventory.
    static void PanelRemoveInventory(const std::string& name, int count);
    static bool PanelHasInventory(const std::string& name, int count);
    // The current location hides for the map, the sounds stop and the
    // message boxes go.
    static void LeaveLocationForMap();
    // The main menu comes back; withEffect hides the location behind the
    // page effect, otherwise at once.
    static void BackToMainMenu(bool withEffect);
    // Work that belongs to the main thread (the sound player): done now on
    // the main thread, queued to its next update from a loader thread.
    static void OnMainThread(std::function<void()> work);
    // Marks the calling thread as one that builds a location.
    static void SetBuildingThread(bool building);
    static bool IsBuildingThread();

protected:
    static const std::string& NoText();
    static const std::vector<cObject*>& NoObjects();
};

// The panel's hint button: a hint from the current location, when there is one.
void UseHintInCurrentLocation();
