// Each room of the whole game's recorded play (playthrough.txt) is drawn
// after a restart as the player left it: on the OpenGL device, at the end of
// the play in each of the five rooms (the section whose play leaves the room
// for the map, or the last room for the ending) the program is quit through
// the window's close button and Yes and started again over the same player
// folder; the still frame read back before the quit, the room and each of
// its close-ups opened in turn, equals the one read back once the room is
// back. Still: what moves by itself is left out of both frames, the same
// way: an object whose motion or animation plays (or one it hangs from), Pip
// (a character, each of whose looks is chosen at random), particles, a
// flash (the panel's notice of a new or solved objective, shown for two
// seconds), and what follows the pointer (it is out of the window while a frame is read:
// no cursor, no tooltip, no glow).
// Only the frames read back are drawn: every other frame only begins and
// ends (pictures made on the loader thread reach the device as a frame
// begins, and the loader waits for a presented frame) while a location is
// being built or pictures wait. Each compared frame goes to
// build/restart_frames for a look, with a picture of the pixels that differ
// when any do.
#include "tests/game/playthrough/playthrough_fixture.h"

#include <algorithm>
#include <set>

#include "engine/forms/cForm.h"
#include "engine/gui/cFlash.h"
#include "engine/scene/cVisual.h"
#include "game/objects/cCharacter.h"
#include "game/objects/cLight.h"
#include "game/panel/cGamePanel.h"
#include "support/scene_readback.h"

namespace {

using namespace playthroughtest;
using platform::gpu::Image;

// What a player does to quit and come back to a room: the question
// answered Yes, the logos clicked away, Start, and the map's Close (the
// room's name follows the last line).
constexpr const char* kComeBack = R"(wait question
click 1.0 416 468
wait form quorin_logo
click 0.5 512 384
wait form vosteks_logo
click 0.5 512 384
wait menu
click 1.0 512 323
wait map
click 0.5 752 672
wait location )";

// A room counts as settled after this many frames in a row with nothing
// under way; the longest the test waits for that.
constexpr int kSettledFrames = 60;
constexpr int kSettleBound = 60 * 60;
// Two frames' pixels are the same within this much of a channel (a
// picture drawn twice with the same matrices comes out the same).
constexpr int kChannelTolerance = 2;

// Moves by itself: its own motion or animation plays, or that of an object
// it hangs from (below the form it belongs to); a character; particles; a
// flash (shown for a while, or now and then); a hover glow.
bool Moves(cObject* object)
{
    for (cObject* at = object; at && !dynamic_cast<cForm*>(at); at = at->GetParent()) {
        if (at->IsAnimating() || dynamic_cast<cCharacter*>(at) || dynamic_cast<cCharacterSet*>(at) ||
            dynamic_cast<cLight*>(at) || dynamic_cast<cFlash*>(at))
            return true;
        if (cVisual* visual = at->GetVisual(); visual && visual->GetParticleSystem())
            return true;
    }
    return false;
}

// The scene as the render pass draws it, without the cursor and without
// what moves, drawn into a render target of the screen's size and read back.
Image ReadBackStill()
{
    return kit::ReadBackDrawn([] {
        cSceneManager* scene = cSceneManager::GetInstance();
        cRenderList list;
        const cCamera* camera = nullptr;
        scene->GetRoot()->CollectRenderList(list, &camera);
        list.erase(std::remove_if(list.begin(), list.end(), [](const auto& entry) { return Moves(entry.first); }),
                   list.end());
        std::stable_sort(list.begin(), list.end(),
                         [](const auto& a, const auto& b) { return cSceneManager::DrawsBefore(a.first, b.first); });
        cSceneManager::DrawRenderList(list, scene->GetCameraApplier());
    });
}

class RoomsAfterARestart : public Playthrough {
protected:
    bool CreateGraphics(cGraphics& graphics) override
    {
        if (!kit::CreateHiddenApplication("PlaythroughGlTest", "rqx"))
            return false;
        graphics.SetAdapter(kit::GlLayer());
        return graphics.Create(kit::Windowed(1024, 768));
    }

    void DrawFrame() override
    {
        if (!LocationLoader().IsBusy() && cGraphics::GetQueuedPreLoadCount() == 0)
            return;
        cGraphics* g = cGraphics::GetInstance();
        g->BeginFrame();
        g->EndFrame();
    }

    // The recording with a quit and a start again at the end of the play in
    // each room: before the section whose play leaves the room for the map
    // (or the last room for its ending), a section that waits as it does and
    // closes the window, then the way back into the room.
    std::vector<Section> WithRestarts(const std::vector<Section>& play)
    {
        std::vector<Section> out;
        std::string room;
        std::set<std::string> done;
        for (size_t i = 0; i < play.size(); ++i) {
            const Section& s = play[i];
            if (!s.wait.empty() && (s.wait[0] == "location" || s.wait[0] == "sublocation") && s.wait.size() > 1)
                room = s.wait[1];
            const std::string next = i + 1 < play.size() ? playthrough::WaitText(play[i + 1]) : std::string();
            if ((next == "map" || next == "form movie_ending") && !room.empty() && done.insert(room).second) {
                Section quit;
                quit.wait = s.wait;
                quit.line = s.line;
                quit.events.push_back(playthrough::PointerEvent<Event>(0.5f, Event::Kind::Close, 0, 0));
                m_captures[out.size()] = {room, true};
                out.push_back(quit);
                std::vector<Section> back;
                std::string error;
                EXPECT_TRUE(playthrough::ReadRecording(kComeBack + room, kStep, back, &error)) << error;
                for (size_t k = 1; k < back.size(); ++k) {
                    back[k].line = s.line;
                    out.push_back(back[k]);
                }
                m_captures[out.size() - 1] = {room, false};
            }
            out.push_back(s);
        }
        return out;
    }

    struct Capture {
        std::string room;
        bool beforeQuit = false;
    };

    // The current room, at work and still: nothing built, nothing faded or
    // flown, no close-up, conversation, note or map over it, the panel in
    // place.
    cLocationForm* QuietRoom(const std::string& name)
    {
        auto* room = dynamic_cast<cLocationForm*>(cLocationInterface::sCurrent.Get());
        if (!room || room->GetName() != name || LocationLoader().IsBusy() || !Working(room) ||
            !room->GetFades().empty())
            return nullptr;
        auto* panel = dynamic_cast<cGamePanel*>(&GamePanel());
        if (!panel || !Working(panel) || panel->IsFormMotionPlaying("start"))
            return nullptr;
        cMapForm* map = cMapForm::GetInstance();
        if (DialogManager().IsActive() || HelpManager().IsActive() || (map && map->IsVisible()))
            return nullptr;
        return room;
    }

    // Every close-up the room holds, and theirs in turn.
    static void CollectCloseUps(cLocationForm* form, std::vector<cObjectWatch<cLocationForm>>& out)
    {
        for (const auto& watch : form->GetSublocations())
            if (cLocationForm* closeUp = watch.Get()) {
                out.emplace_back(closeUp);
                CollectCloseUps(closeUp, out);
            }
    }

    // The capture at the section: the pointer leaves the window, the room
    // settles and is read, then each close-up is opened over what holds it,
    // settles, is read and closed; then the section plays.
    bool MayPlay(size_t section) override
    {
        const auto capture = m_captures.find(section);
        if (capture == m_captures.end() || m_captured.count(section))
            return true;
        if (++m_settleWaits > kSettleBound) {
            ADD_FAILURE() << "line " << (*m_sections)[section].line << ": " << capture->second.room
                          << (m_closeUp < 0 ? "" : " with a close-up") << " never settled" << Where();
            m_captured.insert(section);
            return true;
        }
        if (m_pointerIn) {
            m_input.PointerLeave();
            m_pointerIn = false;
            m_quiet = 0;
            return false;
        }
        cLocationForm* room = QuietRoom(capture->second.room);
        if (!room) {
            m_quiet = 0;
            return false;
        }
        if (m_closeUp < 0) {
            if (room->GetOpenSublocation() || ++m_quiet < kSettledFrames)
                return false;
            Keep(capture->second, "room", ReadBackStill());
            m_closeUps.clear();
            CollectCloseUps(room, m_closeUps);
            m_closeUp = 0;
            m_quiet = 0;
        }
        while (m_closeUp < int(m_closeUps.size()) && !m_closeUps[size_t(m_closeUp)])
            ++m_closeUp;
        if (m_closeUp < int(m_closeUps.size())) {
            cLocationForm* closeUp = m_closeUps[size_t(m_closeUp)].Get();
            auto* holder = dynamic_cast<cLocationForm*>(closeUp->GetParent());
            if (!m_opened) {
                if (!holder) {
                    ++m_closeUp;
                    return false;
                }
                holder->OpenSublocation(closeUp);
                m_opened = true;
                m_quiet = 0;
                return false;
            }
            if (!m_read) {
                if (!Working(closeUp) || !closeUp->GetFades().empty() || ++m_quiet < kSettledFrames)
                    return false;
                Keep(capture->second, closeUp->GetName(), ReadBackStill());
                m_read = true;
                holder->CloseSublocation();
                return false;
            }
            if (closeUp->IsVisible() || (holder && holder->GetOpenSublocation()))
                return false;
            m_opened = m_read = false;
            ++m_closeUp;
            m_quiet = 0;
            return false;
        }
        // Done: the pointer comes back (the section's own moves place it).
        m_captured.insert(section);
        m_closeUp = -1;
        m_settleWaits = 0;
        m_input.PointerEnter();
        m_pointerIn = true;
        return true;
    }

    // Keeps the frame read before the quit; compares the one read after
    // the start again with it.
    void Keep(const Capture& capture, const std::string& what, const Image& frame)
    {
        const std::string name = capture.room + "_" + what;
        const std::string folder = RQX_BINARY_DIR "/restart_frames";
        fs::create_directories(folder);
        kit::SavePng(frame, folder + "/" + name + (capture.beforeQuit ? "_before" : "_after") + ".png");
        ASSERT_GT(frame.width, 0u) << name << ": no frame read back";
        if (capture.beforeQuit) {
            m_before[name] = frame;
            return;
        }
        ++m_compared;
        const auto before = m_before.find(name);
        ASSERT_NE(before, m_before.end()) << name << " was not there before the quit";
        const Image& a = before->second;
        ASSERT_EQ(a.width, frame.width);
        ASSERT_EQ(a.height, frame.height);
        Image diff = frame;
        size_t differ = 0;
        int x0 = int(a.width), y0 = int(a.height), x1 = -1, y1 = -1;
        for (uint32_t y = 0; y < a.height; ++y)
            for (uint32_t x = 0; x < a.width; ++x) {
                const uint32_t p = a.At(x, y), q = frame.At(x, y);
                bool same = true;
                for (int shift : {16, 8, 0})
                    same &= std::abs(int((p >> shift) & 0xFF) - int((q >> shift) & 0xFF)) <= kChannelTolerance;
                diff.At(x, y) = same ? 0xFF000000 | ((q >> 2) & 0x3F3F3F) : 0xFFFF00FF;
                if (!same) {
                    ++differ;
                    x0 = std::min(x0, int(x)), y0 = std::min(y0, int(y));
                    x1 = std::max(x1, int(x)), y1 = std::max(y1, int(y));
                }
            }
        if (differ)
            kit::SavePng(diff, folder + "/" + name + "_differs.png");
        EXPECT_EQ(differ, 0u) << name << ": after the restart " << differ << " pixels differ from the frame before the "
                              << "quit, within x " << x0 << ".." << x1 << ", y " << y0 << ".." << y1
                              << " (window pixels, y downwards; see build/restart_frames/" << name << "_differs.png)";
    }

    std::map<size_t, Capture> m_captures;
    std::set<size_t> m_captured;
    std::map<std::string, Image> m_before;
    std::vector<cObjectWatch<cLocationForm>> m_closeUps;
    int m_closeUp = -1;
    bool m_opened = false;
    bool m_read = false;
    bool m_pointerIn = true;
    int m_quiet = 0;
    int m_settleWaits = 0;
    int m_compared = 0;
};

TEST_F(RoomsAfterARestart, EachRoomAndItsCloseUpsAreDrawnAsTheyWereLeft)
{
    ASSERT_TRUE(m_ready);
    std::vector<Section> play;
    std::string error;
    ASSERT_TRUE(playthrough::ReadRecording(kit::ReadText(RQX_PLAYTHROUGH_RECORDING), kStep, play, &error)) << error;
    const std::vector<Section> sections = WithRestarts(play);
    fs::remove_all(RQX_BINARY_DIR "/restart_frames");
    EXPECT_EQ(Play(sections), sections.size()) << "the play stopped early";
    EXPECT_EQ(m_restarts, 5);
    // Each room and each of its close-ups compared.
    EXPECT_GT(m_compared, 5 + 25);
}

} // namespace
