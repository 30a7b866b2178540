#pragma once
// The window's message queue as the application loop sees it: peek without
// removing, take one, wait for one, post a quit. The SDL-backed source hands
// every SDL event it takes to the event observers first.

#include <cstdint>

namespace platform {

struct WindowMessage {
    enum Type {
        None,
        Quit,        // ends the loop; param is the exit code
        Close,       // the user asks to close the window (close button)
        Interrupt,   // SIGINT, SIGTERM or SIGHUP: a quit request from outside
        Activate,    // window activation; param 0 = deactivated
        ActivateApp, // application focus; param 1 = gained, 0 = lost
        Paint,       // contents must be redrawn
        SetCursor,   // the pointer entered the window: apply the cursor again
        Restore,     // the window was restored from minimized
        ScreenSave,  // the system wants to start the screen saver
        Other,       // anything else (keys, mouse): only the observers use it
    };
    Type type = None;
    int64_t param = 0;
};

class MessageSource {
public:
    virtual ~MessageSource() = default;
    // True when a message is waiting; it stays in the queue.
    virtual bool Peek() = 0;
    // Removes the next message; false when there is none.
    virtual bool Take(WindowMessage& message) = 0;
    // Blocks until a message is waiting.
    virtual void Wait() = 0;
    // Queues a Quit message with the exit code.
    virtual void PostQuit(int code) = 0;
};

// The queue of the application window (SDL events). Main thread only.
MessageSource& AppWindowMessages();

}
