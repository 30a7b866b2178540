// CPU skinning against a baseline measured in the same run (on the CPU-only
// graphics device): one frame of a skeletal model instance of 20,000
// vertices and 30 bones (its update: the clip's keys, the bone and skin
// matrices, and every position skinned by two weighted bones into its vertex
// buffer) against a plain loop that multiplies the same positions by the
// same matrices with the same weights into an array. The ratio should stay
// under 1.5.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "bench/bench_common.h"
#include "bench/bench_graphics.h"
#include "engine/core/Singletone.h"
#include "engine/core/cLog.h"
#include "engine/graphics/GraphicsResourceKinds.h"
#include "engine/graphics/cModelController.h"
#include "engine/graphics/cSkeletalAnimator.h"
#include "engine/render/cGraphics.h"
#include "engine/resources/cResourceManager.h"
#include "platform/gpu/GpuDevice.h"
#include "tools/contentgen/ModelWriter.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// The product, 20,000, must stay at or under 65,536, because the grid's triangles use 16-bit
// vertex indices.
constexpr uint32_t kColumns = 200, kRows = 100, kBones = 30;

double Seconds(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// A 200 x 100 grid of vertices; vertex v follows bone v % 30 (0.6) and the
// next one (0.4); the bones hang in a chain, each turning back and forth.
contentgen::ModelDesc SkinnedGrid()
{
    contentgen::ModelDesc m;
    m.vertexFormat = contentgen::kTexturedVertexFormat;
    std::vector<contentgen::TexturedVertex> vertices;
    for (uint32_t y = 0; y < kRows; ++y)
        for (uint32_t x = 0; x < kColumns; ++x)
            vertices.push_back({float(x), float(y), 0, 0xFFFFFFFF, 0, 0});
    contentgen::AppendVertices(m, vertices);
    for (uint32_t y = 0; y + 1 < kRows; ++y)
        for (uint32_t x = 0; x + 1 < kColumns; ++x) {
            // a is a cell's corner and b the vertex one row further, so the cell at x = 3, y = 1
            // gets a = 203 and b = 403 and is split into triangles 203, 403, 404 and 404, 204,
            // 203.
            const uint16_t a = uint16_t(y * kColumns + x), b = uint16_t(a + kColumns);
            m.indices.insert(m.indices.end(), {a, b, uint16_t(b + 1), uint16_t(b + 1), uint16_t(a + 1), a});
        }
    ModelMaterial material;
    material.triangleCount = uint32_t(m.indices.size() / 3);
    m.materials = {material};

    m.skins.resize(kBones);
    for (uint32_t i = 0; i < kBones; ++i) {
        m.boneNames.push_back("bone" + std::to_string(i));
        m.skins[i].boneName = m.boneNames.back();
    }
    for (uint32_t v = 0; v < kColumns * kRows; ++v) {
        // The two shares add up to 1, and the modulo wraps at the chain's end: vertex 29 takes 0.6
        // from bone 29 and 0.4 from bone 0.
        m.skins[v % kBones].weights.push_back({v, 0.6f});
        m.skins[(v + 1) % kBones].weights.push_back({v, 0.4f});
    }
    BoneRecord* parent = nullptr;
    m.boneTree.resize(1);
    BoneRecord* bone = &m.boneTree[0];
    for (uint32_t i = 0; i < kBones; ++i) {
        if (parent) {
            // Each children vector is sized once, before a pointer into it is taken, and not
            // resized afterwards, so bone and parent stay valid while the chain grows downwards.
            parent->children.resize(1);
            bone = &parent->children[0];
        }
        bone->name = m.boneNames[i];
        bone->skinIndex = i;
        parent = bone;
    }
    m.skeletalClips = {{"wave", {"", 0, 2}}};
    m.skeletalKeyTimes = {0, 1, 2};
    for (uint32_t i = 0; i < kBones; ++i) {
        BoneTrack track;
        track.boneName = m.boneNames[i];
        // The quaternion (0, 0, sin a, cos a) turns by 2a about z, so the middle key swings bone 0
        // by 0.04 radians and bone 29 by 1.2; the first and last keys are the same pose.
        const float a = 0.02f * float(i + 1);
        track.rotationKeys = {{0, 0, 0, 1}, {0, 0, std::sin(a), std::cos(a)}, {0, 0, 0, 1}};
        track.translationKeys = {{0, 1, 0}, {0.5f, 1, 0}, {0, 1, 0}};
        m.boneTracks.push_back(track);
    }
    return m;
}

}  // namespace

int main(int argc, char** argv)
{
    // atoi gives 0 for text that is not a number, and max raises that to one frame, so the
    // divisions by frames below stay valid.
    const int frames = argc > 1 ? std::max(1, std::atoi(argv[1])) : 200;

    if (!bench::StartNullGraphics())
        return 1;
    const fs::path folder = bench::MakeTempFolder("rqx_bench_skin_");
    if (folder.empty())
        return 1;
    std::error_code ec;
    const std::string bytes = contentgen::WriteModel(SkinnedGrid());
    if (FILE* f = std::fopen((folder / "skinned.model").string().c_str(), "wb")) {
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    }
    cResourceManager::GetInstance()->Mount(folder.string());
    cModelController instance{cModelRef("skinned")};
    auto* animator = dynamic_cast<cSkeletalAnimator*>(instance.GetAnimator());
    if (!animator || !instance.GetPrivateVertexBuffer()) {
        std::fprintf(stderr, "the skinned model did not load\n");
        return 1;
    }
    animator->Play(0, AnimationRequest{1.0f, "wave"});
    // One update runs before the clock starts, so the work of the first frame after Play stays out
    // of the measured rounds.
    instance.Update(0.01f);

    // The same positions, matrices, weights and skin numbers as plain arrays.
    const cModel* model = instance.GetModel();
    const uint32_t stride = model->GetVertexSize(), count = model->GetVertexCount();
    std::vector<float> positions(size_t(count) * 3);
    // Only the first 12 bytes of each vertex, its three position floats, are copied; stride steps
    // over the rest.
    for (uint32_t v = 0; v < count; ++v)
        std::memcpy(&positions[size_t(v) * 3], model->GetVertexData().data() + size_t(v) * stride, 12);
    std::vector<float> weights;
    // The influences are flattened: vertex v owns the entries from firsts[v] up to, but not
    // including, firsts[v + 1], so with two weights each firsts runs 0, 2, 4 and so on.
    std::vector<uint32_t> skins, firsts;
    for (const auto& list : animator->GetInfluences()) {
        firsts.push_back(uint32_t(weights.size()));
        for (const auto& influence : list) {
            weights.push_back(influence.weight);
            skins.push_back(influence.skin);
        }
    }
    // The closing entry gives the last vertex its end; without it firsts[v + 1] would read past
    // the array.
    firsts.push_back(uint32_t(weights.size()));
    const std::vector<matrix>& matrices = animator->GetSkinMatrices();
    std::vector<float> out(positions.size());

    double oursBest = 1e9, plainBest = 1e9;
    double checksum = 0;
    // Taking turns within a round and keeping each side's best time makes a passing slowdown of
    // the machine less likely to decide the ratio.
    for (int round = 0; round < 5; ++round) {
        Clock::time_point start = Clock::now();
        for (int f = 0; f < frames; ++f)
            instance.Update(0.004f);
        oursBest = std::min(oursBest, Seconds(start) / frames);

        start = Clock::now();
        for (int f = 0; f < frames; ++f) {
            for (uint32_t v = 0; v < count; ++v) {
                const float* p = &positions[size_t(v) * 3];
                float sum[3] = {0, 0, 0};
                for (uint32_t i = firsts[v]; i < firsts[v + 1]; ++i) {
                    const matrix& m = matrices[skins[i]];
                    const float w = weights[i];
                    // The position is a row vector: it multiplies rows 0 to 2, and row 3 adds the
                    // translation, scaled by the weight like the rest.
                    for (int k = 0; k < 3; ++k)
                        sum[k] += w * (p[0] * m(0, k) + p[1] * m(1, k) + p[2] * m(2, k) + m(3, k));
                }
                std::memcpy(&out[size_t(v) * 3], sum, sizeof sum);
            }
            // Reading the results, and printing the sum at the end, keeps the compiler from
            // dropping the plain loop as unused work.
            checksum += out[size_t(f % count) * 3];
        }
        plainBest = std::min(plainBest, Seconds(start) / frames);
    }
    std::printf("skin:  %u vertices, %u bones, two weights each, %d frames per round (best round)\n", count, kBones,
                frames);
    const bool ok = bench::ReportCost("skin: instance update vs plain loop", oursBest, plainBest, 1.5);
    std::printf("(checksum %.3f)\n", checksum);

    fs::remove_all(folder, ec);
    DeleteAllSingletons();
    return ok ? 0 : 1;
}
