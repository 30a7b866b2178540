/*
 * Turns a binary particle description into a ParticleSystemData, reading its parts strictly in
 * file order since each starts where the one before ended. ReadData stops at the first part that
 * fails and hands back an empty description instead of a partial one. Load parses into a local
 * object and then moves it into m_data, which systems read in place.
 */
#include "engine/graphics/cParticleResource.h"

#include <cstring>

#include "engine/core/cLog.h"
#include "engine/core/cStream.h"
#include "engine/resources/ResourceRegistry.h"
#include "engine/resources/cResourceManager.h"

namespace {

// The fixed part, read in the same pieces the fields group into.
constexpr uint32_t kFixedReads[] = {4, 4, 4, 4, 4, 4, 8, 8, 8, 8, 8, 4, 8, 8, 8, 8, 8, 12, 12, 4, 4, 4};

int32_t I32At(const uint8_t* bytes, uint32_t offset)
{
    return int32_t(LoadLe32(bytes + offset));
}

float F32At(const uint8_t* bytes, uint32_t offset)
{
    // The value is assembled from little-endian bytes and its bit pattern copied, which avoids
    // reading a float through a pointer of another type.
    const uint32_t bits = LoadLe32(bytes + offset);
    float value;
    std::memcpy(&value, &bits, 4);
    return value;
}

void Vec3At(const uint8_t* bytes, uint32_t offset, float* out)
{
    for (uint32_t i = 0; i < 3; ++i)
        out[i] = F32At(bytes, offset + 4 * i);
}

bool ReadFixed(cStream& stream, ParticleSystemData& d)
{
    uint8_t bytes[ParticleSystemData::kFixedSize];
    uint32_t at = 0;
    // The piece sizes must add up to kFixedSize: 24 + 40 + 4 + 40 + 24 + 12 = 144. A larger sum
    // would write past the buffer, and a smaller one would leave bytes unset and the stream short
    // of the texture name.
    for (uint32_t n : kFixedReads) {
        if (stream.Read(bytes + at, n) != n)
            return false;
        at += n;
    }
    static_assert(sizeof(bytes) == 144);

    d.burstCount = I32At(bytes, 0);
    // Bytes 4 to 7 are read but not stored, and so are bytes 68 to 91 further down; they still
    // have to be consumed to keep the later offsets right.
    d.emissionPeriod = F32At(bytes, 8);
    d.spinScale = F32At(bytes, 12);
    d.windowStart = F32At(bytes, 16);
    d.windowLength = F32At(bytes, 20);
    d.lifetimeBase = F32At(bytes, 24);
    d.lifetimeVariation = F32At(bytes, 28);
    d.speedBase = F32At(bytes, 32);
    d.speedVariation = F32At(bytes, 36);
    d.sizeBase = F32At(bytes, 40);
    d.sizeVariation = F32At(bytes, 44);
    d.spinBase = I32At(bytes, 48);
    d.spinVariation = F32At(bytes, 52);
    d.angleBase = F32At(bytes, 56);
    d.angleVariation = F32At(bytes, 60);
    d.directionMode = I32At(bytes, 64);
    d.polarAngle = F32At(bytes, 92);
    d.polarSpread = F32At(bytes, 96);
    d.azimuth = F32At(bytes, 100);
    d.azimuthSpread = F32At(bytes, 104);
    Vec3At(bytes, 108, d.fixedDirection);
    Vec3At(bytes, 120, d.acceleration);
    d.directionSpread = F32At(bytes, 132);
    d.growTime = F32At(bytes, 136);
    d.shrinkTime = F32At(bytes, 140);
    return true;
}

bool ReadColourKeys(cStream& stream, std::vector<ColourKey>& keys)
{
    uint32_t count = 0;
    // The count is checked before the resize, so a damaged file cannot ask for a huge allocation.
    if (!ReadCount(stream, count, ParticleSystemData::kColourKeySize))
        return false;
    keys.resize(count);
    for (ColourKey& key : keys) {
        bool ok = ReadFloat(stream, key.life);
        // After one failed read the remaining channels are not read. The half-filled list is
        // discarded by ReadData.
        for (float& channel : key.colour)
            ok = ok && ReadFloat(stream, channel);
        if (!ok)
            return false;
    }
    return true;
}

bool ReadParticleClips(cStream& stream, std::vector<ParticleClip>& clips)
{
    uint32_t count = 0;
    // Names vary in length, so this is only a lower bound; a count that passes can still run out
    // of bytes in the loop.
    if (!ReadCount(stream, count, ParticleSystemData::kMinClipSize))
        return false;
    clips.resize(count);
    for (ParticleClip& clip : clips) {
        ReadString(stream, clip.name);
        uint8_t loop = 0;
        // The result of ReadString is not checked directly, so its failure is picked up from the
        // stream's flag before the next reads.
        const bool ok = !stream.HasFailed() && ReadFloat(stream, clip.length) && ReadUInt8(stream, loop);
        if (!ok)
            return false;
        clip.loop = loop != 0;
    }
    return true;
}

}  // namespace

cParticleResource::cParticleResource(const std::string& name, const cResourceSource& source)
    : cResource(name, source)
{
}

cParticleResource::~cParticleResource() = default;

bool cParticleResource::ReadData(cStream& stream, ParticleSystemData& data)
{
    data = ParticleSystemData();
    // A failure left over from earlier use of the stream would otherwise make the check after the
    // texture name refuse a good file.
    stream.ClearFailed();
    bool ok = ReadFixed(stream, data);
    if (ok) {
        ReadString(stream, data.textureName);
        ok = !stream.HasFailed();
    }
    ok = ok && ReadColourKeys(stream, data.colourKeys) && ReadParticleClips(stream, data.clips);
    if (!ok) {
        // Set for every kind of refusal, so a caller that looks only at the stream sees it too.
        stream.SetFailed();
        data = ParticleSystemData();
    }
    return ok;
}

bool cParticleResource::Load()
{
    cMemoryStream bytes;
    if (!m_source.ReadAll(bytes)) {
        LOG_ERROR("Particle system %s: the file cannot be read", m_name.c_str());
        m_data = ParticleSystemData();
        return false;
    }
    bytes.Seek(0, 0);
    ParticleSystemData data;
    const bool read = ReadData(bytes, data);
    if (!read)
        LOG_ERROR("Particle system %s refused: the file ends early or holds a count larger than its bytes",
                  m_name.c_str());
    // Also done after a refusal, when the local is empty, so a failed reload does not keep the old
    // description.
    m_data = std::move(data);
    return read;
}

bool cParticleResource::Unload()
{
    // Clearing m_data here would empty the description under the particle systems that read it in
    // place.
    return true;
}

void cParticleResource::Register()
{
    cResource::Register();
    ResourceRegistry<cParticleResource>::Put(m_name, this);
}

void cParticleResource::Unregister()
{
    cResource::Unregister();
    ResourceRegistry<cParticleResource>::Erase(m_name);
}

void cParticleResource::RegisterKind(cResourceManager& manager)
{
    // The kind name here must match the one given to RegisterExtension below, which ties the file
    // extension to this creator.
    manager.RegisterCreator("particle", &CreateParticleResource);
    manager.RegisterExtension("psys", "particle");
}

cResource* CreateParticleResource(const std::string& name, const cResourceSource& source)
{
    return new cParticleResource(name, source);
}
