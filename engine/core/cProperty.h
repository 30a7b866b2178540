#pragma once
// One slot of a property map: a shared value object plus the text last read
// from it. The configuration store and every object's property table map
// names (compared byte by byte) to slots; looking a name up with the map's
// subscript creates an empty slot.

#include <map>
#include <string>

#include "engine/core/PropertyValue.h"
#include "engine/core/cSharedPtr.h"

struct cProperty {
    // Empty until the first set or bind.
    cSharedPtr<PropertyValue> value;
    // The text last read from value.
    std::string text;

    // A slot without a value object gets a PropertyValueStore first; then the
    // value object takes the text.
    void SetText(const std::string& newText);

    // Reads the value object into text and returns it (an empty text for a
    // slot that has never been set or bound).
    const std::string& GetText();

    // Replaces the value object. The old object's current text is handed to
    // the new one, so binding a variable after the text was set moves that
    // text into the variable.
    void SetValueObject(const cSharedPtr<PropertyValue>& newValue);
};

using PropertyMap = std::map<std::string, cProperty>;

// Binds a variable of a service to a name (the slot is created when missing).
// The variable must outlive the binding.
void BindIntVariable(PropertyMap& map, const std::string& name, int* variable);
void BindBoolVariable(PropertyMap& map, const std::string& name, bool* variable);
void BindFloatVariable(PropertyMap& map, const std::string& name, float* variable);

// Binds a getter and a setter (either may be empty) to a name.
void BindStringProperty(PropertyMap& map, const std::string& name, const cSharedPtr<cDelegate<std::string*>>& getter,
                        const cSharedPtr<cDelegate<std::string*>>& setter);
void BindWStringProperty(PropertyMap& map, const std::string& name, const cSharedPtr<cDelegate<std::u16string*>>& getter,
                         const cSharedPtr<cDelegate<std::u16string*>>& setter);
void BindIntProperty(PropertyMap& map, const std::string& name, const cSharedPtr<cDelegate<int*>>& getter,
                     const cSharedPtr<cDelegate<int*>>& setter);
void BindBoolProperty(PropertyMap& map, const std::string& name, const cSharedPtr<cDelegate<bool*>>& getter,
                      const cSharedPtr<cDelegate<bool*>>& setter);
void BindFloatProperty(PropertyMap& map, const std::string& name, const cSharedPtr<cDelegate<float*>>& getter,
                       const cSharedPtr<cDelegate<float*>>& setter);
