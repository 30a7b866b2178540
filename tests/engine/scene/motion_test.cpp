// Motion files and the motion player: a hand-assembled file read back field
// for field and the writer against it, cut-short and corrupt files, the
// resource kind through the scene manager, and the player's clock, key
// windows and pose.
#include <gtest/gtest.h>

#include <cmath>

#include "support/alloc_probe.h"
#include "support/byte_writer.h"
#include "support/log_catcher.h"
#include "support/temp_dir.h"
#include "engine/scene/cMotionPlayer.h"
#include "engine/scene/cObject.h"
#include "engine/scene/cSceneManager.h"
#include "motion_test_support.h"

namespace {

using namespace motiontest;
using kit::ByteWriter;

// Built from the whole range, so zero bytes are kept and the length stays the same. The writer's
// output is also a string and can be compared directly.
std::string Text(const kit::Bytes& b)
{
    return std::string(b.begin(), b.end());
}

// positions (1, 2, 3, 99), (4, 5, 6, 98); one rotation, 90 degrees about z;
// no scales; one colour (red 1, green .5, blue .25, alpha .75); key times .5, 1.5.
ByteWriter HandAssembled(std::vector<size_t>* counts = nullptr)
{
    ByteWriter b;
    auto count = [&](uint32_t n) {
        // The size is taken before the count is written, so it is the offset of the count's first
        // byte.
        if (counts)
            counts->push_back(b.Size());
        b.U32(n);
    };
    count(2);
    // The fourth float of a position is stored like the others, and 99 and 98 show that the reader
    // keeps it rather than skipping or clearing it.
    b.F32(1).F32(2).F32(3).F32(99);
    b.F32(4).F32(5).F32(6).F32(98);
    count(1);
    b.F32(0).F32(0).F32(0.70710678f).F32(0.70710678f);
    count(0);
    count(1);
    b.F32(1).F32(0.5f).F32(0.25f).F32(0.75f);
    count(2);
    b.F32(0.5f).F32(1.5f);
    return b;
}

void ExpectKey(const MotionKey& k, float a, float b, float c, float d)
{
    EXPECT_FLOAT_EQ(k.v[0], a);
    EXPECT_FLOAT_EQ(k.v[1], b);
    EXPECT_FLOAT_EQ(k.v[2], c);
    EXPECT_FLOAT_EQ(k.v[3], d);
}

TEST(MotionFile, HandAssembledBytesReadFieldForField)
{
    const std::string bytes = Text(HandAssembled().bytes);
    // Count by count: 2 positions of 16 bytes, 1 rotation, no scales, 1 colour, 2 times of 4
    // bytes, with five counts of 4 bytes between them, 92 in all.
    ASSERT_EQ(bytes.size(), 4 + 32 + 4 + 16 + 4 + 4 + 16 + 4 + 8u);
    cMemoryStream s(bytes.data(), uint32_t(bytes.size()));
    MotionData d;
    ASSERT_TRUE(ReadMotionData(s, d));
    // No failure and the end reached together mean that the reader took exactly the bytes there
    // are, none missing and none left over.
    EXPECT_FALSE(s.HasFailed());
    EXPECT_TRUE(s.IsEof());
    ASSERT_EQ(d.positions.size(), 2u);
    ExpectKey(d.positions[0], 1, 2, 3, 99);
    ExpectKey(d.positions[1], 4, 5, 6, 98);
    ASSERT_EQ(d.rotations.size(), 1u);
    ExpectKey(d.rotations[0], 0, 0, 0.70710678f, 0.70710678f);
    EXPECT_TRUE(d.scales.empty());
    ASSERT_EQ(d.colours.size(), 1u);
    ExpectKey(d.colours[0], 1, 0.5f, 0.25f, 0.75f);
    EXPECT_EQ(d.keyTimes, (std::vector<float>{0.5f, 1.5f}));

    // The writer gives exactly the hand-assembled bytes back.
    EXPECT_EQ(contentgen::WriteMotion(d), bytes);
}

TEST(MotionFile, CutShortAndHugeCountsAreRefusedWithoutLargeAllocations)
{
    std::vector<size_t> counts;
    const std::string bytes = Text(HandAssembled(&counts).bytes);
    // Runs over every proper prefix, the empty one included. A cut on a boundary must fail too: 36
    // bytes hold all the positions, but the count of rotations is missing.
    for (size_t n = 0; n < bytes.size(); ++n) {
        cMemoryStream s(bytes.data(), uint32_t(n));
        MotionData d;
        EXPECT_FALSE(ReadMotionData(s, d)) << "cut at " << n;
        EXPECT_TRUE(s.HasFailed()) << "cut at " << n;
    }
    for (size_t at : counts) {
        std::string corrupt = bytes;
        // Sets one count to 4294967295. At 16 bytes a key that would be about 64 GiB, so the
        // reader has to compare the count with the bytes that remain before it makes room for
        // keys.
        corrupt.replace(at, 4, std::string(4, '\xFF'));
        cMemoryStream s(corrupt.data(), uint32_t(corrupt.size()));
        MotionData d;
        // Reset right before the read, so the allocations for the corrupt copy made above do not
        // count.
        alloc_probe::Reset();
        EXPECT_FALSE(ReadMotionData(s, d)) << "count at " << at;
        // The limit is checked only where the allocation probe is at work. The refusal itself is
        // checked in any case.
        if (alloc_probe::Active()) {
            EXPECT_LT(alloc_probe::Largest(), 4096u) << "count at " << at;
        }
    }
}

class MotionResourceTest : public MotionTest {};

TEST_F(MotionResourceTest, FilesBecomeMotionsThroughTheSceneManagersKind)
{
    kit::TempDir folder;
    folder.Write("walk.motion", HandAssembled().bytes);
    // 30 bytes end inside the second position key, which spans bytes 20 to 35.
    folder.Write("cut.motion", Text(HandAssembled().bytes).substr(0, 30));
    // Called for its effect alone. The scene manager brings the resource kind with it, so it is
    // made before the folder is mounted and the first motion is asked for.
    cSceneManager::GetInstance();
    cResourceManager::GetInstance()->Mount(folder.Path());
    // Catches messages from here on, so it has to exist before the lookups whose messages are
    // counted.
    kit::LogCatcher log;

    cMotionHandle walk = GetMotionResource("walk");
    ASSERT_TRUE(walk);
    EXPECT_STREQ(walk->GetTypeName(), "motion_resource");
    // Asking for the data is what shows whether the file could be read. The handle alone only says
    // that the resource was found.
    ASSERT_NE(walk->GetData(), nullptr);
    EXPECT_EQ(walk->GetData()->keyTimes.size(), 2u);

    cMotionHandle cut = GetMotionResource("cut");
    ASSERT_TRUE(cut) << "the resource exists; its data does not";
    EXPECT_EQ(cut->GetData(), nullptr);
    EXPECT_EQ(log.Count("Motion 'cut' is corrupt"), 1) << log.Text();
    EXPECT_FALSE(cut->Load()) << "a load that failed answers false";
    EXPECT_TRUE(walk->Load());

    EXPECT_FALSE(GetMotionResource("missing"));
    EXPECT_EQ(log.Count("motion_resource[missing] not found"), 1) << log.Text();
    EXPECT_FALSE(GetMotionResource(""));

    // Released to 0 the data goes; the next reference reads the file again.
    walk.Reset();
    // The positions are counted this time, to see that the second read fills the data completely.
    cMotionHandle again = GetMotionResource("walk");
    ASSERT_TRUE(again && again->GetData());
    EXPECT_EQ(again->GetData()->positions.size(), 2u);
}

TEST_F(MotionResourceTest, MissingOrUnreadableMotionsGivePlayersThatNeverMove)
{
    kit::LogCatcher log;
    // Positions without any key times: the data can be read, but the player has no axis to place
    // the keys on.
    MotionData noTimes = Slide(3);
    noTimes.keyTimes.clear();
    Add("no_times", noTimes);
    // The conversion to std::string ends at the zero byte, so the source holds a single byte, too
    // short even for the first count.
    AddBytes("garbage", "\x05\x00");
    for (const char* name : {"missing", "no_times", "garbage"}) {
        cObject o("o", nullptr);
        matrix start;
        // A start that is not the identity, so that a player writing a default pose would be
        // noticed as well as one that moves.
        start.m[3][0] = 7;
        o.GetTransform().SetLocal(start);
        o.GetMotionControl().SetMotion(name);
        cMotionPlayer* p = o.GetMotionControl().GetPlayer();
        // A player is made even when the motion has no usable data, so callers can add clips and
        // give commands without checking.
        ASSERT_NE(p, nullptr) << name;
        p->AddClip("go", {0, 2, 1.0f, false});
        p->Play("go");
        // Five steps of 0.3 make 1.5 seconds, past the clip's length of 1.0, so the end of the
        // clip is covered too.
        for (int i = 0; i < 5; ++i)
            p->Update(0.3f);
        p->SetTime(0.5f);
        EXPECT_EQ(o.GetTransform().GetLocal(), start) << name;
        EXPECT_FALSE(p->IsPlaying()) << name;
    }
    EXPECT_EQ(log.Count("motion_resource[missing] not found"), 1);
    EXPECT_EQ(log.Count("Motion 'garbage' is corrupt"), 1) << log.Text();
}

// ---- The player ----

class MotionPlayerTest : public MotionTest {
protected:
    void SetUp() override { m_object = std::make_unique<cObject>("mover", nullptr); }
    void TearDown() override
    {
        // The object and its player go before the base class unregisters the motions and deletes
        // the singletons.
        m_object.reset();
        MotionTest::TearDown();
    }

    // Registers the motion, gives it to the object and adds one clip, in that order because each
    // step needs the one before. SetMotion also takes the object's local matrix as the base pose,
    // so a test that wants another start must set it first. A test that calls this twice needs a
    // new name for each motion.
    cMotionPlayer& Player(const MotionData& data, const MotionClipRecord& clip, const std::string& name = "m")
    {
        Add(name, data);
        m_object->GetMotionControl().SetMotion(name);
        cMotionPlayer* p = m_object->GetMotionControl().GetPlayer();
        p->AddClips({clip});
        return *p;
    }
    const matrix& Local() { return m_object->GetTransform().GetLocal(); }
    // The translation is in row 3. Slide puts key i at x = 10 i, so X() divided by 10 is the key
    // time the pose was taken at.
    float X() { return Local().m[3][0]; }

    std::unique_ptr<cObject> m_object;
};

TEST_F(MotionPlayerTest, LoopingClipWrapsFromTheWindowsFirstKey)
{
    cMotionPlayer& p = Player(Slide(3), {"walk", 0, 2, 2.0f, "", true});
    p.Play("walk");
    p.SetTime(1.9f);
    EXPECT_NEAR(X(), 19.0f, 1e-4);
    // 1.9 + 0.3 = 2.2 runs past the length of 2.0. The surplus of 0.2 is kept, not dropped, so the
    // pose lands between keys 0 and 1 at x = 2.
    p.Update(0.3f);
    EXPECT_NEAR(p.GetTime(), 0.2f, 1e-5);
    EXPECT_TRUE(p.IsPlaying());
    EXPECT_EQ(p.GetPreviousKey(), 0);
    EXPECT_EQ(p.GetNextKey(), 1);
    EXPECT_NEAR(X(), 2.0f, 1e-4);
}

TEST_F(MotionPlayerTest, OneShotStopsAtItsLengthWithItsLastPose)
{
    cMotionPlayer& p = Player(Slide(3), {"once", 0, 2, 2.0f, "", false});
    p.Play("once");
    p.Update(1.5f);
    EXPECT_TRUE(p.IsPlaying());
    EXPECT_NEAR(X(), 15.0f, 1e-4);
    // 1.5 + 1.0 = 2.5 is held at the length, 2.0. The last pose must still be written on the step
    // that stops the player, or x would stay at 15.
    p.Update(1.0f);
    EXPECT_FALSE(p.IsPlaying());
    EXPECT_FLOAT_EQ(p.GetTime(), 2.0f);
    EXPECT_NEAR(X(), 20.0f, 1e-4);
    EXPECT_FALSE(m_object->GetMotionControl().IsAnyPlaying());
}

TEST_F(MotionPlayerTest, ReplayDoesNotRestartAPlayingLoopButDoesAfterStop)
{
    cMotionPlayer& p = Player(Slide(3), {"loop", 0, 2, 2.0f, "", true});
    p.AddClip("once", {0, 2, 2.0f, false});
    p.Play("loop");
    p.Update(0.5f);
    p.Play("loop");
    // A second Play of a loop that is already running is ignored, so code may call it every frame
    // without holding the clip at its start.
    EXPECT_FLOAT_EQ(p.GetTime(), 0.5f);
    p.Stop();
    EXPECT_FALSE(p.IsPlaying());
    p.Resume();
    EXPECT_TRUE(p.IsPlaying());
    EXPECT_FLOAT_EQ(p.GetTime(), 0.5f) << "resume keeps the time";
    p.Stop();
    // The same call after Stop does restart, at 0, while Resume above went on from 0.5.
    p.Play("loop");
    EXPECT_TRUE(p.IsPlaying());
    EXPECT_FLOAT_EQ(p.GetTime(), 0.0f);

    // A clip that does not loop restarts on every Play.
    p.Play("once");
    p.Update(0.5f);
    p.Play("once");
    EXPECT_FLOAT_EQ(p.GetTime(), 0.0f);
    // Unknown clips change nothing.
    p.Play("nope");
    EXPECT_EQ(p.GetCurrentName(), "once");
    EXPECT_FLOAT_EQ(p.GetLength("nope"), 0.0f);
}

TEST_F(MotionPlayerTest, ClipOfLengthZeroJumpsToItsLastKeyAndStops)
{
    // With a length of 0, time divided by length has no value, so the player must treat this case
    // apart. The clip covers keys 1 to 2 and goes straight to key 2, x = 20, even when it is
    // marked as a loop.
    for (bool loop : {false, true}) {
        // Each pass registers its motion under its own name, as the one from the first pass stays
        // registered until TearDown.
        cMotionPlayer& p = Player(Slide(4), {"jump", 1, 2, 0.0f, "", loop}, loop ? "looping" : "once");
        p.Play("jump");
        EXPECT_FALSE(p.IsPlaying()) << loop;
        EXPECT_NEAR(X(), 20.0f, 1e-4) << loop;
        p.SetTime(5.0f);
        EXPECT_FALSE(std::isnan(p.GetTime())) << loop;
        EXPECT_NEAR(X(), 20.0f, 1e-4) << loop;
    }
}

TEST_F(MotionPlayerTest, BackwardsLoopWrapsFromTheWindowsLastKey)
{
    cMotionPlayer& p = Player(Slide(3), {"walk", 0, 2, 2.0f, "", true});
    p.Play("walk");
    p.SetTime(0.1f);
    p.SetForward(false);
    // 0.1 - 0.3 = -0.2, and adding the length gives 1.8. The keys must change to the last pair, 1
    // and 2, for x to come out as 18.
    p.Update(0.3f);
    EXPECT_NEAR(p.GetTime(), 1.8f, 1e-5);
    EXPECT_EQ(p.GetPreviousKey(), 1);
    EXPECT_EQ(p.GetNextKey(), 2);
    EXPECT_NEAR(X(), 18.0f, 1e-4);

    // Backwards without a loop stops at 0 with the first pose.
    p.SetLoop("walk", false);
    // 1.8 - 5.0 is far below 0. Without the loop the time is held at 0 and not wrapped.
    p.Update(5.0f);
    EXPECT_FALSE(p.IsPlaying());
    EXPECT_FLOAT_EQ(p.GetTime(), 0.0f);
    EXPECT_NEAR(X(), 0.0f, 1e-4);
}

TEST_F(MotionPlayerTest, ClipWindowOnTheKeyAxis)
{
    // Keys 0..4; the clip covers key times 1..3 over 4 seconds.
    cMotionPlayer& p = Player(Slide(5), {"mid", 1, 3, 4.0f, "", false});
    // Clip time t maps to key time 1 + t x (3 - 1) / 4. So t = 0 gives key time 1 and x = 10, t =
    // 1 gives 1.5 and 15, t = 3 gives 2.5 and 25.
    p.Play("mid");
    EXPECT_EQ(p.GetWindowFirst(), 1);
    EXPECT_EQ(p.GetWindowLast(), 3);
    EXPECT_NEAR(X(), 10.0f, 1e-4);
    p.Update(1.0f);
    EXPECT_NEAR(X(), 15.0f, 1e-4);
    p.SetTime(3.0f);
    EXPECT_NEAR(X(), 25.0f, 1e-4);
    // 3 + 2 = 5 is past the length of 4 and is held there, which is key time 3 and x = 30. Key 4
    // lies outside the window and is not reached.
    p.Update(2.0f);
    EXPECT_NEAR(X(), 30.0f, 1e-4);
}

TEST_F(MotionPlayerTest, AClipWhoseEndIsNotAKeyTimeWeighsBeyondItsKeys)
{
    // Keys 0..4; the clip ends at 3.5, between keys: SetTime finds its keys
    // on the clip's axis (2.17: keys 2 and 3), the pose is weighed on the
    // window's (key time 1.86: weight -0.14 between them).
    cMotionPlayer& p = Player(Slide(5), {"part", 0, 3.5f, 1.0f, "", false});
    p.Play("part");
    // 0.62 x 3.5 = 2.17 picks keys 2 and 3. The window's last key is 3, so the weight comes from
    // 0.62 x 3 = 1.86: 1.86 - 2 = -0.14, and x = 20 - 0.14 x 10 = 18.6. Using one axis for both
    // steps would give another pose.
    p.SetTime(0.62f);
    EXPECT_EQ(p.GetPreviousKey(), 2);
    EXPECT_EQ(p.GetNextKey(), 3);
    EXPECT_NEAR(X(), 18.6f, 1e-3);
}

TEST_F(MotionPlayerTest, SetTimeShowsThePoseAndKeepsThePlayingFlag)
{
    cMotionPlayer& p = Player(Slide(3), {"walk", 0, 2, 2.0f, "", false});
    p.Play("walk");
    p.Stop();
    p.SetTime(1.0f);
    EXPECT_NEAR(X(), 10.0f, 1e-4);
    EXPECT_FALSE(p.IsPlaying()) << "a stopped player stays stopped";
    p.Resume();
    p.SetTime(0.5f);
    EXPECT_TRUE(p.IsPlaying());
    // The end of a one-shot is treated the same way whether Update or SetTime reaches it: the time
    // is held, the last pose is shown and the player stops.
    p.SetTime(7.0f);
    EXPECT_FLOAT_EQ(p.GetTime(), 2.0f) << "past the end of a one-shot: its length";
    EXPECT_FALSE(p.IsPlaying());
    EXPECT_NEAR(X(), 20.0f, 1e-4);
}

TEST_F(MotionPlayerTest, ColourKeysAreWrittenAlphaFirst)
{
    MotionData d = Slide(2);
    // A key stores red, green, blue, alpha, while colour takes alpha first. The four values
    // differ, so a swapped component shows. Both keys are equal, so the weight between them has no
    // influence.
    d.colours = {Key(1, 0.5f, 0.25f, 0.75f), Key(1, 0.5f, 0.25f, 0.75f)};
    cMotionPlayer& p = Player(d, {"fade", 0, 1, 1.0f, "", false});
    // No Update follows: Play writes the pose for time 0 by itself.
    p.Play("fade");
    const colour& c = m_object->GetTransform().GetLocalColor();
    EXPECT_FLOAT_EQ(c.a, 0.75f);
    EXPECT_FLOAT_EQ(c.r, 1.0f);
    EXPECT_FLOAT_EQ(c.g, 0.5f);
    EXPECT_FLOAT_EQ(c.b, 0.25f);
}

TEST_F(MotionPlayerTest, PositionKeysAreTurnedByTheBaseRotationAndScaled)
{
    // Start: scale 2, turned 90 degrees about z, at (5, 5, 0).
    matrix start;
    MatrixScaling(start, 2, 2, 2);
    matrix turn;
    MatrixRotationZ(turn, float(M_PI / 2));
    // Vectors are rows here, so the left factor acts first: scale, then turn.
    start = start * turn;
    start.m[3][0] = 5;
    start.m[3][1] = 5;
    m_object->GetTransform().SetLocal(start);

    MotionData d = Slide(2);  // no rotation keys
    cMotionPlayer& p = Player(d, {"go", 0, 1, 1.0f, "", false});
    // The base was read from the local matrix when Player set the motion, which is why the start
    // matrix is set before that call.
    EXPECT_NEAR(p.GetBaseScale().x, 2.0f, 1e-5);
    p.Play("go");
    p.Update(1.0f);
    const matrix& m = Local();
    // The keyed (10, 0, 0) turned by 90 degrees; the start's (5, 5) dropped.
    EXPECT_NEAR(m.m[3][0], 0.0f, 1e-4);
    // The keyed 10 keeps its length: the base scale of 2 goes into the rows of the matrix, not
    // into the keyed translation.
    EXPECT_NEAR(m.m[3][1], 10.0f, 1e-4);
    EXPECT_NEAR(m.m[3][2], 0.0f, 1e-4);
    // The rows: the base rotation at the base scale.
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) {
            EXPECT_NEAR(m.m[r][c], start.m[r][c], 1e-4) << r << "," << c;
        }

    // Rebase on the current matrix keeps that placement as the new start.
    m_object->GetMotionControl().Rebase();
    EXPECT_NEAR(p.GetBaseTranslation().y, 10.0f, 1e-4);
}

TEST_F(MotionPlayerTest, RotationAndScaleKeys)
{
    MotionData d;
    d.keyTimes = {0, 1};
    // Quaternions as x, y, z, w: first no turn, then 90 degrees about z, where z and w are both
    // the sine and cosine of 45 degrees, 0.7071.
    d.rotations = {Key(0, 0, 0, 1), Key(0, 0, 0.70710678f, 0.70710678f)};
    d.scales = {Key(0, 0, 0), Key(1, 3, 0)};
    cMotionPlayer& p = Player(d, {"turn", 0, 1, 1.0f, "", false});
    p.Play("turn");
    p.Update(1.0f);
    matrix expected;
    MatrixRotationZ(expected, float(M_PI / 2));
    // Rows scaled by base (1) + offsets (1, 3, 0).
    const float s[3] = {2, 4, 1};
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) {
            EXPECT_NEAR(Local().m[r][c], expected.m[r][c] * s[r], 1e-4) << r << "," << c;
        }
    EXPECT_NEAR(Local().m[3][0], 0.0f, 1e-6) << "no position keys: no translation";
}

TEST_F(MotionPlayerTest, ShortChannelsApplyOnlyWhileTheNextKeyIsInside)
{
    MotionData d = Slide(3);
    // The channels now have different lengths against three key times: one position, two colours.
    // Each is tested against its own number of keys.
    d.positions.resize(1);
    d.colours = {Key(1, 1, 1, 0.5f), Key(1, 1, 1, 0.25f)};
    cMotionPlayer& p = Player(d, {"go", 0, 2, 2.0f, "", false});
    p.Play("go");
    EXPECT_FLOAT_EQ(m_object->GetTransform().GetLocalColor().a, 0.5f);
    p.Update(1.0f);  // at key 1: a colour key, no position key
    // Key 1 is the last colour key, and its value has been reached in full.
    EXPECT_FLOAT_EQ(m_object->GetTransform().GetLocalColor().a, 0.25f);
    p.Update(0.5f);  // approaching key 2: no position or colour key there
    EXPECT_NEAR(X(), 0.0f, 1e-5);
    EXPECT_FLOAT_EQ(m_object->GetTransform().GetLocalColor().a, 0.25f) << "the last colour written stays";
}

TEST_F(MotionPlayerTest, DuplicateKeyTimesGiveNoNan)
{
    MotionData d = Slide(3);
    // Keys 1 and 2 share a time, so the distance between them, by which a weight is divided, is 0.
    d.keyTimes = {0, 1, 1};
    cMotionPlayer& p = Player(d, {"go", 0, 1, 1.0f, "", true});
    p.Play("go");
    // Steps of 0.25 fall exactly on the shared time 1.0 at the fourth and the eighth step, and the
    // loop goes on past both.
    for (int i = 0; i < 10; ++i) {
        p.Update(0.25f);
        for (int c = 0; c < 3; ++c) {
            EXPECT_FALSE(std::isnan(Local().m[3][c]));
        }
    }
}

TEST_F(MotionPlayerTest, UpdateRunsOnlyForVisibleObjectsThroughTheTree)
{
    cMotionPlayer& p = Player(Slide(3), {"walk", 0, 2, 2.0f, "", false});
    cObject root("root", nullptr);
    m_object->SetParent(&root, false);
    p.Play("walk");
    root.Update(0.5f);
    EXPECT_NEAR(X(), 5.0f, 1e-4);
    m_object->SetVisible(false);
    // The clip would have reached x = 10 by now. It stands at 5 because the tree walk skips hidden
    // objects, and the player's clock stands still with it.
    root.Update(0.5f);
    EXPECT_NEAR(X(), 5.0f, 1e-4);
    // Detached before root goes out of scope. Root would otherwise delete the object as its child,
    // and the fixture's pointer would delete it again.
    m_object->SetParent(nullptr, false);
}

}  // namespace
