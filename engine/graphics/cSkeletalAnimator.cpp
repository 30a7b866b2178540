/*
 * Plays skeletal clips on a private copy of a model's bone tree and deforms the model's vertices
 * with the result. Build must come first: it copies the tree, makes one set per clip and turns the
 * skin weights into per-vertex lists. Each Update then advances the sets on the tracks, lets them
 * write local bone matrices, combines these into world and skin matrices, and moves the vertices
 * itself when the owner has no working effect. Sets, channels and bindings hold raw pointers into
 * the tree, so replacing it means rebuilding them.
 */
#include "engine/graphics/cSkeletalAnimator.h"

#include <algorithm>
#include <cstring>
#include <string_view>
#include <unordered_map>

#include "engine/graphics/cModel.h"
#include "engine/graphics/cModelControllerBase.h"
#include "engine/render/cVertexBuffer.h"
#include "engine/render/shader/cShaderEffect.h"

// ---- Bone tree helpers

void ResetBoneMatrices(BoneRecord& bone)
{
    // World matrices stay stale until UpdateBoneWorld runs, as ResetTree does next.
    bone.local = IdentityMatrix;
    for (BoneRecord& child : bone.children)
        ResetBoneMatrices(child);
}

void UpdateBoneWorld(BoneRecord& bone, const matrix& parentWorld, bool force)
{
    // One changed bone forces its whole subtree, because each child's world matrix includes its
    // parent's. Unchanged bones are still descended through, since a deeper one may have changed.
    if (force || bone.changed) {
        MatrixMultiply(bone.world, bone.local, parentWorld);
        bone.changed = true;
        force = true;
    }
    for (BoneRecord& child : bone.children)
        UpdateBoneWorld(child, bone.world, force);
}

void BindBones(BoneRecord& bone, std::vector<const matrix*>& boundWorld, std::vector<const bool*>& boundChanged)
{
    // Bones whose index lies outside the skins are left unbound. The addresses stored here hold
    // only while the tree's vectors are neither replaced nor resized.
    if (bone.skinIndex < boundWorld.size()) {
        boundWorld[bone.skinIndex] = &bone.world;
        boundChanged[bone.skinIndex] = &bone.changed;
    }
    for (BoneRecord& child : bone.children)
        BindBones(child, boundWorld, boundChanged);
}

BoneRecord* FindBone(std::vector<BoneRecord>& bones, const std::string& name)
{
    for (BoneRecord& bone : bones) {
        if (bone.name == name)
            return &bone;
        if (BoneRecord* found = FindBone(bone.children, name))
            return found;
    }
    return nullptr;
}

void ClearBoneChanged(BoneRecord& bone)
{
    bone.changed = false;
    for (BoneRecord& child : bone.children)
        ClearBoneChanged(child);
}

namespace {

using BoneIndex = std::unordered_map<std::string_view, BoneRecord*>;

// Every bone by name; where names repeat, the one FindBone finds (the first
// depth-first, parent before children).
void IndexBones(std::vector<BoneRecord>& bones, BoneIndex& index)
{
    for (BoneRecord& bone : bones) {
        // The key views the bone's own name, so the index must not outlive the tree.
        index.emplace(bone.name, &bone);
        IndexBones(bone.children, index);
    }
}

}  // namespace

// ---- The animator

cSkeletalAnimator::cSkeletalAnimator(cModelControllerBase* owner, const cSkeletalAnimator* copy) : cAnimator(owner)
{
    if (!copy)
        return;
    m_skeleton = copy->m_skeleton;
    // The skeleton's lists are shared through pointers, but the bones are copied by value so that
    // both animators can pose independently. The tracks' current sets are not carried over.
    m_bones = copy->m_bones;
    ResetTree();
    // The sets below find their channels in this animator's own tree.
    for (const auto& [name, set] : copy->m_sets)
        m_sets[name].reset(CreateSkeletalAnimationSet(*set, this));
    Bind();
    // Keeps the source's last pose, although the new tree was reset, until an Update with a set on
    // a track recomputes it.
    m_skinMatrices = copy->m_skinMatrices;
    m_influences = copy->m_influences;
}

cSkeletalAnimator::~cSkeletalAnimator() = default;

cAnimator* cSkeletalAnimator::Clone(cModelControllerBase* owner) const
{
    return new cSkeletalAnimator(owner, this);
}

void cSkeletalAnimator::Bind()
{
    const size_t skins = m_skeleton.skins ? m_skeleton.skins->size() : 0;
    m_boundWorld.assign(skins, nullptr);
    m_boundChanged.assign(skins, nullptr);
    for (BoneRecord& bone : m_bones)
        BindBones(bone, m_boundWorld, m_boundChanged);
}

void cSkeletalAnimator::ResetTree()
{
    for (BoneRecord& root : m_bones) {
        ResetBoneMatrices(root);
        // A root has no parent, so its local matrix is its world matrix.
        root.world = root.local;
        root.changed = true;
        for (BoneRecord& child : root.children)
            UpdateBoneWorld(child, root.world, true);
    }
}

void cSkeletalAnimator::Build(SkeletonData skeleton, const std::map<std::string, SkeletalClip>* clips,
                              SkeletalAnimationData data)
{
    m_skeleton = skeleton;
    m_bones = skeleton.boneTree ? *skeleton.boneTree : std::vector<BoneRecord>();
    Bind();
    // Tracks point at sets, and sets at channel lists, so they are emptied in that order before
    // new sets are made from the new tree.
    m_tracks.fill(nullptr);
    m_sets.clear();
    m_channels.clear();  // they point into the tree just replaced
    if (clips)
        for (const auto& [name, clip] : *clips)
            m_sets[name] = std::make_unique<cSkeletalAnimationSet>(this, &clip, data);
    const size_t skins = skeleton.skins ? skeleton.skins->size() : 0;
    m_skinMatrices.assign(skins, IdentityMatrix);
    ResetTree();

    m_influences.clear();
    const cModel* model = m_owner ? m_owner->GetModel() : nullptr;
    if (!model || !skeleton.skins)
        return;
    const uint32_t vertexCount = model->GetVertexCount();
    m_influences.resize(vertexCount);
    for (auto& list : m_influences)
        list.reserve(4);
    // Turns weights listed per skin into influences listed per vertex: if skin 0 gives vertex 5 a
    // weight of 0.7 and skin 2 gives it 0.3, entry 5 becomes {0.7, 0}, {0.3, 2}.
    for (size_t i = 0; i < skins; ++i)
        for (const SkinWeight& pair : (*skeleton.skins)[i].weights)
            if (pair.vertex < vertexCount)  // a pair past the vertices is dropped
                m_influences[pair.vertex].push_back({pair.weight, uint32_t(i)});
}

const std::vector<cSkeletalAnimationSet::Channel>& cSkeletalAnimator::GetChannels(const std::vector<BoneTrack>& tracks)
{
    // Keyed by the address of the track list, so the tree is searched once per list however many
    // clips share it. Sets keep a pointer to the returned list, which therefore has to stay in
    // place until Build clears it.
    auto [it, made] = m_channels.try_emplace(&tracks);
    if (!made)
        return it->second;
    BoneIndex index;
    IndexBones(m_bones, index);
    for (const BoneTrack& track : tracks) {
        const auto bone = index.find(track.boneName);
        if (bone != index.end())
            it->second.push_back({bone->second, &track.scaleKeys, &track.rotationKeys, &track.translationKeys});
    }
    return it->second;
}

cSkeletalAnimationSet* cSkeletalAnimator::GetSet(const std::string& clip) const
{
    auto it = m_sets.find(clip);
    return it == m_sets.end() ? nullptr : it->second.get();
}

void cSkeletalAnimator::Play(uint32_t track, const AnimationRequest& request)
{
    if (track >= kTracks)
        return;
    cSkeletalAnimationSet* set = GetSet(request.name);
    if (!set)
        return;
    m_tracks[track] = set;
    // Has no effect on a set that is still fading or playing, so asking again for a running clip
    // does not restart it.
    set->Start(request.weight, request.fadeTime, request.spare, request.loop != 0);
}

void cSkeletalAnimator::Stop(uint32_t track)
{
    if (track < kTracks && m_tracks[track])
        m_tracks[track]->Stop();
}

bool cSkeletalAnimator::IsTrackPlaying(uint32_t track) const
{
    return track < kTracks && m_tracks[track] && m_tracks[track]->GetState() != cSkeletalAnimationSet::Stopped;
}

float cSkeletalAnimator::GetTrackTime(uint32_t track) const
{
    // Gives the length of the set on the track, not its elapsed time.
    return track < kTracks && m_tracks[track] ? m_tracks[track]->GetLength() : 0.0f;
}

const matrix& cSkeletalAnimator::GetBoneMatrix(const std::string& bone) const
{
    if (m_skeleton.boneNames) {
        const auto& names = *m_skeleton.boneNames;
        const auto it = std::find(names.begin(), names.end(), bone);
        // A name's position in the list doubles as its skin matrix index.
        const size_t i = size_t(it - names.begin());
        if (it != names.end() && i < m_skinMatrices.size())
            return m_skinMatrices[i];
    }
    return IdentityMatrix;
}

void cSkeletalAnimator::Update(float dt)
{
    // Done before the early return so that no flag survives from an earlier frame.
    for (BoneRecord& bone : m_bones)
        ClearBoneChanged(bone);
    bool any = false;
    for (cSkeletalAnimationSet* set : m_tracks)
        if (set) {
            set->Advance(dt);
            any = true;
        }
    m_playing = any;
    if (!any)
        return;
    // Sets run in track order and overwrite local matrices, so where two drive the same bone the
    // later track wins.
    for (cSkeletalAnimationSet* set : m_tracks)
        if (set)
            set->Evaluate();
    for (BoneRecord& root : m_bones) {
        root.world = root.local;
        root.changed = true;
        for (BoneRecord& child : root.children)
            UpdateBoneWorld(child, root.world, true);
    }
    // Skins without a bound bone have null entries and keep their matrix. The offset stands on the
    // left because vertices are multiplied as rows, so it applies before the bone's world matrix.
    for (size_t i = 0; i < m_skinMatrices.size(); ++i)
        if (m_boundChanged[i] && *m_boundChanged[i])
            MatrixMultiply(m_skinMatrices[i], (*m_skeleton.skins)[i].offset, *m_boundWorld[i]);

    const cShaderEffect* effect = m_owner ? m_owner->GetEffect() : nullptr;
    if (m_owner && !(effect && effect->HasEffect()))
        Skin();
}

void cSkeletalAnimator::Skin()
{
    const cModel* model = m_owner->GetModel();
    cVertexBuffer* vb = m_owner->GetPrivateVertexBuffer();
    if (!model || !vb)
        return;
    const uint32_t stride = model->GetVertexSize();
    // One stride steps through both buffers, and the position is taken from the first three floats
    // of a vertex.
    if (stride < 3 * sizeof(float) || vb->GetStride() != stride)
        return;
    auto* out = static_cast<uint8_t*>(vb->Lock(0, 0, true));
    if (!out)
        return;
    // Positions are read from the model's unposed vertices, never from the output, so deformation
    // does not build up over frames.
    const uint8_t* in = model->GetVertexData().data();
    const matrix* skins = m_skinMatrices.data();
    const size_t count = std::min<size_t>(m_influences.size(), vb->GetCount());
    for (size_t v = 0; v < count; ++v) {
        const std::vector<Influence>& list = m_influences[v];
        if (list.empty())
            continue;
        float p[3];
        // Copied bytewise because a stride need not keep floats aligned.
        std::memcpy(p, in + v * stride, sizeof p);
        float x = 0, y = 0, z = 0;
        for (const Influence& influence : list) {
            // (p, 1) x skin matrix, without the division by w.
            const matrix& m = skins[influence.skin];
            const float w = influence.weight;
            // Weights are used as given, so they should sum to 1. A point at x = 1 under two pure
            // shifts of 2 and 4, each weighted 0.5, lands at 0.5 * 3 + 0.5 * 5 = 4.
            x += w * (p[0] * m.m[0][0] + p[1] * m.m[1][0] + p[2] * m.m[2][0] + m.m[3][0]);
            y += w * (p[0] * m.m[0][1] + p[1] * m.m[1][1] + p[2] * m.m[2][1] + m.m[3][1]);
            z += w * (p[0] * m.m[0][2] + p[1] * m.m[1][2] + p[2] * m.m[2][2] + m.m[3][2]);
        }
        const float sum[3] = {x, y, z};
        // Replaces the position alone; the rest of the vertex is not written.
        std::memcpy(out + v * stride, sum, sizeof sum);
    }
    vb->Unlock();
}
