#pragma once
// The game object that the main loop drives: the device check, one update
// of every service in a fixed order, one rendered frame. Its constructor
// reads "game_config" (texts, fonts, drawn cursors), starts the menu music
// and titles the window.

#include <cstdint>
#include <memory>

#include "engine/app/cGameInterface.h"
#include "engine/sound/cSoundPlayer.h"

class cDebugManager;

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
