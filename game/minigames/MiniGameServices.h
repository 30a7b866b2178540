#pragma once
// What a mini-game reaches outside itself: the in-game panel and the
// conversation form. Either may be absent (before the game's loading has
// built them, or in a test that runs one puzzle alone); every caller checks.
// The game sets them once it has built the real parts.

#include <string>

class cObject;

class cMiniGamePanel {
public:
    virtual ~cMiniGamePanel() = default;
    // The panel's object in the scene tree (picked against the pointer; its
    // "objectives" child holds the open objectives list), or null.
    virtual cObject* GetPanelObject() = 0;
    // Allows or forbids the hint button.
    virtual void SetHintEnabled(bool enabled) = 0;
    virtual void SetTooltip(const std::u16string& text) = 0;
    // The pointer is over the hint button (disabled while a game is open).
    virtual bool IsPointerOverPanel() = 0;
};

class cMiniGameDialogs {
public:
    virtual ~cMiniGameDialogs() = default;
    virtual bool IsActive() = 0;
    virtual void StartDialog(const std::string& group, const std::string& name) = 0;
};

// The current ones (null when absent). Main thread only.
cMiniGamePanel* GetMiniGamePanel();
void SetMiniGamePanel(cMiniGamePanel* panel);
cMiniGameDialogs* GetMiniGameDialogs();
void SetMiniGameDialogs(cMiniGameDialogs* dialogs);
