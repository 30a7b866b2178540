#pragma once
// The options screen: sound and music volume, full screen and the low-quality
// display mode (800 x 600 instead of 1024 x 768). Every change goes straight
// into the configuration store, which the sound manager and the graphics
// device are bound to; display changes then reset the device. The file is
// written at each change (on the profile writer's thread) and when the
// program ends.
//
// Events, raised with the form: "back_to_mmenu", "help", "close" (the close
// button hides the form first). The buttons of the first two are shown only
// while their event has a handler: an owner that answers neither shows
// neither.

#include <string>

#include "engine/forms/cModalForm.h"

class cOptionsForm : public cModalForm {
public:
    // Built from the scene of that name, the "working" animation looping;
    // queued for attachment to the scene root.
    explicit cOptionsForm(const std::string& sceneName);

    // The modal Show, then the controls set from the configuration read again.
    void Show() override;

private:
    void OnSoundVolume(cObject* sender);
    void OnMusicVolume(cObject* sender);
    void OnFullScreen(cObject* sender);
    void OnLowQuality(cObject* sender);
    void StoreVolume(const std::string& key, cObject* slider);
    // Resets the device with the configuration's settings; when that fails,
    // puts the previous values back and resets to them, so the display keeps
    // a mode that works. True when the new mode took.
    bool ResetDevice(const std::string& previousWidth, const std::string& previousHeight,
                     const std::string& previousWindow);

    cObjectHandler& m_onBack;
    cObjectHandler& m_onHelp;
    cObjectHandler& m_onClose;
    // Set while Show puts the stored values on the controls: the controls'
    // events then change nothing in the store.
    bool m_showing = false;
};
