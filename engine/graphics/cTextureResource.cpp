#include "engine/graphics/cTextureResource.h"

#include <condition_variable>
#include <mutex>
#include <set>

#include "engine/core/cLog.h"
#include "engine/core/cStream.h"
#include "engine/core/cThread.h"
#include "engine/render/cTexture.h"
#include "engine/resources/ResourceRegistry.h"
#include "platform/gpu/Image.h"
#include "platform/gpu/ImageDecode.h"

cTextureResource::cTextureResource(const std::string& name, const cResourceSource& source)
    : cResource(name, source)
{
}

cTextureResource::~cTextureResource()
{
    delete m_texture;
}

void cTextureResource::Register()
{
    cResource::Register();
    ResourceRegistry<cTextureResource>::Put(m_name, this);
}

void cTextureResource::Unregister()
{
    cResource::Unregister();
    ResourceRegistry<cTextureResource>::Erase(m_name);
}

bool cTextureResource::Unload()
{
    SetTexture(nullptr);
    return true;
}

cTexture* cTextureResource::GetTexture()
{
    return m_texture;
}

void cTextureResource::SetTexture(cTexture* texture)
{
    if (texture == m_texture)
        return;
    delete m_texture;
    m_texture = texture;
}

// ---- Plain pictures

// Every decode thread that has not been joined yet, so that the exit pass
// can join them all before the services go (FinishAllDecodes). The lock is
// taken after a texture's own lock, never before it, and is held while a
// decode is joined (a decode never takes it). Outside the unnamed namespace:
// a class of the header derives from it.
class cUnjoinedDecode {
public:
    // Waits until the decode is done, then joins its thread.
    virtual void WaitAndJoin() = 0;

protected:
    ~cUnjoinedDecode() = default;
};

namespace {

std::mutex g_decodesLock;
std::set<cUnjoinedDecode*>& Decodes()
{
    static std::set<cUnjoinedDecode*>* decodes = new std::set<cUnjoinedDecode*>();
    return *decodes;
}

} // namespace

// Decodes one picture (the CPU's work only: no device is touched here, so
// the device may come and go meanwhile). Wait returns once Run is done, so
// the picture is only read after it was written.
class cResourceTexture::cDecodeThread : public cThread, public cUnjoinedDecode {
public:
    cDecodeThread(cResourceTexture& owner, cMemoryStream&& data) : m_owner(owner), m_data(std::move(data))
    {
        std::lock_guard<std::mutex> guard(g_decodesLock);
        Decodes().insert(this);
    }
    ~cDecodeThread() override
    {
        {
            // Once out of the list, FinishAllDecodes no longer joins it; if
            // it did already, the join below finds nothing left to do.
            std::lock_guard<std::mutex> guard(g_decodesLock);
            Decodes().erase(this);
        }
        StopAndJoin();
    }

    void Run() override
    {
        platform::gpu::Image picture;
        const platform::gpu::ImageError error =
            platform::gpu::DecodeImage(m_data.GetBuffer(), m_data.GetSize(), picture);
        if (error != platform::gpu::ImageError::None) {
            LOG_ERROR("Loading image failed: %s\n", platform::gpu::ImageErrorText(error));
            m_owner.LogLoadError("the picture cannot be decoded");
        }
        std::lock_guard<std::mutex> guard(m_lock);
        m_picture = std::move(picture);
        m_decoded = error == platform::gpu::ImageError::None;
        m_done = true;
        m_wake.notify_all();
    }

    void WaitAndJoin() override
    {
        {
            std::unique_lock<std::mutex> guard(m_lock);
            m_wake.wait(guard, [this] { return m_done; });
        }
        // Done: the stop asked for here can no longer keep Run from running.
        StopAndJoin();
    }

    // Waits for the decode; true with the picture when it could be decoded.
    bool Wait(platform::gpu::Image& picture)
    {
        std::unique_lock<std::mutex> guard(m_lock);
        m_wake.wait(guard, [this] { return m_done; });
        picture = std::move(m_picture);
        return m_decoded;
    }

private:
    cResourceTexture& m_owner;
    cMemoryStream m_data;
    std::mutex m_lock;
    std::condition_variable m_wake;
    platform::gpu::Image m_picture;
    bool m_decoded = false;
    bool m_done = false;
};

cResourceTexture::cResourceTexture(const std::string& name, const cResourceSource& source)
    : cTextureResource(name, source)
{
}

cResourceTexture::~cResourceTexture()
{
    std::lock_guard<std::mutex> guard(m_decodeLock);
    FinishDecodeLocked();
}

bool cResourceTexture::Load()
{
    cMemoryStream data;
    if (!ReadSource(data))
        return false;
    std::lock_guard<std::mutex> guard(m_decodeLock);
    FinishDecodeLocked(); // a second Load replaces the first's texture
    if (m_background) {
        SetTexture(nullptr);
        m_decode = std::make_unique<cDecodeThread>(*this, std::move(data));
        m_decode->Resume();
        return true;
    }
    cTexture* texture = new cTexture(data, 0, true);
    SetTexture(texture);
    if (texture->IsEmpty())
        LogLoadError("the picture cannot be decoded");
    return true;
}

bool cResourceTexture::Unload()
{
    std::lock_guard<std::mutex> guard(m_decodeLock);
    FinishDecodeLocked();
    SetTexture(nullptr);
    return true;
}

cTexture* cResourceTexture::GetTexture()
{
    std::lock_guard<std::mutex> guard(m_decodeLock);
    FinishDecodeLocked();
    return m_texture;
}

void cResourceTexture::SetBackgroundDecoding(bool on)
{
    std::lock_guard<std::mutex> guard(m_decodeLock);
    m_background = on;
}

bool cResourceTexture::IsDecodePending()
{
    std::lock_guard<std::mutex> guard(m_decodeLock);
    return m_decode != nullptr;
}

void cResourceTexture::FinishAllDecodes()
{
    // A decode started meanwhile (none should: loaders are done by now)
    // joins itself later, with its texture.
    std::lock_guard<std::mutex> guard(g_decodesLock);
    for (cUnjoinedDecode* decode : Decodes())
        decode->WaitAndJoin();
    Decodes().clear();
}

size_t cResourceTexture::GetUnjoinedDecodeCount()
{
    std::lock_guard<std::mutex> guard(g_decodesLock);
    return Decodes().size();
}

void cResourceTexture::FinishDecodeLocked()
{
    if (!m_decode)
        return;
    platform::gpu::Image picture;
    const bool decoded = m_decode->Wait(picture);
    m_decode.reset();
    // The texture is made here, by whoever asks first (the main thread for
    // a font's page), from the decoded picture.
    cTexture* texture = decoded ? new cTexture(picture, 0, true) : new cTexture();
    SetTexture(texture);
    if (decoded && texture->IsEmpty())
        LogLoadError("its texture cannot be made");
}

// ---- Colour picture with the grey of another as alpha

cResourceAlphaTexture::cResourceAlphaTexture(const std::string& name, const cResourceSource& source)
    : cTextureResource(name, source)
{
}

namespace {

// Reads a length and that many bytes (at most those left) into part; false
// when the file ends before the length or before the bytes it promises.
bool ReadPart(cMemoryStream& file, cMemoryStream& part)
{
    part.SetSize(0);
    part.Seek(0, 0);
    uint32_t length = 0;
    if (!ReadUInt32(file, length))
        return false;
    const uint32_t left = file.GetBytesLeft();
    const uint32_t take = length < left ? length : left;
    if (take > 0)
        part.CopyFrom(file, take);
    part.Seek(0, 0);
    return take == length;
}

}  // namespace

bool cResourceAlphaTexture::Load()
{
    cMemoryStream file;
    if (!ReadSource(file))
        return false;
    file.Seek(0, 0);
    cMemoryStream part;
    if (!ReadPart(file, part))
        LOG_WARNING("Alpha texture %s: the colour part is cut short", m_name.c_str());
    if (part.GetSize() == 0)
        return true;
    cTexture* colour = new cTexture(part, 2, true);
    SetTexture(colour);
    if (colour->IsEmpty())
        LogLoadError("the colour picture cannot be decoded");
    if (!ReadPart(file, part))
        LOG_WARNING("Alpha texture %s: the alpha part is cut short", m_name.c_str());
    if (part.GetSize() > 0) {
        cTexture alpha(part, 2, false);
        alpha.WriteGreyAsAlpha(*colour);
    }
    return true;
}

cResource* CreateTextureResource(const std::string& name, const cResourceSource& source)
{
    return new cResourceTexture(name, source);
}

cResource* CreateAlphaTextureResource(const std::string& name, const cResourceSource& source)
{
    return new cResourceAlphaTexture(name, source);
}
