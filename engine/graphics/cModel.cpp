#include "engine/graphics/cModel.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "engine/core/GccOptimize.h"
#include "engine/core/cLog.h"
#include "engine/core/cStream.h"
#include "platform/gpu/VertexFormat.h"

namespace {

// Arrays of little-endian 16- and 32-bit values are read straight into memory.
static_assert(std::endian::native == std::endian::little);
static_assert(sizeof(vector3) == 12 && sizeof(quaternion) == 16);

// Reads the model file's fields through the stream. Every count is checked
// against the bytes left (at the smallest size its elements can have) before
// anything is sized to it; once a read fails, the reader stays failed and
// every later value reads as zero, so nothing is taken from memory that a
// read did not fill. The first failure is kept for the log.
class ModelReader {
public:
    explicit ModelReader(cStream& stream) : m_stream(stream), m_memory(dynamic_cast<cMemoryStream*>(&stream)) {}

    bool Failed() const { return m_failed; }
    const std::string& Error() const { return m_error; }

    void Fail(const std::string& what)
    {
        if (!m_failed)
            m_error = what;
        m_failed = true;
    }

    void Bytes(void* out, uint32_t n, const char* what)
    {
        if (n == 0)
            return;
        if (m_failed || m_stream.Read(out, n) != n) {
            std::memset(out, 0, n);
            Fail(std::string("the file ends inside ") + what);
        }
    }

    uint32_t U32(const char* what)
    {
        uint8_t b[4];
        Bytes(b, 4, what);
        return LoadLe32(b);
    }

    uint16_t U16(const char* what)
    {
        uint8_t b[2];
        Bytes(b, 2, what);
        return uint16_t(b[0] | b[1] << 8);
    }

    float F32(const char* what)
    {
        const uint32_t bits = U32(what);
        float value;
        std::memcpy(&value, &bits, 4);
        return value;
    }

    uint8_t U8(const char* what)
    {
        uint8_t b = 0;
        Bytes(&b, 1, what);
        return b;
    }

    // A count of elements of at least minSize bytes each; 0 (and failed)
    // when they cannot all be in the bytes left.
    uint32_t Count(uint32_t minSize, const char* what)
    {
        if (m_failed)
            return 0;
        const bool countThere = m_stream.GetBytesLeft() >= 4;
        uint32_t count = 0;
        if (!ReadCount(m_stream, count, minSize)) {
            Fail(std::string(countThere ? "the count of " : "the file ends inside ") + what +
                 (countThere ? " runs past the end" : ""));
            return 0;
        }
        return count;
    }

    std::string String(const char* what)
    {
        const uint32_t n = Count(1, what);
        std::string text(n, '\0');
        Bytes(text.data(), n, what);
        return text;
    }

    // A count, then its elements read one by one by read(element). The list
    // grows as its elements arrive instead of being sized to the count first:
    // a count is checked only against the bytes left, which the elements of
    // every enclosing list share, so sizing each open level of a nested list
    // to its count would hold memory far beyond the file's size.
    template <class T, class ReadOne>
    void List(std::vector<T>& out, uint32_t minSize, const char* what, ReadOne read)
    {
        out.clear();
        const uint32_t n = Count(minSize, what);
        for (uint32_t i = 0; i < n && !m_failed; ++i)
            read(out.emplace_back());
    }

    void StringArray(std::vector<std::string>& out, const char* what)
    {
        List(out, 4, what, [&](std::string& text) { text = String(what); });
    }

    void Vec3(float* v, const char* what)
    {
        for (int i = 0; i < 3; ++i)
            v[i] = F32(what);
    }

    // Four rows of three floats; the fourth column is (0, 0, 0, 1).
    matrix Matrix(const char* what)
    {
        matrix m;
        for (int row = 0; row < 4; ++row) {
            for (int column = 0; column < 3; ++column)
                m(row, column) = F32(what);
            m(row, 3) = row == 3 ? 1.0f : 0.0f;
        }
        return m;
    }

    // ---- Arrays

    void ReadVertexBytes(std::vector<uint8_t>& out) { ReadBulk(out, "the vertex data"); }

    // A count, then that many elements of T read in one piece (straight
    // from the bytes of a memory stream).
    template <class T>
    void ReadBulk(std::vector<T>& out, const char* what)
    {
        const uint32_t n = Count(sizeof(T), what);
        const uint32_t bytes = uint32_t(n * sizeof(T));
        if (m_memory && !m_failed && bytes <= uint32_t(INT32_MAX)) {
            const uint8_t* at = m_memory->GetBuffer() + m_memory->GetPosition();
            if constexpr (sizeof(T) == 1) {
                out.assign(at, at + bytes);
            } else {  // the bytes need not be aligned for T
                out.resize(n);
                if (bytes > 0)
                    std::memcpy(out.data(), at, bytes);
            }
            m_memory->Seek(int32_t(bytes), 1);
            return;
        }
        out.resize(n);
        Bytes(out.data(), bytes, what);
    }

    void ReadIndices16(std::vector<uint16_t>& out) { ReadBulk(out, "the indices"); }
    void ReadFloatArray(std::vector<float>& out, const char* what) { ReadBulk(out, what); }
    void ReadVec3Array(std::vector<vector3>& out, const char* what) { ReadBulk(out, what); }
    void ReadQuaternionArray(std::vector<quaternion>& out, const char* what) { ReadBulk(out, what); }

    void ReadMatrixList(std::vector<matrix>& out, const char* what)
    {
        const uint32_t n = Count(48, what);
        out.resize(n);
        for (uint32_t i = 0; i < n && !m_failed; ++i)
            out[i] = Matrix(what);
    }

    // ---- Records

    void ReadKeySet(MaterialKeySet& set)
    {
        for (auto& keys : set.keys) {
            const uint32_t n = Count(16, "a material key set");
            keys.resize(n);
            for (uint32_t i = 0; i < n && !m_failed; ++i) {
                Vec3(keys[i].value, "a material key set");
                keys[i].extra = F32("a material key set");
            }
        }
    }

    void ReadMaterial(ModelMaterial& m)
    {
        m.firstIndex = U32("a material");
        m.triangleCount = U32("a material");
        List(m.keySets, 16, "the key sets of a material", [&](MaterialKeySet& set) { ReadKeySet(set); });
        const uint32_t list = Count(4, "the index list of a material");
        m.indexList.resize(list);
        for (uint32_t i = 0; i < list && !m_failed; ++i)
            m.indexList[i] = U32("the index list of a material");
        ReadMatrixList(m.matrices, "the matrices of a material");
        StringArray(m.textureNames, "the texture names of a material");
    }

    void ReadSkin(SkinRecord& skin)
    {
        skin.boneName = String("a skin record");
        const uint32_t n = Count(8, "the weights of a skin record");
        skin.weights.resize(n);
        for (uint32_t i = 0; i < n && !m_failed; ++i) {
            skin.weights[i].vertex = U32("the weights of a skin record");
            skin.weights[i].weight = F32("the weights of a skin record");
        }
        skin.offset = Matrix("a skin record");
    }

    // Name, skin index, children; smallest bone: 12 bytes.
    void ReadBones(std::vector<BoneRecord>& out, uint32_t depth)
    {
        List(out, 12, "the bone tree", [&](BoneRecord& bone) {
            if (depth >= cModel::kMaxBoneDepth) {
                Fail("the bone tree is nested more than " + std::to_string(cModel::kMaxBoneDepth) + " levels deep");
                return;
            }
            bone.name = String("the bone tree");
            bone.skinIndex = U32("the bone tree");
            ReadBones(bone.children, depth + 1);
        });
    }

    void ReadTrack(BoneTrack& track)
    {
        track.boneName = String("a bone track");
        ReadVec3Array(track.scaleKeys, "the scale keys of a bone track");
        ReadQuaternionArray(track.rotationKeys, "the rotation keys of a bone track");
        ReadVec3Array(track.translationKeys, "the translation keys of a bone track");
    }

    void ReadMorphChannel(MorphChannel& channel)
    {
        channel.component = U32("a morph channel");
        List(channel.keys, 4, "the keys of a morph channel",
             [&](std::vector<vector3>& values) { ReadVec3Array(values, "the values of a morph key"); });
    }

    AnimationClip ReadClip(const char* what)
    {
        AnimationClip clip;
        clip.from = F32(what);
        clip.to = F32(what);
        clip.duration = F32(what);
        clip.loop = U8(what) != 0;
        return clip;
    }

    // Name and clip; the table is emptied first and the first of two equal names stays.
    void ReadClipTable(std::map<std::string, AnimationClip>& table, const char* what)
    {
        table.clear();
        const uint32_t n = Count(17, what);
        for (uint32_t i = 0; i < n && !m_failed; ++i) {
            std::string name = String(what);
            AnimationClip clip = ReadClip(what);
            if (!m_failed)
                table.emplace(std::move(name), clip);
        }
    }

    void ReadSkeletalClips(std::map<std::string, SkeletalClip>& table)
    {
        table.clear();
        const uint32_t n = Count(16, "the skeletal clips");
        for (uint32_t i = 0; i < n && !m_failed; ++i) {
            std::string name = String("the skeletal clips");
            SkeletalClip clip;
            clip.parameterName = String("the skeletal clips");
            clip.start = F32("the skeletal clips");
            clip.end = F32("the skeletal clips");
            if (!m_failed)
                table.emplace(std::move(name), std::move(clip));
        }
    }

private:
    cStream& m_stream;
    cMemoryStream* m_memory;
    bool m_failed = false;
    std::string m_error;
};

// The largest of the indices, 16 lanes at a time (the compiler turns the
// inner loop into vector instructions).
[[RQX_GCC_OPTIMIZE("tree-vectorize")]] uint16_t LargestIndex(const std::vector<uint16_t>& indices)
{
    uint16_t lanes[16] = {};
    const uint16_t* p = indices.data();
    const size_t n = indices.size();
    size_t i = 0;
    for (; i + 16 <= n; i += 16)
        for (int k = 0; k < 16; ++k)
            lanes[k] = p[i + k] > lanes[k] ? p[i + k] : lanes[k];
    uint16_t largest = 0;
    for (; i < n; ++i)
        largest = p[i] > largest ? p[i] : largest;
    for (uint16_t lane : lanes)
        largest = lane > largest ? lane : largest;
    return largest;
}

}  // namespace

cModel::cModel() = default;

cModel::~cModel() = default;

void cModel::Clear()
{
    m_box = cBoundingBox();
    m_shaderName.clear();
    m_vertexFormat = 0;
    m_vertexSize = 0;
    m_vertexData = {};
    m_indices = {};
    m_materials = {};
    m_boneNames = {};
    m_skins = {};
    m_boneTree = {};
    m_skeletalClips.clear();
    m_skeletalKeyTimes = {};
    m_boneTracks = {};
    m_morphChannels = {};
    m_morphKeyTimes = {};
    m_morphClips.clear();
    m_textureFrames = TextureFrameTable();
}

bool cModel::Load(cStream& stream, const std::string& name)
{
    Clear();
    ModelReader r(stream);
    float box[6];
    for (float& f : box)
        f = r.F32("the bounding box");
    m_shaderName = r.String("the shader name");
    m_vertexFormat = r.U32("the vertex format");
    r.ReadVertexBytes(m_vertexData);
    r.ReadIndices16(m_indices);

    r.List(m_materials, 24, "the materials", [&](ModelMaterial& m) { r.ReadMaterial(m); });

    r.StringArray(m_boneNames, "the bone names");
    r.List(m_skins, 56, "the skin records", [&](SkinRecord& skin) { r.ReadSkin(skin); });
    r.ReadBones(m_boneTree, 0);
    r.ReadSkeletalClips(m_skeletalClips);
    r.ReadFloatArray(m_skeletalKeyTimes, "the skeletal key times");
    r.List(m_boneTracks, 16, "the bone tracks", [&](BoneTrack& track) { r.ReadTrack(track); });

    r.List(m_morphChannels, 8, "the morph channels", [&](MorphChannel& channel) { r.ReadMorphChannel(channel); });
    r.ReadFloatArray(m_morphKeyTimes, "the morph key times");
    r.ReadClipTable(m_morphClips, "the morph clips");

    m_textureFrames.frameWidth = r.F32("the texture frames");
    m_textureFrames.frameHeight = r.F32("the texture frames");
    m_textureFrames.frameCount = r.U32("the texture frames");
    m_textureFrames.columns = r.U32("the texture frames");
    r.ReadClipTable(m_textureFrames.clips, "the texture clips");

    // What drawing and picking rely on: every index names a vertex, and
    // every material's triangles lie inside the indices.
    m_vertexSize = platform::gpu::GetFvfVertexSize(m_vertexFormat);
    if (!r.Failed() && !m_indices.empty()) {
        const uint32_t vertexCount = GetVertexCount();
        // The largest index first (a loop without exits, which the compiler
        // vectorizes), the culprit only on failure.
        if (LargestIndex(m_indices) >= vertexCount) {
            const auto bad = std::find_if(m_indices.begin(), m_indices.end(),
                                          [vertexCount](uint16_t i) { return i >= vertexCount; });
            r.Fail("index " + std::to_string(bad - m_indices.begin()) + " (" + std::to_string(*bad) +
                   ") is not below the vertex count " + std::to_string(vertexCount));
        }
    }
    for (size_t i = 0; i < m_materials.size() && !r.Failed(); ++i) {
        const ModelMaterial& m = m_materials[i];
        if (uint64_t(m.firstIndex) + 3 * uint64_t(m.triangleCount) > m_indices.size())
            r.Fail("material " + std::to_string(i) + " draws past the " + std::to_string(m_indices.size()) +
                   " indices");
    }
    if (r.Failed()) {
        LOG_ERROR("Model %s refused: %s", name.c_str(), r.Error().c_str());
        Clear();
        return false;
    }

    m_indexBuffer.SetData(m_indices.data(), uint32_t(m_indices.size()));
    m_vertexBuffer.SetFVF(m_vertexFormat);
    m_vertexBuffer.Create(m_vertexData.data(), GetVertexCount());  // exactly: written once, never grown
    std::memcpy(static_cast<float*>(m_box), box, sizeof box);
    return true;
}
