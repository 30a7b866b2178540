#include "game/core/cLocationInterface.h"

#include "engine/forms/cForm.h"

cLocationRef cLocationInterface::sCurrent;
cLocationRef cLocationInterface::sPendingShow;
cLocationRef cLocationInterface::sReplaced;
cSharedText cLocationInterface::sNextLocation;
std::atomic<bool> cLocationInterface::sHideAtOnce{false};
std::atomic<bool> cLocationInterface::sIspyMode{false};
std::atomic<bool> cLocationInterface::sIspySearch{false};

cLocationRef& cLocationRef::operator=(cLocationInterface* location)
{
    cForm* form = location ? location->GetForm() : nullptr;
    std::lock_guard<std::mutex> guard(m_lock);
    // A location without a form in the tree cannot be watched: none is held.
    m_location = form ? location : nullptr;
    m_form.Reset(form);
    return *this;
}

cLocationInterface* cLocationRef::Get() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_form ? m_location : nullptr;
}

cSharedText& cSharedText::operator=(const std::string& text)
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_text = text;
    return *this;
}

std::string cSharedText::Get() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_text;
}

bool cSharedText::IsEmpty() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_text.empty();
}

const std::string& cLocationInterface::NoText()
{
    static const std::string none;
    return none;
}

const std::vector<cObject*>& cLocationInterface::NoObjects()
{
    static const std::vector<cObject*> none;
    return none;
}

void UseHintInCurrentLocation()
{
    if (cLocationInterface* current = cLocationInterface::sCurrent.Get())
        current->UseHint();
}
