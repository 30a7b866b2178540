// The frame-rate overlay on the CPU-only device. Time comes only from the
// steps handed to Update, so every case is exact and independent of the
// machine's speed.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/StringFunctions.h"
#include "engine/graphics/cDebugManager.h"
#include "engine/render/cCamera.h"
#include "engine/render/cGraphics.h"
#include "engine/graphics/cGraphicsText.h"
#include "tests/engine/render/render_support.h"
#include "tests/engine/render/text_support.h"
#include "platform/gpu/GpuDevice.h"

using namespace texttest;

namespace {

// Passed as the overlay's position where no test depends on an offset. The depth test case uses
// its own non-zero position to show that the offset reaches the world transform.
const float kOrigin[3] = {0.0f, 0.0f, 0.0f};

// Gives each test a newly created null device, one font and a begun frame. cGraphics and
// cGraphicsText are reached through GetInstance and shared between tests, so SetUp sets again what
// the cases rely on. No font slot is filled here: each test picks the slot, because slot 0 or
// another one is part of what is tested.
class Overlay : public ::testing::Test {
protected:
    void SetUp() override
    {
        platform::gpu::AdapterConfig config;
        cGraphics::GetInstance()->SetAdapter(platform::gpu::CreateAdapter("null", config));
        // A fatal failure in SetUp makes gtest skip the test body, so no case runs on a device
        // that was not created.
        ASSERT_TRUE(cGraphics::GetInstance()->Create(rendertest::Windowed(1024, 768)));
        m_resources.AddTexture("tex", 64, 32);
        m_resources.AddFont("overlay", "tex");
        const int screen[4] = {0, 0, 1024, 768};
        cGraphicsText::GetInstance()->SetLayoutRect(screen);
        Device().SetDrawRecording(true);
        cGraphics::GetInstance()->BeginFrame();
    }

    // Dereferences the device pointer unchecked, so it may be called only after Create has
    // succeeded.
    static platform::gpu::Device& Device() { return *cGraphics::GetDevice(); }
    static std::string Printed() { return ToUtf8String(cGraphicsText::GetInstance()->GetLastPrintedText()); }

    // As a fixture member it outlives the overlay, which is a local of the test body.
    MemoryResources m_resources;
};

} // namespace

TEST_F(Overlay, SixtyDrawsInOneSecondShowSixtyUntilTheNextMeasurement)
{
    MemoryResources::SetFont(0, "overlay");
    cDebugManager overlay(1024, 768, 1, 2000, kOrigin);
    // 59 steps of 1/64 s and one of 5/64 s: exactly 1.0 s in binary floats.
    for (int frame = 0; frame < 60; ++frame) {
        overlay.Draw();
        // 59/64 + 5/64 = 64/64, so the last step lands exactly on one second. That also pins the
        // limit as inclusive: reaching 1.0 s is enough to measure, and both the frame count and
        // the elapsed time restart from zero.
        overlay.Update(frame < 59 ? 1.0f / 64 : 5.0f / 64);
    }
    EXPECT_EQ(overlay.GetFramesPerSecond(), 60.0f);
    EXPECT_EQ(overlay.GetFrames(), 0);
    EXPECT_EQ(overlay.GetElapsed(), 0.0f);
    overlay.Draw();
    EXPECT_EQ(Printed(), "FPS=60.00, tri: 0");
    for (int frame = 0; frame < 30; ++frame) {
        // 30 steps of 1/64 s add up to about 0.47 s, too short for a second measurement, so the
        // text must keep the old rate although frames are being counted again.
        overlay.Update(1.0f / 64);
        overlay.Draw();
    }
    EXPECT_EQ(Printed(), "FPS=60.00, tri: 0") << "shown until the next measurement";
}

TEST_F(Overlay, StepsOfPointThreeMeasureAtTheFourthStepOverOnePointTwoSeconds)
{
    MemoryResources::SetFont(0, "overlay");
    cDebugManager overlay(1024, 768, 1, 2000, kOrigin);
    for (int step = 1; step <= 3; ++step) {
        overlay.Draw();
        // Three steps reach only about 0.9 s, so the rate stays at its initial 0 while the count
        // grows with each draw.
        overlay.Update(0.3f);
        EXPECT_EQ(overlay.GetFramesPerSecond(), 0.0f) << step;
        EXPECT_EQ(overlay.GetFrames(), step);
    }
    overlay.Draw();
    overlay.Update(0.3f);
    // The rate divides by the time that really passed, not by a nominal second: 4 frames / 1.2 s =
    // 3.33. Summing step by step follows the float rounding of repeated updates.
    const float elapsed = 0.3f + 0.3f + 0.3f + 0.3f;
    EXPECT_FLOAT_EQ(overlay.GetFramesPerSecond(), 4.0f / elapsed);
    overlay.Draw();
    EXPECT_EQ(Printed(), "FPS=3.33, tri: 0");
}

TEST_F(Overlay, OnlyDrawnFramesCount)
{
    MemoryResources::SetFont(0, "overlay");
    cDebugManager overlay(1024, 768, 1, 2000, kOrigin);
    overlay.Draw();
    overlay.Update(0.5f);
    overlay.Update(0.5f); // a second passes while the overlay is not drawn
    // One draw over 0.5 + 0.5 s gives 1. Counting the updates would give 2.
    EXPECT_EQ(overlay.GetFramesPerSecond(), 1.0f);
    overlay.Update(0.25f);
    overlay.Update(0.75f);
    // A full second without a draw measures 0 rather than keeping the previous rate.
    EXPECT_EQ(overlay.GetFramesPerSecond(), 0.0f);
}

TEST_F(Overlay, WithoutFontZeroNothingIsDrawnButFramesCount)
{
    // The font goes into slot 1, leaving the overlay without the slot 0 font it prints with.
    MemoryResources::SetFont(1, "overlay");
    cDebugManager overlay(1024, 768, 1, 2000, kOrigin);
    for (int i = 0; i < 10; ++i) {
        overlay.Draw();
        overlay.Update(0.125f);
    }
    EXPECT_TRUE(Device().GetDrawRecords().empty());
    EXPECT_TRUE(cGraphicsText::GetInstance()->GetLastPrintedText().empty());
    EXPECT_EQ(overlay.GetFramesPerSecond(), 8.0f) << "the eight frames of the first second";
    // Eight steps of 0.125 s complete the second, and the last two of the ten draws belong to the
    // next measurement.
    EXPECT_EQ(overlay.GetFrames(), 2);
}

TEST_F(Overlay, DrawsAtTheTopLeftWithoutDepthTestAndPutsItsCamerasDepthStateBack)
{
    using namespace platform::gpu;
    MemoryResources::SetFont(0, "overlay");
    const float position[3] = {5.0f, -10.0f, 0.0f};
    cDebugManager overlay(1024, 768, 1, 2000, position);
    cGraphics* graphics = cGraphics::GetInstance();
    // Starting from both settings shows that the state after Draw comes from the camera and is not
    // merely the caller's value restored.
    for (bool depth : {true, false}) {
        // Each pass must find exactly its own draw at index 0.
        Device().ClearDrawRecords();
        graphics->SetDepthTest(depth);
        overlay.Draw();
        // Its camera sets the depth test when applied; the text goes without
        // it and then the camera's state comes back, whatever was set before.
        EXPECT_TRUE(graphics->GetDepthTest()) << depth;
        EXPECT_EQ(Device().GetRenderState(RenderState::ZEnable), 1u) << depth;
        ASSERT_EQ(Device().GetDrawRecords().size(), 1u);
        const DrawRecord& d = Device().GetDrawRecords()[0];
        // The record keeps the state as it was at the draw, so it can read 0 here while the device
        // already reads 1 again.
        EXPECT_EQ(d.state.Get(RenderState::ZEnable), 0u) << "drawn without depth test";
        EXPECT_EQ(d.state.Get(RenderState::ZWriteEnable), 0u);
        EXPECT_FLOAT_EQ(d.state.Get(Transform::World)(3, 0), 5.0f);
        // Y grows upwards, so the position's -10 lowers the text: 768 - 16 - 10 = 742. The
        // translation sits in row 3 of the matrix.
        EXPECT_FLOAT_EQ(d.state.Get(Transform::World)(3, 1), 768.0f - 16.0f - 10.0f) << "the line's top at the screen's top";
        EXPECT_EQ(d.state.Get(RenderState::TextureFactor), 0xFFFFFFFFu) << "white";
    }
    // Draw leaves its own camera current and font 0 selected, so whatever draws next cannot count
    // on its earlier choices.
    EXPECT_EQ(graphics->GetCurrentCamera(), overlay.GetCamera());
    EXPECT_EQ(cGraphicsText::GetInstance()->GetSelectedFont(), 0);
}

TEST_F(Overlay, CameraSeesTheLogicalScreenFromMinusOneThousand)
{
    cDebugManager overlay(1024, 768, 1, 2000, kOrigin);
    const cCamera* camera = overlay.GetCamera();
    ASSERT_NE(camera, nullptr);
    // The top right corner of the logical screen at z 0 lands on clip (1, 1).
    const matrix vp = camera->GetView() * camera->GetProjection();
    // Multiplies the row vector (1024, 768, 0, 1) by the combined matrix; row 2 is left out
    // because z is 0.
    const float x = 1024 * vp(0, 0) + 768 * vp(1, 0) + vp(3, 0);
    const float y = 1024 * vp(0, 1) + 768 * vp(1, 1) + vp(3, 1);
    const float z = 1024 * vp(0, 2) + 768 * vp(1, 2) + vp(3, 2);
    const float w = 1024 * vp(0, 3) + 768 * vp(1, 3) + vp(3, 3);
    EXPECT_FLOAT_EQ(x / w, 1.0f);
    EXPECT_FLOAT_EQ(y / w, 1.0f);
    // Depth is linear between the planes: (1000 - 1) / (2000 - 1) is about 0.49975. A perspective
    // projection with the same planes would give about 0.9995.
    EXPECT_NEAR(z / w, 999.0f / 1999.0f, 1e-5f) << "z 0 is 1000 in front of the eye: near 1, far 2000";
    EXPECT_EQ(camera->GetFar(), 2000.0f);
}

TEST_F(Overlay, ShowsTheTrianglesOfTheFrameSoFar)
{
    MemoryResources::SetFont(0, "overlay");
    cDebugManager overlay(1024, 768, 1, 2000, kOrigin);
    // The counter is static, so the exact 123 below also requires that it stood at zero when the
    // test began.
    cGraphics::AddTriangles(123);
    overlay.Draw();
    EXPECT_EQ(Printed(), "FPS=0.00, tri: 123");
    EXPECT_EQ(cGraphics::GetTriangleCount(), 123u) << "its own text adds none";
}
