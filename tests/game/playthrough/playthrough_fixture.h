#pragma once
// The game as game main starts it over a player folder of the test's own and
// the build tree's sample game, a recording played on the program's own main
// loop with a clock that moves one fixed step a frame (playthrough_support.h
// describes the recording), and the program started again wherever the
// recording quits or stops it. On the CPU-only device; a test that reads
// frames puts the OpenGL device in its place (CreateGraphics) and draws only
// the frames it needs (DrawFrame).
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <thread>

#include "engine/app/cGameInterface.h"
#include "engine/app/cWin32Application.h"
#include "engine/core/Singletone.h"
#include "engine/core/cConfigManager.h"
#include "engine/core/StringFunctions.h"
#include "engine/core/cStream.h"
#include "engine/forms/cEditBoxForm.h"
#include "engine/forms/cMessageBoxes.h"
#include "engine/forms/cYesNoBox.h"
#include "engine/forms/cProfileManager.h"
#include "engine/forms/cProfileWriter.h"
#include "engine/graphics/GraphicsResourceKinds.h"
#include "engine/graphics/cGraphicsText.h"
#include "engine/gui/WidgetTypes.h"
#include "engine/gui/cCursorManager.h"
#include "engine/gui/cTextObject.h"
#include "engine/input/cInputManager.h"
#include "engine/math/Random.h"
#include "engine/render/cGraphics.h"
#include "engine/resources/cResourceManager.h"
#include "engine/scene/cCameraObject.h"
#include "engine/scene/cSceneManager.h"
#include "engine/sound/cSoundManager.h"
#include "engine/text/cTextManager.h"
#include "game/app/GameMain.h"
#include "game/objects/GameObjectTypes.h"
#include "game/app/MiniGames.h"
#include "game/app/cGame.h"
#include "game/app/cLoadingForm.h"
#include "game/core/cGameProgress.h"
#include "game/core/cGameServices.h"
#include "game/core/cLocationInterface.h"
#include "game/location/cLocationForm.h"
#include "game/location/cLocationLoader.h"
#include "game/minigames/cMiniGame.h"
#include "game/scenario/cCommandFactory.h"
#include "game/screens/cGameScreenFactory.h"
#include "game/screens/cMapForm.h"
#include "platform/audio/Mixer.h"
#include "platform/input/InputEventScript.h"
#include "platform/input/KeyCodes.h"
#include "support/graphics_device.h"
#include "support/manual_clock.h"
#include "support/sample_content.h"
#include "support/temp_dir.h"
#include "support/window_messages.h"
#include "tests/game/playthrough/playthrough_support.h"


namespace playthroughtest {

namespace fs = std::filesystem;

using playthrough::Event;
using playthrough::Section;

constexpr float kStep = 1.0f / 60.0f;
// The longest a wait may take, in frames of the game's time (a location is
// built on its own thread while the frames run).
constexpr int kWaitFrames = 60 * 240;
// How long after a section's last event its play is over.
constexpr float kSettle = 0.25f;
// The longest the loader's thread may build, in frames of a millisecond's
// rest each.
constexpr int kLoadingFrames = 120000;

inline std::uint8_t KeyCode(const std::string& name)
{
    namespace key = platform::key;
    static const std::map<std::string, std::uint8_t> named = {
        {"Enter", key::Enter}, {"Escape", key::Escape}, {"Space", key::Space}, {"Backspace", key::Backspace},
        {"F5", key::F5},       {"F6", key::F6},         {"Grave", key::Grave},
    };
    static const std::uint8_t letters[26] = {key::A, key::B, key::C, key::D, key::E, key::F, key::G, key::H, key::I,
                                             key::J, key::K, key::L, key::M, key::N, key::O, key::P, key::Q, key::R,
                                             key::S, key::T, key::U, key::V, key::W, key::X, key::Y, key::Z};
    if (name.size() == 1 && name[0] >= 'A' && name[0] <= 'Z')
        return letters[name[0] - 'A'];
    const auto found = named.find(name);
    return found == named.end() ? 0 : found->second;
}

// The first object of that name below o (depth first), or null.
inline cObject* FindAnywhere(cObject* o, const std::string& name)
{
    if (!o)
        return nullptr;
    if (o->GetName() == name)
        return o;
    for (cObject* child : o->GetHierarchy().GetChildren())
        if (cObject* found = FindAnywhere(child, name))
            return found;
    return nullptr;
}

// The window's message queue: nothing comes in but what the test puts there.
struct Messages : kit::MessageQueue {
    void Wait() override {}
    void PostQuit(int code) override { queue.push_back(kit::Message(platform::WindowMessage::Quit, code)); }
};

// The first puzzle of that name below o, or null.
inline cMiniGame* FindPuzzle(cObject* o, const std::string& name)
{
    if (!o)
        return nullptr;
    if (auto* puzzle = dynamic_cast<cMiniGame*>(o); puzzle && o->GetName() == name)
        return puzzle;
    for (cObject* child : o->GetHierarchy().GetChildren())
        if (cMiniGame* found = FindPuzzle(child, name))
            return found;
    return nullptr;
}

// The saved state of the object at a dotted path below a record's objects,
// or null.
inline const cObjectState* FindSaved(const cObjectState& root, const std::string& path)
{
    const cObjectState* at = &root;
    size_t from = 0;
    while (at && from <= path.size()) {
        const size_t dot = std::min(path.find('.', from), path.size());
        const std::string name = path.substr(from, dot - from);
        const cObjectState* next = nullptr;
        for (const cObjectState& child : at->children)
            if (child.name == name)
                next = &child;
        at = next;
        from = dot + 1;
    }
    return at;
}

inline bool Working(cForm* form)
{
    return form && form->IsVisible() && form->GetState() == cForm::Working;
}

// The game as game main starts it, on the CPU-only device; the recording
// played on the application's main loop.
class Playthrough : public ::testing::Test, public cGameInterface {
protected:
    void SetUp() override
    {
        const std::string sample = kit::SampleFolder();
        ASSERT_FALSE(sample.empty());
        ASSERT_TRUE(fs::exists(sample + "/startup.txt"));
        // The game reads its start file from the working folder.
        m_oldFolder = fs::current_path();
        fs::current_path(sample);
        ASSERT_NO_FATAL_FAILURE(StartServices());
    }

    // The program's services in game main's order, over the test's player
    // folder and the sample.
    void StartServices()
    {
        cConfigManager* config = cConfigManager::GetInstance();
        config->SetValue("user_directory", m_home.Path());
        config->SetValue("short_name", "rqx");
        config->Load();
        cGraphics* graphics = cGraphics::GetInstance();
        ASSERT_TRUE(CreateGraphics(*graphics));
        const int screen[4] = {0, 0, 1024, 768};
        graphics->SetScreenRect(screen);
        RegisterGraphicsResourceKinds(*cResourceManager::GetInstance());
        ASSERT_TRUE(cInputManager::GetInstance()->Init(false));
        cWin32Application* app = cWin32Application::GetInstance();
        app->WindowProc(kit::Message(platform::WindowMessage::ActivateApp, 1));
        m_input.ClientSize(1024, 768);
        m_input.PointerEnter();
        cProfileManager::GetInstance()->Init(&CreateGameProgress, 17);
        RegisterWidgetTypes();
        cSceneManager::GetInstance();
        cTextManager::GetInstance();
        RegisterGameObjectTypes();
        RegisterMiniGames();
        cCommandFactory::GetInstance();
        RegisterGameScreens();
        // Sounds advance with the frames, never with the clock.
        cSoundManager::SetStartOptions({SoundOutput::Manual, false});
        cSoundManager::GetInstance();
        ASSERT_NO_FATAL_FAILURE(kit::MountSample());
        app->SetMessageSource(&m_messages);
        app->SetClock(&m_clock);
        m_ready = true;
    }

    // The program's end: what it still writes finished, every service gone.
    void StopServices()
    {
        cProfileWriter::FinishPending();
        cWin32Application::GetInstance()->SetClock(nullptr);
        cWin32Application::GetInstance()->SetMessageSource(nullptr);
        DeleteAllSingletons();
        m_messages.queue.clear();
        m_ready = false;
    }

    void TearDown() override
    {
        StopServices();
        if (!m_oldFolder.empty())
            fs::current_path(m_oldFolder);
    }

    // Plays the sections on the program's main loop, game main's way: the
    // loader, the game object, the camera, the pointer and the loading
    // screen; afterwards the loop's end as game main ends it (the current
    // location saved into the profile). The number of sections whose wait
    // was met.
    size_t Play(const std::vector<Section>& sections)
    {
        m_sections = &sections;
        for (;;) {
            RunProgram();
            // The player quit through the window's close button, or the
            // program was stopped from outside: the rest of the recording
            // plays on the program started again.
            if (!m_quitAsked || m_stop || HasFailure() || m_section >= sections.size())
                break;
            if (m_met_current)
                ++m_section;
            m_met_current = false;
            m_quitAsked = false;
            m_waited = 0;
            ++m_restarts;
            StopServices();
            if (m_killed)
                PutBackFilesAtKill();
            m_killed = false;
            StartServices();
            if (!m_ready)
                break;
        }
        return m_met;
    }

    // Reads a recording and plays all of it.
    void PlayWhole(const char* path) { PlayText(kit::ReadText(path)); }
    void PlayText(const std::string& text)
    {
        ASSERT_TRUE(m_ready);
        std::vector<Section> sections;
        std::string error;
        ASSERT_TRUE(playthrough::ReadRecording(text, kStep, sections, &error)) << error;
        EXPECT_EQ(Play(sections), sections.size()) << "the play stopped early";
    }

    // One run of the program, from its loading screen to the loop's end.
    void RunProgram()
    {
        {
            cLocationLoader loader;
            cGame game;
            m_game = &game;
            cGraphicsText::GetInstance()->SetLayoutRect(cGraphics::GetInstance()->GetScreenRect());
            auto* camera = new cCameraObject("camera", cSceneManager::GetInstance()->GetRoot());
            camera->GetCamera().SetScreenView(1024.0f, 768.0f, -1800.0f);
            cCursorManager* cursors = cCursorManager::GetInstance();
            cursors->Select("cursor");
            cursors->Show(true);
            cursors->SetupCamera();
            m_loading = new cLoadingForm();
            m_loading->SetEventHandler("on_game",
                                       cObjectHandler(new cMemberDelegate<cGame, cObject*>(&game, &cGame::OnGameStart)));
            cWin32Application::GetInstance()->Run(this);
            EndMainLoop(m_loading.Get(), loader);
            m_game = nullptr;
        }
    }

    // The state a wait names; false while the game is not there yet.
    bool Reached(const std::vector<std::string>& w)
    {
        const std::string& what = w[0];
        auto arg = [&](size_t i) { return i < w.size() ? w[i] : std::string(); };
        if (what == "form")
            return Working(dynamic_cast<cForm*>(FindAnywhere(cSceneManager::GetInstance()->GetRoot(), arg(1))));
        if (what == "prompt")
            return Working(cMessageBoxes::GetEditBox());
        if (what == "question")
            return Working(cMessageBoxes::GetYesNoBox());
        if (what == "menu") {
            cEditBoxForm* box = cMessageBoxes::GetEditBox();
            return Working(cGameServices::GetMainMenu()) && !(box && box->IsVisible());
        }
        if (what == "help")
            // A help window up, waiting for its click.
            return HelpManager().IsActive();
        if (what == "map") {
            cMapForm* map = cMapForm::GetInstance();
            cObject* close = map ? map->FindChild("close") : nullptr;
            // Its close lit: enabled, faded in whole, nothing being built.
            return Working(map) && close && close->IsEnabled() && close->GetTransform().GetCombinedColor().a >= 1.0f &&
                   !LocationLoader().IsBusy();
        }
        if (what == "location" || what == "sublocation") {
            auto* location = dynamic_cast<cLocationForm*>(cLocationInterface::sCurrent.Get());
            if (!location || LocationLoader().IsBusy() || location->GetName() != arg(1))
                return false;
            if (what == "sublocation") {
                // sublocation <room> <close-up> [state]
                cLocationForm* open = location->GetOpenSublocation();
                if (!open || open->GetName() != arg(2) || !open->IsVisible())
                    return false;
                return arg(3).empty() || open->GetCurrentStateName() == arg(3);
            }
            return Working(location) && !location->GetOpenSublocation() &&
                   (arg(2).empty() || location->GetCurrentStateName() == arg(2));
        }
        if (what == "puzzle") {
            cMiniGame* puzzle = FindPuzzle(cSceneManager::GetInstance()->GetRoot(), arg(1));
            return puzzle && puzzle->IsVisible();
        }
        if (what == "holds") {
            // holds <item> [count]: the player's inventory, and a slot of
            // the panel showing the item.
            cGameProgress* progress = cGameProgress::GetCurrent();
            if (!progress || !GamePanel().HasInventoryItem(arg(1), arg(2).empty() ? 1 : std::stoi(arg(2))))
                return false;
            for (const cInventoryItem& item : progress->inventory)
                if (item.name == arg(1))
                    return arg(2).empty() || std::to_string(item.count) == arg(2);
            return false;
        }
        if (what == "aim") {
            // aim <name> active|solved: an objective of the current room.
            cGameProgress* progress = cGameProgress::GetCurrent();
            if (!progress)
                return false;
            const auto found = progress->aims.find(AimKey(progress->currentLocation, arg(1)));
            const int state = found == progress->aims.end() ? 0 : found->second;
            return state == (arg(2) == "solved" ? 2 : 1);
        }
        if (what == "objective") {
            // objective <words>: the panel's line reads the words as the
            // newest objective.
            std::string words;
            for (size_t i = 1; i < w.size(); ++i)
                words += (i > 1 ? " " : "") + w[i];
            cForm* panel = GamePanel().GetForm();
            auto* line = panel ? dynamic_cast<cTextObject*>(panel->FindChild("text_aim")) : nullptr;
            return line && line->GetTextVisual() && ToUtf8String(line->GetTextVisual()->GetText()) == words;
        }
        if (what == "shows") {
            // shows <path>: an object of the current room, or of its open
            // close-up, is visible.
            auto* location = dynamic_cast<cLocationForm*>(cLocationInterface::sCurrent.Get());
            if (!location || LocationLoader().IsBusy())
                return false;
            cLocationForm* open = location->GetOpenSublocation();
            cObject* object = (open ? open : location)->FindObject(arg(1));
            return object && object->IsVisible();
        }
        if (what == "hidden") {
            // hidden <path>: an object of the current room, or of its open
            // close-up, is there and not drawn.
            auto* location = dynamic_cast<cLocationForm*>(cLocationInterface::sCurrent.Get());
            if (!location || LocationLoader().IsBusy())
                return false;
            cLocationForm* open = location->GetOpenSublocation();
            cObject* object = (open ? open : location)->FindObject(arg(1));
            return object && !object->IsVisible();
        }
        if (what == "closed") {
            cMiniGame* puzzle = FindPuzzle(cSceneManager::GetInstance()->GetRoot(), arg(1));
            return puzzle && !puzzle->IsVisible() && puzzle->GetResult() != "win";
        }
        if (what == "won") {
            // By its own victory: the recording never presses skip.
            cMiniGame* puzzle = FindPuzzle(cSceneManager::GetInstance()->GetRoot(), arg(1));
            return puzzle && !puzzle->IsVisible() && puzzle->GetResult() == "win" && puzzle->IsVictory();
        }
        ADD_FAILURE() << "the recording waits for \"" << what << "\", which the player does not know";
        m_stop = true;
        return false;
    }

    void Deliver(const Event& e)
    {
        using K = Event::Kind;
        switch (e.kind) {
        case K::Move: m_input.MouseMove(e.x, e.y); break;
        case K::Press: m_input.MouseButton(0, true); break;
        case K::Release: m_input.MouseButton(0, false); break;
        case K::RightPress: m_input.MouseButton(1, true); break;
        case K::RightRelease: m_input.MouseButton(1, false); break;
        case K::KeyDown:
            if (e.text.empty())
                m_input.Key(KeyCode(e.key), true);
            else
                m_input.TypeKey(KeyCode(e.key), e.text.c_str());
            break;
        case K::KeyUp: m_input.Key(KeyCode(e.key), false); break;
        case K::Seed: SeedRandom(e.seed); break;
        case K::Close:
            m_quitAsked = true;
            m_messages.queue.push_back(kit::Message(platform::WindowMessage::Close));
            break;
        case K::Interrupt:
            // What the window's message source makes of SIGTERM and SIGINT.
            m_quitAsked = true;
            m_messages.queue.push_back(kit::Message(platform::WindowMessage::Interrupt));
            break;
        case K::Kill:
            m_quitAsked = true;
            m_killed = true;
            TakeFilesAtKill();
            break;
        }
    }

    // The player folder's files as SIGKILL leaves them: what the program
    // handed to its writer thread before is on the disk (the thread takes
    // milliseconds; the kill comes frames later).
    void TakeFilesAtKill()
    {
        cProfileWriter::FinishPending();
        m_filesAtKill = kit::ReadTree(m_home.Path());
    }

    // After the services are gone: every file as it was at the kill, and
    // none that the program's end wrote.
    void PutBackFilesAtKill()
    {
        std::vector<fs::path> now;
        for (const auto& entry : fs::recursive_directory_iterator(m_home.Path()))
            if (entry.is_regular_file())
                now.push_back(entry.path());
        for (const fs::path& path : now)
            if (!m_filesAtKill.count(path.string()))
                fs::remove(path);
        for (const auto& [path, bytes] : m_filesAtKill)
            kit::WriteText(path, bytes);
    }

    // The graphics device, at 1024 x 768 in a window: the CPU-only one.
    virtual bool CreateGraphics(cGraphics& graphics)
    {
        graphics.SetAdapter(kit::NullLayer());
        return graphics.Create(kit::Windowed(1024, 768));
    }
    // The frame drawn after each update.
    virtual void DrawFrame() { m_game->Render(); }
    // Asked at every frame once a section's wait is met, before its events:
    // false holds the section (its events wait and its time stands still)
    // while the game's frames go on.
    virtual bool MayPlay(size_t /*section*/) { return true; }

    // cGameInterface: one frame of the program's loop with the recording's
    // input of that moment.
    bool CheckDevice() override { return m_game->CheckDevice(); }
    void Render() override { DrawFrame(); }
    bool Update(float dt) override
    {
        // The next frame comes one step later.
        m_clock.Advance(kStep);
        const std::vector<Section>& sections = *m_sections;
        if (m_stop || m_section >= sections.size())
            return false;
        const Section& s = sections[m_section];
        if (!m_met_current) {
            if (s.wait.empty() || Reached(s.wait)) {
                m_met_current = true;
                ++m_met;
                m_time = 0;
                m_next = 0;
            } else if (LocationLoader().IsBusy() || BuildingScreens()) {
                // A location, or the game's screens at the start, are built
                // on a thread in real time: the frames leave the thread the
                // processor meanwhile (a busy machine builds slower).
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
                if (++m_loadingWaits > kLoadingFrames) {
                    ADD_FAILURE() << "line " << s.line << ": the loading never finished" << Where();
                    return false;
                }
            } else if (++m_waited > kWaitFrames) {
                ADD_FAILURE() << "line " << s.line << ": the game never reached \"" << playthrough::WaitText(s)
                              << "\"" << Where();
                return false;
            }
        }
        const bool held = m_met_current && !MayPlay(m_section);
        if (m_met_current && !held) {
            while (m_next < s.events.size() && s.events[m_next].time <= m_time + 1e-4f)
                Deliver(s.events[m_next++]);
            // The next wait is looked at once the game has taken the last
            // event in (a click shows a frame later).
            const float last = s.events.empty() ? 0.0f : s.events.back().time;
            if (m_next == s.events.size() && m_time >= last + kSettle) {
                ++m_section;
                m_met_current = false;
                m_waited = 0;
            }
        }
        // Killed: not one more frame.
        if (m_killed)
            return false;
        const bool going = m_game->Update(dt);
        MixSound();
        if (!held)
            m_time += dt;
        return going && !m_stop;
    }

    // The loading screen's thread builds the game's screens.
    bool BuildingScreens()
    {
        cLoadingForm* loading = m_loading.Get();
        return loading && loading->IsVisible() && !loading->HasFinished();
    }

    // Where the game is, for a failure's message.
    std::string Where()
    {
        std::string text = "; the game is at: ";
        auto* location = dynamic_cast<cLocationForm*>(cLocationInterface::sCurrent.Get());
        if (location) {
            text += location->GetName() + " (" + location->GetCurrentStateName() + ")";
            if (cLocationForm* open = location->GetOpenSublocation())
                text += ", close-up " + open->GetName() + " (" + open->GetCurrentStateName() + ")";
        } else {
            text += "no location";
        }
        std::function<void(cObject*)> open = [&](cObject* o) {
            if (auto* puzzle = dynamic_cast<cMiniGame*>(o); puzzle && puzzle->IsVisible())
                text += ", puzzle " + o->GetName() + " open (state " + std::to_string(puzzle->GetState()) + ")";
            for (cObject* child : o->GetHierarchy().GetChildren())
                open(child);
        };
        open(cSceneManager::GetInstance()->GetRoot());
        if (cMapForm* map = cMapForm::GetInstance(); map && map->IsVisible())
            text += ", the map open";
        if (LocationLoader().IsBusy())
            text += ", a location being built";
        return text;
    }

    void MixSound()
    {
        cSoundDevice& sound = cSoundManager::GetInstance()->GetDevice();
        if (platform::Mixer* mixer = sound.GetMixer()) {
            constexpr uint32_t kFrames = uint32_t(platform::kOutputRate * kStep + 0.5f);
            std::vector<int16_t> out(size_t(kFrames) * 2);
            mixer->Mix(out.data(), kFrames);
        }
        sound.Step();
    }

    // The saved progress of the one profile in the user folder.
    bool ReadSavedProgress(cGameProgressFields& out)
    {
        // The last saves may still be on the writer's thread: the file is read
        // from outside the program, so wait for them as the program would.
        cProfileWriter::FinishPending();
        for (const auto& entry : fs::recursive_directory_iterator(m_home.Path()))
            if (entry.path().extension() == ".profile") {
                const std::string bytes = kit::ReadText(entry.path().string());
                cMemoryStream stream(bytes.data(), uint32_t(bytes.size()));
                cGameProgress progress;
                progress.ReadData(stream);
                out = progress;
                return true;
            }
        return false;
    }

    kit::TempDir m_home{"rqx-playthrough-home"};
    fs::path m_oldFolder;
    kit::ManualClock m_clock;
    Messages m_messages;
    platform::InputEventScript m_input{platform::InputEventScript::Target::Observers};
    bool m_ready = false;
    cGame* m_game = nullptr;
    cObjectWatch<cLoadingForm> m_loading;
    const std::vector<Section>* m_sections = nullptr;
    size_t m_section = 0;
    size_t m_next = 0;
    size_t m_met = 0;
    bool m_met_current = false;
    bool m_stop = false;
    // The recording closed the window (or stopped the program); the times the
    // program was started again.
    bool m_quitAsked = false;
    // The recording killed the program, and its player folder at that instant.
    bool m_killed = false;
    std::map<std::string, std::string> m_filesAtKill;
    int m_restarts = 0;
    int m_waited = 0;
    int m_loadingWaits = 0;
    float m_time = 0;
};


} // namespace playthroughtest
