// The panel's effects ("effects_desc"), the flights of collected objects,
// the hidden-object word list and its pages.
#include <algorithm>

#include "engine/core/StringFunctions.h"
#include "engine/core/cLog.h"
#include "engine/core/cXmlNode.h"
#include "engine/resources/cXmlResource.h"
#include "engine/scene/ObjectColor.h"
#include "engine/scene/cSceneManager.h"
#include "engine/scene/cSceneResource.h"
#include "game/core/cGameProgress.h"
#include "game/panel/cGamePanel.h"

namespace {

const char* const kLinePrefix = "text_items_";
// Where an object carried by a flight is drawn: in front of the panel.
constexpr float kCarriedZ = -1400.0f;

// The flag is rewritten on each call and tells a missing attribute from one that is present but
// empty, since both give an empty string.
std::string AttributeOf(const cXmlNode& node, const char* name, bool& present)
{
    const cXmlNode* attribute = node.FindAttribute(name);
    present = attribute != nullptr;
    return attribute ? attribute->value : std::string();
}

} // namespace

// ---- Flights ----

cEffectFlight::cEffectFlight(const float from_[3], const float to_[3], std::shared_ptr<cParticleSystem> effect_,
                             float duration_, cObject* object_, int carriesObject_)
    : from(from_[0], from_[1], from_[2]),
      to(to_[0], to_[1], to_[2]),
      object(object_),
      carriesObject(carriesObject_),
      effect(std::move(effect_)),
      duration(duration_)
{
    // The object starts visible but fully transparent, so it does not show at its old place before
    // the flight; Update raises its alpha.
    if (object_) {
        object_->SetVisible(true);
        SetAlpha(object_, 0.0f);
    }
}

void cEffectFlight::Update(float dt)
{
    elapsed += dt;
    // A duration of 0 counts as finished at once, which avoids dividing by it. The clamp holds the
    // effect at its target when it outlives the flight's duration.
    const float t = duration > 0.0f ? std::clamp(elapsed / duration, 0.0f, 1.0f) : 1.0f;
    if (!effect)
        return;
    // Only the translation row is replaced, so the emitter keeps the rest of its matrix. The old
    // translation is read first because the carried object is placed there.
    matrix m = effect->GetEmitterMatrix();
    const vector3 before = TranslationOf(m);
    const vector3 at = from + (to - from) * t;
    m.m[3][0] = at.x;
    m.m[3][1] = at.y;
    m.m[3][2] = at.z;
    if (cObject* carried = object.Get(); carried && carriesObject != 0) {
        // The object trails one update behind the effect.
        matrix place;
        MatrixTranslation(place, vector3(before.x, before.y, kCarriedZ));
        carried->GetTransform().SetWorldMatrix(place);
        // The object is opaque from the middle of the flight on: t = 0.25 gives an alpha of 0.5, t
        // = 0.5 gives 1.
        SetAlpha(carried, std::clamp(2.0f * t, 0.0f, 1.0f));
    }
    effect->SetEmitterMatrix(m);
    effect->Update(dt);
}

void cGamePanel::UpdateFlights(float dt)
{
    for (cEffectFlight& flight : m_flights)
        flight.Update(dt);
    // The effect ends the flight, not the duration: one that stops early drops the flight on its
    // way, one that lasts longer waits at the target.
    std::erase_if(m_flights, [](const cEffectFlight& f) { return !f.effect || !f.effect->IsActive(); });
}

// ---- Effect descriptions ----

void cGamePanel::ReadEffects(const cXmlNode& root, std::map<std::string, cEffectDesc>& out)
{
    for (const cXmlNode* element = root.GetFirstChild(); element; element = element->GetNext()) {
        if (element->name != "effect")
            continue;
        bool present = false;
        const std::string name = AttributeOf(*element, "name", present);
        const std::string particles = AttributeOf(*element, "particles", present);
        cEffectDesc desc;
        // The flag speaks of "particles" here, as the second call has overwritten the answer for
        // "name".
        if (present && !particles.empty())
            desc.particles.Assign(particles.c_str());
        // The description still enters the table; CreateEffect finds it later and returns null
        // because of the empty handle.
        if (!desc.particles)
            LOG_ERROR("Effect \"%s\" has no particle system (\"%s\"): it shows nothing", name.c_str(),
                      particles.c_str());
        const std::string length = AttributeOf(*element, "length", present);
        desc.length = present ? StringToFloat(length) : 1.0f;
        const std::string numbers = AttributeOf(*element, "matrix", present);
        desc.matrix = IdentityMatrix;
        if (present) {
            matrix parsed = IdentityMatrix;
            // Twelve numbers or none: a short matrix would leave a part of
            // the base made up.
            if (ParseMatrix4x3(numbers, parsed) == 12)
                desc.matrix = parsed;
            else
                LOG_ERROR("Effect \"%s\" has a matrix of fewer than twelve numbers: the identity is used",
                          name.c_str());
        }
        // A repeated name replaces the earlier description.
        out[name] = std::move(desc);
    }
}

void cGamePanel::ReadEffectsDesc()
{
    // The table is the panel's own and the panel is still detached here;
    // the resource manager's lookups take its own lock.
    cResourceHandle<cXmlResource> document("effects_desc");
    if (!document) {
        LOG_ERROR("%s", "The panel has no \"effects_desc\": collected objects show no effect");
        return;
    }
    ReadEffects(*document->GetRoot(), m_effects);
}

// Returns a new, already playing system that the caller owns, or null when the name is unknown or
// has no particles. On null, matrixOut is left untouched; otherwise it receives the description's
// matrix without the position applied.
cParticleSystem* cGamePanel::CreateEffect(const std::string& name, const float position[3], matrix* matrixOut)
{
    const auto it = m_effects.find(name);
    if (it == m_effects.end())
        return nullptr;
    const cEffectDesc& desc = it->second;
    // A description without its particle system makes no effect.
    if (!desc.particles)
        return nullptr;
    auto* effect = new cParticleSystem(desc.particles->GetData());
    if (matrixOut)
        *matrixOut = desc.matrix;
    matrix emitter = desc.matrix;
    emitter.m[3][0] = position[0];
    emitter.m[3][1] = position[1];
    emitter.m[3][2] = position[2];
    effect->SetEmitterMatrix(emitter);
    effect->Play("play");
    effect->SetLength(desc.length);
    return effect;
}

// ItemFound comes before the model check, so an object without a model is still counted off the
// list, but has no effect and no clip. A target comes back only for an object that no word on the
// list names: its picture on the page, to which the effect then flies.
void cGamePanel::CollectObject(const std::string& name, const matrix& source, cModelController* model)
{
    cObject* target = m_ispyList.ItemFound(name);
    if (!model)
        return;
    // Without a target both ends are the source, so the effect stays where the object was
    // collected.
    const matrix end = target ? target->GetTransform().GetWorld() : source;
    const vector3 from = TranslationOf(source);
    const vector3 to = TranslationOf(end);
    const float start[3] = {from.x, from.y, from.z};
    const float finish[3] = {to.x, to.y, to.z};
    const char* effectName = target ? "diary_enable" : "ispy";
    std::shared_ptr<cParticleSystem> effect(CreateEffect(effectName, start, nullptr));
    if (effect) {
        effect->SetLength(kCollectEffectLength);
        // A burst over the collected object's own outline, its particles at
        // speeds of their own.
        if (!target) {
            effect->SetShape(model);
            effect->SetExactSpeed(false);
        }
        // With a null target the flight carries nothing, whatever the last argument says; Update
        // checks the object first.
        m_flights.emplace_back(start, finish, std::move(effect), kCollectFlightTime, target, 1);
    } else {
        LOG_ERROR("The panel's effect \"%s\" cannot be made: \"%s\" is collected without one", effectName,
                  name.c_str());
    }
    GetMotionControl().Play(name);
    GetAnimationControl().Play(name);
}

// ---- Word-list pages ----

void cGamePanel::AddIspyPage(const std::string& name, const void* owner)
{
    if (name.empty())
        return;
    std::unique_lock<std::recursive_mutex> guard = LockScene();
    // The owner is noted before the check for an existing page, so a second command asking for the
    // same page also keeps it alive. A set holds each owner once, so a single RemoveIspyPage
    // releases it however often it asked.
    m_ispyPageOwners[name].insert(owner);
    if (m_ispyPages.count(name))
        return;
    auto* page = new cObject(name, nullptr);
    m_ispyPages[name] = page;
    BuildSceneInto(*page, name);
    cObject* diary = FindChild("diary");
    if (!diary)
        LOG_ERROR("The panel has no \"diary\": the word-list page \"%s\" stays detached", name.c_str());
    if (cSceneManager::HasInstance() && diary)
        cSceneManager::GetInstance()->ReparentLater(page, diary, cObjectHandler());
}

// Shows the named page and hides the others; an unknown name hides them all and leaves the list
// attached as it was.
void cGamePanel::SelectIspyPage(const std::string& name)
{
    std::unique_lock<std::recursive_mutex> guard = LockScene();
    for (const auto& [pageName, page] : m_ispyPages) {
        if (!page)
            continue;
        if (pageName == name) {
            page->SetVisible(true);
            // Selecting the page that is already attached keeps its words, because Attach returns
            // early for it.
            m_ispyList.Attach(page, kLinePrefix);
        } else {
            page->SetVisible(false);
            page->GetProperties().ClearJustShown();
        }
    }
}

// The page goes with its last owner. If A and B both added it, A's call leaves {B} and the page
// stays; B's call empties the set and deletes it.
void cGamePanel::RemoveIspyPage(const std::string& name, const void* owner)
{
    if (!Exists())
        return;
    std::unique_lock<std::recursive_mutex> guard = LockScene();
    const auto it = m_ispyPages.find(name);
    if (name.empty() || it == m_ispyPages.end())
        return;
    // Another command still uses the page (the next location's, asking for
    // it before this one's location went).
    std::set<const void*>& owners = m_ispyPageOwners[name];
    owners.erase(owner);
    if (!owners.empty())
        return;
    m_ispyPageOwners.erase(name);
    cObject* page = it->second;
    m_ispyPages.erase(it);
    // This has to come before the delete: the list holds plain pointers to the page and its lines,
    // and clearing it writes to those lines.
    m_ispyList.ClearFor(page);
    // Deleting takes the page out of the scene manager's queues too: a page
    // still waiting to move under "diary" is never attached afterwards.
    delete page;
}

// When there is no progress or no such page, out keeps its value, so the caller must set it
// beforehand. The result points into the page itself and is valid only while that page exists.
void cGamePanel::GetIspyPageChildren(const std::vector<cObject*>*& out)
{
    cGameProgress* progress = cGameProgress::GetCurrent();
    if (!progress)
        return;
    const auto it = m_ispyPages.find(progress->ispyItems);
    if (it != m_ispyPages.end() && it->second)
        out = &it->second->GetHierarchy().GetChildren();
}

// ---- The word list ----

void cGamePanel::AddIspyWord(const std::string& name, const std::u16string& text)
{
    std::unique_lock<std::recursive_mutex> guard = LockScene();
    m_ispyList.Fill(name, ToUtf8String(text));
}

void cGamePanel::ClearIspyList()
{
    // ResetForLocation calls this with the scene lock already held, which works only because the
    // mutex is recursive. Clearing also detaches the page, so SelectIspyPage must run again before
    // new words can get lines.
    std::unique_lock<std::recursive_mutex> guard = LockScene();
    m_ispyList.Clear();
}
