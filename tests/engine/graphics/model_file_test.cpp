// The model file: a hand-assembled file covering every section read field by
// field, files cut short anywhere and counts of 0xFFFFFFFF refused without a
// large allocation, indices and material ranges checked, the model resource
// kind, and the model writer against the hand-assembled bytes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/cStream.h"
#include "engine/graphics/cModel.h"
#include "engine/graphics/cModelResource.h"
#include "model_support.h"
#include "tools/contentgen/ModelWriter.h"

namespace {

using namespace modeltest;

// The hand-assembled file, with the offsets of its section boundaries and of
// every count field.
struct Fixture {
    // The size of this writer is the offset the next field will land on, so Section and Count read
    // it before they write anything.
    kit::ByteWriter b;
    std::vector<size_t> sections;  // offset where each section starts
    std::vector<size_t> counts;    // offset of each array or string count

    // Notes where a section begins, before its first byte goes out, and returns the fixture so
    // that the first write can be chained. Sections that start with several plain fields record
    // one offset for all of them, as the box does.
    Fixture& Section()
    {
        sections.push_back(b.Size());
        return *this;
    }
    // Writes a four-byte count and remembers its offset. The huge-count test overwrites four bytes
    // at each remembered offset, so a new array in the fixture must go through here to be covered.
    // Plain numbers such as the triangle count or the frame count go straight to b, since no array
    // follows them.
    kit::ByteWriter& Count(uint32_t n)
    {
        counts.push_back(b.Size());
        return b.U32(n);
    }
    // A string is its length in bytes followed by the characters, with no terminator. An empty
    // string is therefore just a zero count. The length goes through Count, so string lengths are
    // damaged by the huge-count test as well.
    kit::ByteWriter& Str(const std::string& s)
    {
        Count(uint32_t(s.size()));
        return b.Raw(s);
    }
    // Four rows of three floats: first, first + 1, ... first + 11.
    void Matrix(float first)
    {
        // Only three columns of each row are stored. The fourth column (0, 0, 0, 1) is supplied on
        // loading, which ExpectMatrixRows checks.
        for (int i = 0; i < 12; ++i)
            b.F32(first + float(i));
    }
    // The loop byte lies 12 bytes after the end of the name, behind three floats.
    // WriterWritesTheHandAssembledBytes finds it by that distance, so a change of field order here
    // must be followed there.
    void Clip(const std::string& name, float from, float to, float duration, uint8_t loop)
    {
        Str(name);
        b.F32(from).F32(to).F32(duration).U8(loop);
    }
};

// Vertex i of the fixture: position (i, 10 + i, 20 + i), colour, uv (i / 4, 1).
void Vertex(kit::ByteWriter& b, int i)
{
    // Writes 12 bytes of position, 4 of colour and 8 of texture coordinates, 24 in all. Vertex 3
    // comes out as position (3, 13, 23), colour 0xFF000003 and uv (0.75, 1). Distinct values per
    // vertex and axis make a wrong stride or offset show up.
    b.F32(float(i)).F32(10.0f + i).F32(20.0f + i).U32(0xFF000000u + i).F32(i / 4.0f).F32(1.0f);
}

// Spells the layout out field by field without the model writer, so the loader and the writer can
// each be checked against it. The values differ from field to field where possible, so that
// swapped or skipped fields are noticed.
Fixture HandAssembled()
{
    Fixture f;
    // 1-2. bounding box
    f.Section().b.F32(-1).F32(-2).F32(-3).F32(4).F32(5).F32(6);
    // 3. shader name
    f.Section().Str("glow_fx");
    // 4. vertex format: position, diffuse, one texture set (24 bytes)
    f.Section().b.U32(0x142);
    // 5. 96 vertex bytes = 4 vertices
    f.Section().Count(96);
    // The count before the vertices is in bytes, 4 x 24 = 96, whereas the count of the next
    // section is in indices.
    for (int i = 0; i < 4; ++i)
        Vertex(f.b, i);
    // 6. indices
    f.Section().Count(6);
    for (uint16_t i : {0, 1, 2, 2, 3, 0})
        f.b.U16(i);
    // 7. materials: one
    f.Section().Count(1);
    f.b.U32(0).U32(2);                 // first index, triangle count
    // A key set has no count for its key arrays: four always follow, each with its own count, so
    // the empty arrays 1 and 3 still take four bytes.
    f.Count(1);                        // key sets
    f.Count(1);                        //   key array 0: one key
    // One key is four floats, three for value and the last for extra.
    f.b.F32(1).F32(2).F32(3).F32(4);
    f.Count(0);                        //   key array 1
    f.Count(2);                        //   key array 2: two keys
    f.b.F32(5).F32(6).F32(7).F32(8).F32(9).F32(10).F32(11).F32(12);
    f.Count(0);                        //   key array 3
    f.Count(2);                        // index list
    // 70000 does not fit in 16 bits, so the reader test fails if this list is read with the width
    // of the vertex indices.
    f.b.U32(7).U32(70000);
    f.Count(1);                        // matrices: rows 1..12
    f.Matrix(1);
    f.Count(3);                        // texture names
    // The name keeps its folder, capitals and extension in the file and in the loaded model.
    // Reducing it to a resource key is left to the material controller.
    f.Str("dir/Wood.PNG");
    f.Str("");
    f.Str("rock");
    // 8. bone names
    f.Section().Count(2);
    f.Str("root");
    f.Str("arm");
    // 9. skin records
    f.Section().Count(1);
    f.Str("arm");
    f.Count(2);
    // Each weight is a vertex number followed by its share: vertex 3 at 0.5, then vertex 1 at
    // 0.25. The pairs are deliberately not sorted by vertex.
    f.b.U32(3).F32(0.5f).U32(1).F32(0.25f);
    f.Matrix(13);
    // 10. bone tree: root -> (arm -> hand), leg
    f.Section().Count(1);
    f.Str("root");
    f.b.U32(9);
    f.Count(2);
    f.Str("arm");
    f.b.U32(0);
    // The tree is written depth first: the child count comes last in a bone's record and its
    // children follow at once. So "hand" stands between "arm" and "leg", and a reader that ignored
    // this count would take "hand" for the second child of the root.
    f.Count(1);
    f.Str("hand");
    f.b.U32(7);
    f.Count(0);
    f.Str("leg");
    f.b.U32(1);
    f.Count(0);
    // 11. skeletal clips: "wave" twice (the first stays), "bow"
    f.Section().Count(3);
    f.Str("wave");
    f.Str("first");
    f.b.F32(0).F32(1);
    f.Str("wave");
    f.Str("second");
    f.b.F32(5).F32(6);
    f.Str("bow");
    f.Str("");
    f.b.F32(1).F32(2);
    // 12. skeletal key times
    f.Section().Count(3);
    f.b.F32(0).F32(0.5f).F32(1);
    // 13. bone tracks
    f.Section().Count(1);
    f.Str("arm");
    f.Count(1);
    f.b.F32(1).F32(1).F32(1);
    f.Count(2);
    // Rotations are stored x, y, z, w. The first key (0, 0, 0, 1) is the identity, which would
    // read as a half turn if w were taken first.
    f.b.F32(0).F32(0).F32(0).F32(1).F32(0.5f).F32(0.5f).F32(0.5f).F32(0.5f);
    f.Count(1);
    f.b.F32(1).F32(2).F32(3);
    // 14. morph channels: texture set 0, two keys of four values
    f.Section().Count(1);
    f.b.U32(3);
    f.Count(2);
    for (int key = 0; key < 2; ++key) {
        // The value count is repeated for every key. It is 4 here, one value for each vertex of
        // the fixture.
        f.Count(4);
        for (int v = 0; v < 4; ++v)
            f.b.F32(float(key)).F32(float(v)).F32(0);
    }
    // 15. morph key times
    f.Section().Count(2);
    f.b.F32(0).F32(2);
    // 16. morph clips: a loop byte of 2
    f.Section().Count(1);
    f.Clip("open", 0, 2, 0.5f, 2);
    // 17-19. frames
    f.Section().b.F32(0.25f).F32(0.5f).U32(8).U32(4);
    // 20. texture clips: "idle" twice (the first stays), "run" looping
    f.Section().Count(3);
    f.Clip("idle", 0, 3, 1, 0);
    f.Clip("idle", 4, 7, 2, 1);
    f.Clip("run", 0, 7, 0.8f, 1);
    return f;
}

// Loads from memory under the name "fixture", which the log lines of a refused file carry and the
// tests below search for. The stream is given a pointer into bytes, so the string has to live
// until Load returns, as a reference parameter does.
bool LoadBytes(cModel& model, const std::string& bytes)
{
    cMemoryStream stream(bytes.data(), uint32_t(bytes.size()));
    return model.Load(stream, "fixture");
}

// Checks twelve consecutive numbers laid out by rows, and the implied last column. With first =
// 13, row 2 and column 1 must hold 13 + 2 * 3 + 1 = 20. Small whole numbers are exact in a float,
// so plain equality is enough.
void ExpectMatrixRows(const matrix& m, float first)
{
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 3; ++column)
            EXPECT_EQ(m(row, column), first + float(row * 3 + column)) << row << "," << column;
        EXPECT_EQ(m(row, 3), row == 3 ? 1.0f : 0.0f) << row;
    }
}

using ModelFile = NullGraphicsTest;

TEST_F(ModelFile, HandAssembledFileReadsFieldForField)
{
    const Fixture f = HandAssembled();
    cModel model;
    ASSERT_TRUE(LoadBytes(model, f.b.Text()));

    const cBoundingBox& box = model.GetBoundingBox();
    EXPECT_EQ(box.minimum, vector3(-1, -2, -3));
    EXPECT_EQ(box.maximum, vector3(4, 5, 6));
    EXPECT_EQ(model.GetShaderName(), "glow_fx");
    EXPECT_EQ(model.GetVertexFormat(), 0x142u);
    EXPECT_EQ(model.GetVertexSize(), 24u);
    ASSERT_EQ(model.GetVertexData().size(), 96u);
    EXPECT_EQ(model.GetVertexCount(), 4u);
    float third[6];
    // Copies the position of vertex 3, which starts at byte 72; only the first three floats of the
    // array are filled. The copy avoids reading floats through a byte pointer. Its z must be 20 +
    // 3 = 23.
    std::memcpy(third, model.GetVertexData().data() + 3 * 24, 12);
    EXPECT_EQ(third[0], 3.0f);
    EXPECT_EQ(third[2], 23.0f);
    EXPECT_EQ(model.GetIndices(), (std::vector<uint16_t>{0, 1, 2, 2, 3, 0}));

    ASSERT_EQ(model.GetMaterials().size(), 1u);
    const ModelMaterial& m = model.GetMaterials()[0];
    EXPECT_EQ(m.firstIndex, 0u);
    EXPECT_EQ(m.triangleCount, 2u);
    ASSERT_EQ(m.keySets.size(), 1u);
    ASSERT_EQ(m.keySets[0].keys[0].size(), 1u);
    EXPECT_EQ(m.keySets[0].keys[0][0].value[2], 3.0f);
    EXPECT_EQ(m.keySets[0].keys[0][0].extra, 4.0f);
    EXPECT_TRUE(m.keySets[0].keys[1].empty());
    ASSERT_EQ(m.keySets[0].keys[2].size(), 2u);
    EXPECT_EQ(m.keySets[0].keys[2][1].value[0], 9.0f);
    EXPECT_EQ(m.keySets[0].keys[2][1].extra, 12.0f);
    EXPECT_TRUE(m.keySets[0].keys[3].empty());
    EXPECT_EQ(m.indexList, (std::vector<uint32_t>{7, 70000}));
    ASSERT_EQ(m.matrices.size(), 1u);
    ExpectMatrixRows(m.matrices[0], 1);
    EXPECT_EQ(m.textureNames, (std::vector<std::string>{"dir/Wood.PNG", "", "rock"}));

    EXPECT_EQ(model.GetBoneNames(), (std::vector<std::string>{"root", "arm"}));
    ASSERT_EQ(model.GetSkins().size(), 1u);
    const SkinRecord& skin = model.GetSkins()[0];
    EXPECT_EQ(skin.boneName, "arm");
    ASSERT_EQ(skin.weights.size(), 2u);
    EXPECT_EQ(skin.weights[1].vertex, 1u);
    EXPECT_EQ(skin.weights[1].weight, 0.25f);
    ExpectMatrixRows(skin.offset, 13);

    // Three levels, every child count honoured, children in file order.
    ASSERT_EQ(model.GetBoneTree().size(), 1u);
    const BoneRecord& root = model.GetBoneTree()[0];
    EXPECT_EQ(root.name, "root");
    EXPECT_EQ(root.skinIndex, 9u);
    ASSERT_EQ(root.children.size(), 2u);
    EXPECT_EQ(root.children[0].name, "arm");
    EXPECT_EQ(root.children[1].name, "leg");
    EXPECT_EQ(root.children[1].skinIndex, 1u);
    ASSERT_EQ(root.children[0].children.size(), 1u);
    EXPECT_EQ(root.children[0].children[0].name, "hand");
    EXPECT_EQ(root.children[0].children[0].skinIndex, 7u);
    EXPECT_TRUE(root.children[0].children[0].children.empty());

    // The file holds three clips, but the table is keyed by name and the second "wave" is dropped.
    // Parameter name, start and end must all come from the first one, not be mixed.
    ASSERT_EQ(model.GetSkeletalClips().size(), 2u);
    const SkeletalClip& wave = model.GetSkeletalClips().at("wave");
    EXPECT_EQ(wave.parameterName, "first");
    EXPECT_EQ(wave.start, 0.0f);
    EXPECT_EQ(wave.end, 1.0f);
    EXPECT_EQ(model.GetSkeletalClips().at("bow").end, 2.0f);
    EXPECT_EQ(model.GetSkeletalKeyTimes(), (std::vector<float>{0, 0.5f, 1}));
    ASSERT_EQ(model.GetBoneTracks().size(), 1u);
    const BoneTrack& track = model.GetBoneTracks()[0];
    EXPECT_EQ(track.boneName, "arm");
    ASSERT_EQ(track.scaleKeys.size(), 1u);
    ASSERT_EQ(track.rotationKeys.size(), 2u);
    EXPECT_EQ(track.rotationKeys[0].w, 1.0f);
    EXPECT_EQ(track.rotationKeys[1].x, 0.5f);
    ASSERT_EQ(track.translationKeys.size(), 1u);
    EXPECT_EQ(track.translationKeys[0], vector3(1, 2, 3));

    ASSERT_EQ(model.GetMorphChannels().size(), 1u);
    const MorphChannel& channel = model.GetMorphChannels()[0];
    EXPECT_EQ(channel.component, 3u);
    ASSERT_EQ(channel.keys.size(), 2u);
    ASSERT_EQ(channel.keys[1].size(), 4u);
    // The fixture writes value v of a key as (key, v, 0), so key 1, value 2 is (1, 2, 0).
    EXPECT_EQ(channel.keys[1][2], vector3(1, 2, 0));
    EXPECT_EQ(model.GetMorphKeyTimes(), (std::vector<float>{0, 2}));
    ASSERT_EQ(model.GetMorphClips().size(), 1u);
    const AnimationClip& open = model.GetMorphClips().at("open");
    EXPECT_EQ(open.to, 2.0f);
    EXPECT_EQ(open.duration, 0.5f);
    EXPECT_TRUE(open.loop);  // a loop byte of 2

    const TextureFrameTable& frames = model.GetTextureFrames();
    EXPECT_EQ(frames.frameWidth, 0.25f);
    EXPECT_EQ(frames.frameHeight, 0.5f);
    EXPECT_EQ(frames.frameCount, 8u);
    EXPECT_EQ(frames.columns, 4u);
    ASSERT_EQ(frames.clips.size(), 2u);
    const AnimationClip& idle = frames.clips.at("idle");
    EXPECT_EQ(idle.from, 0.0f);
    EXPECT_EQ(idle.to, 3.0f);
    EXPECT_EQ(idle.duration, 1.0f);
    EXPECT_FALSE(idle.loop);
    EXPECT_TRUE(frames.clips.at("run").loop);

    // The buffers: 6 indices, 4 vertices of 24 bytes.
    EXPECT_EQ(model.GetIndexBuffer().GetCount(), 6u);
    EXPECT_EQ(model.GetVertexBuffer().GetFVF(), 0x142u);
    EXPECT_EQ(model.GetVertexBuffer().GetStride(), 24u);
    EXPECT_EQ(model.GetVertexBuffer().GetCount(), 4u);
}

TEST_F(ModelFile, NewModelHasTheEmptyBox)
{
    cModel model;
    // Minimum above maximum marks a box that holds nothing. The test of cut files below relies on
    // this value to see that no box was kept.
    EXPECT_EQ(model.GetBoundingBox().minimum, vector3(FLT_MAX, FLT_MAX, FLT_MAX));
    EXPECT_EQ(model.GetBoundingBox().maximum, vector3(-FLT_MAX, -FLT_MAX, -FLT_MAX));
    EXPECT_EQ(model.GetVertexCount(), 0u);
}

TEST_F(ModelFile, FilesCutShortAnywhereLoadNothing)
{
    const Fixture f = HandAssembled();
    // One entry for each Section call of the fixture; a section added without one would go uncut
    // at its boundary.
    ASSERT_EQ(f.sections.size(), 17u);
    LogLines log;
    std::vector<size_t> cuts = f.sections;  // every section boundary...
    // A step of 7 drifts against the four-byte fields, so the cuts fall on the first, second,
    // third and fourth byte of fields in turn. Offset 0, the empty file, is in the list twice,
    // which does no harm because each cut is loaded and counted on its own.
    for (size_t n = 0; n < f.b.Size(); n += 7)  // ... and cuts inside the sections
        cuts.push_back(n);
    // Leaves out just the last byte, the loop flag of the clip "run". Everything before it is
    // complete, and still nothing may be kept.
    cuts.push_back(f.b.Size() - 1);
    for (size_t cut : cuts) {
        cModel model;
        EXPECT_FALSE(LoadBytes(model, f.b.Text().substr(0, cut))) << "cut at " << cut;
        EXPECT_TRUE(model.GetVertexData().empty()) << cut;
        EXPECT_TRUE(model.GetMaterials().empty()) << cut;
        EXPECT_TRUE(model.GetBoneTree().empty()) << cut;
        EXPECT_TRUE(model.GetTextureFrames().clips.empty()) << cut;
        EXPECT_EQ(model.GetVertexBuffer().GetCount(), 0u) << cut;
        // The box is the first thing in the file and is read in full for nearly every cut. Finding
        // the empty box here shows that a failed load leaves no early sections behind.
        EXPECT_EQ(model.GetBoundingBox().minimum.x, FLT_MAX) << cut;
    }
    EXPECT_EQ(log.Count("Model fixture refused: "), int(cuts.size()));
    // A cut is reported in one of two ways: a count that promises more than is left "runs past the
    // end", any other field "ends inside". Together they must account for every cut.
    EXPECT_EQ(log.Count("ends inside"), int(cuts.size()) - log.Count("runs past the end"));
}

TEST_F(ModelFile, HugeCountsAreRefusedBeforeAnythingIsAllocated)
{
    const Fixture f = HandAssembled();
    ASSERT_GT(f.counts.size(), 40u);
    LogLines log;
    for (size_t at : f.counts) {
        std::string bytes = f.b.Text();
        // Replaces the count in a fresh copy without changing the length, so the other offsets
        // stay valid and just one count is wrong per load.
        bytes.replace(at, 4, std::string(4, '\xFF'));
        cModel model;
        // Reset after the damaged copy is made, so that only what the load itself allocates is
        // measured. Without an active probe the refusal is still checked, but not the size.
        modeltest::ResetLargestAllocation();
        EXPECT_FALSE(LoadBytes(model, bytes)) << "count at " << at;
        if (modeltest::AllocationProbeActive()) {
            EXPECT_LT(modeltest::LargestAllocation(), 64u * 1024) << "count at " << at;
        }
        EXPECT_TRUE(model.GetMaterials().empty());
    }
    // Every count must be refused by the check against the bytes left, not by a later read that
    // fails.
    EXPECT_EQ(log.Count("runs past the end"), int(f.counts.size()));
}

// A damaged model of 96 KB: bones nested as deep as allowed, each level's
// bone count as large as the bytes left allow, then zeros, which read as
// empty bones. What reading it holds at once must stay in proportion to
// the file, however many levels are open.
TEST_F(ModelFile, NestedBoneCountsHoldMemoryInProportionToTheFile)
{
    constexpr size_t kSize = 96 * 1024;
    // The smallest bone is an empty name, a skin index and a child count, four bytes each.
    constexpr size_t kMinBoneBytes = 12;
    kit::ByteWriter b;
    for (int i = 0; i < 6; ++i)
        b.F32(0);  // box
    b.Str("").U32(0).U32(0).U32(0).U32(0).U32(0).U32(0);  // shader .. skins: all empty
    // Each round writes a bone count and then the name and skin index of the first bone; the count
    // of the next round serves as that bone's child count, which opens a level. The 4 is the count
    // itself. In the first round 52 bytes are written, so the count is (98304 - 52 - 4) / 12 =
    // 8187, which a check against the bytes left has to accept.
    for (uint32_t depth = 0; depth < cModel::kMaxBoneDepth; ++depth)
        b.U32(uint32_t((kSize - b.Size() - 4) / kMinBoneBytes)).Str("").U32(0);
    // The sizes are unsigned, so the padding below would wrap to a huge length if the levels had
    // already filled the file.
    ASSERT_LT(b.Size(), kSize);
    b.Raw(std::string(kSize - b.Size(), '\0'));

    LogLines log;
    cModel model;
    ResetLargestAllocation();
    EXPECT_FALSE(LoadBytes(model, b.Text()));
    if (AllocationProbeActive()) {
        EXPECT_LT(alloc_probe::Peak(), alloc_probe::kHeldPerFileByte * kSize) << alloc_probe::Peak() << " bytes held";
    }
    EXPECT_TRUE(model.GetBoneTree().empty());
    // No single count is too large for the bytes after it, but all the levels together ask for
    // more bones than the file holds. The load must therefore end by running out of data, and say
    // so once.
    EXPECT_EQ(log.Count("ends inside"), 1) << log.All();
}

TEST_F(ModelFile, IndicesAndMaterialRangesMustStayInside)
{
    struct Case {
        const char* what;
        std::vector<uint16_t> indices;
        uint32_t first, triangles;
        bool loads;
        const char* log;
    };
    // The rows sit on both sides of each limit. Starting at 3, two triangles need indices up to 9
    // of 6. Starting at 0xFFFFFFFF, one triangle ends at 2 when added in 32 bits, which would look
    // valid. Starting at 6 with no triangles touches nothing and loads. In "index 4 (4)" the first
    // number is the position and the second the value.
    const Case cases[] = {
        {"valid", {0, 1, 2, 2, 3, 0}, 0, 2, true, nullptr},
        {"index at the vertex count", {0, 1, 2, 2, 4, 0}, 0, 2, false, "index 4 (4) is not below the vertex count 4"},
        {"index far past", {0, 1, 2, 2, 3, 60000}, 0, 2, false, "(60000) is not below"},
        {"range past the indices", {0, 1, 2, 2, 3, 0}, 3, 2, false, "material 0 draws past the 6 indices"},
        {"range that wraps", {0, 1, 2, 2, 3, 0}, 0xFFFFFFFFu, 1, false, "draws past"},
        {"empty range at the end", {0, 1, 2, 2, 3, 0}, 6, 0, true, nullptr},
    };
    for (const Case& c : cases) {
        contentgen::ModelDesc desc = contentgen::TexturedQuad(0, 0, 1, 1, 0, {});
        desc.indices = c.indices;
        desc.materials[0].firstIndex = c.first;
        desc.materials[0].triangleCount = c.triangles;
        LogLines log;
        cModel model;
        EXPECT_EQ(LoadBytes(model, contentgen::WriteModel(desc)), c.loads) << c.what;
        if (c.log) {
            EXPECT_EQ(log.Count(c.log), 1) << c.what << ": " << log.All();
            EXPECT_TRUE(model.GetIndices().empty()) << c.what;
            EXPECT_EQ(model.GetIndexBuffer().GetCount(), 0u) << c.what;
        }
    }
}

TEST_F(ModelFile, VertexFormatWithoutSizeNeverDivides)
{
    contentgen::ModelDesc desc;
    desc.vertexFormat = 0;  // no size
    desc.vertexData.assign(96, 0);
    cModel plain;
    ASSERT_TRUE(LoadBytes(plain, contentgen::WriteModel(desc)));
    // The 96 bytes are there, but with a vertex size of 0 they make no vertices. The count has to
    // be set to 0 rather than worked out as 96 / 0, and the load still succeeds.
    EXPECT_EQ(plain.GetVertexSize(), 0u);
    EXPECT_EQ(plain.GetVertexCount(), 0u);
    EXPECT_EQ(plain.GetVertexBuffer().GetCount(), 0u);

    // With indices there is no vertex for them to name.
    desc.indices = {0, 0, 0};
    LogLines log;
    cModel indexed;
    EXPECT_FALSE(LoadBytes(indexed, contentgen::WriteModel(desc)));
    // All three indices are out of range, yet one line is logged: the check stops at the first.
    EXPECT_EQ(log.Count("is not below the vertex count 0"), 1);
}

TEST_F(ModelFile, BoneTreeNestedTooDeepIsRefused)
{
    // Builds a chain of exactly depth bones; the loop starts at 1 because the root already counts.
    // The pointer stays valid while it walks down, since only the child list of the current bone
    // is resized, never the list the bone itself lives in.
    auto nested = [](uint32_t depth) {
        contentgen::ModelDesc desc;
        desc.boneTree.resize(1);
        BoneRecord* bone = &desc.boneTree[0];
        for (uint32_t i = 1; i < depth; ++i) {
            bone->name = "b" + std::to_string(i);
            bone->children.resize(1);
            bone = &bone->children[0];
        }
        return contentgen::WriteModel(desc);
    };
    cModel deepest;
    EXPECT_TRUE(LoadBytes(deepest, nested(cModel::kMaxBoneDepth)));
    LogLines log;
    cModel tooDeep;
    // The limit itself is allowed and one more is not, so an off-by-one in either direction fails
    // this test.
    EXPECT_FALSE(LoadBytes(tooDeep, nested(cModel::kMaxBoneDepth + 1)));
    EXPECT_EQ(log.Count("nested more than"), 1);
}

TEST_F(ModelFile, WriterWritesTheHandAssembledBytes)
{
    contentgen::ModelDesc d;
    d.box = cBoundingBox(-1, -2, -3, 4, 5, 6);
    d.shaderName = "glow_fx";
    d.vertexFormat = 0x142;
    for (int i = 0; i < 4; ++i) {
        kit::ByteWriter v;
        Vertex(v, i);
        // The vertices come from the same helper as in the fixture, so this test compares the
        // layout around them and not two versions of the vertex data.
        d.vertexData.insert(d.vertexData.end(), v.bytes.begin(), v.bytes.end());
    }
    d.indices = {0, 1, 2, 2, 3, 0};
    ModelMaterial m;
    m.triangleCount = 2;
    m.keySets.resize(1);
    m.keySets[0].keys[0] = {{{1, 2, 3}, 4}};
    m.keySets[0].keys[2] = {{{5, 6, 7}, 8}, {{9, 10, 11}, 12}};
    m.indexList = {7, 70000};
    // The fourth column is given here because a matrix has one, but the writer must leave it out:
    // the file has room for twelve floats.
    m.matrices = {matrix(1, 2, 3, 0, 4, 5, 6, 0, 7, 8, 9, 0, 10, 11, 12, 1)};
    m.textureNames = {"dir/Wood.PNG", "", "rock"};
    d.materials = {m};
    d.boneNames = {"root", "arm"};
    SkinRecord skin;
    skin.boneName = "arm";
    skin.weights = {{3, 0.5f}, {1, 0.25f}};
    skin.offset = matrix(13, 14, 15, 0, 16, 17, 18, 0, 19, 20, 21, 0, 22, 23, 24, 1);
    d.skins = {skin};
    BoneRecord root, arm, palm, leg;
    root.name = "root";
    root.skinIndex = 9;
    arm.name = "arm";
    palm.name = "hand";
    palm.skinIndex = 7;
    leg.name = "leg";
    leg.skinIndex = 1;
    // Children are held by value, so a bone must be complete before it is put into its parent.
    // Filling in palm after this line would not reach the tree.
    arm.children = {palm};
    root.children = {arm, leg};
    d.boneTree = {root};
    // A list rather than a table, so both "wave" entries reach the file. Dropping the second is
    // the loader's work, not the writer's.
    d.skeletalClips = {{"wave", {"first", 0, 1}}, {"wave", {"second", 5, 6}}, {"bow", {"", 1, 2}}};
    d.skeletalKeyTimes = {0, 0.5f, 1};
    BoneTrack track;
    track.boneName = "arm";
    track.scaleKeys = {{1, 1, 1}};
    track.rotationKeys = {{0, 0, 0, 1}, {0.5f, 0.5f, 0.5f, 0.5f}};
    track.translationKeys = {{1, 2, 3}};
    d.boneTracks = {track};
    MorphChannel channel;
    channel.component = 3;
    for (int key = 0; key < 2; ++key) {
        channel.keys.emplace_back();
        for (int v = 0; v < 4; ++v)
            channel.keys.back().push_back({float(key), float(v), 0});
    }
    d.morphChannels = {channel};
    d.morphKeyTimes = {0, 2};
    d.frameWidth = 0.25f;
    d.frameHeight = 0.5f;
    d.frameCount = 8;
    d.columns = 4;
    d.morphClips = {{"open", {0, 2, 0.5f, true}}};
    d.textureClips = {{"idle", {0, 3, 1, false}}, {"idle", {4, 7, 2, true}}, {"run", {0, 7, 0.8f, true}}};

    const std::string written = contentgen::WriteModel(d);
    std::string hand = HandAssembled().b.Text();
    // The writer stores loop flags as 0 or 1; the fixture's morph clip says 2.
    const size_t loopByte = hand.find("open") + 4 + 12;
    // The offset skips the 4 letters of the name and three floats of 4 bytes. The check stops the
    // test if the layout moved, before the wrong byte is patched.
    ASSERT_EQ(uint8_t(hand[loopByte]), 2u);
    hand[loopByte] = 1;
    EXPECT_EQ(written.size(), hand.size());
    EXPECT_TRUE(written == hand);
}

// ---- The resource kind

TEST_F(ModelFile, ModelResourceLoadsOnFirstReferenceAndUnloadsOnLast)
{
    m_folder.Write("models/Crate.model", HandAssembled().b.Text());
    // The vertex bytes start at offset 43 and end at 139, so a cut at 100 leaves 57 of the 96
    // bytes the count promises.
    m_folder.Write("models/broken.model", HandAssembled().b.Text().substr(0, 100));
    Mount();
    cResourceManager* manager = cResourceManager::GetInstance();

    cModelResource* crate = manager->GetResource<cModelResource>("crate");
    ASSERT_NE(crate, nullptr);
    EXPECT_STREQ(crate->GetTypeName(), "model");
    EXPECT_TRUE(crate->IsCompressible());
    ASSERT_NE(crate->GetModel(), nullptr);
    EXPECT_EQ(crate->GetModel()->GetShaderName(), "glow_fx");
    EXPECT_EQ(manager->GetResource<cModelResource>("crate"), crate);
    EXPECT_EQ(crate->GetRefCount(), 2);
    // The second lookup returned the same object with a second reference. Giving one back must
    // keep the model; giving back the last one frees it, while the resource object stays usable
    // for the calls further down.
    EXPECT_EQ(crate->Release(), 1);
    EXPECT_NE(crate->GetModel(), nullptr);
    EXPECT_EQ(crate->Release(), 0);
    EXPECT_EQ(crate->GetModel(), nullptr);

    LogLines log;
    cModelResource* broken = manager->GetResource<cModelResource>("broken");
    // A file that is found but refused still gives a resource, with a null model and a reference
    // to release. Only a name that is not found gives null.
    ASSERT_NE(broken, nullptr);
    EXPECT_EQ(broken->GetModel(), nullptr);
    EXPECT_EQ(log.Count("Model broken refused"), 1);
    EXPECT_FALSE(broken->Load()) << "a load that failed answers false";
    // Called without a reference, so nothing would unload the model later; the Unload below is its
    // counterpart.
    EXPECT_TRUE(crate->Load());
    crate->Unload();
    broken->Release();

    EXPECT_EQ(manager->GetResource<cModelResource>("missing"), nullptr);
    EXPECT_EQ(log.Count("model[missing] not found"), 1);
}

}  // namespace
