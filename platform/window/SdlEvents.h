#pragma once
// Platform-internal: how an SDL event reads as a window message.

#include "platform/window/WindowMessages.h"

union SDL_Event;

namespace platform {

WindowMessage TranslateSdlEvent(const SDL_Event& event);

// SDL-backed message source (used by AppWindowMessages; tests make their own).
class SdlMessageSource : public MessageSource {
public:
    bool Peek() override;
    bool Take(WindowMessage& message) override;
    void Wait() override;
    void PostQuit(int code) override;

private:
    // A termination signal not yet handed out as an interrupt message.
    bool InterruptPending() const;

    bool m_quitPosted = false;
    int m_interruptsTaken = 0;
    int m_quitCode = 0;
};

}
