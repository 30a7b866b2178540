/*
 * Loads a motion file into five key arrays and registers the resource under its name. Load reads
 * the whole source into memory, and ReadMotionData takes the arrays from it in turn through one
 * counted-array reader. New data is built aside and installed only when complete, but a failed
 * load drops the old data as well.
 */
#include "engine/scene/cMotionResource.h"

#include <cstring>

#include "engine/core/cLog.h"
#include "engine/core/cStream.h"
#include "engine/resources/ResourceRegistry.h"

namespace {

// The elements are filled by a raw read, so T must be trivially copyable and laid out as in the
// file: a count of 3 keys is followed by 48 bytes.
template <class T>
bool ReadArray(cStream& stream, std::vector<T>& out)
{
    out.clear();
    uint32_t count = 0;
    if (!ReadCount(stream, count, sizeof(T)))
        return false;
    out.resize(count);
    const uint32_t bytes = uint32_t(count * sizeof(T));
    // A count of 0 skips the read and succeeds with an empty array.
    if (bytes && stream.Read(out.data(), bytes) != bytes) {
        out.clear();
        stream.SetFailed();
        return false;
    }
    return true;
}

} // namespace

bool ReadKeyArray16(cStream& stream, std::vector<MotionKey>& keys)
{
    return ReadArray(stream, keys);
}

bool ReadFloatArray(cStream& stream, std::vector<float>& values)
{
    return ReadArray(stream, values);
}

bool ReadMotionData(cStream& stream, MotionData& data)
{
    // Stops at the first array that fails, since the start of the next is then unknown. Arrays
    // read before it stay filled, so a caller must discard the whole set on false.
    return ReadKeyArray16(stream, data.positions) && ReadKeyArray16(stream, data.rotations) &&
           ReadKeyArray16(stream, data.scales) && ReadKeyArray16(stream, data.colours) &&
           ReadFloatArray(stream, data.keyTimes);
}

cMotionResource::cMotionResource(const std::string& name, const cResourceSource& source) : cResource(name, source)
{
}

cMotionResource::~cMotionResource() = default;

bool cMotionResource::Load()
{
    // A resource made in memory keeps the data it was given.
    if (!m_source.HasData())
        return true;
    cMemoryStream bytes;
    if (!m_source.ReadAll(bytes)) {
        LOG_ERROR("Motion '%s' cannot be read", m_name.c_str());
        m_data.reset();
        return false;
    }
    auto data = std::make_unique<MotionData>();
    if (!ReadMotionData(bytes, *data)) {
        LOG_ERROR("Motion '%s' is corrupt or cut short (%u bytes)", m_name.c_str(), bytes.GetSize());
        m_data.reset();
        return false;
    }
    m_data = std::move(data);
    return true;
}

bool cMotionResource::Unload()
{
    // Data without a source could not be loaded again, so it is kept.
    if (m_source.HasData())
        m_data.reset();
    return true;
}

void cMotionResource::Register()
{
    cResource::Register();
    ResourceRegistry<cMotionResource>::Put(m_name, this);
}

void cMotionResource::Unregister()
{
    cResource::Unregister();
    ResourceRegistry<cMotionResource>::Erase(m_name);
}

cResource* CreateMotionResource(const std::string& name, const cResourceSource& source)
{
    return new cMotionResource(name, source);
}

cMotionHandle GetMotionResource(const std::string& name)
{
    return cMotionHandle(name);
}
