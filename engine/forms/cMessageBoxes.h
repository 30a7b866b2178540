#pragma once
// The three boxes the whole program shares (OK, Yes/No, name entry): created
// once, shown with a title, a text and the caller's callbacks, hidden
// together when a screen changes. Callbacks are delegate handles taking an
// object pointer (an empty handle means none); the boxes call them with null.
//
// A request for a box that is appearing or working is dropped (the first
// question keeps its callbacks). A request for a box that is still
// disappearing from its previous answer is kept and shown as soon as that
// box has closed, so a quick answer that re-opens the same box never leaves
// the player without it (HideAll forgets it). A request before Create, or
// before the box has been attached to the tree, shows nothing.
//
// Create may run on a loader thread: it builds the boxes there and hands
// them to the tree only through the scene manager's re-parent queue under
// its lock. Everything else runs on the main thread.

#include <string>

#include "engine/scene/cObject.h"

class cEditBoxForm;
class cYesNoBox;
class cOkBox;

class cMessageBoxes {
public:
    // Creates each box that does not exist yet (layer 100) and queues its
    // attachment to the scene root. Calling it again does nothing.
    static void Create();
    static void SetShowSound(const std::string& soundName);
    // Hides each box that is visible (boxes already hidden stay silent).
    static void HideAll();

    static void ShowOk(const std::u16string& title, const std::u16string& text, const cObjectHandler& onOk);
    static void ShowYesNo(const std::u16string& title, const std::u16string& text, const cObjectHandler& onYes,
                          const cObjectHandler& onNo);
    // initialText (UTF-8) is the text first shown in the entry line.
    static void ShowEditBox(const std::u16string& title, const std::u16string& text, const std::string& initialText,
                            const cObjectHandler& onAccept, const cObjectHandler& onCancel,
                            const cObjectHandler& onEdit);
    // The entry's text, trimmed, as UTF-8 ("" before Create).
    static std::string GetEditBoxText();

    // The boxes (null before Create, and again once the tree has deleted
    // them, so a new scene tree can have new ones).
    static cOkBox* GetOkBox();
    static cYesNoBox* GetYesNoBox();
    static cEditBoxForm* GetEditBox();
};
