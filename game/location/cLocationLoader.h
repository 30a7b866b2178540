#pragma once
// Builds a main location on a thread of its own, so the frame never stops
// while a location is made. One loader runs at a time (IsBusy until its
// location is queued to the tree): the thread shows the busy cursor
// "hours", builds the location detached from the tree (the form's
// constructor makes it the current location and writes the shared state
// under the scene lock), shows "cursor" again, and queues the hand-over
// under the page effect's "rt/target" (the scene root without one). The
// scene manager attaches it at its next update; then every message box
// goes, and, when no map is open to show it when closed, the location is
// shown as soon as the pictures its build made are on the device: a bounded
// amount of them goes up each update until then (at once when they fit one).
//
// The build begins once the frame that started it has been presented, so
// that frame (the leaving location's last) is drawn without the build
// beside it on the same processors; at once when Wait is called, and after
// 250 waits of a millisecond (a quarter of a second, longer on a busy machine)
// when no frame is presented.
//
// The loader is the game's one cLocationLoaderInterface (registered with
// cGameServices while it lives). It owns its thread, one for every build
// (made at the first), which waits between builds and ends with the loader;
// Wait blocks until the last build has handed over, and game main calls it
// before the services go. Nothing is killed or suspended from outside.

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "engine/scene/cObjectWatch.h"
#include "game/core/cLocationLoaderInterface.h"

class cForm;
class cMapFormInterface;
class cObject;

class cLocationLoader : public cLocationLoaderInterface {
public:
    // Registers itself as the game's loader.
    cLocationLoader();
    // Waits for a running build, then unregisters.
    ~cLocationLoader() override;

    // Starts building the location (refused, logged, while a build runs);
    // withMap first opens the map in its loading mode.
    void StartLoader(const std::string& name, bool withMap) override;
    bool IsBusy() override { return sBusy.load(std::memory_order_acquire); }
    void SetMapForm(cMapFormInterface* map) override;
    // Blocks until the running build (if any) has handed its location over.
    void Wait();

    // Called on the loader thread just before the build (tests hold it back).
    void SetBuildGate(std::function<void()> gate);
    // How long a build waits at most for the frame that started it to be
    // presented (see cBuildThread::BuildOne); tests that present their frames
    // themselves lengthen it.
    static void SetFrameWaitLimit(double seconds) { sFrameWaitLimit.store(seconds); }

    // Once the location is gone, on the main thread: when no build runs and
    // no location came since, the device's kept picture storage and the
    // heap's free memory go back to the system (a room's worth of both is
    // otherwise kept between changes for the next room).
    void ReleaseAfterLeaving(cObject* location) override;
    // Times that has happened so far (tests).
    static uint64_t GetReleaseCount() { return sReleases.load(); }

    // The hand-over's callback, on the main thread: the message boxes go,
    // and a location no map will show is shown once its pictures are up.
    static void OnLocationAttached(cObject* location);

    // A build is running: from StartLoader until the hand-over is queued.
    static std::atomic<bool> sBusy;

private:
    class cBuildThread;
    static inline std::atomic<double> sFrameWaitLimit{0.25};
    static inline std::atomic<uint64_t> sReleases{0};

    // What the rooms left behind goes back (main thread).
    static void ReleaseLeftMemory();
    static void ReleaseWhenGone(const cObjectWatch<cObject>& location);

    cMapFormInterface* GetMapForm();

    std::unique_ptr<cBuildThread> m_thread;
    std::mutex m_lock;
    cMapFormInterface* m_map = nullptr;
    cObjectWatch<cForm> m_mapForm;
    std::function<void()> m_gate;
};
