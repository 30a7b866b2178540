#pragma once
// A long-lived part of the game that is a form in the scene tree (the panel,
// the conversation form, the help window, the map, a location, a puzzle),
// seen through its interface. GetForm gives the form, or null while there is
// none (the do-nothing implementation); the helpers below act on it and do
// nothing, or answer "nothing" (false, 0, null), without one.

#include <string>

class cForm;
class cObject;

class cFormService {
public:
    virtual ~cFormService() = default;

    // The form in the scene tree; null when the service does not exist.
    virtual cForm* GetForm() { return nullptr; }

    bool FormExists() { return GetForm() != nullptr; }
    bool IsFormVisible();
    // The form's state (0 hidden .. 4 closing); 0 without a form.
    int GetFormState();
    bool IsFormWorking() { return GetFormState() == 2; }
    // The form's own (virtual) Show and Hide.
    void ShowForm();
    void HideForm();
    // Invisible at once, without its disappearing (visible and just-shown cleared).
    void HideFormAtOnce();
    // The motion and then the animation of that name on the form's subtree.
    void PlayFormClip(const std::string& name);
    bool IsFormMotionPlaying(const std::string& name);
    bool IsFormAnimationPlaying(const std::string& name);
    // The form is shown and the pick ray hits its visual or a visible and
    // enabled descendant.
    bool IsFormPicked();
    // The descendant at a "/"-separated path, or null.
    cObject* FindInForm(const std::string& path);
    // To the end of its parent's child list.
    void MoveFormToBack();
    // The z of the world placement replaced (x and y and the rest stay).
    void SetFormWorldZ(float z);
};
