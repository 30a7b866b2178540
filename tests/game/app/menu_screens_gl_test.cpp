// The main menu of the sample game with each window it opens, on the real
// window with the OpenGL device and SDL events pushed through the queue: the
// name entry, the quit question, the profile menu with the "name taken"
// message over it, and the options. Each window is read back over the menu
// and alone (everything else made transparent): inside its frame the two
// agree, so nothing behind it shows through or draws over it; around it the
// menu is dimmed by its veil; every text on it reads at 4.5:1 or better
// against what is drawn behind the text. The frames a player sees are saved
// as PNGs in test-output/menus.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/forms/cEditBoxForm.h"
#include "engine/forms/cMainMenuForm.h"
#include "engine/forms/cMessageBoxes.h"
#include "engine/forms/cOkBox.h"
#include "engine/forms/cOptionsForm.h"
#include "engine/forms/cProfileManager.h"
#include "engine/forms/cProfileMenuForm.h"
#include "engine/forms/cYesNoBox.h"
#include "engine/graphics/cGraphicsText.h"
#include "engine/gui/cTextObject.h"
#include "engine/gui/cTextVisual.h"
#include "engine/scene/cCameraObject.h"
#include "engine/scene/cSceneManager.h"
#include "game/app/cGame.h"
#include "platform/gpu/Screenshot.h"
#include "platform/input/InputEventScript.h"
#include "platform/input/KeyCodes.h"
#include "support/scene_readback.h"
#include "tests/game/app/game_support.h"
#include "tools/contentgen/Drawing.h"

namespace fs = std::filesystem;
using namespace rendertest;
namespace key = platform::key;

namespace {

// A rectangle of the read-back image in pixels (rows downwards).
struct PixelRect {
    int left, top, right, bottom;
};

// The object's visual box on the screen, less a margin on every side.
PixelRect ScreenRect(cObject* o, int margin)
{
    const float* box = o->GetBoundingBox();
    const matrix& w = o->GetTransform().GetWorld();
    return {int(box[0] + w.m[3][0]) + margin, int(768 - (box[4] + w.m[3][1])) + margin,
            int(box[3] + w.m[3][0]) - margin, int(768 - (box[1] + w.m[3][1])) - margin};
}

using kit::ReadBackScene;

// The scene with every child of the root but the camera and `keep` made
// transparent for the read.
Image ReadBackAlone(cObject* keep)
{
    cObject* root = cSceneManager::GetInstance()->GetRoot();
    std::vector<cObject*> hidden;
    for (cObject* child : root->GetHierarchy().GetChildren())
        if (child != keep && !dynamic_cast<cCameraObject*>(child))
            hidden.push_back(child);
    const float clear[4] = {0, 1, 1, 1}, opaque[4] = {1, 1, 1, 1};
    for (cObject* o : hidden) {
        o->GetTransform().SetColor(clear);
        o->RefreshTransforms();
    }
    Image alone = ReadBackScene();
    for (cObject* o : hidden) {
        o->GetTransform().SetColor(opaque);
        o->RefreshTransforms();
    }
    return alone;
}

// Pixels of the rectangle where the images differ by more than the
// tolerance in some channel.
int Differing(const Image& a, const Image& b, const PixelRect& r, int tolerance)
{
    int n = 0;
    for (int y = std::max(r.top, 0); y < std::min<int>(r.bottom, int(a.height)); ++y)
        for (int x = std::max(r.left, 0); x < std::min<int>(r.right, int(a.width)); ++x)
            n += !kit::ColorNear(a.At(uint32_t(x), uint32_t(y)), b.At(uint32_t(x), uint32_t(y)), tolerance);
    return n;
}

// The object and its descendants that show a text.
void CollectTexts(cObject* o, std::vector<std::pair<cObject*, cTextVisual*>>& out)
{
    if (!o->IsVisible())
        return;
    if (auto* text = dynamic_cast<cTextVisual*>(o->GetVisual()); text && !text->GetText().empty())
        out.emplace_back(o, text);
    for (cObject* child : o->GetHierarchy().GetChildren())
        CollectTexts(child, out);
}

// The mean luminance of the image outside the rectangle.
float MeanLuminanceOutside(const Image& img, const PixelRect& r)
{
    double sum = 0;
    size_t n = 0;
    for (uint32_t y = 0; y < img.height; ++y)
        for (uint32_t x = 0; x < img.width; ++x)
            if (int(x) < r.left || int(x) >= r.right || int(y) < r.top || int(y) >= r.bottom) {
                sum += contentgen::Luminance(img.At(x, y));
                ++n;
            }
    return n ? float(sum / double(n)) : 0.0f;
}

class MenuScreens : public gametest::SampleGameTest {
protected:
    MenuScreens() : SampleGameTest("MenuScreensTest") {}

    void SetUp() override
    {
        SampleGameTest::SetUp();
        fs::create_directories(m_output);
    }

    // Saves the last frame the player saw.
    void Save(const std::string& name)
    {
        EXPECT_TRUE(platform::gpu::SavePng(cGraphics::GetDevice()->GetPresentedFrame(), m_output + "/" + name + ".png"));
    }

    // Every text of the subtree against what is drawn behind it: the frame
    // read again without that one text tells which pixels are the text's
    // and what lies under them.
    void CheckTexts(const std::string& name, cObject* subtree, const Image& over)
    {
        std::vector<std::pair<cObject*, cTextVisual*>> texts;
        CollectTexts(subtree, texts);
        for (auto [object, visual] : texts) {
            const std::u16string text = visual->GetText();
            visual->SetText(u"");
            const Image behind = ReadBackScene();
            visual->SetText(text);
            PixelRect r{int(over.width), int(over.height), 0, 0};
            for (uint32_t y = 0; y < over.height; ++y)
                for (uint32_t x = 0; x < over.width; ++x)
                    if (over.At(x, y) != behind.At(x, y))
                        r = {std::min(r.left, int(x)), std::min(r.top, int(y)), std::max(r.right, int(x) + 1),
                             std::max(r.bottom, int(y) + 1)};
            ASSERT_LT(r.left, r.right) << name << ": " << object->GetName() << " draws nothing";
            std::vector<float> luminance;
            for (int y = r.top; y < r.bottom; ++y)
                for (int x = r.left; x < r.right; ++x)
                    luminance.push_back(contentgen::Luminance(behind.At(uint32_t(x), uint32_t(y))));
            std::sort(luminance.begin(), luminance.end());
            const float ground = luminance[luminance.size() * 95 / 100];
            // Glyphs are white, tinted by the object's colour.
            const colour& c = object->GetTransform().GetCombinedColor();
            const uint32_t ink = 0xFF000000u | uint32_t(c.r * 255) << 16 | uint32_t(c.g * 255) << 8 | uint32_t(c.b * 255);
            const float ratio = (std::max(contentgen::Luminance(ink), ground) + 0.05f) /
                                (std::min(contentgen::Luminance(ink), ground) + 0.05f);
            EXPECT_GE(ratio, 4.5f) << name << ": \"" << object->GetName() << "\" on a ground of luminance " << ground;
            ++texts_checked;
        }
    }

    // The window over the menu against the window alone; the menu around
    // it dimmed; its texts legible.
    void CheckWindow(const std::string& name, cObject* form, const std::string& framePath)
    {
        cObject* frame = form->FindByPath(framePath);
        ASSERT_NE(frame, nullptr) << name << ": " << framePath;
        Save(name);
        const Image over = ReadBackScene();
        const Image alone = ReadBackAlone(form);
        ASSERT_GT(over.width, 0u);
        EXPECT_EQ(Differing(over, alone, ScreenRect(frame, 8), 2), 0) << name << ": the window is not whole in front";

        const float opaque[4] = {1, 1, 1, 1}, clear[4] = {0, 1, 1, 1};
        form->GetTransform().SetColor(clear);
        form->RefreshTransforms();
        const Image without = ReadBackScene();
        form->GetTransform().SetColor(opaque);
        form->RefreshTransforms();
        const PixelRect around = ScreenRect(frame, -12);
        const float dimmed = MeanLuminanceOutside(over, around), bright = MeanLuminanceOutside(without, around);
        EXPECT_GT(bright, 0.005f) << name << ": something behind the window";
        EXPECT_LT(dimmed, bright * 0.6f) << name << ": what lies behind is dimmed";

        CheckTexts(name, form, over);
        ++checked;
    }

    const std::string m_output = RQX_BINARY_DIR "/test-output/menus";
    int checked = 0;
    int texts_checked = 0;
};

TEST_F(MenuScreens, EachWindowIsDrawnWholeInFrontOfTheMenu)
{
    cGraphics::GetDevice()->SetPresentCapture(true);
    auto game = std::make_unique<cGame>();
    cGraphicsText::GetInstance()->SetLayoutRect(cGraphics::GetInstance()->GetScreenRect());
    auto* camera = new cCameraObject("camera", cSceneManager::GetInstance()->GetRoot());
    ApplySceneCamera(camera->GetCamera());
    cMessageBoxes::Create();
    auto* menu = new cMainMenuForm("page_rotate");
    cProfileMenuForm* profiles = menu->GetProfileMenu();

    platform::InputEventScript sdl(platform::InputEventScript::Target::SdlQueue);
    ASSERT_TRUE(sdl.Ok());
    auto working = [](cForm* f) { return f && f->GetState() == cForm::Working; };
    auto closed = [](cForm* f) { return f && !f->IsVisible(); };
    int waited = 0;
    // True once the condition has held for a few frames (the fade settled).
    auto settled = [&](bool condition) {
        if (!condition) {
            waited = 0;
            return false;
        }
        return ++waited >= 3 ? (waited = 0, true) : false;
    };

    using Step = std::function<bool()>;
    std::vector<Step> steps;
    auto add = [&](Step s) { steps.push_back(std::move(s)); };
    // A click through the real mouse path: over the control, down, up.
    auto click = [&](std::function<cObject*()> control) {
        add([&sdl, control] {
            cObject* o = control();
            EXPECT_NE(o, nullptr);
            if (!o)
                return true;
            const PixelRect r = ScreenRect(o, 0);
            sdl.MouseMove((r.left + r.right) / 2, (r.top + r.bottom) / 2);
            return true;
        });
        add([&sdl] { sdl.MouseButton(0, true); return true; });
        add([&sdl] { sdl.MouseButton(0, false); return true; });
    };
    auto type = [&](const char* name) {
        static const std::uint8_t keys[] = {key::A, key::N, key::N};
        for (size_t i = 0; name[i]; ++i) {
            const char letter[2] = {name[i], 0};
            const std::string text = letter;
            add([&sdl, i, text] { sdl.TypeKey(keys[i % 3], text.c_str()); return true; });
            add([&sdl, i] { sdl.Key(keys[i % 3], false); return true; });
        }
    };
    auto until = [&](std::function<bool()> condition) { add([&settled, condition] { return settled(condition()); }); };
    auto check = [&](const char* name, std::function<cObject*()> form, const char* frame) {
        add([this, name, form, frame] {
            CheckWindow(name, form(), frame);
            return true;
        });
    };

    // No player yet: the menu asks for a name.
    add([&] {
        if (!cMessageBoxes::GetEditBox() || !cMessageBoxes::GetEditBox()->GetParent())
            return false;
        menu->Show();
        return true;
    });
    until([&] { return working(cMessageBoxes::GetEditBox()) && working(menu); });
    check("name_entry", [] { return cMessageBoxes::GetEditBox(); }, "window_profile_small_q");
    type("Ann");
    add([&] { sdl.Tap(key::Enter); return true; });
    until([&] { return closed(cMessageBoxes::GetEditBox()) && working(menu); });
    // The menu itself: the backdrop fills the screen, its texts are legible.
    add([&] {
        Save("main_menu");
        const Image frame = ReadBackScene();
        for (auto [x, y] : {std::pair{4u, 4u}, {1019u, 4u}, {4u, 763u}, {1019u, 763u}}) {
            EXPECT_GT(frame.At(x, y) & 0xFFFFFF, 0u) << "the backdrop at " << x << ", " << y;
        }
        CheckTexts("main_menu", menu, frame);
        return true;
    });

    // Quit asks first.
    click([&] { return menu->FindByPath("main_menu_back/quit"); });
    until([&] { return working(cMessageBoxes::GetYesNoBox()); });
    check("quit_question", [] { return cMessageBoxes::GetYesNoBox(); }, "window_profile_small");
    click([] { return cMessageBoxes::GetYesNoBox()->FindByPath("window_profile_small/no"); });
    until([&] { return closed(cMessageBoxes::GetYesNoBox()); });

    // The profile menu, and a name that is taken.
    click([&] { return menu->FindChild("text_profile_select"); });
    until([&] { return working(profiles); });
    check("profile_menu", [&] { return profiles; }, "window_users");
    click([&] { return profiles->FindByPath("window_users/create"); });
    until([&] { return working(cMessageBoxes::GetEditBox()); });
    type("Ann");
    add([&] { sdl.Tap(key::Enter); return true; });
    until([&] { return working(cMessageBoxes::GetOkBox()); });
    check("name_taken", [] { return cMessageBoxes::GetOkBox(); }, "window_profile_small");
    click([] { return cMessageBoxes::GetOkBox()->FindByPath("window_profile_small/ok"); });
    until([&] { return working(cMessageBoxes::GetEditBox()); });
    add([&] { sdl.Tap(key::Escape); return true; });
    until([&] { return closed(cMessageBoxes::GetEditBox()); });
    click([&] { return profiles->FindByPath("window_users/ok"); });
    until([&] { return closed(profiles); });

    // The options.
    click([&] { return menu->FindByPath("main_menu_back/options"); });
    until([&] { return working(menu->GetOptionsForm()); });
    check("options", [&] { return menu->GetOptionsForm(); }, "window_options");
    // Opened from the main menu, the options have no Main menu button (the
    // player is there) and no Help (nothing answers it): neither is drawn,
    // and a click where Help would be leaves the options as they are.
    add([&] {
        cOptionsForm* options = menu->GetOptionsForm();
        cObject* help = options->FindByPath("window_options/help");
        cObject* back = options->FindByPath("window_options/to_main_menu");
        EXPECT_TRUE(help && back);
        if (!help || !back)
            return true;
        const bool helpShown = help->IsVisible(), backShown = back->IsVisible();
        EXPECT_FALSE(helpShown);
        EXPECT_FALSE(backShown);
        const Image shown = ReadBackScene();
        help->SetVisible(false);
        back->SetVisible(false);
        const Image bare = ReadBackScene();
        help->SetVisible(helpShown);
        back->SetVisible(backShown);
        EXPECT_EQ(Differing(shown, bare, PixelRect{0, 0, int(shown.width), int(shown.height)}, 0), 0)
            << "the options draw neither button";
        return true;
    });
    click([&] { return menu->GetOptionsForm()->FindByPath("window_options/help"); });
    add([&] {
        EXPECT_EQ(menu->GetOptionsForm()->GetState(), cForm::Working) << "a click where Help would be";
        return true;
    });
    add([&] {
        auto* label = dynamic_cast<cTextObject*>(menu->GetOptionsForm()->FindByPath("window_options/low_quality_label"));
        EXPECT_NE(label, nullptr);
        if (label) {
            const TextBlock& block = label->GetTextVisual()->GetBlock();
            EXPECT_LT(block.bounds.maximum.y - block.bounds.minimum.y, 1.5f * block.lineHeight) << "on one line";
        }
        return true;
    });
    click([&] { return menu->GetOptionsForm()->FindByPath("window_options/close"); });
    until([&] { return closed(menu->GetOptionsForm()); });

    size_t at = 0;
    gametest::ScriptedGame shell(*game);
    shell.step = [&] {
        if (at < steps.size() && steps[at]())
            ++at;
        return at < steps.size();
    };
    cWin32Application::GetInstance()->Run(&shell);
    EXPECT_EQ(at, steps.size()) << "the script stopped at step " << at;
    EXPECT_EQ(checked, 5);
    EXPECT_GT(texts_checked, 12);
    EXPECT_EQ(cProfileManager::GetInstance()->GetCurrentProfileName(), u"Ann");
}

} // namespace
