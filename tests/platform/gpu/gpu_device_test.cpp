// The CPU-only device as a whole: display modes, loss and reset, programs,
// resources made and dropped on other threads while the device resets.

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "support/null_device.h"

using namespace kit;

namespace {

// A mode index counts only within the format asked for. The R5G6B5 entry in the middle of the list
// therefore has an index of its own and leaves no gap in the X8R8G8B8 ones.
TEST(GpuAdapter, ModesAreListedPerFormatInOrder)
{
    AdapterConfig cfg;
    cfg.desktop = DisplayMode{1280, 720, 60, Format::X8R8G8B8};
    cfg.modes = {{640, 480, 60, Format::X8R8G8B8},
                 {800, 600, 75, Format::R5G6B5},
                 {1024, 768, 60, Format::X8R8G8B8},
                 {1024, 768, 85, Format::X8R8G8B8}};
    auto adapter = CreateAdapter("null", cfg);
    // The desktop mode is held apart from the mode list: 1280 x 720 is X8R8G8B8 too, yet that
    // format still counts 3 modes, not 4.
    EXPECT_EQ(adapter->GetDesktopMode().width, 1280u);
    EXPECT_EQ(adapter->GetDesktopMode().height, 720u);
    EXPECT_EQ(adapter->GetModeCount(Format::X8R8G8B8), 3u);
    EXPECT_EQ(adapter->GetModeCount(Format::R5G6B5), 1u);
    EXPECT_EQ(adapter->GetModeCount(Format::X1R5G5B5), 0u);
    DisplayMode m;
    // Index 2 is the third X8R8G8B8 entry, which is the fourth one configured: 1024 x 768 at 85.
    ASSERT_EQ(adapter->EnumMode(Format::X8R8G8B8, 2, m), Result::Ok);
    EXPECT_EQ(m.width, 1024u);
    EXPECT_EQ(m.refreshRate, 85u);
    ASSERT_EQ(adapter->EnumMode(Format::R5G6B5, 0, m), Result::Ok);
    EXPECT_EQ(m.width, 800u);
    // With 3 modes the valid indices are 0 to 2, so 3 is the first one refused. A format without
    // modes refuses even index 0.
    EXPECT_EQ(adapter->EnumMode(Format::X8R8G8B8, 3, m), Result::InvalidCall);
    EXPECT_EQ(adapter->EnumMode(Format::R8G8B8, 0, m), Result::InvalidCall);
}

TEST(GpuAdapter, ANoModeAdapterListsNothing)
{
    // A default config has no modes, and the adapter must not fill in a fallback. Callers get a
    // count of zero, not an error.
    auto adapter = CreateAdapter("null", AdapterConfig{});
    for (Format f : {Format::X1R5G5B5, Format::R5G6B5, Format::R8G8B8, Format::X8R8G8B8})
        EXPECT_EQ(adapter->GetModeCount(f), 0u);
}

TEST(GpuAdapter, AdaptersComeByNameFromOneTable)
{
    // The vector comparison covers order as well as content, so adding an adapter or reordering
    // the table means changing this line too.
    EXPECT_EQ(GetAdapterNames(), (std::vector<std::string>{"gl", "null"}));
    EXPECT_STREQ(kDefaultAdapter, "gl");
    EXPECT_NE(CreateAdapter("null"), nullptr);
    // Unknown names make nothing; names are matched exactly.
    for (const char* name : {"", "NULL", "gl ", "vulkan"})
        EXPECT_EQ(CreateAdapter(name), nullptr) << name;
    // The OpenGL adapter needs the window system, which this test never starts.
    EXPECT_EQ(CreateAdapter("gl"), nullptr);
}

TEST(GpuDevice, AWindowedZeroSizeTakesTheWindowSize)
{
    AdapterConfig cfg;
    cfg.windowWidth = 924;
    cfg.windowHeight = 693;
    auto adapter = CreateAdapter("null", cfg);
    PresentParameters p;  // windowed, 0 x 0, format unknown
    std::unique_ptr<Device> d;
    ASSERT_EQ(adapter->CreateDevice(p, d), Result::Ok);
    // The resolved size and format are read from the device's own parameters. The caller's p is
    // reused below and has to be still 0 x 0 there.
    EXPECT_EQ(d->GetPresentParameters().backBufferWidth, 924u);
    EXPECT_EQ(d->GetPresentParameters().backBufferHeight, 693u);
    EXPECT_EQ(d->GetPresentParameters().backBufferFormat, Format::X8R8G8B8);
    p.windowed = false;
    EXPECT_EQ(adapter->CreateDevice(p, d), Result::InvalidCall);  // full screen needs a size
    // On entry d still held the windowed device from the first call. A failed creation must leave
    // it null, so that a caller can't go on with the old device by mistake.
    EXPECT_EQ(d, nullptr);
    EXPECT_FALSE(adapter->GetLastError().empty());
}

TEST(GpuDevice, ASimulatedLossReportsLostOnceThenWaitsForReset)
{
    auto d = MakeNullDevice();
    EXPECT_EQ(d->TestCooperativeLevel(), Result::Ok);
    d->SimulateDeviceLoss();
    // Polling moves the state on: the first poll after a loss returns DeviceLost and the later
    // ones DeviceNotReset. An extra poll placed before this line would change what it sees.
    EXPECT_EQ(d->TestCooperativeLevel(), Result::DeviceLost);
    EXPECT_EQ(d->TestCooperativeLevel(), Result::DeviceNotReset);
    EXPECT_EQ(d->TestCooperativeLevel(), Result::DeviceNotReset);
    // Present keeps answering DeviceLost even after the polls have moved on to DeviceNotReset, and
    // the refused call is not counted in presents.
    EXPECT_EQ(d->Present(), Result::DeviceLost);
    EXPECT_EQ(d->GetStats().presents, 0u);
    ASSERT_EQ(d->Reset(d->GetPresentParameters()), Result::Ok);
    EXPECT_EQ(d->TestCooperativeLevel(), Result::Ok);
    EXPECT_EQ(d->Present(), Result::Ok);
    EXPECT_EQ(d->GetStats().resets, 1u);
}

TEST(GpuDevice, WhileLostDrawsAndClearsDoNothing)
{
    auto d = MakeNullDevice();
    const ColorVertex v[3] = {};
    auto vb = MakeVertexBuffer(*d, v, sizeof(v), 0x042);
    // Stream and vertex format are bound before the loss, so the draw below has what it needs and
    // the loss is the only reason for it not to count.
    ASSERT_EQ(d->SetStreamSource(0, vb, 0, sizeof(ColorVertex)), Result::Ok);
    ASSERT_EQ(d->SetFVF(0x042), Result::Ok);
    d->SimulateDeviceLoss();
    // Scene, clear and draw calls all return Ok while the device is lost, so a frame can run to
    // its end without checking for loss at each step. Only the counters show that the work was
    // skipped.
    ASSERT_EQ(d->BeginScene(), Result::Ok);
    EXPECT_EQ(d->Clear(ClearTarget, 0, 1.0f, 0), Result::Ok);
    EXPECT_EQ(d->DrawPrimitive(PrimitiveType::TriangleList, 0, 1), Result::Ok);
    ASSERT_EQ(d->EndScene(), Result::Ok);
    EXPECT_EQ(d->GetStats().drawCalls, 0u);
    EXPECT_EQ(d->GetStats().clears, 0u);
}

TEST(GpuDevice, FailedResetsLeaveTheDeviceWaitingUntilOneSucceeds)
{
    auto d = MakeNullDevice();
    d->SimulateDeviceLoss();
    // The count is used up by the Reset calls themselves: the first two fail and the third goes
    // through.
    d->FailNextResets(2);
    PresentParameters p = d->GetPresentParameters();
    p.backBufferWidth = 1024;
    p.backBufferHeight = 768;
    EXPECT_EQ(d->Reset(p), Result::DeviceLost);
    EXPECT_FALSE(d->GetLastError().empty());
    // This is the first poll since the loss, so it takes the single DeviceLost report. The second
    // failed Reset does not bring that report back, and the poll after it returns DeviceNotReset.
    EXPECT_EQ(d->TestCooperativeLevel(), Result::DeviceLost);
    EXPECT_EQ(d->Reset(p), Result::DeviceLost);
    EXPECT_EQ(d->TestCooperativeLevel(), Result::DeviceNotReset);
    EXPECT_EQ(d->GetPresentParameters().backBufferWidth, 640u);  // nothing applied yet
    EXPECT_EQ(d->Reset(p), Result::Ok);
    EXPECT_EQ(d->TestCooperativeLevel(), Result::Ok);
    EXPECT_EQ(d->GetPresentParameters().backBufferWidth, 1024u);
    // Only successful resets are counted: three calls were made and one is recorded.
    EXPECT_EQ(d->GetStats().resets, 1u);
}

TEST(GpuDevice, AFailedResetOfAHealthyDeviceMakesItLost)
{
    auto d = MakeNullDevice();
    d->FailNextResets(1);
    // The device was never lost here. A reset that fails for reasons of the device itself takes a
    // working one down, unlike refused parameters, which leave it as it was.
    EXPECT_EQ(d->Reset(d->GetPresentParameters()), Result::DeviceLost);
    // Either lost code would do here; what matters is that the device no longer answers Ok until a
    // reset succeeds.
    EXPECT_NE(d->TestCooperativeLevel(), Result::Ok);
    EXPECT_EQ(d->Reset(d->GetPresentParameters()), Result::Ok);
    EXPECT_EQ(d->TestCooperativeLevel(), Result::Ok);
}

TEST(GpuDevice, ResetResizesTheSameBackBufferAndDepthSurfaces)
{
    auto d = MakeNullDevice(1024, 768);
    std::shared_ptr<Surface> back, depth;
    // Both surfaces are fetched before the reset and held across it. Reset has to change these
    // objects in place, so that code holding them sees the new size without fetching them again.
    d->GetBackBuffer(back);
    d->GetDepthStencilSurface(depth);
    PresentParameters p = d->GetPresentParameters();
    p.windowed = false;
    p.backBufferWidth = 1280;
    p.backBufferHeight = 800;
    p.backBufferFormat = Format::A8R8G8B8;
    ASSERT_EQ(d->Reset(p), Result::Ok);
    std::shared_ptr<Surface> back2, depth2;
    d->GetBackBuffer(back2);
    d->GetDepthStencilSurface(depth2);
    EXPECT_EQ(back2, back);
    EXPECT_EQ(depth2, depth);
    EXPECT_EQ(back->GetDesc().width, 1280u);
    EXPECT_EQ(back->GetDesc().height, 800u);
    EXPECT_EQ(back->GetDesc().format, Format::A8R8G8B8);
    EXPECT_EQ(depth->GetDesc().width, 1280u);
    // The depth surface follows the back buffer's size but keeps its own format, because p changed
    // only backBufferFormat.
    EXPECT_EQ(depth->GetDesc().format, Format::D24S8);
}

TEST(GpuDevice, ResetRefusesImpossibleParameters)
{
    auto d = MakeNullDevice();
    PresentParameters p = d->GetPresentParameters();
    p.backBufferWidth = 20000;
    EXPECT_EQ(d->Reset(p), Result::InvalidCall);
    // Each case starts again from the device's current parameters, so exactly one field is wrong
    // at a time and an earlier bad value can't cause the refusal.
    p = d->GetPresentParameters();
    p.backBufferFormat = Format::D16;
    EXPECT_EQ(d->Reset(p), Result::InvalidCall);
    p = d->GetPresentParameters();
    p.autoDepthStencilFormat = Format::A8R8G8B8;
    EXPECT_EQ(d->Reset(p), Result::InvalidCall);
    // Refused parameters are turned away without touching the device, so no loss follows and no
    // further Reset is needed.
    EXPECT_EQ(d->TestCooperativeLevel(), Result::Ok);
}

TEST(GpuDevice, ResourcesAndTheirContentsSurviveAReset)
{
    auto d = MakeNullDevice();
    const uint8_t bytes[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    auto managed = MakeVertexBuffer(*d, bytes, 16, 0);
    // The contents must come back for the default pool as well as the managed one, and write-only
    // usage does not keep ReadData from returning them.
    auto dynamic = MakeVertexBuffer(*d, bytes, 16, 0, UsageDynamic | UsageWriteOnly, Pool::Default);
    d->SimulateDeviceLoss();
    ASSERT_EQ(d->Reset(d->GetPresentParameters()), Result::Ok);
    uint8_t out[16];
    ASSERT_EQ(managed->ReadData(0, 16, out), Result::Ok);
    EXPECT_EQ(std::memcmp(out, bytes, 16), 0);
    ASSERT_EQ(dynamic->ReadData(0, 16, out), Result::Ok);
    EXPECT_EQ(std::memcmp(out, bytes, 16), 0);
    EXPECT_EQ(d->GetState().stream, nullptr);  // bindings are not kept
}

// ---- Programs

const char* kVertex =
    "#version 330 core\n"
    "in vec3 a_Position;\n"
    "uniform mat4 g_WorldViewProj; // the usual product\n"
    "uniform vec4 g_Offsets[3];\n"
    "void main() { gl_Position = g_WorldViewProj * vec4(a_Position, 1.0) + g_Offsets[0]; }\n";
// g_Commented is declared only inside a block comment, so a search for uniforms in the source has
// to skip comments. The vertex source has a line comment after a declaration for the same reader
// to get past.
const char* kFragment =
    "#version 330 core\n"
    "uniform vec4 g_Color;\n"
    "uniform sampler2D g_Texture0;\n"
    "/* uniform vec4 g_Commented; */\n"
    "out vec4 o_Color;\n"
    "void main() { o_Color = g_Color; }\n";

TEST(GpuPrograms, UniformsAreSetByNameWithTheirShape)
{
    auto d = MakeNullDevice();
    std::shared_ptr<Program> p;
    ASSERT_EQ(d->CreateProgram(kVertex, kFragment, p), Result::Ok);
    // The program is made on the device's own thread, so it is built inside CreateProgram and is
    // Ready at once, not Pending.
    ASSERT_EQ(p->GetStatus(), Program::Status::Ready);
    const float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    const float v[12] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    EXPECT_TRUE(p->SetMatrix("g_WorldViewProj", m));
    EXPECT_TRUE(p->SetVector("g_Color", v));
    // g_Offsets is three vec4s, 12 floats in all. Twelve fill it and eight set only the first two
    // elements, so a count must be a multiple of 4 and no more than 12.
    EXPECT_TRUE(p->SetFloats("g_Offsets", v, 12));
    EXPECT_TRUE(p->SetFloats("g_Offsets", v, 8));
    EXPECT_TRUE(p->SetInt("g_Texture0", 2));
    EXPECT_FALSE(p->SetFloats("g_Offsets", v, 13));   // beyond the array
    EXPECT_FALSE(p->SetFloats("g_Color", v, 3));      // not a whole vec4
    EXPECT_FALSE(p->SetFloat("g_Texture0", 1.0f));    // a sampler takes a unit number
    EXPECT_FALSE(p->SetInt("g_Color", 1));
    EXPECT_FALSE(p->SetVector("g_Missing", v));
    EXPECT_FALSE(p->SetVector("g_Commented", v));
    EXPECT_TRUE(p->HasUniform("g_Color"));
    EXPECT_FALSE(p->HasUniform("g_Missing"));
    // SetVector takes just the first four of the twelve floats in v.
    EXPECT_EQ(p->GetFloats("g_Color"), std::vector<float>({1, 2, 3, 4}));
    // The sampler's unit number reads back as a float. It is still 2, so the refused SetFloat with
    // 1.0 did not overwrite it.
    EXPECT_EQ(p->GetFloats("g_Texture0"), std::vector<float>({2}));
}

TEST(GpuPrograms, ABrokenProgramComesBackWithItsErrorsAsOneText)
{
    auto d = MakeNullDevice();
    int calls = 0;
    std::string reported;
    std::shared_ptr<Program> p;
    // This vertex source is a version line with no main. On the device thread the build runs
    // during the call, so the error callback has fired by the time CreateProgram returns.
    EXPECT_EQ(d->CreateProgram("#version 330 core\n", kFragment, p,
                               [&](const std::string& e) {
                                   ++calls;
                                   reported = e;
                               }),
              Result::InvalidCall);
    EXPECT_EQ(p, nullptr);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(reported.empty());
    EXPECT_EQ(d->GetLastError(), reported);
    // No callback is passed here: it is optional, and the failure still shows in the result.
    EXPECT_EQ(d->CreateProgram("", kFragment, p), Result::InvalidCall);
}

TEST(GpuPrograms, AProgramMadeOnAnotherThreadIsBuiltAtFirstUse)
{
    auto d = MakeNullDevice();
    std::shared_ptr<Program> good, bad;
    int badReports = 0;
    std::thread t([&] {
        EXPECT_EQ(d->CreateProgram(kVertex, kFragment, good), Result::Ok);
        // Ok means only that the program was accepted. Nothing is compiled on this thread, so even
        // a broken source passes here and its error comes later, at the draw.
        EXPECT_EQ(d->CreateProgram(kVertex, "#version 330 core\n", bad, [&](const std::string&) { ++badReports; }),
                  Result::Ok);
        const float v[4] = {1, 0, 0, 1};
        EXPECT_TRUE(good->SetVector("g_Color", v));  // kept until the build
    });
    // The join comes before good and bad are read, since the other thread writes both pointers.
    t.join();
    EXPECT_EQ(good->GetStatus(), Program::Status::Pending);
    EXPECT_FALSE(good->IsRealized());

    const ColorVertex v[3] = {};
    auto vb = MakeVertexBuffer(*d, v, sizeof(v), 0x042);
    ASSERT_EQ(d->SetStreamSource(0, vb, 0, sizeof(ColorVertex)), Result::Ok);
    ASSERT_EQ(d->SetFVF(0x042), Result::Ok);
    ASSERT_EQ(d->BeginScene(), Result::Ok);
    ASSERT_EQ(d->SetProgram(good), Result::Ok);
    // This draw is the first use: it builds the program on the device thread and then applies the
    // colour that was set while the program was pending.
    EXPECT_EQ(d->DrawPrimitive(PrimitiveType::TriangleList, 0, 1), Result::Ok);
    EXPECT_EQ(good->GetStatus(), Program::Status::Ready);
    EXPECT_EQ(good->GetFloats("g_Color"), std::vector<float>({1, 0, 0, 1}));
    ASSERT_EQ(d->SetProgram(bad), Result::Ok);
    // The build fails inside this draw. The second draw is refused as well, but the failure is
    // remembered and the callback does not run again.
    EXPECT_EQ(d->DrawPrimitive(PrimitiveType::TriangleList, 0, 1), Result::InvalidCall);
    EXPECT_EQ(d->DrawPrimitive(PrimitiveType::TriangleList, 0, 1), Result::InvalidCall);
    EXPECT_EQ(bad->GetStatus(), Program::Status::Failed);
    EXPECT_EQ(badReports, 1);  // reported once, when it failed
    // Only the draw with the good program counts; the two refused ones leave the counter alone.
    EXPECT_EQ(d->GetStats().drawCalls, 1u);
}

// ---- Threads

TEST(GpuThreads, ResourcesComeAndGoOnOtherThreadsWhileTheDeviceResets)
{
    auto d = MakeNullDevice();
    std::atomic<bool> stop{false};
    std::atomic<int> made{0};
    std::vector<std::thread> workers;
    // Three workers create, fill and drop resources while this thread, which made the device,
    // keeps losing and resetting it. The two sides share only d and the two atomics.
    for (int w = 0; w < 3; ++w)
        workers.emplace_back([&, w] {
            int i = 0;
            // A worker goes on until told to stop, but does at least 50 passes. If the 200 resets
            // finish early, there are still 3 * 50 = 150 passes.
            while (!stop.load() || i < 50) {
                std::shared_ptr<VertexBuffer> vb;
                // An ASSERT inside the lambda ends only this worker, not the test function. A
                // failure is still recorded, and made may then fall short of 150.
                ASSERT_EQ(d->CreateVertexBuffer(256, UsageDynamic, 0x042, Pool::Default, vb), Result::Ok);
                void* p = nullptr;
                // Offset 0 with size 0 locks the whole buffer, which is why all 256 bytes can be
                // written next.
                ASSERT_EQ(vb->Lock(0, 0, &p, LockDiscard), Result::Ok);
                std::memset(p, w + i, 256);
                ASSERT_EQ(vb->Unlock(), Result::Ok);
                std::shared_ptr<Texture> tex;
                ASSERT_EQ(d->CreateTexture(8, 8, 1, 0, Format::A8R8G8B8, Pool::Managed, tex), Result::Ok);
                LockedRect lr;
                ASSERT_EQ(tex->LockRect(0, lr, nullptr, 0), Result::Ok);
                // A row is 8 texels of 4 bytes, so 32 bytes, and the level has 8 rows: 256 bytes
                // in all.
                std::memset(lr.bits, i, 8 * 32);
                ASSERT_EQ(tex->UnlockRect(0), Result::Ok);
                // Both resources are released when the pass ends, on the worker's thread, so
                // destruction overlaps with the resets just as creation does.
                ++i;
                ++made;
            }
        });
    const ColorVertex v[3] = {};
    auto vb = MakeVertexBuffer(*d, v, sizeof(v), 0x042);
    for (int round = 0; round < 200; ++round) {
        d->SimulateDeviceLoss();
        ASSERT_NE(d->TestCooperativeLevel(), Result::Ok);
        ASSERT_EQ(d->Reset(d->GetPresentParameters()), Result::Ok);
        // A reset drops the bindings, so stream and format are set again in each round before
        // drawing.
        ASSERT_EQ(d->SetStreamSource(0, vb, 0, sizeof(ColorVertex)), Result::Ok);
        ASSERT_EQ(d->SetFVF(0x042), Result::Ok);
        ASSERT_EQ(d->BeginScene(), Result::Ok);
        ASSERT_EQ(d->DrawPrimitive(PrimitiveType::TriangleList, 0, 1), Result::Ok);
        ASSERT_EQ(d->EndScene(), Result::Ok);
    }
    stop = true;
    // The workers use d, stop and made by reference, so they must finish before the totals are
    // read and those variables go out of scope.
    for (auto& t : workers)
        t.join();
    EXPECT_GE(made.load(), 150);
    // A draw on a lost device returns Ok without being counted. A total of 200 therefore shows
    // that the device had really recovered in each round.
    EXPECT_EQ(d->GetStats().drawCalls, 200u);
    EXPECT_EQ(d->GetStats().resets, 200u);
}

TEST(GpuThreads, AResourceOutlivingItsDeviceIsHarmless)
{
    std::shared_ptr<Texture> tex;
    std::shared_ptr<VertexBuffer> vb;
    {
        // The device lives only in this block, while both resources are held outside it and are
        // still alive when it is destroyed.
        auto d = MakeNullDevice();
        ASSERT_EQ(d->CreateTexture(4, 4, 1, 0, Format::A8R8G8B8, Pool::Managed, tex), Result::Ok);
        ASSERT_EQ(d->CreateVertexBuffer(64, 0, 0x042, Pool::Managed, vb), Result::Ok);
    }
    LockedRect lr;
    // Locking and unlocking have to work without the device, which is already gone.
    EXPECT_EQ(tex->LockRect(0, lr, nullptr, 0), Result::Ok);
    EXPECT_EQ(tex->UnlockRect(0), Result::Ok);
    std::thread t([&] {
        // The last references go on a thread that created neither resource and with no device
        // left, so releasing them must not depend on either.
        tex.reset();
        vb.reset();
    });
    t.join();
    EXPECT_EQ(tex, nullptr);
}

TEST(GpuThreads, ResourcesMadeElsewhereAreRealizedAtFirstUse)
{
    auto d = MakeNullDevice();
    std::shared_ptr<VertexBuffer> vb;
    std::shared_ptr<Texture> tex;
    std::thread t([&] {
        const ColorVertex v[3] = {};
        vb = MakeVertexBuffer(*d, v, sizeof(v), 0x042);
        ASSERT_EQ(d->CreateTexture(4, 4, 1, 0, Format::A8R8G8B8, Pool::Managed, tex), Result::Ok);
    });
    t.join();
    // The buffer already has its contents, copied in by the helper on the other thread, yet
    // nothing has been made on the device side for it.
    EXPECT_FALSE(vb->IsRealized());
    EXPECT_FALSE(tex->IsRealized());
    ASSERT_EQ(d->SetStreamSource(0, vb, 0, sizeof(ColorVertex)), Result::Ok);
    ASSERT_EQ(d->SetFVF(0x042), Result::Ok);
    ASSERT_EQ(d->SetTexture(0, tex), Result::Ok);
    ASSERT_EQ(d->BeginScene(), Result::Ok);
    // The draw is the first use on the device thread, and it realizes both the bound stream and
    // the bound texture.
    ASSERT_EQ(d->DrawPrimitive(PrimitiveType::TriangleList, 0, 1), Result::Ok);
    EXPECT_TRUE(vb->IsRealized());
    EXPECT_TRUE(tex->IsRealized());
}

}  // namespace

namespace {

TEST(GpuThreads, APreLoadRealizesATextureMadeElsewhereOnceAndOnlyOnTheDeviceThread)
{
    auto d = MakeNullDevice();
    std::shared_ptr<Texture> tex, target;
    // It starts as Ok, so the InvalidCall expected below can only come from the PreLoad call on
    // the other thread.
    Result fromThread = Result::Ok;
    std::thread t([&] {
        ASSERT_EQ(d->CreateTexture(4, 4, 1, 0, Format::A8R8G8B8, Pool::Managed, tex), Result::Ok);
        fromThread = d->PreLoad(*tex);
    });
    t.join();
    EXPECT_EQ(fromThread, Result::InvalidCall);
    EXPECT_FALSE(tex->IsRealized());
    ASSERT_EQ(d->PreLoad(*tex), Result::Ok);
    EXPECT_TRUE(tex->IsRealized());
    // The texture was never locked or filled, but realizing it still counts as one upload.
    EXPECT_EQ(d->GetStats().uploads, 1u);
    // Made already: neither a second preload nor the first draw uploads it again.
    ASSERT_EQ(d->PreLoad(*tex), Result::Ok);
    const ColorVertex v[3] = {};
    auto vb = MakeVertexBuffer(*d, v, sizeof(v), 0x042);
    ASSERT_EQ(d->PreLoad(*tex), Result::Ok);
    ASSERT_EQ(d->SetStreamSource(0, vb, 0, sizeof(ColorVertex)), Result::Ok);
    ASSERT_EQ(d->SetFVF(0x042), Result::Ok);
    ASSERT_EQ(d->SetTexture(0, tex), Result::Ok);
    ASSERT_EQ(d->BeginScene(), Result::Ok);
    ASSERT_EQ(d->DrawPrimitive(PrimitiveType::TriangleList, 0, 1), Result::Ok);
    // One upload for the texture's first preload plus one for the vertex buffer makes 2; a
    // repeated texture upload would push it higher.
    EXPECT_EQ(d->GetStats().uploads, 2u);  // the vertex buffer only
    // A texture of another device is refused; a locked one waits for its draw.
    auto other = MakeNullDevice();
    std::shared_ptr<Texture> foreign, locked;
    ASSERT_EQ(other->CreateTexture(4, 4, 1, 0, Format::A8R8G8B8, Pool::Managed, foreign), Result::Ok);
    EXPECT_EQ(d->PreLoad(*foreign), Result::InvalidCall);
    ASSERT_EQ(d->CreateTexture(4, 4, 1, 0, Format::A8R8G8B8, Pool::Managed, locked), Result::Ok);
    LockedRect lr;
    ASSERT_EQ(locked->LockRect(0, lr, nullptr, 0), Result::Ok);
    // Ok from PreLoad does not promise a realized texture. While a lock is held it does nothing
    // and still succeeds, so a caller that needs to know must ask IsRealized.
    EXPECT_EQ(d->PreLoad(*locked), Result::Ok);
    EXPECT_FALSE(locked->IsRealized());
    EXPECT_EQ(locked->UnlockRect(0), Result::Ok);
}

}  // namespace
