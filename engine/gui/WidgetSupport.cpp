/*
 * Helpers shared by widgets: they tie colours and a text visual to named properties, check
 * hovering and parentage, and send sounds through one replaceable function. The bindings hold raw
 * pointers, so the bound variable or visual must live as long as the properties that refer to it.
 */
#include "engine/gui/WidgetSupport.h"

#include <cinttypes>
#include <cstdio>

#include "engine/core/StringFunctions.h"
#include "engine/gui/cTextVisual.h"
#include "engine/scene/cObject.h"
#include "engine/sound/cSoundPlayer.h"

void PropertyValueColor::Set(const std::string& text)
{
    unsigned int value = 0;
    // Text that does not parse as hexadecimal leaves the variable as it was.
    if (m_variable && std::sscanf(text.c_str(), "%x", &value) == 1)
        *m_variable = uint32_t(value);
}

void PropertyValueColor::Get(std::string& text)
{
    // The largest value, 4294967295, needs ten digits and a terminator, so it fits.
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%" PRIu32, m_variable ? *m_variable : 0u);
    text = buffer;
}

void BindColorVariable(PropertyMap& map, const std::string& name, uint32_t* variable)
{
    map[name].SetValueObject(cSharedPtr<PropertyValue>(new PropertyValueColor(variable)));
}

void BindTextProperties(cObject* owner, cTextVisual* visual, const cSharedPtr<cDelegate<std::u16string*>>& textGetter,
                        const cSharedPtr<cDelegate<std::u16string*>>& textSetter)
{
    PropertyMap& map = owner->GetProperties().GetValues();
    cSharedPtr<cDelegate<std::u16string*>> setter = textSetter;
    // Without a setter from the caller, written text goes straight to the visual.
    if (setter.IsEmpty())
        setter = Accessor<std::u16string>([visual](std::u16string* text) { visual->SetText(*text); });
    BindWStringProperty(map, "text", textGetter, setter);
    BindStringProperty(map, "text_id", {}, Accessor<std::string>([visual](std::string* id) { visual->SetTextId(*id); }));
    BindIntProperty(map, "font_id", {}, Accessor<int>([visual](int* id) { visual->SetFontId(*id); }));
    BindStringProperty(map, "alignment", {},
                       Accessor<std::string>([visual](std::string* code) { visual->SetAlignment(*code); }));
}

bool IsHovered(cObject* object)
{
    return object && object->IsPickedInBounds();
}

cObject* ChildStill(cObjectWatch<cObject>& child, const cObject* parent)
{
    cObject* object = child.Get();
    if (object && object->GetParent() == parent)
        return object;
    // A child that has moved to another parent is forgotten, so moving it back later does not make
    // it count again.
    child.Reset();
    return nullptr;
}

namespace {

void PlayThroughSoundPlayer(const cSoundHandle& sound)
{
    // Tested before GetInstance, so a sound requested after the player is destroyed is dropped.
    if (!cSoundPlayer::IsDestroyed())
        cSoundPlayer::GetInstance()->Play(sound, false);
}

WidgetSoundPlayer g_soundPlayer = &PlayThroughSoundPlayer;

} // namespace

void SetWidgetSoundPlayer(WidgetSoundPlayer player)
{
    // Null restores the default, which keeps g_soundPlayer callable without a check in
    // PlayWidgetSound.
    g_soundPlayer = player ? player : &PlayThroughSoundPlayer;
}

void PlayWidgetSound(const cSoundHandle& sound)
{
    if (sound)
        g_soundPlayer(sound);
}

void AssignSound(cSoundHandle& handle, const std::string& name)
{
    if (name.empty())
        handle.Reset();
    else
        handle.Assign(name.c_str());
}
