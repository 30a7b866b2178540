#pragma once
// The game object that the main loop drives.

#include <cstdint>
#include <memory>

#include "engine/app/cGameInterface.h"

class cDebugManager;

class cGame : public cGameInterface {
public:
    cGame();
    ~cGame() override;

    bool CheckDevice() override;
    bool Update(float dt) override;
    void Render() override;

    // Frames updated so far.
    uint64_t GetFrameCount() const { return m_frames; }

    // The frame-rate overlay and its switch (off at the start; the cheat key
    // F1 toggles it).
    cDebugManager* GetOverlay() const { return m_overlay.get(); }
    bool IsOverlayShown() const { return m_overlayShown; }
    void SetOverlayShown(bool shown) { m_overlayShown = shown; }

private:
    uint64_t m_frames = 0;
    std::unique_ptr<cDebugManager> m_overlay;
    bool m_overlayShown = false;
};
