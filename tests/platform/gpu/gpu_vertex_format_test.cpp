// Vertex sizes and element offsets of flexible vertex formats, and the
// primitive-to-vertex counts the draw checks rely on.

#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include "platform/gpu/GpuDevice.h"
#include "platform/gpu/VertexFormat.h"

using namespace platform::gpu;

namespace {

// A format and the layout expected for it. Offsets and size are in bytes, and -1 stands for an
// element that the format does not have.
struct LayoutCase {
    const char* name;
    uint32_t fvf;
    uint32_t size;
    int32_t normal, pointSize, diffuse, specular;
    uint32_t texCount;
    int32_t tex0, tex1, lastTex;
    uint32_t tex0Floats;
};

// Elements follow one another without padding: "xyz diffuse tex1" is 12 bytes of position, 4 of
// colour and 8 for two floats, 24 in all. A set is two floats unless the format says otherwise, so
// making set 1 three floats gives 12 + 8 + 12 = 32.
const LayoutCase kLayouts[] = {
    // name, format, size, offsets of normal, point size, diffuse, specular; sets, set 0, set 1, last set; floats of set 0
    {"xyz", 0x002, 12, -1, -1, -1, -1, 0, -1, -1, -1, 0},
    {"xyz diffuse tex1", 0x142, 24, -1, -1, 12, -1, 1, 16, -1, 16, 2},
    {"xyz normal diffuse tex1", 0x152, 36, 12, -1, 24, -1, 1, 28, -1, 28, 2},
    {"xyz tex1", 0x102, 20, -1, -1, -1, -1, 1, 12, -1, 12, 2},
    {"xyz normal tex2", 0x212, 40, 12, -1, -1, -1, 2, 24, 32, 32, 2},
    {"xyz tex8", 0x802, 76, -1, -1, -1, -1, 8, 12, 20, 68, 2},
    {"xyz tex2, set 1 of 3 floats", 0x202 | FvfTexCoordSize3(1), 32, -1, -1, -1, -1, 2, 12, 20, 20, 2},
    {"xyz tex1 of 1 float", 0x102 | FvfTexCoordSize1(0), 16, -1, -1, -1, -1, 1, 12, -1, 12, 1},
    {"xyz tex1 of 4 floats", 0x102 | FvfTexCoordSize4(0), 28, -1, -1, -1, -1, 1, 12, -1, 12, 4},
    {"xyzrhw diffuse", 0x044, 20, -1, -1, 16, -1, 0, -1, -1, -1, 0},
    {"xyzb2 normal", 0x018, 32, 20, -1, -1, -1, 0, -1, -1, -1, 0},
    {"xyz psize diffuse specular", 0x0E2, 24, -1, 12, 16, 20, 0, -1, -1, -1, 0},
    {"xyzw", 0x4002, 16, -1, -1, -1, -1, 0, -1, -1, -1, 0},
};

class VertexLayoutTable : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(VertexLayoutTable, SizesAndOffsets)
{
    const LayoutCase& c = GetParam();
    const VertexLayout l = GetVertexLayout(c.fvf);
    ASSERT_TRUE(l.valid) << c.name;
    EXPECT_EQ(l.size, c.size) << c.name;
    EXPECT_EQ(GetFvfVertexSize(c.fvf), c.size) << c.name;
    EXPECT_EQ(l.normal, c.normal) << c.name;
    EXPECT_EQ(l.pointSize, c.pointSize) << c.name;
    EXPECT_EQ(l.diffuse, c.diffuse) << c.name;
    EXPECT_EQ(l.specular, c.specular) << c.name;
    EXPECT_EQ(l.texCount, c.texCount) << c.name;
    // With no sets, texCount - 1 would wrap around and index far outside the array, so the texture
    // columns are skipped.
    if (c.texCount > 0) {
        EXPECT_EQ(l.texOffset[0], c.tex0) << c.name;
        EXPECT_EQ(l.texOffset[c.texCount - 1], c.lastTex) << c.name;
        EXPECT_EQ(l.texFloats[0], c.tex0Floats) << c.name;
    }
    // The second set is compared only where it exists; the -1 in the table is not something the
    // layout has to report.
    if (c.texCount > 1) {
        EXPECT_EQ(l.texOffset[1], c.tex1) << c.name;
    }
}

// GoogleTest accepts only letters, digits and underscores in these names, so other characters
// become underscores: "xyz tex1" gives xyz_tex1. Names in the table must stay distinct after that
// change.
std::string CaseName(const ::testing::TestParamInfo<LayoutCase>& info)
{
    std::string n;
    for (const char* p = info.param.name; *p; ++p)
        n += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
    return n;
}

INSTANTIATE_TEST_SUITE_P(Formats, VertexLayoutTable, ::testing::ValuesIn(kLayouts), CaseName);

TEST(VertexLayout, FormatsWithoutASizeAreRejected)
{
    // Bits 8 to 11 count the texture sets, so 0x802 in the table above has eight, the most
    // allowed, and 0x902 has nine.
    const uint32_t bad[] = {
        0x902,           // nine texture sets
        0xF02,           // fifteen
        0x4000 | 0x004,  // w bit mixed with transformed positions
    };
    for (uint32_t fvf : bad) {
        EXPECT_FALSE(GetVertexLayout(fvf).valid) << std::hex << fvf;
        EXPECT_EQ(GetFvfVertexSize(fvf), 0u) << std::hex << fvf;
    }
}

TEST(VertexLayout, BetaFlagsDoNotChangeTheSize)
{
    // Three position floats and four 4-byte blend values make 28 bytes. The flags change how the
    // last value is read, not how much room it takes.
    EXPECT_EQ(GetFvfVertexSize(0x00C | FvfLastBetaUByte4), 28u);
    EXPECT_EQ(GetFvfVertexSize(0x00C | FvfLastBetaColor), 28u);
}

TEST(PrimitiveCounts, VerticesPerPrimitiveType)
{
    // Strips and fans need two more vertices than primitives, 5 + 2 = 7. Three times 0x7FFFFFFF
    // does not fit in 32 bits, so the count stops at 0xFFFFFFFF; wrapped, it would be 0x7FFFFFFD
    // and could pass a size check.
    struct Case {
        PrimitiveType type;
        uint32_t prims, elements;
    } cases[] = {
        {PrimitiveType::PointList, 5, 5},     {PrimitiveType::LineList, 5, 10},
        {PrimitiveType::LineStrip, 5, 6},     {PrimitiveType::TriangleList, 5, 15},
        {PrimitiveType::TriangleStrip, 5, 7}, {PrimitiveType::TriangleFan, 5, 7},
        {PrimitiveType::TriangleList, 0, 0},  {PrimitiveType::TriangleList, 0x7FFFFFFF, 0xFFFFFFFF},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PrimitiveElementCount(c.type, c.prims), c.elements) << int(c.type) << " x " << c.prims;
}

TEST(PackArgb, RoundsAndClamps)
{
    // The arguments run alpha, red, green, blue.
    EXPECT_EQ(PackArgb(1, 1, 0, 0), 0xFFFF0000u);
    // 0.5 x 255 = 127.5 rounds up to 128, which is 0x80.
    EXPECT_EQ(PackArgb(0.5f, 0, 0.5f, 1), 0x80008000u | 0xFFu);
    // 2.0 is held at 0xFF and -1.0 at 0, while 0.25 x 255 = 63.75 rounds to 0x40.
    EXPECT_EQ(PackArgb(2.0f, -1.0f, 0.25f, 0), 0xFF004000u);
}

}  // namespace
