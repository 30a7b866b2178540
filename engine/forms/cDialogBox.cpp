/*
 * Adds to the modal form a guard on its keys and an action kept until the box has closed. Show
 * clears the guard and the next Update sets it; Answer raises the event and starts hiding, and
 * SetState runs the kept action on entering Closing.
 */
#include "engine/forms/cDialogBox.h"

#include "engine/gui/WidgetSupport.h"
#include "engine/scene/cSceneManager.h"

cDialogBox::cDialogBox(const std::string& name, const std::string& sceneName) : cModalForm(name, nullptr, false)
{
    LoadScene(sceneName, true);
    SetLayer(kLayer);
}

void cDialogBox::Update(float dt)
{
    m_keysReady = true;
    cModalForm::Update(dt);
}

void cDialogBox::SetState(int state)
{
    cModalForm::SetState(state);
    // Only after the modal form has given up its capture, so the request
    // shown here keeps the capture it takes.
    if (state == Closing && m_whenClosed) {
        std::function<void()> action = std::move(m_whenClosed);
        // Cleared before the call, so an action that stores a new one through SetWhenClosed does
        // not lose it.
        m_whenClosed = nullptr;
        action();
    }
}

bool cDialogBox::TakesKeys() const
{
    return m_keysReady && cSceneManager::GetActiveCapture() == this;
}

void cDialogBox::Show()
{
    m_keysReady = false;
    cModalForm::Show();
}

void cDialogBox::Answer(const cObjectHandler& event)
{
    cObjectHandler handler = event;  // held for the call: it may rebind the event
    if (handler)
        handler->Invoke(nullptr);
    // Reached with or without a handler, so an answer closes the box either way.
    Hide();
}

void TrimWString(std::u16string& text)
{
    size_t first = 0;
    while (first < text.size() && text[first] <= 32)
        ++first;
    // Stops at first, so a text of blanks alone becomes empty.
    size_t last = text.size();
    while (last > first && text[last - 1] <= 32)
        --last;
    text = text.substr(first, last - first);
}

namespace {

void SetChildText(cObject* box, const std::string& path, const std::string& text)
{
    if (!box)
        return;
    if (cObject* child = box->FindByPath(path))
        child->SetProperty("text", text);
}

} // namespace

void SetSmallBoxTitle(cObject* box, const std::string& text)
{
    SetChildText(box, "window_profile_small/text_title", text);
}

void SetSmallBoxText(cObject* box, const std::string& text)
{
    SetChildText(box, "window_profile_small/text_window", text);
}
