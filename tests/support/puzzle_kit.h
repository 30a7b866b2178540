#pragma once
// One puzzle run alone, as the game runs it: the program's services started
// in game main's order with the build tree's sample game mounted, the game
// object's own frame (input sampled, the input pass, the scene update,
// sounds), a plain object standing for the location
// the puzzle belongs to, every puzzle registered with the factory, and a
// solution input fed through the real input path: on the CPU-only device
// the window pump's observers, on OpenGL SDL's event queue read into the
// window procedure as the application's loop reads it. Time is the rig's
// fixed step, never the clock.
//
// No panel, conversation form or location form exists unless a test sets a
// stand-in (MiniGameServices.h); the overlay exists unless the rig is told
// otherwise. The rig never presses the skip button or F3: a run is won only
// when the puzzle's own victory closed it.

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/gpu/Image.h"

class cMiniGame;
class cObject;

namespace kit {

struct PuzzleRigServices;

// One event of a solution input; positions in window pixels (y downwards).
struct PuzzleEvent {
    enum class Kind { Move, Press, Release, RightPress, RightRelease };
    float time = 0;
    Kind kind = Kind::Move;
    int x = 0;
    int y = 0;
};

// Reads a solution input (the format is described in
// tools/contentgen/PuzzleContent.h); a drag becomes its press, a move every
// step and its release. Sorted by time (stable). False with the line's
// number and text in error for a line it cannot read.
bool ParsePuzzleInput(const std::string& text, float step, std::vector<PuzzleEvent>& out, std::string* error);

struct PuzzleOutcome {
    // The game's result once it had closed ("win", or empty after a close).
    std::string result;
    // The game went through its disappearing and is hidden.
    bool closed = false;
    // Its own victory flag was set (never by skip, which sets only the result).
    bool victory = false;
    // From Show to the last frame.
    float seconds = 0;
    int frames = 0;
    // The frames drawn at the times asked for (OpenGL only), in order.
    std::vector<std::pair<float, platform::gpu::Image>> pictures;
};

class PuzzleRig {
public:
    enum class Device { Null, Gl };
    static constexpr float kStep = 1.0f / 60.0f;
    // On OpenGL, the frames drawn: one in this many, two a second (and every
    // frame read back). Software OpenGL spends nearly all of a test's time
    // drawing; the game's state moves on in its updates.
    static constexpr int kDrawEvery = 30;

    // Starts everything with the build tree's sample game mounted (its
    // programs are declared with SAMPLE); on a failure Ok is false and the
    // test has failed.
    explicit PuzzleRig(Device device, bool withOverlay = true);
    // Deletes the game object and every service.
    ~PuzzleRig();
    PuzzleRig(const PuzzleRig&) = delete;
    PuzzleRig& operator=(const PuzzleRig&) = delete;

    bool Ok() const { return m_ok; }
    // The solution input the puzzle's generator wrote (empty when there is none).
    std::string ReadSolution(const std::string& puzzle) const;
    // The events of that solution input (a failed read fails the test).
    std::vector<PuzzleEvent> SolutionEvents(const std::string& puzzle) const;
    Device GetDevice() const { return m_device; }
    // The seconds each frame gives the game, kStep unless set: frames may
    // come as slowly as on a busy machine. Event and picture times are
    // reached at the first frame at or after them.
    void SetFrameTime(float seconds) { m_step = seconds; }
    // How far the application's clock moves each frame (0: the frame time):
    // a slow machine's frames, whose steps the loop cuts to a tenth of a
    // second while the clock runs on.
    void SetClockPerFrame(float seconds) { m_clockStep = seconds; }
    // The plain object the puzzles are made under.
    cObject* GetLocation() const { return m_location; }

    // A new puzzle through the factory under the location (null when the
    // factory makes none).
    cMiniGame* Make(const std::string& name);
    // Brings it to the front of the location at (0, 0, -500) and shows it,
    // as the "game" command does.
    void Open(cMiniGame* game);
    // Make, then Open.
    cMiniGame* Open(const std::string& name);

    // Feeds the events (times from the frame after Open) frame by frame
    // until the game has closed, or maxSeconds have passed. after, when
    // given, runs after each frame's update with the seconds since Open.
    // Frames at the times in pictureTimes are read back (OpenGL).
    PuzzleOutcome Play(cMiniGame* game, const std::vector<PuzzleEvent>& events, float maxSeconds = 30,
                       const std::function<void(float)>& after = {}, const std::vector<float>& pictureTimes = {});
    // Feeds the events (times from the first frame) frame by frame until
    // done, called after each frame's update with the seconds so far,
    // answers true, or maxSeconds have passed; the seconds run. Frames at
    // pictureTimes are read back into pictures (OpenGL).
    float Run(const std::vector<PuzzleEvent>& events, float maxSeconds, const std::function<bool(float)>& done,
              const std::vector<float>& pictureTimes = {},
              std::vector<std::pair<float, platform::gpu::Image>>* pictures = nullptr);
    // One frame drawn and read back (OpenGL; empty on the CPU-only device).
    platform::gpu::Image Capture();
    // Frames with no input for that long (at least one).
    void Idle(float seconds);
    // A key of the keyboard (DirectInput code), down for one frame.
    void TapKey(std::uint8_t key);

    // Writes a frame as PNG into the build tree's "puzzle_frames" folder;
    // returns the path (empty when it could not be written).
    static std::string SaveFrame(const platform::gpu::Image& frame, const std::string& name);

private:
    void Deliver(const PuzzleEvent& event);
    // One frame's worth of sound mixed and streamed.
    void MixSound();
    void RunFrames(int count, const std::function<bool(int)>& afterEach, const std::function<bool(int)>& capture);

    Device m_device;
    float m_step = kStep;
    float m_clockStep = 0;
    bool m_ok = false;
    cObject* m_location = nullptr;
    std::unique_ptr<PuzzleRigServices> m_services;
};

}
