#pragma once
// The named properties of one scene object, read and written as text, and
// its enabled, visible and just-shown flags.
//
// A property is a PropertyValueStore until a widget binds the name to a
// variable or an accessor (through GetValues and the Bind* functions of
// cProperty.h); reading asks the value object for its text and keeps it.

#include <string>

#include "engine/core/cProperty.h"

class cObject;

class cPropertyTable {
public:
    explicit cPropertyTable(cObject* owner) : m_owner(owner) {}

    // The property's text; a shared empty text for a name without an entry
    // (no entry is created).
    const std::string& GetProperty(const std::string& name);
    // Creates a text value for a new name, then hands the text to the value object.
    void SetProperty(const std::string& name, const std::string& text);
    // The same with a wide text, stored as UTF-8.
    void SetPropertyW(const std::string& name, const std::u16string& text);
    bool HasProperty(const std::string& name) const { return m_values.count(name) != 0; }
    // For binding names to variables and accessors.
    PropertyMap& GetValues() { return m_values; }

    // Stores the flag and then calls the owner's ResetInput, whatever the value.
    void SetEnabled(bool enabled);
    bool IsEnabled() const { return m_enabled; }

    // An object that turns visible is just shown until its next update;
    // setting a visible object visible again does not make it just shown (nor
    // does it end the just-shown state early: the object still has to be
    // updated once before it is drawn). Hiding ends it.
    void SetVisible(bool visible)
    {
        m_justShown = visible && (!m_visible || m_justShown);
        m_visible = visible;
    }
    bool IsVisible() const { return m_visible; }
    bool IsJustShown() const { return m_justShown; }
    void ClearJustShown() { m_justShown = false; }

private:
    cObject* m_owner;
    PropertyMap m_values;
    bool m_enabled = true;
    bool m_visible = true;
    bool m_justShown = false;
};
