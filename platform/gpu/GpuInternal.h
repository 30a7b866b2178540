#pragma once
// Shared between the device and its resources (not for engine code).

#include <mutex>
#include <thread>
#include <vector>

#include "platform/gpu/GpuResources.h"

namespace platform::gpu::detail {

// What resources know of their device. Outlives the device: once the device
// is gone, `alive` is false and retired names are simply dropped.
struct DeviceLink {
    std::mutex mutex;
    bool alive = true;
    std::thread::id deviceThread;

    struct Retired {
        Resource::Type type;
        GpuNames names;
    };
    std::vector<Retired> retired;  // freed by the device on its thread

    void Retire(Resource::Type type, const GpuNames& names)
    {
        if (names.object == 0 && names.extra == 0)
            return;
        std::lock_guard<std::mutex> lock(mutex);
        if (alive)
            retired.push_back({type, names});
    }
    std::vector<Retired> TakeRetired()
    {
        std::lock_guard<std::mutex> lock(mutex);
        std::vector<Retired> out;
        out.swap(retired);
        return out;
    }
};

}
