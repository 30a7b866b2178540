// The model file, loaded on the CPU-only device. A model that loads is then
// animated as an instance would be: its skeleton built into an animator
// (channels of every bone track, one set per clip), its first clips played
// on the tracks and the bones updated.
#include "fuzz_graphics_support.h"
#include "engine/graphics/cModel.h"
#include "engine/graphics/cSkeletalAnimator.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::CpuOnlyDevice();
    cMemoryStream in = fuzz::Input(data, size);
    cModel model;
    if (!model.Load(in, "fuzz"))
        return 0;
    fuzz::Require(model.GetVertexBuffer().GetCount() == model.GetVertexCount());
    if (model.GetSkeletalClips().empty())
        return 0;
    cSkeletalAnimator animator(nullptr, nullptr);
    animator.Build({&model.GetBoneNames(), &model.GetSkins(), &model.GetBoneTree()}, &model.GetSkeletalClips(),
                   {&model.GetSkeletalKeyTimes(), &model.GetBoneTracks()});
    uint32_t track = 0;
    for (const auto& [name, clip] : model.GetSkeletalClips()) {
        if (track == cSkeletalAnimator::kTracks)
            break;
        AnimationRequest request;
        request.name = name;
        animator.Play(track++, request);
    }
    animator.Update(0.25f);
    animator.Update(1.5f);
    for (const std::string& bone : model.GetBoneNames())
        animator.GetBoneMatrix(bone);
    return 0;
}
