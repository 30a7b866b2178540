#include "engine/gui/cEditBox.h"

#include "engine/input/cInputManager.h"

namespace {

std::u16string Printable(const std::u16string& typed)
{
    std::u16string out;
    for (char16_t c : typed)
        if (c >= 0x20 && c != 0x7F && !(c >= 0x80 && c < 0xA0))
            out += c;
    return out;
}

} // namespace

cEditBox::cEditBox(const std::string& name, cObject* parent)
    : cObject(name, parent),
      m_textVisual(new cTextVisual(this)),
      m_onEnter(CreateEvent("on_enter")),
      m_onChange(CreateEvent("on_change"))
{
    SetVisual(m_textVisual);
    BindTextProperties(this, m_textVisual, Accessor<std::u16string>([this](std::u16string* out) { *out = m_text; }),
                       Accessor<std::u16string>([this](std::u16string* in) { SetText(*in); }));
    PropertyMap& map = GetProperties().GetValues();
    BindStringProperty(map, "sound", {}, Accessor<std::string>([this](std::string* name) { SetTypingSound(*name); }));
    BindIntVariable(map, "max_length", &m_maxLength);
}

cEditBox::~cEditBox()
{
    m_sound.Reset();
}

void cEditBox::Refresh()
{
    std::u16string shown = m_text;
    if (m_caretOn)
        shown += m_caret;
    m_textVisual->SetText(shown);
}

void cEditBox::SetText(const std::u16string& text)
{
    m_text = text;
    Refresh();
    RaiseEvent(m_onChange);
}

void cEditBox::Update(float dt)
{
    cObject::Update(dt);
    m_blinkTimer -= dt;
    m_repeatTimer -= dt;
    if (m_blinkTimer < 0.0f) {
        m_blinkTimer = kBlinkTime;
        m_caretOn = !m_caretOn;
        Refresh();
    }
}

bool cEditBox::ProcessInput()
{
    using platform::key::Backspace;
    cInputManager* input = cInputManager::GetInstance();
    const int keys = cInputManager::kKeyboardSlot;
    if (input->IsPressed(keys, Backspace) || (input->IsDown(keys, Backspace) && m_repeatTimer < 0.0f)) {
        if (!m_text.empty()) {
            m_text.pop_back();
            Refresh();
            m_repeatTimer = kRepeatTime;
            RaiseEvent(m_onChange);
        }
        return false;
    }
    if (input->IsReleased(keys, Backspace)) {
        m_repeatTimer = 0.0f;
        return false;
    }
    if (input->IsPressed(cInputManager::kCombinedSlot, cInputManager::kEnter)) {
        RaiseEvent(m_onEnter);
        return false;
    }
    if (input->IsDown(cInputManager::kCombinedSlot, cInputManager::kEnter))
        return false;
    std::u16string typed;
    input->GetTypedText(typed);
    typed = Printable(typed);
    if (m_repeatTimer <= 0.0f) {
        if (input->IsDown(keys, Backspace)) {
            if (typed.empty())
                m_repeatTimer = 0.0f;
        } else if (!typed.empty()) {
            m_text += typed;
            const size_t limit = m_maxLength > 0 ? size_t(m_maxLength) : 0;
            if (m_text.size() < limit)
                PlayWidgetSound(m_sound);
            else
                m_text.resize(limit);
            Refresh();
            m_repeatTimer = kRepeatTime;
            RaiseEvent(m_onChange);
        }
    } else if (typed.empty()) {
        m_repeatTimer = 0.0f;
    }
    return false;
}
