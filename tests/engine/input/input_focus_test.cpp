// Focus handling of the input manager through the real main loop (scripted
// messages, no display), and pausing of its mouse thread.
#include <condition_variable>
#include <mutex>

#include "input_support.h"

using M = cInputManager;
using platform::WindowMessage;

namespace {

class InputFocus : public InputManagerFixture {
protected:
    ScriptedMessages messages;
    FrameGame game;

    void TearDown() override
    {
        app->SetMessageSource(nullptr);
        InputManagerFixture::TearDown();
    }
    int Run()
    {
        app->SetMessageSource(&messages);
        return app->Run(&game);
    }
};

}

TEST_F(InputFocus, FocusLossPausesTheMouseThreadAndFocusGainResumesIt)
{
    cMouseEventThread* thread = input->GetMouseThread();
    bool checkedWhileAway = false;
    game.onFrame = [&](int frame) {
        switch (frame) {
        case 1:
            EXPECT_FALSE(thread->IsSuspended());
            script.MouseButton(0, true);
            script.Key(0x1E, true);
            return true;
        case 2:
            EXPECT_TRUE(Pressed(M::kMouseSlot, 0));
            EXPECT_TRUE(Pressed(M::kKeyboardSlot, 0x1E));
            // Another window takes the focus: the window system tells the
            // devices, and the loop tells the focus listeners.
            script.FocusLost();
            messages.queue.push_back(Message(WindowMessage::ActivateApp, 0));
            messages.onWait = [&] {
                checkedWhileAway = true;
                EXPECT_TRUE(thread->IsSuspended());
                EXPECT_FALSE(input->IsInitialized() && thread->IsCursorInside());
                script.Click(1);      // clicks in the other window are not ours
                script.Key(0x1E, false);
                script.FocusGained();
                messages.queue.push_back(Message(WindowMessage::ActivateApp, 1));
            };
            return true;
        case 3:
            // Back: the first frame compares with the state sampled before the
            // loss. The button was latched then and reads down once more (not
            // pressed again); the keyboard forgot the key at the loss.
            EXPECT_FALSE(thread->IsSuspended());
            EXPECT_TRUE(Down(M::kMouseSlot, 0));
            EXPECT_FALSE(Pressed(M::kMouseSlot, 0));
            EXPECT_FALSE(Down(M::kMouseSlot, 1));
            EXPECT_TRUE(Released(M::kKeyboardSlot, 0x1E));
            return true;
        case 4:
            EXPECT_TRUE(Released(M::kMouseSlot, 0));
            EXPECT_FALSE(Down(M::kMouseSlot, 1));
            script.Click(1);
            return true;
        default:
            EXPECT_TRUE(Pressed(M::kMouseSlot, 1)); // reading works again
            return false;
        }
    };
    Run();
    EXPECT_TRUE(checkedWhileAway);
    EXPECT_EQ(game.frame, 5);
}

TEST_F(InputFocus, RepeatedFocusGainDoesNotStackResumes)
{
    cMouseEventThread* thread = input->GetMouseThread();
    input->OnFocus(true);
    input->OnFocus(true);
    input->OnFocus(false);
    EXPECT_TRUE(thread->IsSuspended());
    input->OnFocus(false);
    input->OnFocus(true);
    EXPECT_FALSE(thread->IsSuspended());
}

// A pause that arrives while the mouse thread holds its lock must not leave
// the lock taken: the next frame's update needs it.
TEST_F(InputFocus, PausingWhileTheThreadHoldsItsLockDoesNotBlockTheNextUpdate)
{
    cMouseEventThread* thread = input->GetMouseThread();
    std::mutex m;
    std::condition_variable cv;
    bool inside = false, letGo = false;
    thread->SetPollHook([&] {
        std::unique_lock<std::mutex> g(m);
        inside = true;
        cv.notify_all();
        cv.wait(g, [&] { return letGo; });
    });
    script.MouseButton(0, true); // wakes the thread, which stops inside its lock
    {
        std::unique_lock<std::mutex> g(m);
        cv.wait(g, [&] { return inside; });
    }
    input->OnFocus(false);
    {
        std::lock_guard<std::mutex> g(m);
        letGo = true;
    }
    cv.notify_all();
    input->Update(0.0f); // takes the thread's lock
    EXPECT_TRUE(thread->IsSuspended());
    EXPECT_TRUE(Pressed(M::kMouseSlot, 0));
    thread->SetPollHook(nullptr);
    input->OnFocus(true);
    EXPECT_FALSE(thread->IsSuspended());
}
