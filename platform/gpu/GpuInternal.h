#pragma once
// Shared between the device and its resources (not for engine code).

#include <thread>

namespace platform::gpu::detail {

// What resources know of their device: which device made them (a device
// accepts only its own) and the thread it runs on.
struct DeviceLink {
    std::thread::id deviceThread;
};

}
