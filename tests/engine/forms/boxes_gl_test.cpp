// The start-up flow on the real window with the OpenGL device: SDL events
// pushed through the window's queue reach the scene through the main loop.
// The publisher's logo plays out and hands over to the developer's, which a
// click skips; once it has closed the name-entry box opens, takes typed
// letters and Enter; a frame read back before the Enter shows the box's
// window and buttons where its scene puts them. And a player typing faster
// than the frames: every key reaches the entry, in order, repeated letters
// included, and the Enter typed with the last letters accepts all of them.
// And a name typed to the entry's length: the box says it is full.
#include "tests/engine/gui/widgets_gl_support.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/app/cGameInterface.h"
#include "engine/app/cWin32Application.h"
#include "engine/core/Singletone.h"
#include "engine/forms/cEditBoxForm.h"
#include "engine/forms/cLogoForm.h"
#include "engine/forms/cMessageBoxes.h"
#include "engine/gui/WidgetSupport.h"
#include "engine/gui/WidgetTypes.h"
#include "engine/graphics/cFontResource.h"
#include "engine/graphics/cGraphicsText.h"
#include "engine/gui/cEditBox.h"
#include "engine/input/cInputManager.h"
#include "engine/resources/cXmlResource.h"
#include "engine/text/cTextManager.h"
#include "engine/scene/cCameraObject.h"
#include "engine/scene/cSceneManager.h"
#include "tests/engine/graphics/model_support.h"
#include "platform/input/InputEventScript.h"
#include "platform/input/KeyCodes.h"
#include "support/scene_readback.h"
#include "platform/gpu/Screenshot.h"
#include "support/temp_dir.h"
#include "support/sample_content.h"

namespace {

using namespace platform::gpu;
namespace key = platform::key;

// Frames of 0.05 s whatever the clock says.
constexpr float kStep = 0.05f;

class BoxesGl : public widgettest::GlWidgetTest {
protected:
    BoxesGl() : GlWidgetTest("BoxesGlTest", "boxes test") {}
};

using kit::ReadBackScene;

// The pixel at logical screen (x, y), y upwards as scenes place things.
uint32_t At(const Image& img, float x, float y)
{
    const uint32_t px = uint32_t(x * float(img.width) / 1024.0f);
    const uint32_t py = uint32_t((768.0f - y) * float(img.height) / 768.0f);
    return img.At(px, py);
}
int Red(uint32_t c) { return int((c >> 16) & 0xFF); }
int Green(uint32_t c) { return int((c >> 8) & 0xFF); }
int Blue(uint32_t c) { return int(c & 0xFF); }

TEST_F(BoxesGl, LogosChainThenTheNameEntryTakesTypedLettersAndEnter)
{
    SetWidgetSoundPlayer([](const cSoundHandle&) {});

    ASSERT_NO_FATAL_FAILURE(kit::MountSample());

    ASSERT_TRUE(cInputManager::GetInstance()->Init(false));

    // The loading flow: publisher's logo, developer's logo, the loading
    // screen; the boxes are made on a loader thread meanwhile.
    auto* loading = new cForm("loading", scene->GetRoot(), false);
    auto* developer = new cLogoForm("vosteks_logo", loading);
    auto* publisher = new cLogoForm("quorin_logo", developer);
    std::thread loader([] { cMessageBoxes::Create(); });
    loader.join();
    publisher->Show();

    platform::InputEventScript sdl(platform::InputEventScript::Target::SdlQueue);
    sdl.MouseMove(900, 700);
    int accepted = 0;
    std::string acceptedText;
    cObjectHandler onAccept(new cFunctionObjectDelegate<cObject*>([&](cObject* o) {
        ++accepted;
        EXPECT_EQ(o, nullptr);
        acceptedText = cMessageBoxes::GetEditBoxText();
    }));

    enum Phase { PublisherPlays, DeveloperShown, DeveloperSkipped, BoxOpening, Typing, Entered } phase = PublisherPlays;
    int mark = 0;
    Image shot;
    cEditBoxForm* box = nullptr;
    const char* letters[] = {"A", "n", "n"};
    const std::uint8_t keys[] = {key::A, key::N, key::N};
    int typed = 0;

    widgettest::SceneLoop game(kStep, 600, true);
    game.onFrame = [&](int frame) {
        switch (phase) {
        case PublisherPlays:
            if (developer->IsVisible()) {
                EXPECT_EQ(publisher->GetState(), cForm::Disappear) << "handed over as it starts to disappear";
                EXPECT_GE(frame * kStep, 2.2f) << "left alone through appear and working";
                EXPECT_FALSE(loading->IsVisible());
                phase = DeveloperShown;
                mark = frame;
            }
            return true;
        case DeveloperShown:
            if (frame == mark + 10)  // half a second in: past the skip delay
                sdl.MouseButton(0, true);
            if (frame == mark + 11) {
                sdl.MouseButton(0, false);
                EXPECT_EQ(developer->GetState(), cForm::Disappear) << "skipped by the click";
                EXPECT_TRUE(loading->IsVisible());
                EXPECT_EQ(loading->GetProperty("logo_end"), "false");
                phase = DeveloperSkipped;
            }
            return true;
        case DeveloperSkipped:
            if (loading->GetProperty("logo_end") == "true") {
                EXPECT_FALSE(developer->IsVisible());
                cMessageBoxes::ShowEditBox(u"New player", u"Please enter your name:", "", onAccept, {}, {});
                box = cMessageBoxes::GetEditBox();
                EXPECT_NE(box, nullptr);
                EXPECT_TRUE(box && box->IsVisible()) << "attached by the update after the loader thread";
                phase = BoxOpening;
            }
            return box != nullptr || phase == DeveloperSkipped;
        case BoxOpening:
            if (box->GetState() == cForm::Working) {
                phase = Typing;
                mark = frame;
            }
            return true;
        case Typing: {
            const int step = frame - mark;
            if (typed < 3) {
                if (step % 2 == 1)
                    sdl.TypeKey(keys[typed], letters[typed]);
                else
                    sdl.Key(keys[typed++], false);
                return true;
            }
            if (step == 8) {
                EXPECT_EQ(cMessageBoxes::GetEditBoxText(), "Ann");
                EXPECT_TRUE(box->FindByPath(cEditBoxForm::kOkPath)->IsEnabled());
                shot = ReadBackScene();
                sdl.Key(key::Enter, true);
            }
            if (step == 9)
                sdl.Key(key::Enter, false);
            if (step == 12) {
                phase = Entered;
                return false;
            }
            return true;
        }
        case Entered:
            return false;
        }
        return false;
    };
    cWin32Application::GetInstance()->Run(&game);

    ASSERT_EQ(phase, Entered) << "stopped at frame " << game.frame;
    EXPECT_EQ(accepted, 1);
    EXPECT_EQ(acceptedText, "Ann");
    EXPECT_EQ(box->GetState(), cForm::Disappear);

    ASSERT_GT(shot.width, 0u);
    // The window: dark walnut inside 272..752 x 264..504; black around it.
    const uint32_t window = At(shot, 300, 330);
    EXPECT_GT(Red(window), Blue(window) + 10) << std::hex << window;
    EXPECT_LT(Red(window) + Green(window) + Blue(window), 0x90) << std::hex << window;
    const uint32_t outside = At(shot, 200, 380);
    EXPECT_LT(Red(outside) + Green(outside) + Blue(outside), 30) << std::hex << outside;
    // OK (green, enabled) at 352..480 x 272..320, Cancel (red) at 544..672.
    const uint32_t ok = At(shot, 365, 312);
    EXPECT_GT(Green(ok), Red(ok) + 40) << std::hex << ok;
    const uint32_t cancel = At(shot, 557, 312);
    EXPECT_GT(Red(cancel), Green(cancel) + 40) << std::hex << cancel;
    // The entry field: dark, between the buttons and the prompt.
    const uint32_t entry = At(shot, 600, 340);
    EXPECT_LT(Red(entry) + Green(entry) + Blue(entry), 0x90) << std::hex << entry;

    SetWidgetSoundPlayer(nullptr);
}

// "quick brown fox" and "Hello World" typed at several keys a frame, each
// key down, its text and up again between two frames, the way a fast typist
// (or a slow frame) brings them; the Enter comes in the frame of the last
// letters. The entry shows every letter in order, and the answer holds them.
TEST_F(BoxesGl, KeysTypedFasterThanTheFramesAllReachTheEntryInOrder)
{
    SetWidgetSoundPlayer([](const cSoundHandle&) {});
    ASSERT_NO_FATAL_FAILURE(kit::MountSample());
    cGraphicsText* text = cGraphicsText::GetInstance();
    text->SetLayoutRect(cGraphics::GetInstance()->GetScreenRect());
    for (const auto& [id, name] : {std::pair{2, "sans_20"}, {3, "sans_bold_24"}})
        text->SetFont(id, cResourceHandle<cFontResource>(name));
    ASSERT_TRUE(cInputManager::GetInstance()->Init(false));
    cMessageBoxes::Create();

    platform::InputEventScript sdl(platform::InputEventScript::Target::SdlQueue);
    sdl.MouseMove(900, 700);
    const std::vector<std::string> names = {"quick brown fox", "Hello World"};
    std::vector<std::string> answers;
    std::vector<Image> shots;
    cObjectHandler onAccept(new cFunctionObjectDelegate<cObject*>(
        [&](cObject*) { answers.push_back(cMessageBoxes::GetEditBoxText()); }));
    cEditBoxForm* box = nullptr;
    size_t name = 0, next = 0;
    bool asked = false;
    widgettest::SceneLoop game(kStep, 300, true);
    game.onFrame = [&](int) {
        if (!asked) {
            if (box && box->IsVisible())
                return true; // the last answer still fading out
            if (name == names.size())
                return false;
            cMessageBoxes::ShowEditBox(u"New player", u"Please enter your name:", "", onAccept, {}, {});
            box = cMessageBoxes::GetEditBox();
            asked = true;
            next = 0;
            return box != nullptr;
        }
        if (box->GetState() != cForm::Working)
            return true;
        const std::string& all = names[name];
        if (next < all.size()) {
            // Four keys a frame; the last frame's keys end with Enter.
            for (int k = 0; k < 4 && next < all.size(); ++k, ++next) {
                const char c = all[next];
                const std::uint8_t code = c == ' ' ? key::Space : key::A;
                const char letter[2] = {c, 0};
                sdl.TypeKey(code, letter);
                sdl.Key(code, false);
            }
            if (next == all.size()) {
                shots.push_back(ReadBackScene());
                sdl.Key(key::Enter, true);
                sdl.Key(key::Enter, false);
                asked = false;
                ++name;
            }
        }
        return true;
    };
    cWin32Application::GetInstance()->Run(&game);
    EXPECT_EQ(answers, names);

    // The frames before each last key: the entry's light text on its dark field.
    ASSERT_EQ(shots.size(), names.size());
    cObject* entry = box->FindByPath(cEditBoxForm::kEntryPath);
    ASSERT_NE(entry, nullptr);
    const float* b = entry->GetBoundingBox();
    const matrix& w = entry->GetTransform().GetWorld();
    std::filesystem::create_directories(RQX_BINARY_DIR "/frames");
    for (size_t i = 0; i < shots.size(); ++i) {
        EXPECT_TRUE(SavePng(shots[i], RQX_BINARY_DIR "/frames/boxes_fast_typing_" + std::to_string(i) + ".png"));
        int ink = 0;
        for (float y = w.m[3][1] + b[1] + 2; y < w.m[3][1] + b[4] - 2; y += 1)
            for (float x = w.m[3][0] + b[0] + 2; x < w.m[3][0] + b[3] - 2; x += 1) {
                const uint32_t p = At(shots[i], x, y);
                ink += Red(p) + Green(p) + Blue(p) > 450;
            }
        EXPECT_GT(ink, 100) << names[i] << ": the typed letters show in the entry";
    }
    SetWidgetSoundPlayer(nullptr);
}

// A name typed key by key through SDL's queue up to the entry's 22
// letters: at 21 nothing more shows, at 22 the note under the prompt says
// the name is full, in light letters on the window's dark face.
TEST_F(BoxesGl, ANameTypedToItsLengthShowsTheBoxIsFull)
{
    SetWidgetSoundPlayer([](const cSoundHandle&) {});
    ASSERT_NO_FATAL_FAILURE(kit::MountSample());
    cTextManager::GetInstance()->ImportXml(cResourceHandle<cXmlResource>("menu_texts"));
    cGraphicsText* text = cGraphicsText::GetInstance();
    text->SetLayoutRect(cGraphics::GetInstance()->GetScreenRect());
    for (const auto& [id, name] : {std::pair{0, "sans_16"}, {2, "sans_20"}, {3, "sans_bold_24"}})
        text->SetFont(id, cResourceHandle<cFontResource>(name));
    ASSERT_TRUE(cInputManager::GetInstance()->Init(false));
    cMessageBoxes::Create();

    platform::InputEventScript sdl(platform::InputEventScript::Target::SdlQueue);
    sdl.MouseMove(900, 700);
    cEditBoxForm* box = nullptr;
    Image shy, full;
    int typed = 0;
    bool up = false;
    widgettest::SceneLoop game(kStep, 200, true);
    game.onFrame = [&](int) {
        if (!box) {
            cMessageBoxes::ShowEditBox(u"New player", u"Please enter your name:", "", {}, {}, {});
            box = cMessageBoxes::GetEditBox();
            return box != nullptr;
        }
        if (box->GetState() != cForm::Working)
            return true;
        if (up) {
            sdl.Key(key::A, false);
            up = false;
            return true;
        }
        if (typed == 21 && !shy.width)
            shy = ReadBackScene();
        if (typed == 22) {
            full = ReadBackScene();
            return false;
        }
        sdl.TypeKey(key::A, "m");
        up = true;
        ++typed;
        return true;
    };
    cWin32Application::GetInstance()->Run(&game);
    ASSERT_EQ(typed, 22);
    ASSERT_GT(full.width, 0u);
    EXPECT_EQ(cMessageBoxes::GetEditBoxText(), std::string(22, 'm'));
    std::filesystem::create_directories(RQX_BINARY_DIR "/frames");
    EXPECT_TRUE(SavePng(full, RQX_BINARY_DIR "/frames/boxes_name_full.png"));
    EXPECT_TRUE(SavePng(shy, RQX_BINARY_DIR "/frames/boxes_name_21.png"));

    // The note's area (440 x 22 from its place): light letters there only
    // once the entry is full.
    cObject* note = box->FindByPath(cEditBoxForm::kFullPath);
    ASSERT_NE(note, nullptr);
    EXPECT_TRUE(note->IsVisible());
    const matrix& w = note->GetTransform().GetWorld();
    const auto letters = [&](const Image& shot) {
        int n = 0;
        for (float y = w.m[3][1]; y < w.m[3][1] + 22; y += 1)
            for (float x = w.m[3][0]; x < w.m[3][0] + 440; x += 1) {
                const uint32_t p = At(shot, x, y);
                n += Red(p) + Green(p) + Blue(p) > 450;
            }
        return n;
    };
    EXPECT_EQ(letters(shy), 0) << "at 21 letters the box says nothing";
    EXPECT_GT(letters(full), 100) << "at 22 it says the name is full";
    // The full name of wide letters stays on its line, inside the field
    // (nothing of it on the window's face just beside the field).
    cObject* field = box->FindByPath("window_profile_small_q/entry_field");
    ASSERT_NE(field, nullptr);
    const float* f = field->GetBoundingBox();
    const matrix& fw = field->GetTransform().GetWorld();
    int inside = 0, outside = 0;
    for (float y = fw.m[3][1] + f[1]; y < fw.m[3][1] + f[4]; y += 1)
        for (float x = fw.m[3][0] + f[0] - 4; x < fw.m[3][0] + f[3] + 4; x += 1) {
            const uint32_t p = At(full, x, y);
            const bool in = x >= fw.m[3][0] + f[0] && x < fw.m[3][0] + f[3];
            (in ? inside : outside) += Red(p) + Green(p) + Blue(p) > 450;
        }
    EXPECT_GT(inside, 300) << "the name in its field";
    EXPECT_EQ(outside, 0) << "nothing of it beside the field";
    SetWidgetSoundPlayer(nullptr);
}

} // namespace
