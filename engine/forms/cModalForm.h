#pragma once
// A form that takes the input capture while it is open, so nothing behind
// it reacts to the mouse or the keyboard: taken on Show, given up as it
// starts to disappear. It is also given up whenever code moves the form to
// disappear, closing or hidden without Hide, and when the form is deleted, so
// a window that is gone never keeps the input.

#include "engine/forms/cForm.h"

class cModalForm : public cForm {
public:
    cModalForm(const std::string& name, cObject* parent, bool attachToRoot) : cForm(name, parent, attachToRoot) {}
    ~cModalForm() override;

    void SetState(int state) override;
    // The form's Show, then the capture.
    void Show() override;
    // The form's Hide, then the capture given up.
    void Hide() override;
};
