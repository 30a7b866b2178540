#pragma once
// The engine's mesh: the content of one model file ("model" extension, kind
// "model"). One vertex buffer and one 16-bit index buffer split into
// materials, plus the tables of at most one kind of animation (a skeleton
// with bone tracks, morph key frames, or a grid of texture frames).
//
// The file is little-endian and has no header: the fields follow one another
// in the order of the members below (strings and arrays are a u32 count then
// the bytes or elements; a matrix is four rows of three floats, the fourth
// column (0, 0, 0, 1) implied):
//   bounding box minimum, maximum (3 f32 each); shader name; vertex format
//   (u32); vertex bytes; u16 indices; materials; bone names; skin records;
//   bone tree; skeletal clips; skeletal key times; bone tracks; morph
//   channels; morph key times; morph clips; frame width, frame height (f32);
//   frame count, columns (u32); texture clips.
//
// The reader never trusts a count: each is checked against the bytes left
// before anything is allocated, and a model whose indices or material ranges
// reach past its vertices or indices is refused, so a model that loads is
// safe to draw and to pick. The CPU copies of the vertices and indices stay
// for picking and the animators.
//
// Models are loaded on whichever thread first references the resource and
// are only read afterwards.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Singletone.h"
#include "engine/math/Math.h"
#include "engine/math/cBoundingBox.h"
#include "engine/render/cIndexBuffer.h"
#include "engine/render/cVertexBuffer.h"

class cStream;

// One key of a material key set: three floats, then one.
struct MaterialKey {
    float value[3] = {0, 0, 0};
    float extra = 0;
};

// Four key arrays; read and kept, used by nothing.
struct MaterialKeySet {
    std::vector<MaterialKey> keys[4];
};

// A draw range of the model with its textures.
struct ModelMaterial {
    uint32_t firstIndex = 0;
    uint32_t triangleCount = 0;
    std::vector<MaterialKeySet> keySets;   // kept, unused
    std::vector<uint32_t> indexList;       // kept, unused
    std::vector<matrix> matrices;          // copied into the material controllers
    std::vector<std::string> textureNames; // slot i draws on texture stage i
};

// A vertex a bone moves, and how much.
struct SkinWeight {
    uint32_t vertex = 0;
    float weight = 0;
};

// One bone that deforms vertices.
struct SkinRecord {
    std::string boneName;
    std::vector<SkinWeight> weights;
    matrix offset;
};

// A node of the bone tree. The local and world matrices are not stored in
// the file; the skeletal animator sets them in its own copy of the tree.
struct BoneRecord {
    std::string name;
    uint32_t skinIndex = 0;  // a value not below the skin count means none
    matrix local;
    matrix world;
    bool changed = false;
    std::vector<BoneRecord> children;
};

// A named range of the skeletal key-time axis.
struct SkeletalClip {
    std::string parameterName;
    float start = 0;
    float end = 0;
};

// Keys of one bone; key k of each array belongs to skeletal key time k.
struct BoneTrack {
    std::string boneName;
    std::vector<vector3> scaleKeys;
    std::vector<quaternion> rotationKeys;  // x, y, z, w
    std::vector<vector3> translationKeys;
};

// Morph keys of one vertex component: per key, one value per vertex.
struct MorphChannel {
    // 0 position, 1 normal, 2 diffuse colour, 3..10 texture set 0..7.
    uint32_t component = 0;
    std::vector<std::vector<vector3>> keys;
};

// A texture or morph clip: frame numbers (texture) or morph key times.
struct AnimationClip {
    float from = 0;
    float to = 0;
    float duration = 0;  // seconds
    bool loop = false;   // any non-zero byte
};

// The grid of texture frames and its clips.
struct TextureFrameTable {
    float frameWidth = 0;   // texture coordinates of the picture
    float frameHeight = 0;
    uint32_t frameCount = 0;
    uint32_t columns = 0;   // frames per row
    std::map<std::string, AnimationClip> clips;
};

class cModel : public NoCopy {
public:
    // Empty data and buffers; the bounding box is the empty box.
    cModel();
    virtual ~cModel();

    // Reads the file at the stream's position; on success fills the index
    // buffer, then the vertex buffer (its format, then byte count / vertex
    // size vertices) and keeps the bounding box. A file that is cut short,
    // holds a count larger than the bytes left, nests its bone tree too
    // deep, or indexes past its vertices or indices is refused with a
    // logged error: false, and the model stays empty. The name only labels
    // the log line.
    bool Load(cStream& stream, const std::string& name = std::string());

    // Bones nested deeper than this are refused (the tree is read recursively).
    static constexpr uint32_t kMaxBoneDepth = 256;

    const cBoundingBox& GetBoundingBox() const { return m_box; }
    const std::string& GetShaderName() const { return m_shaderName; }
    uint32_t GetVertexFormat() const { return m_vertexFormat; }
    const std::vector<uint8_t>& GetVertexData() const { return m_vertexData; }
    // Bytes per vertex of the format (0 for a format without a size).
    uint32_t GetVertexSize() const { return m_vertexSize; }
    // Byte count / vertex size (0 when the size is 0).
    uint32_t GetVertexCount() const { return m_vertexSize ? uint32_t(m_vertexData.size() / m_vertexSize) : 0; }
    const std::vector<uint16_t>& GetIndices() const { return m_indices; }
    const std::vector<ModelMaterial>& GetMaterials() const { return m_materials; }
    const std::vector<std::string>& GetBoneNames() const { return m_boneNames; }
    const std::vector<SkinRecord>& GetSkins() const { return m_skins; }
    const std::vector<BoneRecord>& GetBoneTree() const { return m_boneTree; }
    const std::map<std::string, SkeletalClip>& GetSkeletalClips() const { return m_skeletalClips; }
    const std::vector<float>& GetSkeletalKeyTimes() const { return m_skeletalKeyTimes; }
    const std::vector<BoneTrack>& GetBoneTracks() const { return m_boneTracks; }
    const std::vector<MorphChannel>& GetMorphChannels() const { return m_morphChannels; }
    const std::vector<float>& GetMorphKeyTimes() const { return m_morphKeyTimes; }
    const std::map<std::string, AnimationClip>& GetMorphClips() const { return m_morphClips; }
    const TextureFrameTable& GetTextureFrames() const { return m_textureFrames; }

    cVertexBuffer& GetVertexBuffer() { return m_vertexBuffer; }
    cIndexBuffer& GetIndexBuffer() { return m_indexBuffer; }

private:
    void Clear();

    cBoundingBox m_box;
    std::string m_shaderName;
    uint32_t m_vertexFormat = 0;
    uint32_t m_vertexSize = 0;
    std::vector<uint8_t> m_vertexData;
    std::vector<uint16_t> m_indices;
    std::vector<ModelMaterial> m_materials;
    std::vector<std::string> m_boneNames;
    std::vector<SkinRecord> m_skins;
    std::vector<BoneRecord> m_boneTree;
    std::map<std::string, SkeletalClip> m_skeletalClips;
    std::vector<float> m_skeletalKeyTimes;
    std::vector<BoneTrack> m_boneTracks;
    std::vector<MorphChannel> m_morphChannels;
    std::vector<float> m_morphKeyTimes;
    std::map<std::string, AnimationClip> m_morphClips;
    TextureFrameTable m_textureFrames;
    cVertexBuffer m_vertexBuffer;
    cIndexBuffer m_indexBuffer;
};
