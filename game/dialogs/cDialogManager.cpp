/*
 * Plays conversations line by line: the speakers come in, each press brings the next line, and
 * after the last one they leave. The constructor reads the conversations and builds the speakers'
 * hidden forms; StartDialog fills m_remaining and Update takes lines off it, held back by
 * m_waiting while entrances run and released by m_lineDue. With no lines left, m_lineDue stays set
 * and makes Update call StepEnding each frame until the speakers are released. A request made
 * while the form is hidden waits for Show. Speakers are held through watches, so a read can give
 * null.
 */
#include "game/dialogs/cDialogManager.h"

#include <algorithm>

#include "engine/core/StringFunctions.h"
#include "engine/core/cLog.h"
#include "engine/core/cXmlNode.h"
#include "engine/gui/cCursorManager.h"
#include "engine/input/cInputManager.h"
#include "engine/resources/cResourceHandle.h"
#include "engine/resources/cXmlResource.h"
#include "engine/scene/cSceneManager.h"
#include "engine/scene/cSceneResource.h"
#include "game/core/MainThreadServices.h"
#include "game/core/cGameServices.h"

namespace {

void HideAtOnce(cObject* object)
{
    object->SetVisible(false);
    object->GetProperties().ClearJustShown();
}

void PlayClip(cObject* object, const std::string& name)
{
    object->GetAnimationControl().Play(name);
    object->GetMotionControl().Play(name);
}

} // namespace

cDialogManager::cDialogManager(cObject* parent) : cForm("dialog_manager", nullptr, false)
{
    cGameServices::Dialogs().Set(this);
    auto* skip = new cObject("skip", this);
    BuildSceneInto(*skip, "skip_button");
    m_skip.Reset(skip);
    // The path leads into the scene built just above, so the binding has to follow BuildSceneInto.
    BindChild("skip/skip", "on_click", [this](cObject*) { OnSkip(); });
    HideAtOnce(skip);
    ReadStrings();
    m_pendingGroup.clear();
    m_pendingName.clear();
    cObject* target = parent ? parent->FindByPath("rt/target") : nullptr;
    if (parent && !target) {
        LOG_ERROR("Dialog manager: '%s' has no 'rt/target'; attached to it directly.", parent->GetName().c_str());
        target = parent;
    }
    AttachLater(target);
}

cDialogManager::~cDialogManager()
{
    // Empties the slot only if it still holds this manager; one registered since then stays.
    cGameServices::Dialogs().Clear(this);
    // The pointer would stay hidden if the manager went away while covering for a line; the cursor
    // manager may itself be gone by then.
    if (m_pointerHidden && cCursorManager::HasInstance())
        cCursorManager::GetInstance()->Show(true);
}

void cDialogManager::ReadStrings()
{
    cResourceHandle<cXmlResource> strings("strings");
    if (!strings) {
        LOG_ERROR("Dialog manager: the resource 'strings' is missing; no conversations.");
        return;
    }
    const cXmlNode* root = strings->GetRoot();
    if (root->name != "group") {
        LOG_ERROR("Dialog manager: 'strings' does not start with 'group'; no conversations.");
        return;
    }
    const cXmlNode* dialogs = nullptr;
    for (const cXmlNode* child = root->GetFirstChild(); child && !dialogs; child = child->GetNext())
        if (child->name == "group" && XmlGetAttribute(child, "name", "") == "dialogs")
            dialogs = child;
    if (!dialogs) {
        LOG_ERROR("Dialog manager: 'strings' has no group 'dialogs'; no conversations.");
        return;
    }
    // The levels below "dialogs" are conversation group, conversation, line. Element names are not
    // checked there, only the "name" and "text" attributes are read.
    for (const cXmlNode* group = dialogs->GetFirstChild(); group; group = group->GetNext()) {
        const std::string groupName = XmlGetAttribute(group, "name", "");
        for (const cXmlNode* dialog = group->GetFirstChild(); dialog; dialog = dialog->GetNext()) {
            const std::string dialogName = XmlGetAttribute(dialog, "name", "");
            // The conversation exists even without lines.
            m_dialogs[groupName][dialogName];
            for (const cXmlNode* line = dialog->GetFirstChild(); line; line = line->GetNext()) {
                Line read;
                read.speaker = XmlGetAttribute(line, "name", "");
                TrimString(read.speaker);
                Utf8ToWide(XmlGetAttribute(line, "text", ""), read.text);
                AddLine(groupName, dialogName, std::move(read));
            }
        }
    }
}

void cDialogManager::AddLine(const std::string& group, const std::string& name, Line line)
{
    // The entry is made before the scene is tried, so a speaker that fails is logged once and
    // keeps an empty watch. GetSpeaker then gives null for it, and StartDialog leaves its lines
    // out.
    if (!m_speakers.count(line.speaker)) {
        // A speaker without a scene gets no form: its lines are skipped.
        cObjectWatch<cForm>& slot = m_speakers[line.speaker];
        auto* speaker = new cForm(line.speaker, this, false);
        if (line.speaker.empty() || !BuildSceneInto(*speaker, line.speaker)) {
            LOG_ERROR("Dialog manager: speaker '%s' has no scene; its lines are skipped.", line.speaker.c_str());
            delete speaker;
        } else {
            HideAtOnce(speaker);
            slot.Reset(speaker);
        }
    }
    m_dialogs[group][name].push_back(std::move(line));
}

const cDialogManager::Conversation* cDialogManager::FindConversation(const std::string& group,
                                                                     const std::string& name) const
{
    auto g = m_dialogs.find(group);
    if (g == m_dialogs.end())
        return nullptr;
    auto d = g->second.find(name);
    return d == g->second.end() ? nullptr : &d->second;
}

cForm* cDialogManager::GetSpeaker(const std::string& name) const
{
    auto it = m_speakers.find(name);
    return it == m_speakers.end() ? nullptr : it->second.Get();
}

void cDialogManager::StartDialog(const std::string& group, const std::string& name)
{
    // Only one request is kept: a second one made before Show overwrites the first.
    if (!IsVisible()) {
        m_pendingGroup = group;
        m_pendingName = name;
        return;
    }
    // A location's first step may start a conversation on its loader thread.
    mainthread::SelectCursor("dialog");
    m_talkPointer = true;
    // Replacements go by the name alone, whatever the group, and are followed one step: with a->b
    // and b->c recorded, asking for a plays b.
    auto replaced = m_replacements.find(name);
    const std::string& played = replaced != m_replacements.end() ? replaced->second : name;
    // Lines left from a conversation still running are dropped; its speakers stay in
    // m_activeSpeakers.
    m_remaining.clear();
    if (const Conversation* lines = FindConversation(group, played)) {
        for (const Line& line : *lines)
            if (GetSpeaker(line.speaker))
                m_remaining.push_back(line);
    } else if (played == name) {
        LOG_ERROR("Dialog manager: there is no conversation '%s' in the group '%s'; nothing is said.", name.c_str(),
                  group.c_str());
    } else {
        LOG_ERROR("Dialog manager: there is no conversation '%s' (in place of '%s') in the group '%s'; nothing is "
                  "said.",
                  played.c_str(), name.c_str(), group.c_str());
    }
    m_ending = false;
    // All the speakers come in together before the first line, each once: lines by A, B, A show A
    // and B. One already active is not brought in again.
    for (const Line& line : m_remaining) {
        cForm* speaker = GetSpeaker(line.speaker);
        const bool known = std::any_of(m_activeSpeakers.begin(), m_activeSpeakers.end(),
                                       [&](const cObjectWatch<cForm>& s) { return s.Get() == speaker; });
        if (known)
            continue;
        m_activeSpeakers.emplace_back(speaker);
        speaker->Show();
        PlayClip(speaker, "move_in");
    }
    m_waiting = true;
    m_lineDue = true;
    SetLayer(kDrawLayer);
    // Skipping needs something to skip: a single line gets no button.
    ShowSkip(m_remaining.size() > 1);
}

void cDialogManager::ShowSkip(bool shown)
{
    cObject* skip = m_skip.Get();
    if (!skip)
        return;
    if (shown)
        skip->SetVisible(true);
    else
        HideAtOnce(skip);
}

bool cDialogManager::IsBusy(cObject* speaker)
{
    return speaker->GetAnimationControl().IsAnyPlaying() || speaker->GetMotionControl().IsAnyPlaying();
}

bool cDialogManager::ProcessInput()
{
    // The timer is set to kClickDelay with each line and counts down in Update, so a press is
    // ignored until that time has passed. This keeps one press from running through several lines.
    if (m_clickTimer < 0.0f && cInputManager::GetInstance()->IsPressed(cInputManager::kMouseSlot, 0))
        m_lineDue = true;
    return false;
}

void cDialogManager::Update(float dt)
{
    m_clickTimer -= dt;
    cForm::Update(dt);
    KeepLineReadable();
    // Only StartDialog sets m_waiting. The return also covers the frame in which the last entrance
    // ends, so the first line comes one Update later.
    if (m_waiting) {
        m_waiting = std::any_of(m_activeSpeakers.begin(), m_activeSpeakers.end(), [](const cObjectWatch<cForm>& s) {
            return s.Get() && IsBusy(s.Get());
        });
        return;
    }
    if (!m_remaining.empty()) {
        if (!m_lineDue)
            return;
        m_clickTimer = kClickDelay;
        m_lineDue = false;
        // Copied, because the erase below destroys the stored line.
        const Line line = m_remaining.front();
        m_remaining.erase(m_remaining.begin());
        cForm* speaker = GetSpeaker(line.speaker);
        if (!speaker)
            return;
        // Two lines in a row by the same speaker change only the text; the talking clips play when
        // the speaker changes.
        if (speaker != m_currentSpeaker.Get()) {
            if (cForm* old = m_currentSpeaker.Get())
                PlayClip(old, "dialogue_stop");
            PlayClip(speaker, "dialogue_start");
            m_currentSpeaker.Reset(speaker);
        }
        cObject* text = speaker->FindByPath("cloud/text");
        if (!text)
            text = speaker->FindByPath("text");
        if (text)
            text->SetProperty("text", ToUtf8String(line.text));
        else
            LOG_ERROR("Dialog manager: speaker '%s' has neither 'cloud/text' nor 'text'.", line.speaker.c_str());
        m_lineText.Reset(text);
        const float* pointer = cInputManager::GetInstance()->GetCursorPosition();
        // The pointer's place as the line appears is the mark KeepLineReadable compares with to
        // tell whether the player has moved it.
        m_pointerAtLine[0] = pointer[0];
        m_pointerAtLine[1] = pointer[1];
        m_pointerResting = true;
        KeepLineReadable();
        return;
    }
    cForm* current = m_currentSpeaker.Get();
    // m_ending lets the ending run without a current speaker, as after a skip before the first
    // line. Once StepEnding has cleared both, a m_lineDue still set does nothing.
    if (m_lineDue && ((current && current->IsVisible()) || m_ending))
        StepEnding();
    EndTalkPointer();
}

void cDialogManager::EndTalkPointer()
{
    // Called at the end of each idle Update, so a conversation that found no lines to say also
    // gives the normal cursor back.
    if (!m_talkPointer || IsActive())
        return;
    m_talkPointer = false;
    mainthread::SelectCursor("cursor");
}

void cDialogManager::KeepLineReadable()
{
    cObject* text = m_lineText.Get();
    if (!text) {
        ShowPointer();
        return;
    }
    const float* pointer = cInputManager::GetInstance()->GetCursorPosition();
    // Any movement brings the pointer back for the rest of this line; returning to the old spot
    // does not hide it again.
    if (m_pointerResting && (pointer[0] != m_pointerAtLine[0] || pointer[1] != m_pointerAtLine[1]))
        m_pointerResting = false;
    // The line stands until the ending begins.
    cForm* speaker = m_currentSpeaker.Get();
    const bool said = speaker && speaker->IsVisible() && !m_ending;
    bool covered = false;
    if (said && m_pointerResting && cCursorManager::HasInstance()) {
        const float* box = text->GetBoundingBox();
        const matrix& w = text->GetTransform().GetWorld();
        // The text's box is placed with its world offset and scale, leaving rotation out. With
        // offset 100, scale 2 and a box from 0 to 50 it spans 100 to 200; a picture from 180 to
        // 212 overlaps it, one starting at 200 only touches and does not count.
        const float x0 = w.m[3][0] + box[0] * w.m[0][0], x1 = w.m[3][0] + box[3] * w.m[0][0];
        const float y0 = w.m[3][1] + box[1] * w.m[1][1], y1 = w.m[3][1] + box[4] * w.m[1][1];
        float picture[4];
        cCursorManager::GetInstance()->GetPictureRect(picture);
        covered = picture[0] < x1 && picture[2] > x0 && picture[1] < y1 && picture[3] > y0;
    }
    if (covered && !m_pointerHidden) {
        cCursorManager::GetInstance()->Show(false);
        m_pointerHidden = true;
    } else if (!covered) {
        ShowPointer();
    }
}

void cDialogManager::ShowPointer()
{
    // m_pointerHidden records that this manager hid the pointer, so one it did not hide is left
    // alone.
    if (!m_pointerHidden)
        return;
    m_pointerHidden = false;
    cCursorManager::GetInstance()->Show(true);
}

void cDialogManager::StepEnding()
{
    // With no line text KeepLineReadable shows the pointer again, before the speakers start to
    // leave.
    m_lineText.Reset();
    KeepLineReadable();
    bool allDone = true;
    for (const cObjectWatch<cForm>& watch : m_activeSpeakers) {
        cForm* speaker = watch.Get();
        if (!speaker)
            continue;
        cMotionControl& motion = speaker->GetMotionControl();
        // Each speaker goes through dialogue_stop and then move_out, one step whenever its clips
        // have ended. One that stopped talking earlier, when another took over, goes straight to
        // move_out.
        if (IsBusy(speaker)) {
            allDone = false;
        } else if (motion.IsCurrent("dialogue_stop")) {
            // allDone is left as it is: the conversation counts as over when the last move_out
            // starts, not when it finishes.
            PlayClip(speaker, "move_out");
        } else if (!motion.IsCurrent("move_out")) {
            PlayClip(speaker, "dialogue_stop");
            allDone = false;
        }
        ShowSkip(false);
    }
    if (allDone) {
        m_activeSpeakers.clear();
        m_currentSpeaker.Reset();
        m_ending = false;
    }
}

void cDialogManager::OnSkip()
{
    m_remaining.clear();
    // Stands in for the press that would start the ending. During the entrances Update still waits
    // for them to finish first.
    m_lineDue = true;
    ShowSkip(false);
    // Before the first line there is no current speaker: the ending runs all the same.
    m_ending = !m_activeSpeakers.empty();
}

void cDialogManager::ChangeDialog(const std::string& name, const std::string& replacement)
{
    m_replacements[name] = replacement;
}

void cDialogManager::Show()
{
    // Has to come first: StartDialog below only stores its request while the form is not visible.
    cForm::Show();
    matrix world;
    world.m[3][2] = kFormZ;
    GetTransform().SetWorldMatrix(world);
    // Reset before the waiting request is played, since StartDialog sets m_lineDue and m_waiting
    // again.
    m_clickTimer = 0.0f;
    m_lineDue = false;
    m_waiting = false;
    m_currentSpeaker.Reset();
    if (!m_pendingGroup.empty() && !m_pendingName.empty()) {
        StartDialog(m_pendingGroup, m_pendingName);
        // Cleared only afterwards, because StartDialog takes these two strings by reference.
        m_pendingGroup.clear();
        m_pendingName.clear();
    }
    ShowSkip(false);
}

void cDialogManager::Hide()
{
    cForm::Hide();
    HideSpeakers();
}

// Takes the speakers away without their leaving clips. Lines in m_remaining are not touched;
// EndConversation drops those.
void cDialogManager::HideSpeakers()
{
    ShowPointer();
    m_lineText.Reset();
    for (const cObjectWatch<cForm>& watch : m_activeSpeakers)
        if (cForm* speaker = watch.Get())
            HideAtOnce(speaker);
    m_activeSpeakers.clear();
    m_ending = false;
    // Follows the clearing of the list, because EndTalkPointer does nothing while IsActive is
    // true.
    EndTalkPointer();
}

// Drops what is still to be said, including a request waiting for Show. Speakers on screen stay,
// so IsActive can remain true after it.
void cDialogManager::EndConversation()
{
    m_remaining.clear();
    m_pendingGroup.clear();
    m_pendingName.clear();
}

bool cDialogManager::IsActive()
{
    // Unsaid lines count even before a speaker is visible; a request still waiting for Show does
    // not.
    if (!m_remaining.empty())
        return true;
    return std::any_of(m_activeSpeakers.begin(), m_activeSpeakers.end(),
                       [](const cObjectWatch<cForm>& s) { return s.Get() && s.Get()->IsVisible(); });
}
