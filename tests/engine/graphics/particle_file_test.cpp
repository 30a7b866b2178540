// The psys file: a hand-assembled file with a distinct value in every field
// at its offset, read back field for field; loop bytes; duplicate clips; files
// cut short at every length and counts too large for their bytes refused
// without a large allocation; the "particle" kind through a mounted folder;
// the writer against the hand bytes.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "engine/core/cStream.h"
#include "engine/graphics/cParticleResource.h"
#include "model_support.h"
#include "engine/resources/cResourceHandle.h"
#include "tools/contentgen/ParticleWriter.h"

namespace {

using namespace modeltest;

// Every fixed field from the file's table, written at its offset, each value
// distinct; the reserved bytes are 0xEE so that reading them into a field shows.
kit::ByteWriter FixedPart()
{
    kit::ByteWriter b;
    b.U32(3);                                              // 0 burst count
    b.Raw(std::string(4, '\xEE'));                         // 4 reserved
    b.F32(0.5f);                                           // 8 emission period
    b.F32(2.5f);                                           // 12 spin scale
    b.F32(0.25f);                                          // 16 window start
    b.F32(1.75f);                                          // 20 window length
    b.F32(1.5f);                                           // 24 lifetime base
    b.F32(0.125f);                                         // 28 lifetime variation
    b.F32(3.25f);                                          // 32 speed base
    b.F32(0.375f);                                         // 36 speed variation
    b.F32(12.0f);                                          // 40 size base
    b.F32(0.0625f);                                        // 44 size variation
    b.U32(uint32_t(-7));                                   // 48 spin base (i32)
    b.F32(0.4375f);                                        // 52 spin variation
    b.F32(0.75f);                                          // 56 angle base
    b.F32(0.5625f);                                        // 60 angle variation
    b.U32(9);                                              // 64 direction mode
    b.Raw(std::string(24, '\xEE'));                        // 68 reserved
    b.F32(0.3f);                                           // 92 polar angle
    b.F32(0.2f);                                           // 96 polar spread
    b.F32(1.1f);                                           // 100 azimuth
    b.F32(0.9f);                                           // 104 azimuth spread
    b.F32(4.0f).F32(5.0f).F32(6.0f);                       // 108 fixed direction
    b.F32(-1.0f).F32(-9.5f).F32(0.25f);                    // 120 acceleration
    b.F32(0.6f);                                           // 132 direction spread
    b.F32(0.2f);                                           // 136 grow time
    b.F32(0.7f);                                           // 140 shrink time
    return b;
}

// The fixed part, a texture name, one colour key and one clip of length 2.0 without loop.
kit::ByteWriter HandFile()
{
    kit::ByteWriter b = FixedPart();
    b.Str("sparkle");
    b.U32(1).F32(0.5f).F32(1.0f).F32(0.75f).F32(0.5f).F32(0.25f);
    b.U32(1).Str("burst").F32(2.0f).U8(0);
    return b;
}

ParticleSystemData Read(const std::string& bytes, bool* ok = nullptr)
{
    cMemoryStream stream(bytes.data(), uint32_t(bytes.size()));
    ParticleSystemData d;
    d.burstCount = 99;  // must be replaced
    const bool read = cParticleResource::ReadData(stream, d);
    if (ok)
        *ok = read;
    return d;
}

TEST(ParticleFile, HandAssembledFileReadsFieldForField)
{
    const kit::ByteWriter file = HandFile();
    ASSERT_EQ(FixedPart().Size(), 144u);
    bool ok = false;
    const ParticleSystemData d = Read(file.Text(), &ok);
    ASSERT_TRUE(ok);
    EXPECT_EQ(d.burstCount, 3);
    EXPECT_EQ(d.emissionPeriod, 0.5f);
    EXPECT_EQ(d.spinScale, 2.5f);
    EXPECT_EQ(d.windowStart, 0.25f);
    EXPECT_EQ(d.windowLength, 1.75f);
    EXPECT_EQ(d.lifetimeBase, 1.5f);
    EXPECT_EQ(d.lifetimeVariation, 0.125f);
    EXPECT_EQ(d.speedBase, 3.25f);
    EXPECT_EQ(d.speedVariation, 0.375f);
    EXPECT_EQ(d.sizeBase, 12.0f);
    EXPECT_EQ(d.sizeVariation, 0.0625f);
    EXPECT_EQ(d.spinBase, -7);
    EXPECT_EQ(d.spinVariation, 0.4375f);
    EXPECT_EQ(d.angleBase, 0.75f);
    EXPECT_EQ(d.angleVariation, 0.5625f);
    EXPECT_EQ(d.directionMode, 9);
    EXPECT_EQ(d.polarAngle, 0.3f);
    EXPECT_EQ(d.polarSpread, 0.2f);
    EXPECT_EQ(d.azimuth, 1.1f);
    EXPECT_EQ(d.azimuthSpread, 0.9f);
    EXPECT_EQ(d.fixedDirection[0], 4.0f);
    EXPECT_EQ(d.fixedDirection[1], 5.0f);
    EXPECT_EQ(d.fixedDirection[2], 6.0f);
    EXPECT_EQ(d.acceleration[0], -1.0f);
    EXPECT_EQ(d.acceleration[1], -9.5f);
    EXPECT_EQ(d.acceleration[2], 0.25f);
    EXPECT_EQ(d.directionSpread, 0.6f);
    EXPECT_EQ(d.growTime, 0.2f);
    EXPECT_EQ(d.shrinkTime, 0.7f);
    EXPECT_EQ(d.textureName, "sparkle");
    ASSERT_EQ(d.colourKeys.size(), 1u);
    EXPECT_EQ(d.colourKeys[0].life, 0.5f);
    EXPECT_EQ(d.colourKeys[0].colour[0], 1.0f);   // alpha
    EXPECT_EQ(d.colourKeys[0].colour[1], 0.75f);  // red
    EXPECT_EQ(d.colourKeys[0].colour[2], 0.5f);   // green
    EXPECT_EQ(d.colourKeys[0].colour[3], 0.25f);  // blue
    ASSERT_EQ(d.clips.size(), 1u);
    EXPECT_EQ(d.clips[0].name, "burst");
    EXPECT_EQ(d.clips[0].length, 2.0f);
    EXPECT_FALSE(d.clips[0].loop);
}

TEST(ParticleFile, LoopBytesAndDuplicateClipsAreKeptAsStored)
{
    kit::ByteWriter b = FixedPart();
    b.Str("").U32(0);
    b.U32(4).Str("a").F32(1.0f).U8(7).Str("a").F32(3.0f).U8(0).Str("b").F32(0.5f).U8(1).Str("").F32(0.0f).U8(255);
    bool ok = false;
    const ParticleSystemData d = Read(b.Text(), &ok);
    ASSERT_TRUE(ok);
    EXPECT_EQ(d.textureName, "");
    EXPECT_TRUE(d.colourKeys.empty());
    ASSERT_EQ(d.clips.size(), 4u);
    EXPECT_EQ(d.clips[0].name, "a");
    EXPECT_TRUE(d.clips[0].loop);   // 7 loops
    EXPECT_EQ(d.clips[1].name, "a");
    EXPECT_EQ(d.clips[1].length, 3.0f);
    EXPECT_FALSE(d.clips[1].loop);
    EXPECT_TRUE(d.clips[2].loop);
    EXPECT_EQ(d.clips[3].name, "");
    EXPECT_TRUE(d.clips[3].loop);  // 255
}

TEST(ParticleFile, EveryCutShortFileIsRefusedAndLeavesTheDescriptionEmpty)
{
    const std::string file = HandFile().Text();
    for (size_t length = 0; length < file.size(); ++length) {
        bool ok = true;
        const ParticleSystemData d = Read(file.substr(0, length), &ok);
        EXPECT_FALSE(ok) << length;
        EXPECT_EQ(d.burstCount, 0) << length;
        EXPECT_EQ(d.emissionPeriod, 0.0f) << length;
        EXPECT_TRUE(d.textureName.empty()) << length;
        EXPECT_TRUE(d.colourKeys.empty()) << length;
        EXPECT_TRUE(d.clips.empty()) << length;
    }
    // Bytes after the clips are left alone.
    bool ok = false;
    Read(file + "more", &ok);
    EXPECT_TRUE(ok);
}

TEST(ParticleFile, CountsLargerThanTheBytesLeftAreRefusedWithoutALargeAllocation)
{
    struct Case {
        const char* what;
        std::string bytes;
    };
    auto withCounts = [](uint32_t nameLength, uint32_t keys, uint32_t clips) {
        kit::ByteWriter b = FixedPart();
        b.U32(nameLength);
        if (nameLength < 100)
            b.Raw(std::string(nameLength, 'x'));
        b.U32(keys);
        if (keys < 100)
            for (uint32_t i = 0; i < keys; ++i)
                b.F32(0).F32(1).F32(1).F32(1).F32(1);
        b.U32(clips);
        // Enough bytes after the clip count for 4 empty clips, never for more.
        b.Raw(std::string(4 * 9, '\0'));
        return b.Text();
    };
    const Case cases[] = {
        {"texture name 0xFFFFFFFF", withCounts(0xFFFFFFFFu, 0, 0)},
        {"colour keys 0xFFFFFFFF", withCounts(0, 0xFFFFFFFFu, 0)},
        {"colour keys 0x0CCCCCCD (x 20 wraps 32 bits)", withCounts(0, 0x0CCCCCCDu, 0)},
        {"clips 0xFFFFFFFF", withCounts(0, 0, 0xFFFFFFFFu)},
        {"clips 5 in the bytes of 4", withCounts(0, 0, 5)},
    };
    for (const Case& c : cases) {
        ResetLargestAllocation();
        bool ok = true;
        const ParticleSystemData d = Read(c.bytes, &ok);
        EXPECT_FALSE(ok) << c.what;
        EXPECT_TRUE(d.clips.empty()) << c.what;
        if (AllocationProbeActive()) {
            EXPECT_LT(LargestAllocation(), 64u * 1024) << c.what;
        }
    }
    bool ok = false;
    const ParticleSystemData four = Read(withCounts(0, 0, 4), &ok);
    EXPECT_TRUE(ok);
    EXPECT_EQ(four.clips.size(), 4u);
}

TEST(ParticleFile, WriterGivesTheHandBytes)
{
    ParticleSystemData d = Read(HandFile().Text());
    // The writer writes zeros into the reserved bytes.
    std::string expected = HandFile().Text();
    std::memset(expected.data() + 4, 0, 4);
    std::memset(expected.data() + 68, 0, 24);
    EXPECT_EQ(contentgen::WriteParticleSystem(d), expected);
}

class ParticleKind : public NullGraphicsTest {};

TEST_F(ParticleKind, MountedFilesLoadAsParticleResourcesThatKeepTheirDescription)
{
    m_folder.Write("effects/Sparkle.psys", HandFile().Text());
    m_folder.Write("effects/broken.psys", HandFile().Text().substr(0, 150));
    LogLines log;
    Mount();

    cResourceHandle<cParticleResource> sparkle("sparkle");
    ASSERT_TRUE(sparkle);
    EXPECT_STREQ(sparkle->GetTypeName(), "particle");
    EXPECT_TRUE(sparkle->IsCompressible());
    EXPECT_EQ(sparkle->GetData().burstCount, 3);
    ASSERT_EQ(sparkle->GetData().clips.size(), 1u);
    EXPECT_TRUE(sparkle->Unload());
    EXPECT_EQ(sparkle->GetData().clips.size(), 1u);  // the description stays

    EXPECT_EQ(log.Count("refused"), 0);
    cResourceHandle<cParticleResource> broken("broken");
    ASSERT_TRUE(broken);
    EXPECT_TRUE(broken->GetData().clips.empty());
    EXPECT_EQ(log.Count("Particle system broken refused"), 1);
    EXPECT_FALSE(broken->Load()) << "a load that failed answers false";
    EXPECT_TRUE(sparkle->Load());

    cResourceHandle<cParticleResource> missing("nothing_here");
    EXPECT_FALSE(missing);
    EXPECT_EQ(log.Count("particle[nothing_here] not found"), 1);
}

TEST_F(ParticleKind, ASourceThatCannotBeReadLeavesAnEmptyDescription)
{
    LogLines log;
    cParticleResource r("gone", cResourceSource(m_folder.Path() + "/gone.psys"));
    EXPECT_FALSE(r.Load());
    EXPECT_TRUE(r.GetData().clips.empty());
    EXPECT_EQ(r.GetData().burstCount, 0);
    EXPECT_EQ(log.Count("Particle system gone"), 1);
}

}  // namespace
