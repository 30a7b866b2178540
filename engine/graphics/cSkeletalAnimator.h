#pragma once
// Skeletal animation of a model instance: its own copy of the model's bone
// tree, one animation set per skeletal clip, eight tracks that each play
// one set, the skin matrices (offset x bone world) per skin record, and, when
// the instance draws without an effect, the vertex positions skinned on the
// processor into the instance's private vertex buffer.

#include <array>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/graphics/cAnimator.h"
#include "engine/graphics/cSkeletalAnimationSet.h"

struct BoneRecord;
struct BoneTrack;
struct SkinRecord;
struct SkeletalClip;

// The model's skeleton: bone names, skin records and bone tree.
struct SkeletonData {
    const std::vector<std::string>* boneNames = nullptr;
    const std::vector<SkinRecord>* skins = nullptr;
    const std::vector<BoneRecord>* boneTree = nullptr;
};

// ---- Bone tree helpers (each over a bone and its descendants)

// local = identity.
void ResetBoneMatrices(BoneRecord& bone);
// When forced or changed: world = local x parent world, changed, and the
// children forced.
void UpdateBoneWorld(BoneRecord& bone, const matrix& parentWorld, bool force);
// A bone whose skin index is below the skin count binds its world matrix and
// changed flag to that skin record.
void BindBones(BoneRecord& bone, std::vector<const matrix*>& boundWorld, std::vector<const bool*>& boundChanged);
// Depth-first, parent before children, exact name; null when absent.
BoneRecord* FindBone(std::vector<BoneRecord>& bones, const std::string& name);
void ClearBoneChanged(BoneRecord& bone);

class cSkeletalAnimator : public cAnimator {
public:
    static constexpr uint32_t kTracks = 8;

    // Empty, or the copy-build of another animator for this owner.
    cSkeletalAnimator(cModelControllerBase* owner, const cSkeletalAnimator* copy);
    ~cSkeletalAnimator() override;
    cSkeletalAnimator(const cSkeletalAnimator&) = delete;
    cSkeletalAnimator& operator=(const cSkeletalAnimator&) = delete;

    // The bone tree copied and bound, one set per clip (in name order), empty
    // tracks, identity skin matrices, and the influences of each vertex of
    // the owner's model (pairs naming a vertex past the vertex count are dropped).
    void Build(SkeletonData skeleton, const std::map<std::string, SkeletalClip>* clips, SkeletalAnimationData data);

    bool DeformsVertices() const override { return true; }
    bool IsLooping() const override { return true; }
    bool IsTrackPlaying(uint32_t track) const override;
    // The length of the set on the track (0 for an empty or unknown track).
    float GetTrackTime(uint32_t track) const override;
    // The skin matrix of the bone of that name; the identity for an unknown name.
    const matrix& GetBoneMatrix(const std::string& bone) const override;
    void SetTime(float) override {}
    // Advances and evaluates the sets on the tracks, recomputes world and
    // skin matrices, and skins the positions when the owner draws without
    // an effect.
    void Update(float dt) override;
    // The clip's set onto the track (below 8), started.
    void Play(uint32_t track, const AnimationRequest& request) override;
    void SetLoop(bool) override {}
    void ReservedSlot12(uint32_t) override {}
    void ReservedSlot13(uint32_t) override {}
    void Stop(uint32_t track) override;
    void ApplyToEffect(cShaderEffect*) override {}
    cAnimator* Clone(cModelControllerBase* owner) const override;

    struct Influence {
        float weight;
        uint32_t skin;
    };

    std::vector<BoneRecord>& GetBones() { return m_bones; }
    // The channels of these bone tracks in this animator's tree: one per
    // track whose bone the tree holds, in track order. Each track's bone is
    // looked up once, through an index of the tree's names, and the list is
    // made once per tree and shared by every set that plays the tracks.
    const std::vector<cSkeletalAnimationSet::Channel>& GetChannels(const std::vector<BoneTrack>& tracks);
    const std::vector<matrix>& GetSkinMatrices() const { return m_skinMatrices; }
    const std::vector<std::vector<Influence>>& GetInfluences() const { return m_influences; }
    cSkeletalAnimationSet* GetSet(const std::string& clip) const;
    cSkeletalAnimationSet* GetTrack(uint32_t track) const { return track < kTracks ? m_tracks[track] : nullptr; }

private:
    void Bind();
    void ResetTree();
    void Skin();

    SkeletonData m_skeleton;
    std::vector<BoneRecord> m_bones;
    std::vector<matrix> m_skinMatrices;
    std::vector<const matrix*> m_boundWorld;
    std::vector<const bool*> m_boundChanged;
    std::vector<std::vector<Influence>> m_influences;
    std::map<const std::vector<BoneTrack>*, std::vector<cSkeletalAnimationSet::Channel>> m_channels;
    std::map<std::string, std::unique_ptr<cSkeletalAnimationSet>> m_sets;
    std::array<cSkeletalAnimationSet*, kTracks> m_tracks{};
};
