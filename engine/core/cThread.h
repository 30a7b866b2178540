#pragma once
// Base of the engine's background threads. The thread is made at
// construction and waits at a start gate, so the derived object is fully
// built before `Run` starts; the owner opens the gate with `Resume`.
//
// No thread is ever killed or suspended from outside. Instead:
// - `Suspend` / `Resume` keep a count; while it is above 0 the thread is
//   "suspended", which its own loop honours by calling WaitWhileSuspended
//   (or WaitFor) between passes;
// - the destructor asks the thread to stop and joins it. A derived class whose
//   `Run` uses its own members calls StopAndJoin first in its own destructor,
//   so the thread is gone before those members are;
// - `Run` may delete its own object; nothing of the object is touched on that
//   thread afterwards, and the thread is left to finish on its own.

#include <memory>
#include <thread>

#include "engine/core/Singletone.h"

class cThread : public NoCopy {
public:
    cThread();
    ~cThread() override;

    // The thread's body, called at most once, after the first Resume.
    virtual void Run() = 0;

    // Lowers the suspend count (created at 1) and returns its previous value;
    // the first time it reaches 0 the thread starts.
    int Resume();
    // Raises the suspend count and returns its previous value.
    int Suspend();
    bool IsSuspended() const;

    // Asks Run to end: wakes every wait below.
    void RequestStop();
    bool IsStopRequested() const;
    // Stops the thread and waits until it has ended. A thread that never
    // started never runs. Called on the thread itself it only asks it to stop.
    void StopAndJoin();
    // True once Run has returned (or the thread ended without running).
    bool HasFinished() const;

protected:
    // For Run's loop: blocks while suspended; false when a stop was requested.
    bool WaitWhileSuspended();
    // Sleeps up to `seconds` or until a stop is requested; then also waits
    // while suspended. False when a stop was requested.
    bool WaitFor(double seconds);

private:
    struct State;
    static void ThreadProc(std::shared_ptr<State> state);

    std::shared_ptr<State> m_state;
    std::thread m_thread;
};
