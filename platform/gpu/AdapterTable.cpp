// The one table of backends: each entry makes its adapter by name. This is
// the only file outside a backend that knows the backends exist.

#include <string>

#include "platform/gpu/GpuDevice.h"

namespace platform::gpu {

// Each backend's entry point (defined in the backend's own file).
std::unique_ptr<Adapter> MakeGlAdapter(const AdapterConfig& config);
std::unique_ptr<Adapter> MakeNullAdapter(const AdapterConfig& config);

namespace {

struct AdapterEntry {
    const char* name;
    std::unique_ptr<Adapter> (*make)(const AdapterConfig& config);
};

constexpr AdapterEntry kAdapters[] = {
    {"gl", &MakeGlAdapter},
    {"null", &MakeNullAdapter},
};

}  // namespace

std::unique_ptr<Adapter> CreateAdapter(const std::string& name, const AdapterConfig& config)
{
    for (const AdapterEntry& e : kAdapters)
        if (name == e.name)
            return e.make(config);
    return nullptr;
}

std::vector<std::string> GetAdapterNames()
{
    std::vector<std::string> names;
    for (const AdapterEntry& e : kAdapters)
        names.emplace_back(e.name);
    return names;
}

}
