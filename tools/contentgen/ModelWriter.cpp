#include "tools/contentgen/ModelWriter.h"

#include <cstring>

namespace contentgen {

namespace {

class Out {
public:
    void U8(uint8_t v) { m_bytes.push_back(char(v)); }
    void U16(uint16_t v)
    {
        U8(uint8_t(v));
        U8(uint8_t(v >> 8));
    }
    void U32(uint32_t v)
    {
        for (int i = 0; i < 4; ++i)
            U8(uint8_t(v >> (8 * i)));
    }
    void F32(float f)
    {
        uint32_t bits;
        std::memcpy(&bits, &f, 4);
        U32(bits);
    }
    void Count(size_t n) { U32(uint32_t(n)); }
    void String(const std::string& s)
    {
        Count(s.size());
        m_bytes += s;
    }
    void Vec3(const float* v)
    {
        F32(v[0]);
        F32(v[1]);
        F32(v[2]);
    }
    // Four rows of three floats.
    void Matrix(const matrix& m)
    {
        for (int row = 0; row < 4; ++row)
            for (int column = 0; column < 3; ++column)
                F32(m(row, column));
    }
    void Floats(const std::vector<float>& list)
    {
        Count(list.size());
        for (float f : list)
            F32(f);
    }
    void Vec3s(const std::vector<vector3>& list)
    {
        Count(list.size());
        for (const vector3& v : list)
            Vec3(v);
    }
    void Clips(const std::vector<std::pair<std::string, AnimationClip>>& clips)
    {
        Count(clips.size());
        for (const auto& [name, clip] : clips) {
            String(name);
            F32(clip.from);
            F32(clip.to);
            F32(clip.duration);
            U8(clip.loop ? 1 : 0);
        }
    }
    void Bones(const std::vector<BoneRecord>& bones)
    {
        Count(bones.size());
        for (const BoneRecord& bone : bones) {
            String(bone.name);
            U32(bone.skinIndex);
            Bones(bone.children);
        }
    }
    std::string& Bytes() { return m_bytes; }

private:
    std::string m_bytes;
};

}  // namespace

std::string WriteModel(const ModelDesc& m)
{
    Out out;
    out.Vec3(m.box.minimum);
    out.Vec3(m.box.maximum);
    out.String(m.shaderName);
    out.U32(m.vertexFormat);
    out.Count(m.vertexData.size());
    out.Bytes().append(reinterpret_cast<const char*>(m.vertexData.data()), m.vertexData.size());
    out.Count(m.indices.size());
    for (uint16_t i : m.indices)
        out.U16(i);

    out.Count(m.materials.size());
    for (const ModelMaterial& material : m.materials) {
        out.U32(material.firstIndex);
        out.U32(material.triangleCount);
        out.Count(material.keySets.size());
        for (const MaterialKeySet& set : material.keySets)
            for (const auto& keys : set.keys) {
                out.Count(keys.size());
                for (const MaterialKey& key : keys) {
                    out.Vec3(key.value);
                    out.F32(key.extra);
                }
            }
        out.Count(material.indexList.size());
        for (uint32_t i : material.indexList)
            out.U32(i);
        out.Count(material.matrices.size());
        for (const matrix& mat : material.matrices)
            out.Matrix(mat);
        out.Count(material.textureNames.size());
        for (const std::string& name : material.textureNames)
            out.String(name);
    }

    out.Count(m.boneNames.size());
    for (const std::string& name : m.boneNames)
        out.String(name);
    out.Count(m.skins.size());
    for (const SkinRecord& skin : m.skins) {
        out.String(skin.boneName);
        out.Count(skin.weights.size());
        for (const SkinWeight& w : skin.weights) {
            out.U32(w.vertex);
            out.F32(w.weight);
        }
        out.Matrix(skin.offset);
    }
    out.Bones(m.boneTree);
    out.Count(m.skeletalClips.size());
    for (const auto& [name, clip] : m.skeletalClips) {
        out.String(name);
        out.String(clip.parameterName);
        out.F32(clip.start);
        out.F32(clip.end);
    }
    out.Floats(m.skeletalKeyTimes);
    out.Count(m.boneTracks.size());
    for (const BoneTrack& track : m.boneTracks) {
        out.String(track.boneName);
        out.Vec3s(track.scaleKeys);
        out.Count(track.rotationKeys.size());
        for (const quaternion& q : track.rotationKeys) {
            out.F32(q.x);
            out.F32(q.y);
            out.F32(q.z);
            out.F32(q.w);
        }
        out.Vec3s(track.translationKeys);
    }

    out.Count(m.morphChannels.size());
    for (const MorphChannel& channel : m.morphChannels) {
        out.U32(channel.component);
        out.Count(channel.keys.size());
        for (const auto& key : channel.keys)
            out.Vec3s(key);
    }
    out.Floats(m.morphKeyTimes);
    out.Clips(m.morphClips);

    out.F32(m.frameWidth);
    out.F32(m.frameHeight);
    out.U32(m.frameCount);
    out.U32(m.columns);
    out.Clips(m.textureClips);
    return std::move(out.Bytes());
}

void AppendVertices(ModelDesc& model, const std::vector<TexturedVertex>& vertices)
{
    const auto* bytes = reinterpret_cast<const uint8_t*>(vertices.data());
    model.vertexData.insert(model.vertexData.end(), bytes, bytes + vertices.size() * sizeof(TexturedVertex));
}

namespace {

// The quad of TexturedQuad whose texture coordinates reach (cu, cv) at the far corner.
ModelDesc Quad(float x0, float y0, float x1, float y1, float z, float cu, float cv,
               const std::vector<std::string>& textures)
{
    ModelDesc m;
    m.box = cBoundingBox(x0, y0, z, x1, y1, z);
    m.vertexFormat = kTexturedVertexFormat;
    AppendVertices(m, {{x0, y0, z, 0xFFFFFFFF, 0, cv},
                       {x0, y1, z, 0xFFFFFFFF, 0, 0},
                       {x1, y1, z, 0xFFFFFFFF, cu, 0},
                       {x1, y0, z, 0xFFFFFFFF, cu, cv}});
    m.indices = {0, 1, 2, 2, 3, 0};
    ModelMaterial material;
    material.firstIndex = 0;
    material.triangleCount = 2;
    material.textureNames = textures;
    m.materials.push_back(material);
    return m;
}

}

ModelDesc TexturedQuad(float x0, float y0, float x1, float y1, float z, const std::vector<std::string>& textures)
{
    return Quad(x0, y0, x1, y1, z, 1, 1, textures);
}

ModelDesc CellQuad(float w, float h, float cu, float cv, const std::string& texture)
{
    return Quad(0, 0, w, h, 0, cu, cv, {texture});
}

ModelDesc ScreenPage(const std::vector<std::pair<std::string, AnimationClip>>& clips)
{
    ModelDesc m = TexturedQuad(0, 0, 1024, 768, 0, {""});
    m.frameWidth = 1;
    m.frameHeight = 1;
    m.frameCount = 1;
    m.columns = 1;
    m.textureClips = clips;
    return m;
}

}
