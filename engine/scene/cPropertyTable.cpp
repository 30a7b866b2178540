#include "engine/scene/cPropertyTable.h"

#include "engine/core/StringFunctions.h"
#include "engine/scene/cObject.h"

const std::string& cPropertyTable::GetProperty(const std::string& name)
{
    static const std::string empty;
    auto it = m_values.find(name);
    if (it == m_values.end())
        return empty;
    return it->second.GetText();
}

void cPropertyTable::SetProperty(const std::string& name, const std::string& text)
{
    // Scene data gives an object's names mostly in order: a name after the
    // last one goes in at the end without a search.
    if (m_values.empty() || m_values.rbegin()->first < name) {
        m_values.emplace_hint(m_values.end(), name, cProperty())->second.SetText(text);
        return;
    }
    m_values[name].SetText(text);
}

void cPropertyTable::SetPropertyW(const std::string& name, const std::u16string& text)
{
    SetProperty(name, ToUtf8String(text));
}

void cPropertyTable::SetEnabled(bool enabled)
{
    m_enabled = enabled;
    if (m_owner)
        m_owner->ResetInput();
}
