// Benchmarks of models, each against a baseline measured in the same run (on
// the CPU-only graphics device):
//  1. loading 64 model files of 8,000 triangles through the resource manager
//     (lookup, reading the file, the model reader with its checks, filling
//     the buffers, unloading) against reading the same files into memory
//     with one read each; the ratio should stay under 2;
//  2. picking a 10,000-triangle model with the instance's nearest-crossing
//     query against a plain loop of the same ray-triangle test over the same
//     triangles held as plain position triples; the ratio should stay under 1.5.
#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "bench/bench_common.h"
#include "bench/bench_graphics.h"
#include "engine/core/Singletone.h"
#include "engine/graphics/GraphicsResourceKinds.h"
#include "engine/graphics/ModelPicking.h"
#include "engine/graphics/cModelController.h"
#include "engine/graphics/cModelResource.h"
#include "engine/render/cGraphics.h"
#include "engine/resources/cResourceManager.h"
#include "platform/gpu/GpuDevice.h"
#include "tools/contentgen/ModelWriter.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Elapsed wall time, so waiting on file reads counts too; the steady clock never goes backwards,
// so a change to the system time can't distort a round.
double Seconds(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// A grid of columns x rows quads (two triangles each) over 0..columns, 0..rows
// at z 0, one material per 1000 triangles, every vertex its own texture spot.
contentgen::ModelDesc Grid(uint32_t columns, uint32_t rows)
{
    contentgen::ModelDesc m;
    m.vertexFormat = contentgen::kTexturedVertexFormat;
    m.box = cBoundingBox(0, 0, 0, float(columns), float(rows), 0);
    std::vector<contentgen::TexturedVertex> vertices;
    // Vertices go row by row, columns + 1 to a row, so vertex (x, y) has index y * (columns + 1) +
    // x; the index loop below relies on this order.
    for (uint32_t y = 0; y <= rows; ++y)
        for (uint32_t x = 0; x <= columns; ++x)
            vertices.push_back({float(x), float(y), 0, 0xFFFFFFFF, float(x) / columns, 1.0f - float(y) / rows});
    contentgen::AppendVertices(m, vertices);
    for (uint32_t y = 0; y < rows; ++y)
        for (uint32_t x = 0; x < columns; ++x) {
            // Indices are 16-bit, so (columns + 1) * (rows + 1) must not exceed 65536; the 100 x
            // 50 grid has 5151 vertices. b is the vertex one row above a: with 80 columns, x 0 and
            // y 1 give a = 81 and b = 162, hence triangles 81, 162, 163 and 163, 82, 81.
            const uint16_t a = uint16_t(y * (columns + 1) + x), b = uint16_t(a + columns + 1);
            m.indices.insert(m.indices.end(), {a, b, uint16_t(b + 1), uint16_t(b + 1), uint16_t(a + 1), a});
        }
    const uint32_t triangles = uint32_t(m.indices.size() / 3);
    for (uint32_t first = 0; first < triangles; first += 1000) {
        ModelMaterial material;
        // firstIndex counts indices, not triangles: the second material starts at triangle 1000,
        // index 3000. The min below shortens the last material when the count is no multiple of
        // 1000.
        material.firstIndex = first * 3;
        material.triangleCount = std::min(1000u, triangles - first);
        material.textureNames = {"bench_missing_picture"};
        m.materials.push_back(material);
    }
    return m;
}

// Takes the size from the end position, then reads everything in one call. A file that can't be
// opened, or a short read, gives an empty string.
std::string ReadWhole(const std::string& path)
{
    std::string bytes;
    if (FILE* f = std::fopen(path.c_str(), "rb")) {
        std::fseek(f, 0, SEEK_END);
        bytes.resize(size_t(std::ftell(f)));
        std::fseek(f, 0, SEEK_SET);
        if (std::fread(bytes.data(), 1, bytes.size(), f) != bytes.size())
            bytes.clear();
        std::fclose(f);
    }
    return bytes;
}

}  // namespace

int main(int argc, char** argv)
{
    // At least one pass, since atoi gives 0 for text that is no number and the best times would
    // then keep their 1e9 start values.
    const int passes = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;

    if (!bench::StartNullGraphics())
        return 1;
    const fs::path folder = bench::MakeTempFolder("rqx_bench_model_");
    if (folder.empty())
        return 1;
    std::error_code ec;

    // ---- 1. Loading
    constexpr int kModels = 64;
    // 80 x 50 quads make 8,000 triangles. All 64 files hold these same bytes under different
    // names, so each lookup loads a resource of its own.
    const std::string bytes = contentgen::WriteModel(Grid(80, 50));
    std::vector<std::string> paths, names;
    for (int i = 0; i < kModels; ++i) {
        names.push_back("grid" + std::to_string(i));
        paths.push_back((folder / (names.back() + ".model")).string());
        if (FILE* f = std::fopen(paths.back().c_str(), "wb")) {
            std::fwrite(bytes.data(), 1, bytes.size(), f);
            std::fclose(f);
        }
    }
    cResourceManager* manager = cResourceManager::GetInstance();
    manager->Mount(folder.string());

    double managerBest = 1e9, rawBest = 1e9;
    size_t checksum = 0;
    for (int pass = 0; pass < passes; ++pass) {
        Clock::time_point start = Clock::now();
        for (const std::string& name : names) {
            cModelResource* r = manager->GetResource<cModelResource>(name);
            if (!r || !r->GetModel()) {
                std::fprintf(stderr, "%s did not load\n", name.c_str());
                return 1;
            }
            // The sum is printed at the end, which keeps the compiler from dropping the timed work
            // as unused.
            checksum += r->GetModel()->GetIndices().size();
            // Released inside the timed loop, so unloading is part of the cost and the next pass
            // has to load the model again.
            r->Release();
        }
        managerBest = std::min(managerBest, Seconds(start));

        start = Clock::now();
        for (const std::string& path : paths)
            checksum += ReadWhole(path).size();
        rawBest = std::min(rawBest, Seconds(start));
    }
    std::printf("load:  %d models of %zu bytes (8,000 triangles), %d passes (best of each)\n", kModels, bytes.size(),
                passes);
    bool ok = bench::ReportCost("load: resource manager vs one read per file", managerBest, rawBest, 2.0);

    // ---- 2. Picking
    const fs::path pickFolder = folder / "pick";
    // Lies inside the temporary folder, so the single remove_all at the end deletes it as well.
    fs::create_directories(pickFolder, ec);
    {
        const std::string pick = contentgen::WriteModel(Grid(100, 50));  // 10,000 triangles
        if (FILE* f = std::fopen((pickFolder / "pick.model").string().c_str(), "wb")) {
            std::fwrite(pick.data(), 1, pick.size(), f);
            std::fclose(f);
        }
    }
    manager->Mount(pickFolder.string());
    cModelController instance{cModelRef("pick")};
    const cModel* model = instance.GetModel();
    if (!model) {
        std::fprintf(stderr, "the picking model did not load\n");
        return 1;
    }
    // The same triangles as plain position triples.
    std::vector<float> plain;
    const uint32_t stride = model->GetVertexSize();
    // Follows the index list, so a vertex shared by several triangles is repeated and each
    // triangle becomes nine consecutive floats. This relies on the position being the first three
    // floats of a vertex.
    for (uint16_t index : model->GetIndices()) {
        const float* p = reinterpret_cast<const float*>(model->GetVertexData().data() + size_t(index) * stride);
        plain.insert(plain.end(), p, p + 3);
    }
    const size_t triangles = plain.size() / 9;

    // The fixed seed gives the same rays on every run of a build, so timings can be compared.
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> x(0, 100), y(0, 50);
    std::vector<std::array<float, 6>> rays;
    // Three floats of origin, then three of direction. From z -10 a ray meets the grid at z 0
    // after ten steps of its direction, shifted by 0.1 and -0.2: one starting at (50, 25) hits
    // (50.1, 24.8). Those starting very near the right or lower edge can miss.
    for (int i = 0; i < 200; ++i)
        rays.push_back({x(rng), y(rng), -10, 0.01f, -0.02f, 1});

    double oursBest = 1e9, loopBest = 1e9;
    for (int pass = 0; pass < passes; ++pass) {
        Clock::time_point start = Clock::now();
        for (const auto& ray : rays) {
            float point[3];
            // point is read only after a hit; a miss adds 0.
            checksum += instance.IntersectRay(ray.data(), point) ? size_t(point[0]) : 0;
        }
        oursBest = std::min(oursBest, Seconds(start));

        start = Clock::now();
        for (const auto& ray : rays) {
            // Starting limit for the nearest hit. The loop tests every triangle without stopping
            // at the first hit, because a later one may be nearer.
            float best = 100000.0f;
            bool hit = false;
            for (size_t t = 0; t < triangles; ++t) {
                const float* p = plain.data() + t * 9;
                float distance, u, v;
                if (IntersectRayTriangle({p, p + 3, p + 6}, ray.data(), &distance, &u, &v)) {
                    best = std::min(best, distance);
                    hit = true;
                }
            }
            // The distance is applied along a unit direction, so a copy is normalised, once per
            // ray and outside the triangle loop. For the ray from (50, 25), a distance of about
            // 10.0025 times an x component of about 0.009998 gives x 50.1.
            float direction[3] = {ray[3], ray[4], ray[5]};
            Vec3Normalize(direction);
            checksum += hit ? size_t(ray[0] + best * direction[0]) : 0;
        }
        loopBest = std::min(loopBest, Seconds(start));
    }
    std::printf("pick:  %zu triangles, %zu rays, %d passes (best of each)\n", triangles, rays.size(), passes);
    // With &= the pick line is reported even when loading was over its bound, and that earlier
    // failure still makes the exit code 1.
    ok &= bench::ReportCost("pick: instance vs plain ray-triangle loop", oursBest, loopBest, 1.5);
    std::printf("(checksum %zu)\n", checksum);

    // The error_code overload doesn't throw on a file system error, so a failed clean-up leaves
    // the benchmark's result unchanged.
    fs::remove_all(folder, ec);
    DeleteAllSingletons();
    return ok ? 0 : 1;
}
