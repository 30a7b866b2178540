/*
 * Shows one character at a time out of a named group, chosen by weight. Setting a character's
 * "set" property leads through JoinSet to Find, which finds or makes the set, and AddCharacter,
 * which hides the character and moves it there. From then on the set's Update hides its characters
 * and picks the next to play "idle" whenever its animation control reports nothing playing. Apart
 * from that, a character swaps an oversized texture for a smaller one after loading.
 */
#include "game/objects/cCharacter.h"

#include "engine/core/cLog.h"
#include "engine/gui/WidgetSupport.h"
#include "engine/gui/cModelVisual.h"
#include "engine/math/Random.h"
#include "engine/render/cGraphics.h"
#include "engine/render/cTexture.h"
#include "platform/gpu/DeviceLimits.h"

namespace {

void HideAtOnce(cObject* object)
{
    object->SetVisible(false);
    object->GetProperties().ClearJustShown();
}

} // namespace

cCharacter::cCharacter(const std::string& name, cObject* parent) : cObject(name, parent)
{
    SetVisual(new cModelVisual(this));
    BindIntVariable(GetProperties().GetValues(), "prob", &m_prob);
    BindStringProperty(GetProperties().GetValues(), "set", {},
                       Accessor<std::string>([this](std::string* set) { JoinSet(*set); }));
}

cCharacter::~cCharacter() = default;

void cCharacter::OnLoaded()
{
    // Each missing piece (no model, device, material or loaded texture) ends the check and leaves
    // the model as it is. Only the first texture of the first material is looked at.
    cModelController* model = GetVisual() ? GetVisual()->GetModelInstance() : nullptr;
    platform::gpu::Device* device = cGraphics::GetDevice();
    if (!model || !device || model->GetMaterials().empty())
        return;
    cMaterialController& material = model->GetMaterials().front();
    const std::vector<cTexture*>& textures = material.GetTextures();
    cTexture* texture = textures.empty() ? nullptr : textures.front();
    if (!texture || texture->IsEmpty())
        return;
    // The width limit is applied to the height as well: with a limit of 2048, a texture of 1024 by
    // 4096 is replaced.
    const uint32_t maxWidth = platform::gpu::GetMaxTextureWidth(*device);
    const platform::gpu::SurfaceDesc& size = texture->GetLevelDesc();
    if (size.width <= maxWidth && size.height <= maxWidth)
        return;
    // The handle is a member, so it stays with the character for as long as the material uses the
    // smaller texture.
    m_lowTexture = cResourceHandle<cTextureResource>(material.GetTextureName(0) + "_low");
    if (cTextureResource* low = m_lowTexture.Get())
        if (cTexture* smaller = low->GetTexture())
            material.SetTexture(0, smaller);
}

void cCharacter::JoinSet(const std::string& setName)
{
    // Sets hang under the character's original parent, never inside one another: a character that
    // already sits in a set steps up one level before the new set is looked up.
    cObject* owner = GetParent();
    if (!owner) {
        LOG_ERROR("Character '%s' has no parent to hold its set '%s'.", GetName().c_str(), setName.c_str());
        return;
    }
    if (auto* set = dynamic_cast<cCharacterSet*>(owner)) {
        // Already in a set: the set's owner holds the sets.
        if (set->GetName() == setName)
            return;
        owner = set->GetParent();
    }
    cCharacterSet::Find(owner, setName)->AddCharacter(this);
}

cCharacterSet::cCharacterSet(const std::string& name, cObject* parent) : cObject(name, parent), m_random(EntropySeed())
{
    // The location leaves the set out of its clickable objects.
    SetProperty("ignore", "true");
}

cCharacterSet* cCharacterSet::Find(cObject* owner, const std::string& name)
{
    // Both type and name must match, so a child of another type with the same name does not stand
    // in for the set.
    for (cObject* child : owner->GetHierarchy().GetChildren())
        if (auto* set = dynamic_cast<cCharacterSet*>(child); set && set->GetName() == name)
            return set;
    return new cCharacterSet(name, owner);
}

void cCharacterSet::AddCharacter(cCharacter* character)
{
    m_characters.emplace_back(character);
    HideAtOnce(character);
    character->SetParent(this, false);
}

int cCharacterSet::Pick(const std::vector<int>& weights, std::minstd_rand& random)
{
    // Summed in 64 bits, so large weights cannot overflow; a negative weight adds nothing.
    long long sum = 0;
    for (int w : weights)
        sum += w > 0 ? w : 0;
    if (sum <= 0)
        return -1;
    // Each character in turn, with a draw of its own (0 to 32767, as the C
    // library's generator gives) modulo the sum: the first whose weight the
    // draw does not exceed is shown; when none is, the first.
    for (size_t i = 0; i < weights.size(); ++i) {
        // With weights 1, 1, 1 the sum is 3: draws of 5 and 8 both leave 2 and pass over the first
        // two, then a draw of 3 leaves 0 and picks index 2.
        const long long r = (long long)(random() % 32768) % sum;
        if (r <= weights[i])
            return int(i);
    }
    return 0;
}

void cCharacterSet::Update(float dt)
{
    if (!GetAnimationControl().IsAnyPlaying()) {
        // The two lists are filled side by side, skipping characters that are gone, so the index
        // Pick returns fits both. An empty list sums to 0, gives -1 and shows nothing.
        std::vector<cCharacter*> characters;
        std::vector<int> weights;
        for (const cObjectWatch<cCharacter>& watch : m_characters)
            if (cCharacter* character = watch.Get()) {
                characters.push_back(character);
                weights.push_back(character->GetProb());
                HideAtOnce(character);
            }
        const int chosen = Pick(weights, m_random);
        if (chosen >= 0) {
            cCharacter* character = characters[size_t(chosen)];
            character->SetVisible(true);
            character->GetAnimationControl().Play("idle");
        }
    }
    cObject::Update(dt);
}

cObject* CreateCharacter(const std::string& name, cObject* parent)
{
    return new cCharacter(name, parent);
}
