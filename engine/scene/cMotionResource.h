#pragma once
// Kind "motion_resource" (extension "motion"): the key frames that move one
// scene object. A motion file holds, little-endian and without a header:
//   u32 n, n positions      16 bytes each: f32 x, y, z, f32 unused
//   u32 n, n rotations      16 bytes each: quaternion f32 x, y, z, w
//   u32 n, n scale offsets  16 bytes each: f32 x, y, z (added to the base
//                           scale), f32 unused
//   u32 n, n colours        16 bytes each: f32 red, green, blue, alpha
//   u32 n, n key times      f32 seconds on the motion's own axis, ascending
// Key i of every channel belongs to key time i; a channel may be shorter than
// the key times, or empty.

#include <memory>
#include <string>
#include <vector>

#include "engine/resources/cResource.h"
#include "engine/resources/cResourceHandle.h"

class cStream;

// One 16-byte key: four floats in the file's order.
struct MotionKey {
    float v[4] = {0, 0, 0, 0};
};
static_assert(sizeof(MotionKey) == 16);

struct MotionData {
    std::vector<MotionKey> positions;
    std::vector<MotionKey> rotations;
    std::vector<MotionKey> scales;
    std::vector<MotionKey> colours;
    std::vector<float> keyTimes;
};

// One array of 16-byte keys: a u32 count, then the keys. A count larger than
// the bytes left is refused before anything is allocated: the array comes
// back empty and the stream is marked failed; false then, and when the
// stream ends early.
bool ReadKeyArray16(cStream& stream, std::vector<MotionKey>& keys);
// The key times: a u32 count, then the floats; checked the same way.
bool ReadFloatArray(cStream& stream, std::vector<float>& values);
// The five arrays in file order; false when any is corrupt or cut short.
bool ReadMotionData(cStream& stream, MotionData& data);

class cMotionResource : public cResource {
public:
    static constexpr const char* kLookupWord = "motion_resource";

    cMotionResource(const std::string& name, const cResourceSource& source);
    ~cMotionResource() override;

    // Reads the five arrays; new data replaces the old. A source that cannot
    // be read or a corrupt file is logged, leaves no data (players of a
    // motion without data stay still) and gives false; a resource without a
    // stream or path keeps what it holds (true).
    bool Load() override;
    // Deletes the data, only for a resource that has a stream or a path (a
    // resource made in memory keeps what it was given).
    bool Unload() override;
    void Register() override;
    void Unregister() override;
    bool IsCompressible() override { return true; }
    const char* GetTypeName() override { return "motion_resource"; }

    // Null while not loaded or when the file could not be read.
    const MotionData* GetData() const { return m_data.get(); }
    // Replaces the data (resources made in code, tests).
    void SetData(std::unique_ptr<MotionData> data) { m_data = std::move(data); }

private:
    std::unique_ptr<MotionData> m_data;
};

cResource* CreateMotionResource(const std::string& name, const cResourceSource& source);

using cMotionHandle = cResourceHandle<cMotionResource>;

// The motion resource of that name with one reference (loaded on first use);
// empty for an empty name, and empty with the miss logged
// ("motion_resource[<name>] not found") for an unknown one.
cMotionHandle GetMotionResource(const std::string& name);
