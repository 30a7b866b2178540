/*
 * Starts the game's services, then drives the game object one frame at a time with scripted input.
 * ParsePuzzleInput turns text into events sorted by time; Run delivers those that are due between
 * frames, and RunFrames moves the clock, updates the game, mixes sound and draws. Play and Capture
 * go through Run, while Idle and TapKey call RunFrames directly. m_ok becomes true only when the
 * whole start has succeeded, and until then no frame runs. The services are singletons that the
 * destructor deletes, so two rigs must not exist at the same time.
 */
#include "support/puzzle_kit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <locale>
#include <sstream>

#include "engine/app/cGameInterface.h"
#include "engine/app/cWin32Application.h"
#include "engine/core/Singletone.h"
#include "engine/graphics/GraphicsResourceKinds.h"
#include "engine/graphics/cGraphicsText.h"
#include "engine/gui/WidgetTypes.h"
#include "engine/gui/cCursorManager.h"
#include "engine/input/cInputManager.h"
#include "engine/render/cGraphics.h"
#include "engine/resources/cResourceManager.h"
#include "engine/scene/cCameraObject.h"
#include "engine/scene/cSceneManager.h"
#include "engine/sound/cSoundManager.h"
#include "engine/text/cTextManager.h"
#include "game/objects/GameObjectTypes.h"
#include "game/app/MiniGames.h"
#include "game/app/cGame.h"
#include "game/minigames/cMiniGame.h"
#include "game/minigames/cMiniGameFactory.h"
#include "game/minigames/cSpecialEffect.h"
#include "platform/audio/Mixer.h"
#include "platform/gpu/Screenshot.h"
#include "platform/input/InputEventScript.h"
#include "platform/window/SdlEvents.h"
#include "platform/window/WindowMessages.h"
#include "support/graphics_device.h"
#include "support/manual_clock.h"
#include "support/sample_content.h"
#include "support/temp_dir.h"
#include "tests/game/playthrough/playthrough_support.h"

namespace fs = std::filesystem;

namespace kit {

// All or nothing: a bad line empties out, so a caller never sees the events read before it. The
// error text is written only when error is not null.
bool ParsePuzzleInput(const std::string& text, float step, std::vector<PuzzleEvent>& out, std::string* error)
{
    out.clear();
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    auto fail = [&](const std::string& why) {
        if (error)
            *error = "line " + std::to_string(number) + " (" + line + "): " + why;
        out.clear();
        return false;
    };
    while (std::getline(lines, line)) {
        ++number;
        // Without a '#', find gives npos and substr keeps the whole line. A line that is blank or
        // only a comment then yields no action and is skipped.
        const std::string content = line.substr(0, line.find('#'));
        std::istringstream in(content);
        // The classic locale makes "0.5" read with a point as its decimal mark, whatever the
        // global locale is.
        in.imbue(std::locale::classic());
        std::string action;
        if (!(in >> action))
            continue;
        float t = 0;
        if (!(in >> t) || t < 0)
            return fail("no time");
        std::string why;
        // The rest of the line is read from the same stream, and one action may add several
        // events.
        if (!playthrough::ExpandPointerAction(action, t, in, step, out, why))
            return fail(why);
    }
    // A drag's events can reach past the time of the next line, so file order is not enough. The
    // stable sort keeps events of equal time as written: a press at 1.0 listed before a release at
    // 1.0 stays before it.
    std::stable_sort(out.begin(), out.end(), [](const PuzzleEvent& a, const PuzzleEvent& b) { return a.time < b.time; });
    return true;
}

// The game object and what the rig's frames need.
struct PuzzleRigServices {
    std::string sample;
    // The application's clock: a frame of the rig is a step of it, as it
    // is of the program's loop.
    ManualClock clock;
    std::unique_ptr<cGame> game;
    platform::InputEventScript script;
    platform::SdlMessageSource messages;
    explicit PuzzleRigServices(platform::InputEventScript::Target target) : script(target) {}
};

PuzzleRig::PuzzleRig(Device device, bool withOverlay)
    : m_device(device),
      m_services(std::make_unique<PuzzleRigServices>(device == Device::Gl ? platform::InputEventScript::Target::SdlQueue
                                                                            : platform::InputEventScript::Target::Observers))
{
    m_services->sample = SampleFolder();
    if (m_services->sample.empty())
        return;
    // The clock belongs to m_services and the application only points at it, so the destructor
    // detaches it before the services go.
    cWin32Application::GetInstance()->SetClock(&m_services->clock);
    if (device == Device::Gl && !CreateHiddenApplication("PuzzleRig", "Loading...")) {
        ADD_FAILURE() << "no application window";
        return;
    }
    cGraphics* graphics = cGraphics::GetInstance();
    graphics->SetAdapter(device == Device::Gl ? GlLayer() : NullLayer());
    if (!graphics->Create(Windowed(1024, 768)) || !cGraphics::GetDevice()) {
        ADD_FAILURE() << "no graphics device";
        return;
    }
    const int screen[4] = {0, 0, 1024, 768};
    graphics->SetScreenRect(screen);
    RegisterGraphicsResourceKinds(*cResourceManager::GetInstance());
    cInputManager* input = cInputManager::GetInstance();
    if (!input->Init(false)) {
        ADD_FAILURE() << "no input";
        return;
    }
    // The window has the focus (the mouse thread runs only then).
    platform::WindowMessage focus;
    focus.type = platform::WindowMessage::ActivateApp;
    focus.param = 1;
    cWin32Application::GetInstance()->WindowProc(focus);
    // The CPU-only rig has no window to report its size or the pointer's entry, so the script
    // supplies both.
    if (device == Device::Null) {
        m_services->script.ClientSize(1024, 768);
        m_services->script.PointerEnter();
    }
    RegisterWidgetTypes();
    cSceneManager* scene = cSceneManager::GetInstance();
    cTextManager::GetInstance();
    RegisterGameObjectTypes();
    RegisterMiniGames();
    // Sounds advance with the rig's frames, never with the clock.
    cSoundManager::SetStartOptions({SoundOutput::Manual, false});
    // The start options are set before this call because it is the manager's first use here.
    cSoundManager::GetInstance();
    cResourceManager::GetInstance()->Mount(m_services->sample + "/data");
    cResourceManager::GetInstance()->Mount(m_services->sample + "/localization");

    m_services->game = std::make_unique<cGame>();
    cGraphicsText::GetInstance()->SetLayoutRect(graphics->GetScreenRect());
    auto* camera = new cCameraObject("camera", scene->GetRoot());
    kit::SetSceneCamera(camera->GetCamera());
    cCursorManager* cursors = cCursorManager::GetInstance();
    cursors->Select("cursor");
    cursors->Show(true);
    cursors->SetupCamera();
    if (withOverlay)
        cSpecialEffect::Create();
    m_location = new cObject("location", scene->GetRoot());
    // Set before the Idle below, since RunFrames returns at once while m_ok is false.
    m_ok = true;
    // A frame attaches the overlay and settles the pointer.
    Idle(kStep);
}

// The game object goes first, while the singletons it was made after still exist. HasInstance
// keeps a rig that failed early from creating the application just to clear its clock.
PuzzleRig::~PuzzleRig()
{
    if (m_services)
        m_services->game.reset();
    if (cWin32Application::HasInstance())
        cWin32Application::GetInstance()->SetClock(nullptr);
    DeleteAllSingletons();
}

std::string PuzzleRig::ReadSolution(const std::string& puzzle) const
{
    return ReadText(m_services->sample + "/data/minigames/" + puzzle + "/" + puzzle + "_solution.txt");
}

std::vector<PuzzleEvent> PuzzleRig::SolutionEvents(const std::string& puzzle) const
{
    std::vector<PuzzleEvent> events;
    std::string error;
    EXPECT_TRUE(ParsePuzzleInput(ReadSolution(puzzle), kStep, events, &error)) << puzzle << ": " << error;
    EXPECT_FALSE(events.empty()) << "no solution input for " << puzzle;
    return events;
}

cMiniGame* PuzzleRig::Make(const std::string& name)
{
    return m_ok ? CreateMiniGame(m_location, name) : nullptr;
}

// A null game is accepted, so Open by name can pass on what Make returned without a check.
void PuzzleRig::Open(cMiniGame* game)
{
    if (!game)
        return;
    game->MoveInParent(false);
    matrix place;
    const float at[3] = {0.0f, 0.0f, -500.0f};
    MatrixTranslation(place, at);
    // The world matrix is set and the transforms refreshed before Show, so the game is already in
    // place when it appears.
    game->GetTransform().SetWorldMatrix(place);
    game->RefreshTransforms();
    game->Show();
}

cMiniGame* PuzzleRig::Open(const std::string& name)
{
    cMiniGame* game = Make(name);
    Open(game);
    return game;
}

void PuzzleRig::Deliver(const PuzzleEvent& event)
{
    platform::InputEventScript& script = m_services->script;
    // Each event moves the pointer first, so a button acts at the event's own position. A Move
    // matches none of the branches below and ends there.
    script.MouseMove(event.x, event.y);
    if (event.kind == PuzzleEvent::Kind::Press)
        script.MouseButton(0, true);
    else if (event.kind == PuzzleEvent::Kind::Release)
        script.MouseButton(0, false);
    else if (event.kind == PuzzleEvent::Kind::RightPress)
        script.MouseButton(1, true);
    else if (event.kind == PuzzleEvent::Kind::RightRelease)
        script.MouseButton(1, false);
}

void PuzzleRig::MixSound()
{
    cSoundDevice& sound = cSoundManager::GetInstance()->GetDevice();
    if (platform::Mixer* mixer = sound.GetMixer()) {
        // Adding 0.5 rounds to the nearest frame, so float error can't lose one: a rate of 44100
        // with a step of 1/60 would give 735 frames, and 1470 samples for the two channels.
        const uint32_t frames = uint32_t(platform::kOutputRate * m_step + 0.5f);
        std::vector<int16_t> out(size_t(frames) * 2);
        mixer->Mix(out.data(), frames);
    }
    // Runs even when the device has no mixer.
    sound.Step();
}

// Runs until afterEach answers false or count frames are done. Both are tested after a frame, so
// at least one runs even for a count of 0. capture is asked once in each frame, before drawing.
void PuzzleRig::RunFrames(int count, const std::function<bool(int)>& afterEach,
                          const std::function<bool(int)>& capture)
{
    if (!m_ok)
        return;
    cGame& game = *m_services->game;
    platform::gpu::Device* device = cGraphics::GetDevice();
    for (int frame = 1;; ++frame) {
        // On the window, SDL's queue is read as the application's loop reads
        // it: every message to the window procedure (the input devices see
        // the events on the way).
        if (m_device == Device::Gl) {
            platform::WindowMessage message;
            while (m_services->messages.Peek())
                if (m_services->messages.Take(message))
                    cWin32Application::GetInstance()->WindowProc(message);
        }
        if (!game.CheckDevice()) {
            ADD_FAILURE() << "the graphics device is not ready";
            return;
        }
        // The clock moves before Update, so the game sees the new time during the frame it belongs
        // to.
        m_services->clock.Advance(m_clockStep > 0 ? m_clockStep : m_step);
        game.Update(m_step);
        MixSound();
        // Software OpenGL spends nearly all of a rig's time drawing: the
        // window draws every few frames, and every frame a test reads back.
        const bool captured = capture && capture(frame);
        // Capture is switched before Render because it concerns the frame about to be presented,
        // and it is switched off again on the next frame not asked for.
        if (device)
            device->SetPresentCapture(captured);
        // On OpenGL this draws frames 30, 60 and so on, plus any captured one such as frame 7.
        if (captured || m_device == Device::Null || frame % kDrawEvery == 0)
            game.Render();
        // afterEach comes first in the condition, so it is also called for the last frame.
        if (!afterEach(frame) || frame >= count)
            return;
    }
}

float PuzzleRig::Run(const std::vector<PuzzleEvent>& events, float maxSeconds, const std::function<bool(float)>& done,
                    const std::vector<float>& pictureTimes,
                    std::vector<std::pair<float, platform::gpu::Image>>* pictures)
{
    if (!m_ok)
        return 0;
    size_t next = 0;
    // Everything due by the coming frame goes in before it samples the input.
    auto deliverUpTo = [&](float t) {
        // The small tolerance lets an event at 0.1 s count as due after frame 6 of 1/60 s even if
        // the product falls slightly short; frame 7 is then the first to see it.
        while (next < events.size() && events[next].time <= t + 1e-4f)
            Deliver(events[next++]);
    };
    size_t picture = 0;
    auto wantPicture = [&](int frame) {
        // Asked twice in a frame, before drawing and after presenting. The index moves only in the
        // second place, so both answers agree. Each frame serves one picture: two times closer
        // together than a frame take two successive frames.
        return pictures && picture < pictureTimes.size() && float(frame) * m_step >= pictureTimes[picture] - 1e-4f;
    };
    // Events at time 0 go in before the first frame.
    deliverUpTo(0);
    // Rounded up, so the run covers the whole limit: 0.04 s at 1/60 s is 2.4 steps and becomes 3
    // frames.
    const int maxFrames = std::max(1, int(std::ceil(maxSeconds / m_step)));
    int lastFrame = 0;
    RunFrames(
        maxFrames,
        [&](int frame) {
            lastFrame = frame;
            const float seconds = float(frame) * m_step;
            // The frame asked for has just been presented.
            if (wantPicture(frame)) {
                if (platform::gpu::Device* device = cGraphics::GetDevice())
                    pictures->emplace_back(pictureTimes[picture], device->GetPresentedFrame());
                ++picture;
            }
            // Checked before the next delivery, so once done answers true the events due at that
            // moment are not sent.
            if (done && done(seconds))
                return false;
            deliverUpTo(seconds);
            return true;
        },
        wantPicture);
    return float(lastFrame) * m_step;
}

PuzzleOutcome PuzzleRig::Play(cMiniGame* game, const std::vector<PuzzleEvent>& events, float maxSeconds,
                              const std::function<void(float)>& after, const std::vector<float>& pictureTimes)
{
    PuzzleOutcome outcome;
    if (!m_ok || !game)
        return outcome;
    outcome.seconds = Run(
        events, maxSeconds,
        [&](float seconds) {
            ++outcome.frames;
            if (after)
                after(seconds);
            // Hiding is what ends the run early; otherwise it goes on to maxSeconds.
            return !game->IsVisible();
        },
        pictureTimes, &outcome.pictures);
    // Read after the run, so a game that ran out of time is reported with closed false and
    // whatever result it holds by then.
    outcome.closed = !game->IsVisible();
    outcome.result = game->GetResult();
    outcome.victory = game->IsVictory();
    return outcome;
}

platform::gpu::Image PuzzleRig::Capture()
{
    std::vector<std::pair<float, platform::gpu::Image>> pictures;
    // The limit and the picture time are both one step, so exactly one frame runs and it is the
    // one captured. The empty done is allowed because Run tests it before calling.
    Run({}, m_step, {}, {m_step}, &pictures);
    return pictures.empty() ? platform::gpu::Image() : pictures[0].second;
}

void PuzzleRig::Idle(float seconds)
{
    // Rounded to the nearest frame: 0.5 s at 1/60 s gives 30 frames, and 0 still gives one.
    const int frames = std::max(1, int(std::lround(seconds / m_step)));
    RunFrames(frames, [](int) { return true; }, {});
}

void PuzzleRig::TapKey(std::uint8_t key)
{
    m_services->script.Key(key, true);
    // A frame must run between down and up, or the game would never update with the key held. The
    // second frame lets it see the release.
    RunFrames(1, [](int) { return true; }, {});
    m_services->script.Key(key, false);
    RunFrames(1, [](int) { return true; }, {});
}

std::string PuzzleRig::SaveFrame(const platform::gpu::Image& frame, const std::string& name)
{
    const fs::path dir = fs::path(RQX_BINARY_DIR) / "puzzle_frames";
    std::error_code ignored;
    // An error here is ignored because a folder that could not be made shows up as a failed save,
    // which returns the empty path.
    fs::create_directories(dir, ignored);
    const std::string path = (dir / (name + ".png")).string();
    return platform::gpu::SavePng(frame, path) ? path : std::string();
}

}
