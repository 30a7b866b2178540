#pragma once
// The base of every puzzle mini-game: a form built from the scene of the
// game's name under the location that runs it, with its own camera (first
// child), the frame "border" with "close", "skip" and "description", the
// play rectangle outside which a press closes the game, the 0.4 s delay
// before such a press counts, the skip button that fills once before it can
// be used, the victory countdown that ends with the result "win", a table of
// named sounds (the victory sound also shows the shared overlay), F3 in
// cheat mode, the "need_code" conversation, the input capture while open and
// the panel's hint button switched off meanwhile.
//
// A puzzle adds its objects, rules and victory test only: it overrides
// ProcessInput (always returning false, so the border's buttons still see
// input, and ignoring the mouse once IsVictory), and where it needs to Show
// (base first, then its own reset), Update (base first) or Hide (base
// first). How to add one: docs/minigames.md.
//
// The game's camera (ortho over the 1024 x 768 screen, eye at z -1500) draws
// the game's objects; the pointer is picked with the ray of the camera
// outside the game, which maps the screen alike and also reaches the border
// (in front of the game camera's near plane).
//
// The panel and the conversation form are reached through cGameServices
// (their do-nothing stand-ins while they do not exist), and the overlay and
// the location may be absent too: a puzzle runs alone in a test. The "game"
// command and the location see a game as a cMiniGameInterface.

#include <map>
#include <string>
#include <vector>

#include "engine/forms/cForm.h"
#include "engine/scene/cObjectWatch.h"
#include "engine/sound/cSoundPlayer.h"
#include "game/core/cMiniGameInterface.h"

class cCameraObject;

class cMiniGame : public cForm, public cMiniGameInterface {
public:
    // The delay after Show before a press outside the play rectangle closes the game.
    static constexpr float kClickDelay = 0.4f;
    // A puzzle covers what lies behind it, the game panel too: its objects
    // and its border are drawn this many layers above their own (the
    // panel's slots are on layer 20 and their counts on 51), below the
    // victory overlay and the message boxes (100). The "need_code"
    // conversation is lifted above the border while it runs.
    static constexpr int kLayerLift = 60;
    static constexpr int kConversationLift = 70;

    // Built under owner (the location), hidden, with the scene of that name.
    cMiniGame(const std::string& name, cObject* owner);
    ~cMiniGame() override;

    bool ProcessInput() override { return false; }
    // The game's tree through its own camera; the border (layer 10, local z
    // -1000) and everything after the game through the outer one.
    void CollectRenderList(cRenderList& list, const cCamera** camera) override;
    // Need-code end, the form, the click delay, the skip fill, F3 in cheat
    // mode, the outside press, the victory countdown.
    void Update(float dt) override;
    void Show() override;
    void Hide() override;

    // "on_click" of "border/close": Hide, the result unchanged.
    void OnCloseClick(cObject* sender);
    // "on_click" of "border/skip": "win", then Hide (no victory sound, no overlay).
    void OnSkipClick(cObject* sender);
    // Starts the conversation "need_code" of the group; the game stays
    // visible but disabled, without the input capture, until it has ended.
    void ShowNeedCode(const std::string& group) override;
    cForm* GetForm() override { return this; }
    bool HasBorder() override { return m_border.Get() != nullptr; }

    // The sound table's entry of that name, made empty when absent.
    cSoundHandle& GetSoundHandle(const std::string& name);
    // Plays the entry's sound and returns its length in seconds (0 when
    // nothing started: no sound, or it plays already and overlap is false).
    // "victory" also sets "win" and shows the overlay.
    float PlaySound(const std::string& name, bool loop, bool overlap);
    void FadeOutSound(const std::string& name, float seconds);
    bool IsSoundPlaying(const std::string& name);

    // "win" after a victory or a skip, else empty.
    const std::string& GetResult() override { return m_result; }
    bool IsVictory() const { return m_victory; }
    float GetVictoryCountdown() const { return m_victoryCountdown; }
    bool IsClosed() const { return m_closed; }
    bool IsSkipComplete() const { return m_skipComplete; }
    float GetFillLength() const { return m_fillLength; }
    bool ClosesOnOutsideClick() const { return m_outsideClickCloses; }
    // Minimum x, y, z, then maximum x, y, z, in the game's world space.
    const float* GetPlayRect() const { return m_playRect; }
    cObject* GetBorder() const { return m_border.Get(); }
    cCameraObject* GetGameCamera() const { return m_camera.Get(); }

protected:
    // ---- For the puzzles ----
    // The left button went down in this frame (down now, up before).
    static bool IsLeftPressed();
    static bool IsLeftDown();
    // Any animation or motion of the game's visible tree plays.
    bool IsClipPlaying() const;
    // The motion and the animation of that name, on the whole game.
    void PlayClip(const std::string& name);
    // The longer of the motion and the animation of that name.
    float GetClipLength(const std::string& name) const;
    // Solved: the countdown runs, then "win" and Hide.
    void StartVictory(float seconds);
    // Solved with the victory sound: "win" at once, the overlay, and a
    // countdown of the sound's length.
    void StartVictoryWithSound();
    void SetOutsideClickCloses(bool closes) { m_outsideClickCloses = closes; }
    // The play rectangle becomes the object's visual box in world space,
    // z 0 to 1 (the border's box is the default); false without the object.
    bool SetPlayRectFrom(cObject* object);
    // Shows or hides an object (a hidden object is not drawn, updated or
    // given input; one shown again waits an update before it is drawn).
    static void SetShown(cObject* object, bool shown);
    static void SetLocalColour(cObject* object, float a, float r, float g, float b);
    // The direct children prefix + first, prefix + (first + 1), ... up to
    // the first missing number.
    std::vector<cObject*> CollectNumbered(const std::string& prefix, int first) const;

private:
    bool ShouldCloseOnPress();

    float m_skipTime = 0;
    float m_fillLength = 0;
    bool m_skipComplete = false;
    cObjectWatch<cCameraObject> m_camera;
    std::string m_result;
    bool m_victory = false;
    bool m_outsideClickCloses = false;
    float m_victoryCountdown = 0;
    float m_playRect[6];
    cObjectWatch<cObject> m_border;
    cObjectWatch<cObject> m_closeButton;
    float m_clickDelay = 0;
    bool m_closed = false;
    std::map<std::string, cSoundHandle> m_sounds;
};
