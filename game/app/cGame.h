#pragma once
// The game object that the main loop drives: the device check, one update
// of every service in a fixed order, one rendered frame. Its constructor
// reads "game_config" (texts, fonts, drawn cursors), starts the menu music
// and titles the window.

#include <cstdint>
#include <memory>
#include <string>

#include "engine/app/cGameInterface.h"
#include "engine/sound/cSoundPlayer.h"

class cDebugManager;
class cGameProgress;
class cObject;

class cGame : public cGameInterface {
public:
    // Font ids "game_config" may bind; others are refused (logged).
    static constexpr int kMaxFontId = 255;

    cGame();
    ~cGame() override;

    bool CheckDevice() override;
    bool Update(float dt) override;
    void Render() override;

    // Reads "game_config": its "texts", "fonts" and "cursors" sections, in
    // document order, each as often as it appears.
    void LoadGameConfig();

    // The handler of "on_game" (the main menu's start): a pending restart
    // resets the progress, the location is chosen (ChooseStartLocation) and
    // loaded behind the map in its loading mode, and the main menu hides.
    void OnGameStart(cObject* sender);
    // What OnGameStart does (it needs nothing of the game object).
    static void StartGame();
    // The location a game starts in: the progress's current location, else
    // the whole text of the file startupFile up to its first zero byte (not
    // trimmed: a line end stays part of the name), else "location1". A
    // pending restart resets the progress first. progress may be null.
    static std::string ChooseStartLocation(cGameProgress* progress, const std::string& startupFile = "startup.txt");

    // Frames updated so far.
    uint64_t GetFrameCount() const { return m_frames; }

    // The frame-rate overlay and its switch (off at the start; F1 toggles it
    // in cheat mode).
    cDebugManager* GetOverlay() const { return m_overlay.get(); }
    bool IsOverlayShown() const { return m_overlayShown; }
    void SetOverlayShown(bool shown) { m_overlayShown = shown; }

private:
    uint64_t m_frames = 0;
    std::unique_ptr<cDebugManager> m_overlay;
    bool m_overlayShown = false;
    cSoundHandle m_menuMusic;
};
