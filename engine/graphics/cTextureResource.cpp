#include "engine/graphics/cTextureResource.h"

#include "engine/core/cLog.h"
#include "engine/core/cStream.h"
#include "engine/render/cTexture.h"
#include "engine/resources/ResourceRegistry.h"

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

cResourceTexture::cResourceTexture(const std::string& name, const cResourceSource& source)
    : cTextureResource(name, source)
{
}

bool cResourceTexture::Load()
{
    cMemoryStream data;
    if (!ReadSource(data))
        return false;
    cTexture* texture = new cTexture(data, 0, true);
    SetTexture(texture);
    if (texture->IsEmpty())
        LogLoadError("the picture cannot be decoded");
    return true;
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
