#pragma once
// The conversation form "dialog_manager": plays the game's scripted
// conversations. Every conversation comes from the XML resource "strings"
// (top element "group"; its child "group" named "dialogs" holds one element
// per group, each holding conversations, each holding lines: "name" the
// speaker, "text" the line). One speaker form per speaker name is built from
// the scene of that name, hidden until a conversation needs it.
//
// A conversation: its speakers are shown and move in ("move_in"); once all of
// their animations and motions have ended the first line is shown in the
// speaker's "cloud/text" (or "text"); each click at least 0.2 s after a line
// shows the next, the speaker changing with "dialogue_stop" on the old and
// "dialogue_start" on the new one; a click after the last line (or the skip
// button, shown while more than one line remains) ends it: every speaker
// takes its stop pose, then moves out ("move_out"), and is forgotten.
//
// A line is never shown under a pointer left lying on it: while the pointer
// rests where it was when the line appeared and its picture covers the
// line's text area, the pointer is hidden; it shows again as soon as it
// moves, and at the end of the conversation.
//
// Requests made while the form is hidden wait for the next Show (the last
// one only). Threads: built on the loading thread, detached, and handed to
// the tree; afterwards main thread only.

#include <map>
#include <string>
#include <vector>

#include "engine/forms/cForm.h"
#include "engine/scene/cObjectWatch.h"
#include "game/core/cDialogManagerInterface.h"

class cDialogManager : public cForm, public cDialogManagerInterface {
public:
    // Seconds after a line is shown before a click counts.
    static constexpr float kClickDelay = 0.2f;
    static constexpr int kDrawLayer = 10;
    static constexpr float kFormZ = -1500.0f;

    struct Line {
        std::string speaker;
        std::u16string text;
    };
    using Conversation = std::vector<Line>;

    // Built detached and handed to parent's "rt/target" (parent itself when
    // it has none; the scene root without a parent) at the next scene update;
    // registers itself as the game's conversation form.
    explicit cDialogManager(cObject* parent);
    ~cDialogManager() override;

    // ---- cDialogManagerInterface ----
    cForm* GetForm() override { return this; }
    void StartDialog(const std::string& group, const std::string& name) override;
    bool IsActive() override;
    void ChangeDialog(const std::string& name, const std::string& replacement) override;
    void HideSpeakers() override;
    void EndConversation() override;

    // The skip button's handler: the remaining lines are dropped and the ending runs.
    void OnSkip();

    // ---- The form ----
    bool ProcessInput() override;
    void Update(float dt) override;
    void Show() override;
    void Hide() override;

    // ---- Inspection ----
    // The lines of a conversation; null when there is none.
    const Conversation* FindConversation(const std::string& group, const std::string& name) const;
    // The speaker's form; null for a speaker without one.
    cForm* GetSpeaker(const std::string& name) const;
    size_t GetRemainingCount() const { return m_remaining.size(); }
    size_t GetActiveSpeakerCount() const { return m_activeSpeakers.size(); }
    cForm* GetCurrentSpeaker() const { return m_currentSpeaker.Get(); }
    cObject* GetSkipHolder() const { return m_skip.Get(); }

private:
    void ReadStrings();
    void AddLine(const std::string& group, const std::string& name, Line line);
    void ShowSkip(bool shown);
    // True while a speaker's animations or motions play.
    static bool IsBusy(cObject* speaker);
    // The ending, frame by frame: stop poses, moving out, speakers forgotten.
    void StepEnding();
    // The pointer hidden while it rests on the shown line's text, shown
    // again once it moves or nothing is said (see above).
    void KeepLineReadable();
    void ShowPointer();
    // The talk's pointer goes with the talk: the plain one is back once
    // nothing is said any more, whatever shows then (the map, a close-up).
    void EndTalkPointer();

    std::map<std::string, std::map<std::string, Conversation>> m_dialogs;
    std::map<std::string, cObjectWatch<cForm>> m_speakers;
    std::map<std::string, std::string> m_replacements;
    std::string m_pendingGroup;
    std::string m_pendingName;
    Conversation m_remaining;
    std::vector<cObjectWatch<cForm>> m_activeSpeakers;
    cObjectWatch<cForm> m_currentSpeaker;
    cObjectWatch<cObject> m_skip;
    bool m_lineDue = false;
    bool m_waiting = false;
    // A skip before the first line: the ending runs without a current speaker.
    bool m_ending = false;
    float m_clickTimer = 0.0f;
    // The text the current line was written into, and where the pointer
    // was then (it rests until it moves).
    cObjectWatch<cObject> m_lineText;
    float m_pointerAtLine[2] = {0.0f, 0.0f};
    bool m_pointerResting = false;
    bool m_pointerHidden = false;
    bool m_talkPointer = false;
};
