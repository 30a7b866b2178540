#pragma once
// The in-game panel as the rest of the game calls it: the location, the
// scenario commands, the loading screen and the puzzles. The real panel
// (game/panel) overrides these; this class itself is the do-nothing panel
// that stands in while there is none: every call does nothing and every
// query answers "nothing" (false, empty, null; an idle word list).
//
// The form operations (ShowForm, HideForm, IsFormVisible, IsFormPicked: the
// pointer is over the panel, PlayFormClip "glow", "ispy_open", "ispy_close",
// ...) come from cFormService.

#include <string>
#include <utility>
#include <vector>

#include "engine/math/Math.h"
#include "game/core/cFormService.h"

class cModelController;
class cObject;
class cParticleSystem;

// The attributes of a scenario action's item after its "name", in the order
// written: (attribute name, value).
using cActionArguments = std::vector<std::pair<std::string, std::string>>;

class cGamePanelInterface : public cFormService {
public:
    // ---- The form's state as others see it ----
    // The in-game options window is visible or the map is working.
    virtual bool IsBusy() { return false; }
    // The objectives list is visible.
    virtual bool IsObjectivesOpen() { return false; }
    // The panel handled the pointer in this frame's input pass.
    virtual bool IsPointerTaken() { return false; }
    // The pointer is over the hint button.
    virtual bool IsPointerOverPanel() { return false; }
    // Shows the decorations meant for the location of that name.
    virtual void ShowClothes(const std::string& /*location*/) {}

    // ---- Tooltip ----
    virtual void SetTooltip(const std::u16string& /*text*/) {}

    // ---- Hint button ----
    virtual void SetHintEnabled(bool /*allowed*/) {}
    // The hint effects at a world position (x, y, z), pointing at the item
    // the target needs (empty: none).
    virtual void ShowHint(const float /*position*/[3], const std::string& /*item*/) {}

    // ---- Objectives ----
    virtual void AddAim(const std::string& /*name*/, const std::u16string& /*text*/, int /*order*/) {}
    virtual void SolveAim(const std::string& /*name*/) {}

    // ---- Inventory and the carried item ----
    // Adds count of the item; with fly the items fly from the matrix's place.
    virtual void StartFlyEffect(const matrix& /*from*/, const std::string& /*name*/, int /*count*/, bool /*fly*/) {}
    virtual void RemoveInventoryItem(const std::string& /*name*/, int /*amount*/) {}
    // A slot shows the item with at least amount.
    virtual bool HasInventoryItem(const std::string& /*name*/, int /*amount*/)
    {
        return false;
    }
    virtual void CombineItems(const cActionArguments& /*arguments*/) {}
    // Empties the word list and every slot (a new location).
    virtual void ResetForLocation() {}
    // The carried item's name; empty when nothing is carried.
    virtual const std::string& GetCursorItem() { return NoItem(); }
    // Drops the carried item unless a slot took this frame's click.
    virtual void DropCarriedItem() {}
    virtual bool IsAnySlotMoving() { return false; }
    virtual bool IsAnySlotFlying() { return false; }
    // Scene objects carried on the cursor: put one on, give one back (null: all).
    virtual void AddCursorObject(cObject* /*object*/) {}
    virtual void RestoreObject(cObject* /*object*/) {}

    // ---- Effects flying into the panel ----
    // A new, started effect of the description name at position (owned by
    // the caller); null without such a description.
    virtual cParticleSystem* CreateEffect(const std::string& /*name*/, const float /*position*/[3], matrix* /*matrixOut*/)
    {
        return nullptr;
    }
    // The object name was collected: the word list is told, and with a
    // model the effect shows it flying from source.
    virtual void CollectObject(const std::string& /*name*/, const matrix& /*source*/, cModelController* /*model*/) {}
    virtual bool HasCollectFlights() { return false; }

    // ---- The hidden-object word list and its pages ----
    // A page is loaded once and lives while one of the owners that asked for
    // it (each scenario command that names it) still holds it: a location
    // deleted after its successor has asked for the same page leaves it.
    virtual void AddIspyPage(const std::string& /*name*/, const void* /*owner*/ = nullptr) {}
    virtual void SelectIspyPage(const std::string& /*name*/) {}
    virtual void RemoveIspyPage(const std::string& /*name*/, const void* /*owner*/ = nullptr) {}
    // out becomes the children of the page named like the progress's
    // search list when there is one; otherwise it is left as it is.
    virtual void GetIspyPageChildren(const std::vector<cObject*>*& /*out*/) {}
    virtual void AddIspyWord(const std::string& /*name*/, const std::u16string& /*text*/) {}
    virtual void ClearIspyList() {}
    // No word of the list is being crossed out or moved.
    virtual bool IsIspyListIdle() { return true; }

protected:
    static const std::string& NoItem()
    {
        static const std::string none;
        return none;
    }
};
