/*
 * Gives named slots their text and attaches live variables, or getter and setter pairs, to them.
 * Every bind function wraps its arguments in a new value object and passes it through Bind to
 * SetValueObject, which hands the slot's earlier text on to that object. Later reads and writes go
 * through the object, and the member text is the buffer that reads fill.
 */
#include "engine/core/cProperty.h"

void cProperty::SetText(const std::string& newText)
{
    if (value.IsEmpty()) {
        // A fresh store takes the text as it is made (one block with its count).
        value = cSharedPtr<PropertyValue>::Make<PropertyValueStore>(newText);
        return;
    }
    // A handle of our own keeps the object alive while it runs, even when its
    // setter rebinds this slot.
    cSharedPtr<PropertyValue> keep(value);
    keep->Set(newText);
}

const std::string& cProperty::GetText()
{
    if (!value.IsEmpty()) {
        cSharedPtr<PropertyValue> keep(value);
        keep->Get(text);
    }
    // The reference is to the member, so the next read of this slot overwrites what a caller still
    // holds.
    return text;
}

void cProperty::SetValueObject(const cSharedPtr<PropertyValue>& newValue)
{
    // An empty slot takes the object without calling its Set, so a variable bound to a new name
    // keeps its present value.
    if (value.IsEmpty()) {
        value = newValue;
        return;
    }
    const std::string old = GetText();
    // old is a copy because a later read rewrites text. With an empty newValue, SetText finds the
    // slot empty and makes a plain store for the old text.
    value = newValue;
    SetText(old);
}

namespace {

void Bind(PropertyMap& map, const std::string& name, PropertyValue* object)
{
    map[name].SetValueObject(cSharedPtr<PropertyValue>(object));
}

} // namespace

void BindIntVariable(PropertyMap& map, const std::string& name, int* variable)
{
    Bind(map, name, new PropertyValueModifier<int>(variable));
}

void BindBoolVariable(PropertyMap& map, const std::string& name, bool* variable)
{
    Bind(map, name, new PropertyValueModifier<bool>(variable));
}

void BindFloatVariable(PropertyMap& map, const std::string& name, float* variable)
{
    Bind(map, name, new PropertyValueModifier<float>(variable));
}

void BindStringProperty(PropertyMap& map, const std::string& name, const cSharedPtr<cDelegate<std::string*>>& getter,
                        const cSharedPtr<cDelegate<std::string*>>& setter)
{
    Bind(map, name, new PropertyValueAccessor<std::string>(getter, setter));
}

void BindWStringProperty(PropertyMap& map, const std::string& name, const cSharedPtr<cDelegate<std::u16string*>>& getter,
                         const cSharedPtr<cDelegate<std::u16string*>>& setter)
{
    Bind(map, name, new PropertyValueAccessor<std::u16string>(getter, setter));
}

void BindIntProperty(PropertyMap& map, const std::string& name, const cSharedPtr<cDelegate<int*>>& getter,
                     const cSharedPtr<cDelegate<int*>>& setter)
{
    Bind(map, name, new PropertyValueAccessor<int>(getter, setter));
}

void BindBoolProperty(PropertyMap& map, const std::string& name, const cSharedPtr<cDelegate<bool*>>& getter,
                      const cSharedPtr<cDelegate<bool*>>& setter)
{
    Bind(map, name, new PropertyValueAccessor<bool>(getter, setter));
}

void BindFloatProperty(PropertyMap& map, const std::string& name, const cSharedPtr<cDelegate<float*>>& getter,
                       const cSharedPtr<cDelegate<float*>>& setter)
{
    Bind(map, name, new PropertyValueAccessor<float>(getter, setter));
}
