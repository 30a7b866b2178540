// A location's hidden-object search: the mode switch, the listed groups, the
// collecting pick and the start of collecting. The help timer and the end of
// a search are steps of the location's update (cLocationForm.cpp).
#include <algorithm>

#include "engine/core/cLog.h"
#include "engine/gui/cPressTracker.h"
#include "engine/input/cInputManager.h"
#include "engine/math/Random.h"
#include "engine/scene/cVisual.h"
#include "game/core/cGameProgress.h"
#include "game/core/cGameServices.h"
#include "game/location/cLocationForm.h"

namespace {

// Gives null both when no location is current and when the current one is not a cLocationForm, so
// each caller tests the result before using it.
cLocationForm* CurrentLocation()
{
    return dynamic_cast<cLocationForm*>(cLocationInterface::sCurrent.Get());
}

// The panel's form takes the first pose of a clip at once.
void StopPanelMotions(cGamePanelInterface& panel)
{
    // The form is looked up at each call and may be null; then nothing is played or stopped.
    if (cForm* form = panel.GetForm())
        form->GetMotionControl().StopAll();
}

void PlayPanelMotion(cGamePanelInterface& panel, const std::string& name)
{
    if (cForm* form = panel.GetForm())
        form->GetMotionControl().Play(name);
}

} // namespace

// Works on the current location, whichever location it is called on. Switching on lists the page's
// pictures that have a visible object of the same name here; switching off only moves the panel
// and leaves the listed groups as they are.
void cLocationForm::SetIspyMode(const std::string& items, bool on, bool instant)
{
    cLocationForm* current = CurrentLocation();
    if (!current) {
        LOG_ERROR("Hidden-object mode switched (\"%s\") without a current location", items.c_str());
        return;
    }
    current->m_lastClicked.clear();
    // Asking for the mode already set keeps the found count and the help timer, so a search under
    // way is not restarted; only the last click is forgotten.
    if (sIspyMode == on)
        return;
    current->m_ispyFound = 0;
    current->m_ispyHelpTime = kIspyFirstHelp;
    sIspyMode = on;
    cGamePanelInterface& panel = GamePanel();
    if (on) {
        if (cGameProgress* progress = cGameProgress::GetCurrent())
            progress->ispyItems = items;
        panel.SelectIspyPage(items);
        // With no items named the total is kept, and each picture listed below adds to it: a total
        // of 4 and two listed pictures give 6.
        if (!items.empty())
            current->m_ispyTotal = 0;
        const std::vector<cObject*>* children = nullptr;
        panel.GetIspyPageChildren(children);
        if (children) {
            // A copy: listing never changes the page, but the page is the panel's.
            const std::vector<cObject*> pictures = *children;
            for (cObject* picture : pictures) {
                if (picture->GetName().find("text_items_") != std::string::npos ||
                    picture->GetProperty(kBackgroundProperty) == "true")
                    continue;
                cObject* object = current->FindChild(picture->GetName());
                // A picture without a visible object here is neither hidden nor counted.
                if (!object || !object->IsVisible())
                    continue;
                picture->SetVisible(false);
                picture->GetProperties().ClearJustShown();
                ++current->m_ispyTotal;
                current->AddIspyItem(picture->GetName());
            }
        }
        if (!instant) {
            PlayPanelMotion(panel, "ispy_open");
        } else {
            // The closing clip starts from the open panel, so stopping it at once leaves the panel
            // open with no motion.
            PlayPanelMotion(panel, "ispy_close");
            StopPanelMotions(panel);
        }
        panel.SetTooltip(std::u16string());
        return;
    }
    if (!instant && panel.IsFormVisible()) {
        PlayPanelMotion(panel, "ispy_close");
        return;
    }
    // The same trick the other way round: the first pose of the opening clip is the closed panel.
    // A panel that is not visible takes this path too, even when the switch is not instant.
    PlayPanelMotion(panel, "ispy_open");
    if (cForm* form = panel.GetForm())
        form->Update(0.0f);
    StopPanelMotions(panel);
}

void cLocationForm::AddIspyItem(const std::string& name)
{
    cObject* object = FindChild(name);
    if (!object || !object->IsVisible()) {
        LOG_INFO("Hidden object \"%s\" is not in location \"%s\" or was found: not listed", name.c_str(),
                 GetName().c_str());
        return;
    }
    const std::u16string text = GetObjectText(name);
    // Groups are keyed by the text shown, not by the object's name: two objects that share one
    // text become one group with two objects. An object already in its group is not added twice.
    auto group =
        std::find_if(m_ispyActive.begin(), m_ispyActive.end(), [&](const cIspyGroup& g) { return g.text == text; });
    if (group == m_ispyActive.end()) {
        m_ispyActive.push_back({text, {object}});
    } else if (std::find(group->objects.begin(), group->objects.end(), object) == group->objects.end()) {
        group->objects.push_back(object);
    }
    GamePanel().AddIspyWord(name, text);
}

void cLocationForm::AddRandomIspyItems(int count)
{
    cLocationForm* current = CurrentLocation();
    // The call is passed on once; there the current location is the callee itself. Without a
    // current location this one lists its own groups.
    if (current && current != this) {
        current->AddRandomIspyItems(count);
        return;
    }
    // A copy, because drawing removes entries while the location's own groups must stay whole.
    std::vector<cIspyGroup> candidates = m_ispyGroups;
    std::erase_if(candidates, [&](const cIspyGroup& candidate) {
        return std::any_of(m_ispyActive.begin(), m_ispyActive.end(),
                           [&](const cIspyGroup& listed) { return listed.text == candidate.text; });
    });
    // A group whose first object is gone was found before.
    std::erase_if(candidates,
                  [](const cIspyGroup& c) { return c.objects.empty() || !c.objects.front()->IsVisible(); });
    cGamePanelInterface& panel = GamePanel();
    // Asking for more than is left lists what there is: a count of 5 with 3 candidates adds 3
    // groups.
    for (int n = 0; n < count && !candidates.empty(); ++n) {
        const size_t i = size_t(Random()) % candidates.size();
        m_ispyActive.push_back(candidates[i]);
        for (cObject* object : candidates[i].objects) {
            object->SetEnabled(true);
            panel.AddIspyWord(object->GetName(), candidates[i].text);
        }
        // Removed after its last use in this pass, so no group is drawn twice and the next index
        // is taken from the shorter list.
        candidates.erase(candidates.begin() + std::ptrdiff_t(i));
    }
}

void cLocationForm::SetIspyTotal(int total)
{
    if (cLocationForm* current = CurrentLocation())
        current->m_ispyTotal = total;
}

void cLocationForm::StartIspySearch()
{
    cLocationForm* current = CurrentLocation();
    // A running search is not started again, which would set its found count back to zero.
    if (sIspySearch || !current || current->m_ispyActive.empty())
        return;
    sIspySearch = true;
    current->m_ispyFound = 0;
    cGameProgress* progress = cGameProgress::GetCurrent();
    cObject* guide = current->FindChild("indian");
    if (progress && !progress->ispyHelpShown && current->m_ispyHelpOn && guide) {
        HelpManager().ShowHelp("rt", std::string(), guide, nullptr);
        // Marked only when the help was really shown, so a location without the guide leaves it
        // for a later search.
        progress->ispyHelpShown = true;
    }
}

void cLocationForm::PickIspyObject()
{
    cGamePanelInterface& panel = GamePanel();
    panel.SetTooltip(std::u16string());
    if (!cInputManager::GetInstance()->IsPressed(cInputManager::kMouseSlot, 0))
        return;
    if (panel.IsFormMotionPlaying("ispy_open"))
        return;
    // A total of zero sets no limit; with a total of 3, clicks are ignored once 3 groups are
    // found.
    if (m_ispyTotal != 0 && m_ispyFound == m_ispyTotal)
        return;
    cObject* best = nullptr;
    size_t bestGroup = 0;
    for (size_t g = 0; g < m_ispyActive.size(); ++g) {
        for (cObject* object : m_ispyActive[g].objects) {
            if (!object->IsEnabled() || std::string(object->GetTypeName()) == "light")
                continue;
            // The best hit so far, null at first, is passed in, so one object at most is left
            // after all groups are walked.
            if (pick_detail::HitsNearer(object, best)) {
                best = object;
                bestGroup = g;
            }
        }
    }
    // A miss leaves the help timer running as it was.
    if (!best)
        return;
    m_ispyHelpTime = kIspyHelpAfterFind;
    if (cSoundPlayer::HasInstance())
        cSoundPlayer::GetInstance()->Play(m_findSound, false);
    best->SetEnabled(false);
    matrix source = best->GetTransform().GetWorld();
    // Only this copy of the matrix is shifted along z; the object itself stays where it is.
    source.m[3][2] -= kIspyCollectLift;
    cVisual* visual = best->GetVisual();
    panel.CollectObject(best->GetName(), source, visual ? visual->GetModelInstance() : nullptr);
    std::vector<cObject*>& objects = m_ispyActive[bestGroup].objects;
    // The search cannot fail, since the object was taken from this very group.
    objects.erase(std::find(objects.begin(), objects.end(), best));
    StartFade(best, false);
    // Finds are counted by group: with two objects under one text, the first click only shortens
    // the group and the second raises the count by one.
    if (objects.empty()) {
        m_ispyActive.erase(m_ispyActive.begin() + std::ptrdiff_t(bestGroup));
        ++m_ispyFound;
    }
}
