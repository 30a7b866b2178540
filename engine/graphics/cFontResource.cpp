/*
 * Moves a bitmap font between its stored bytes, its fields and the resource registry. Load parses
 * the bytes if the source has any, then exchanges the texture reference for a fresh one, which
 * Unload gives back. ReadBinary and WriteBinary walk the same fields in the same order, so a
 * change to one needs the matching change in the other.
 */
#include "engine/graphics/cFontResource.h"

#include "engine/core/cLog.h"
#include "engine/core/cStream.h"
#include "engine/graphics/cFontParser.h"
#include "engine/resources/ResourceRegistry.h"
#include "engine/resources/cResourceManager.h"

cFontResource::cFontResource(const std::string& name, const cResourceSource& source)
    : cResource(name, source)
{
}

cFontResource::~cFontResource() = default;

bool cFontResource::Load()
{
    cMemoryStream bytes;
    bool read = true;
    // Stays true for a font filled by ImportXml, which has no bytes to read.
    if (m_source.HasData())
        read = ReadSource(bytes) && ReadBinary(bytes);
    // Tests the field, not the result of the read: after a refused form, a font that already had a
    // name still binds its texture, and false is returned at the end.
    if (m_textureName.empty())
        return false;
    // A second Load without an Unload in between must not keep two references.
    Unload();
    cResourceManager* resources = cResourceManager::GetInstance();
    {
        // The page is decoded on a worker thread: fonts load at start-up, and
        // nothing needs the picture before the first text is laid out or
        // drawn, which waits for it.
        std::lock_guard<std::recursive_mutex> guard(resources->GetLock());
        // The flag has to be set before GetResource below asks for the page. The cast gives null
        // for an entry of another type, and the page is then fetched without the flag.
        if (auto* page = dynamic_cast<cResourceTexture*>(ResourceRegistry<cTextureResource>::Find(m_textureName)))
            page->SetBackgroundDecoding(true);
    }
    m_texture = resources->GetResource<cTextureResource>(m_textureName);
    return read;
}

bool cFontResource::Unload()
{
    // The member is cleared before the release, so a repeated Unload finds null and cannot release
    // twice.
    if (cTextureResource* texture = m_texture) {
        m_texture = nullptr;
        texture->Release();
    }
    return true;
}

void cFontResource::Register()
{
    cResource::Register();
    // Unregister erases by the same m_name, so the name must not change in between.
    ResourceRegistry<cFontResource>::Put(m_name, this);
}

void cFontResource::Unregister()
{
    cResource::Unregister();
    ResourceRegistry<cFontResource>::Erase(m_name);
}

bool cFontResource::WriteData(cStream& out)
{
    return WriteBinary(out);
}

void cFontResource::ImportXml(cXmlNode* element)
{
    if (!element)
        return;
    cFontParser parser(*this);
    parser.Parse(element);
}

bool cFontResource::ReadBinary(cStream& in)
{
    std::string textureName;
    uint32_t lineHeight = 0;
    uint32_t count = 0;
    ReadString(in, textureName);
    ReadUInt32(in, lineHeight);
    // One test covers both reads above; the 4 bytes are the glyph count that follows.
    if (in.HasFailed() || in.GetBytesLeft() < 4) {
        LOG_ERROR("Font \"%s\": the file ends before its glyph table", m_name.c_str());
        return false;
    }
    // Checked before anything is allocated: a corrupt count must not ask for
    // gigabytes.
    if (!ReadCount(in, count, kGlyphBytes)) {
        LOG_ERROR("Font \"%s\": its glyph count does not fit in the %s bytes left", m_name.c_str(),
                  std::to_string(in.GetBytesLeft()).c_str());
        return false;
    }
    // 256 glyphs take 256 x 24 = 6144 bytes. The 9 bytes after the table are not part of that
    // check, hence the second HasFailed test below.
    std::vector<GlyphRecord> glyphs(count);
    for (GlyphRecord& g : glyphs) {
        ReadInt32(in, g.left);
        ReadInt32(in, g.top);
        ReadInt32(in, g.right);
        ReadInt32(in, g.bottom);
        ReadFloat(in, g.leftBearing);
        ReadFloat(in, g.rightBearing);
    }
    uint32_t spaceWidth = 0;
    float scale = 0.0f;
    bool upper = false;
    ReadUInt32(in, spaceWidth);
    ReadFloat(in, scale);
    ReadBool(in, upper);
    if (in.HasFailed()) {
        LOG_ERROR("Font \"%s\": the file ends before its space width, scale and upper flag", m_name.c_str());
        return false;
    }
    // No field is touched before the last read has succeeded.
    m_textureName = std::move(textureName);
    m_lineHeight = lineHeight;
    m_glyphs = std::move(glyphs);
    m_spaceWidth = spaceWidth;
    m_scale = scale;
    m_upper = upper;
    return true;
}

bool cFontResource::WriteBinary(cStream& out) const
{
    const uint32_t nameBytes = uint32_t(m_textureName.size());
    // The expected result includes the 4-byte length: a name of 5 bytes must report 9.
    bool ok = WriteString(out, m_textureName) == 4 + nameBytes;
    // The write stands left of "&& ok" so that it still runs after an earlier one failed.
    ok = WriteUInt32(out, m_lineHeight) && ok;
    ok = WriteUInt32(out, uint32_t(m_glyphs.size())) && ok;
    for (const GlyphRecord& g : m_glyphs) {
        ok = WriteInt32(out, g.left) && ok;
        ok = WriteInt32(out, g.top) && ok;
        ok = WriteInt32(out, g.right) && ok;
        ok = WriteInt32(out, g.bottom) && ok;
        ok = WriteFloat(out, g.leftBearing) && ok;
        ok = WriteFloat(out, g.rightBearing) && ok;
    }
    ok = WriteUInt32(out, m_spaceWidth) && ok;
    ok = WriteFloat(out, m_scale) && ok;
    ok = WriteBool(out, m_upper) && ok;
    if (!ok)
        LOG_ERROR("Font \"%s\": the stream did not take the whole font", m_name.c_str());
    return ok;
}

cResource* CreateFontResource(const std::string& name, const cResourceSource& source)
{
    return new cFontResource(name, source);
}
