/*
 * Edits one line of text from two sources: the queue of characters typed in the frame, and keys
 * held down, which repeat on a timer. Update runs the timers down and blinks the caret;
 * ProcessInput takes the queue first and turns to held keys only if it brought nothing. The caret
 * is added just for display, so m_text holds only the text itself.
 */
#include "engine/gui/cEditBox.h"

#include "engine/input/cInputManager.h"

namespace {

bool IsPrintable(char16_t c)
{
    // Besides the codes below 0x20, this drops 0x7F and the control range 0x80 to 0x9F.
    return c >= 0x20 && c != 0x7F && !(c >= 0x80 && c < 0xA0);
}

std::u16string Printable(const std::u16string& typed)
{
    std::u16string out;
    for (char16_t c : typed)
        if (IsPrintable(c))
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

// The property setter comes through here as well, so writing the text raises the event even if it
// is unchanged.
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
    // The timer starts at zero, so the first update with a positive dt turns the caret on.
    if (m_blinkTimer < 0.0f) {
        m_blinkTimer = kBlinkTime;
        m_caretOn = !m_caretOn;
        Refresh();
    }
}

void cEditBox::Append(const std::u16string& typed)
{
    m_text += typed;
    // With a limit of 22, growing from 20 to 21 characters sounds, while reaching 22 is silent and
    // anything beyond is cut. A limit of zero or less leaves the text empty.
    const size_t limit = m_maxLength > 0 ? size_t(m_maxLength) : 0;
    if (m_text.size() < limit)
        PlayWidgetSound(m_sound);
    else
        m_text.resize(limit);
}

bool cEditBox::TakeTypedText()
{
    cInputManager* input = cInputManager::GetInstance();
    // A second call in the same frame must not type the queue again, so it gets the remembered
    // answer.
    if (m_takenFrame == input->GetFrameNumber())
        return m_typedThisFrame;
    m_takenFrame = input->GetFrameNumber();
    return Type(input->GetTypedQueue());
}

void cEditBox::TakeTypedTextAfter(const std::u16string& mark)
{
    cInputManager* input = cInputManager::GetInstance();
    // Marking the frame as taken keeps the box's own input pass from typing the full queue,
    // including what came before the mark.
    m_takenFrame = input->GetFrameNumber();
    const std::u16string& queue = input->GetTypedQueue();
    const size_t at = mark.empty() ? std::u16string::npos : queue.find(mark);
    // With the mark "t", a queue of "xthi" types "hi".
    Type(at == std::u16string::npos ? std::u16string() : queue.substr(at + mark.size()));
}

bool cEditBox::Type(const std::u16string& queue)
{
    // Every key typed since the last frame, in order: a letter typed twice
    // counts twice, and a Backspace between two letters removes the first.
    std::u16string typed;
    bool changed = false;
    m_typedThisFrame = false;
    for (char16_t c : queue) {
        if (c == u'\b') {
            // Characters still waiting in typed are removed first. A letter and its Backspace in
            // one frame thus cancel out: a key counts as typed, yet no change is raised.
            if (!typed.empty()) {
                typed.pop_back();
            } else if (!m_text.empty()) {
                m_text.pop_back();
                changed = true;
            }
            m_typedThisFrame = true;
        } else if (IsPrintable(c)) {
            typed += c;
            m_typedThisFrame = true;
        }
    }
    if (!typed.empty()) {
        Append(typed);
        changed = true;
    }
    if (m_typedThisFrame)
        m_repeatTimer = kRepeatTime; // a key held on from here repeats after the wait
    if (changed) {
        Refresh();
        RaiseEvent(m_onChange);
    }
    return m_typedThisFrame;
}

bool cEditBox::ProcessInput()
{
    using platform::key::Backspace;
    cInputManager* input = cInputManager::GetInstance();
    const int keys = cInputManager::kKeyboardSlot;
    if (m_heldBack >= 0 && !input->IsDown(keys, m_heldBack))
        m_heldBack = -1;
    // Comes before the Enter check, so an on_enter handler sees the letters typed in the same
    // frame.
    const bool typedNow = TakeTypedText();
    if (input->IsPressed(cInputManager::kCombinedSlot, cInputManager::kEnter)) {
        RaiseEvent(m_onEnter);
        return false;
    }
    if (input->IsDown(cInputManager::kCombinedSlot, cInputManager::kEnter) || typedNow)
        return false;
    // Keys held on repeat every quarter second.
    if (input->IsReleased(keys, Backspace)) {
        m_repeatTimer = 0.0f;
        return false;
    }
    if (input->IsDown(keys, Backspace)) {
        // Update lets the timer run below zero, which marks the wait as over. The first removal
        // comes from the queue, and this branch handles the repeats.
        if (m_repeatTimer < 0.0f && !m_text.empty()) {
            m_text.pop_back();
            Refresh();
            m_repeatTimer = kRepeatTime;
            RaiseEvent(m_onChange);
        }
        return false;
    }
    std::u16string held;
    // The held-back key is passed along so that it adds no text until its release clears it above.
    input->GetTypedText(held, m_heldBack);
    held = Printable(held);
    if (held.empty()) {
        if (m_repeatTimer > 0.0f)
            m_repeatTimer = 0.0f; // letting go makes the next key count at once
        return false;
    }
    // After a typed key sets 0.25, updates of 0.1 leave 0.15, 0.05 and -0.05, so the third one
    // lets the held key repeat.
    if (m_repeatTimer <= 0.0f) {
        Append(held);
        Refresh();
        m_repeatTimer = kRepeatTime;
        RaiseEvent(m_onChange);
    }
    return false;
}
