// The cursor manager on the CPU-only device: system and software cursors
// under the same names, mode switches that reselect the current name and
// leave the pointer's visibility exactly as the mode asks, hot spots, and
// where the drawn cursor goes.
#include <gtest/gtest.h>

#include <vector>

#include "engine/app/cWin32Application.h"
#include "engine/gui/CursorResources.h"
#include "engine/gui/cCursorManager.h"
#include "cursor_support.h"
#include "engine/input/cInputManager.h"
#include "tests/engine/graphics/model_support.h"
#include "platform/input/InputEventScript.h"
#include "platform/window/Window.h"
#include "tools/contentgen/ModelWriter.h"

namespace {

using namespace modeltest;

// Records what reaches the window layer; handles are the resource numbers.
struct Calls {
    std::vector<int> loaded;
    std::vector<void*> set;
    std::vector<bool> shown;
    std::vector<void*> destroyed;
};

// The manager takes the recorder over as a unique_ptr, so the lists live in the fixture's Calls
// instead and can still be read after a test deletes the manager.
class RecordingCursors : public cCursorManager::SystemCursors {
public:
    explicit RecordingCursors(Calls& calls) : m_calls(calls) {}
    void* Load(int id) override
    {
        // The number is noted before the lookup, so a load that fails is recorded too: 777 appears
        // in the list although its handle is null.
        m_calls.loaded.push_back(id);
        CursorResource picture;
        // The number itself serves as the handle, 102 becoming the pointer value 102. It is only
        // compared, never dereferenced.
        return GetCursorResource(id, picture) ? reinterpret_cast<void*>(intptr_t(id)) : nullptr;
    }
    void Set(void* cursor) override { m_calls.set.push_back(cursor); }
    void Show(bool visible) override { m_calls.shown.push_back(visible); }
    void Destroy(void* cursor) override { m_calls.destroyed.push_back(cursor); }

private:
    Calls& m_calls;
};

// Must convert exactly as RecordingCursors::Load does, since the expectations compare the two
// pointer values.
void* Handle(int id) { return reinterpret_cast<void*>(intptr_t(id)); }

class Cursors : public NullGraphicsTest {
protected:
    void SetUp() override
    {
        NullGraphicsTest::SetUp();
        for (const char* name : {"arrow", "bubble", "lens"})
            m_folder.Write(std::string("cursors/") + name + ".model",
                           contentgen::WriteModel(contentgen::TexturedQuad(0, 0, 48, 48, 0, {})));
        Mount();
        cursors = cCursorManager::GetInstance();
        // Put in before a test loads its first cursor, so the lists hold each system call a test
        // causes, from the first one on.
        cursors->SetSystemCursors(std::make_unique<RecordingCursors>(calls));
    }

    cCursorManager* cursors = nullptr;
    Calls calls;
};

// "cursor" exists in both forms and "hours" only as a system cursor, so selecting "hours" moves
// the current name on while the drawn model stays behind.
TEST_F(Cursors, ABusyCursorLoadedOnlyAsASystemCursorKeepsTheDrawnOneAndShowsInSystemMode)
{
    cursors->LoadSystemCursor("cursor", 102);
    cursors->LoadSystemCursor("hours", 105);
    cursors->AddCursor("cursor", "arrow");
    const float hot[3] = {0, -48, 0};
    cursors->SetHotSpot("cursor", hot);
    cursors->Select("cursor");
    cModelController* arrow = cursors->GetCurrentModel();
    ASSERT_NE(arrow, nullptr);
    ASSERT_NE(arrow->GetModel(), nullptr);

    cursors->Select("hours");
    EXPECT_EQ(cursors->GetCurrentName(), "hours");
    EXPECT_EQ(cursors->GetCurrentModel(), arrow) << "no drawn busy cursor: the pointer stays";
    EXPECT_TRUE(calls.set.empty()) << "software mode never sets a system cursor";

    // Selecting "hours" in software mode set nothing. The switch applies the current name again,
    // which gives the single Set call with 105.
    cursors->SetSystemMode(true);
    ASSERT_EQ(calls.set.size(), 1u);
    EXPECT_EQ(calls.set[0], Handle(105)) << "the busy cursor shows";

    // Back in software mode the name has no drawn cursor: the arrow stays.
    cursors->SetSystemMode(false);
    EXPECT_EQ(cursors->GetCurrentModel(), arrow);
    // Still the one call from the switch to system mode: going back must not set a system cursor.
    EXPECT_EQ(calls.set.size(), 1u);
}

TEST_F(Cursors, LoadingTableRepeatedNamesAndNumbersWithoutAPicture)
{
    cursors->LoadSystemCursor("cursor", 102);
    cursors->LoadSystemCursor("cursor", 103); // loaded already: nothing
    cursors->LoadSystemCursor("odd", 777);    // no such picture: an empty handle
    // 103 is missing because its name was already taken, while 777 is present because a number
    // without a picture is still tried once.
    EXPECT_EQ(calls.loaded, (std::vector<int>{102, 777}));
    EXPECT_EQ(cursors->GetSystemCursor("cursor"), Handle(102));
    // The name is kept even though its load failed, so a caller that needs a usable cursor has to
    // look at the handle and not only at HasSystemCursor.
    EXPECT_TRUE(cursors->HasSystemCursor("odd"));
    EXPECT_EQ(cursors->GetSystemCursor("odd"), nullptr);

    cursors->SetSystemMode(true);
    // Two ways to have nothing to set: "odd" is known but has a null handle, "nothing" was never
    // loaded. Neither may reach Set.
    cursors->Select("odd");
    cursors->Select("nothing");
    EXPECT_TRUE(calls.set.empty()) << "an empty handle selects nothing";
    cursors->Select("cursor");
    EXPECT_EQ(calls.set, (std::vector<void*>{Handle(102)}));

    // Every picture the game asks for exists, 48 x 48 with its hot spot at the corner.
    for (int id : {102, 103, 104, 105}) {
        CursorResource picture;
        ASSERT_TRUE(GetCursorResource(id, picture)) << id;
        EXPECT_EQ(picture.pixels.size(), 48u * 48u);
        EXPECT_EQ(picture.hotX, 0);
        EXPECT_EQ(picture.hotY, 0);
        // Counts pixels whose top byte, the alpha, is 0xFF. Of the 48 x 48 = 2304 pixels between
        // 101 and 2303 must be opaque, so both an empty picture and a completely filled one fail.
        size_t opaque = 0;
        for (uint32_t p : picture.pixels)
            opaque += (p >> 24) == 0xFF;
        EXPECT_GT(opaque, 100u) << id << " draws something";
        EXPECT_LT(opaque, 48u * 48u) << id << " is not a square";
    }
    CursorResource none;
    EXPECT_FALSE(GetCursorResource(101, none));

    // Deleting the manager here makes it free its cursors while the test can still check the list.
    // The null handle of "odd" must not be passed to Destroy.
    delete cursors;
    EXPECT_EQ(calls.destroyed, (std::vector<void*>{Handle(102)})) << "only real cursors are freed";
}

TEST_F(Cursors, TheSameModeTwiceChangesThePointerOnceAndShowFollowsTheMode)
{
    cursors->Show(true);
    EXPECT_EQ(calls.shown, (std::vector<bool>{false})) << "software mode hides the system pointer";
    // Emptied so that the lists below hold only what the mode switches and the later Show cause.
    calls.shown.clear();
    cursors->SetSystemMode(false); // already: nothing
    EXPECT_TRUE(calls.shown.empty());
    cursors->SetSystemMode(true);
    cursors->SetSystemMode(true);
    EXPECT_EQ(calls.shown, (std::vector<bool>{true}));
    cursors->Show(false);
    cursors->SetSystemMode(false);
    cursors->SetSystemMode(true);
    // The leading true is from the first switch to system mode, and its repeat adds nothing.
    // Show(false) and the two switches after it then pass one false each.
    EXPECT_EQ(calls.shown, (std::vector<bool>{true, false, false, false})) << "hidden stays hidden";
}

TEST_F(Cursors, ManyHidesInSoftwareModeAreUndoneByOneSwitchToSystemMode)
{
    // The real window layer: its visibility is a flag, not a counter.
    cursors->SetSystemCursors(nullptr);
    cursors->Show(true);
    // With the call before the loop this makes six hides. If visibility were counted, the single
    // switch below could not outweigh them.
    for (int i = 0; i < 5; ++i)
        cursors->Show(true); // each hides the system pointer in software mode
    EXPECT_FALSE(platform::IsAppCursorShown());
    cursors->SetSystemMode(true);
    EXPECT_TRUE(platform::IsAppCursorShown());
    cursors->SetSystemMode(false);
    EXPECT_FALSE(platform::IsAppCursorShown());
    cursors->SetSystemMode(true);
    EXPECT_TRUE(platform::IsAppCursorShown());
}

// "dialog" never gets a hot spot of its own, so what it reports depends on the order of selection:
// {1, -48, 7} after "cursor", {-20, -28, 0} after "lens".
TEST_F(Cursors, ACursorWithoutAHotSpotUsesThePreviousOne)
{
    cursors->AddCursor("cursor", "arrow");
    cursors->AddCursor("dialog", "bubble");
    cursors->AddCursor("lens", "lens");
    EXPECT_EQ(cursors->GetCurrentHotSpot(), (std::array<float, 3>{0, 0, 0})) << "before any hot spot";
    const float a[3] = {1, -48, 7}, b[3] = {-20, -28, 0};
    cursors->SetHotSpot("cursor", a);
    cursors->SetHotSpot("lens", b);
    cursors->Select("cursor");
    cursors->Select("dialog");
    EXPECT_EQ(cursors->GetCurrentHotSpot(), (std::array<float, 3>{1, -48, 7}));
    cursors->Select("lens");
    EXPECT_EQ(cursors->GetCurrentHotSpot(), (std::array<float, 3>{-20, -28, 0}));
    cursors->Select("dialog");
    EXPECT_EQ(cursors->GetCurrentHotSpot(), (std::array<float, 3>{-20, -28, 0}));
    // A model that does not exist leaves an empty instance, never a crash.
    cursors->AddCursor("dialog", "no_such_model");
    cursors->Select("dialog");
    // No expectation follows: the test passes if showing, updating and drawing the empty instance
    // return normally.
    cursors->Show(true);
    cursors->Update(0.1f);
    cursors->Draw();
}

TEST_F(Cursors, TheDrawnCursorGoesToTheMousePointPlusTheHotSpotWithDepthTestOff)
{
    // A failed ASSERT inside the helper only leaves the helper, so the wrapper is what stops this
    // test when the pointer could not be set up.
    ASSERT_NO_FATAL_FAILURE(cursortest::PointerAt(300, 200));

    cursors->AddCursor("cursor", "arrow");
    const float hot[3] = {5, -48, 99};
    cursors->SetHotSpot("cursor", hot);
    cursors->Select("cursor");

    // Drawing is judged by the change in this count, so triangles drawn earlier do not matter.
    const uint32_t drawsBefore = cGraphics::GetTriangleCount();
    cursors->Draw();
    EXPECT_EQ(cGraphics::GetTriangleCount(), drawsBefore) << "invisible: nothing drawn";

    cursors->Show(true);
    cursors->Draw();
    // The cursor's model is one quad, which makes two triangles.
    EXPECT_EQ(cGraphics::GetTriangleCount(), drawsBefore + 2);
    // The fourth row of the world matrix holds the translation, so world(3, 0) to world(3, 2) are
    // the x, y and z at which the cursor was drawn.
    const matrix& world = cGraphics::GetWorldMatrix();
    EXPECT_NEAR(world(3, 0), 300 + 5, 1.0f);
    // The mouse counts y downwards from the top of the 768 high client, so 200 becomes 568, and
    // the hot spot's -48 brings it to 520.
    EXPECT_NEAR(world(3, 1), 768 - 200 - 48, 1.0f) << "y grows upwards on the logical screen";
    EXPECT_EQ(world(3, 2), 0.0f) << "the hot spot's z is not used";
    EXPECT_TRUE(cGraphics::GetInstance()->GetDepthTest()) << "depth test back on";

    // System mode draws nothing.
    cursors->SetSystemMode(true);
    // The cursor is still set to visible here, so the mode alone has to keep the count from
    // rising.
    const uint32_t drawn = cGraphics::GetTriangleCount();
    cursors->Draw();
    EXPECT_EQ(cGraphics::GetTriangleCount(), drawn);
}

} // namespace
