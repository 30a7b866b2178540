#pragma once
// A bitmap font (kind "font"): one texture holding every glyph picture and a
// table, indexed by UTF-16 unit, of where each glyph lies in that texture and
// how far the pen moves around it.
//
// Two forms reach it: the binary form (what packs store; Load reads it, and
// WriteData writes it) and the "resource" element of a resource list file
// (ImportXml, through cFontParser). A font from a list file has no source
// bytes, so its Load only binds the texture.
//
// Binary form, little-endian:
//   string  texture name  (u32 byte count, then the bytes)
//   u32     line height
//   u32     glyph count
//   glyph count x 24 bytes: left, top, right, bottom (i32), left bearing,
//           right bearing (f32), from code 0 upwards
//   u32     space width
//   f32     scale
//   u8      upper (any non-zero byte is true)

#include <cstdint>
#include <string>
#include <vector>

#include "engine/graphics/cTextureResource.h"
#include "engine/render/cTexture.h"
#include "engine/resources/cResource.h"

class cStream;
class cXmlNode;

// Where one glyph's picture lies in the font texture (texture pixels) and the
// pen's advance before and after it. All zeros: an empty glyph.
struct GlyphRecord {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
    float leftBearing = 0.0f;
    float rightBearing = 0.0f;

    bool operator==(const GlyphRecord&) const = default;
};
static_assert(sizeof(GlyphRecord) == 24, "a glyph record is stored as 24 bytes");

class cFontResource : public cResource {
public:
    static constexpr const char* kLookupWord = "font";
    // Bytes of one glyph record in the binary form.
    static constexpr uint32_t kGlyphBytes = 24;
    // Highest character code a font can hold (one UTF-16 unit).
    static constexpr int32_t kMaxCharCode = 0xFFFF;

    cFontResource(const std::string& name, const cResourceSource& source);
    // Frees the table; a texture reference still held is not released here
    // (Unload does that).
    ~cFontResource() override;

    // Reads the binary form when the source has bytes, then binds the
    // texture of the stored name. False when the bytes cannot be read or are
    // refused, and without a texture name. A texture that does not exist
    // leaves the reference null (logged as not found).
    bool Load() override;
    // Releases the texture reference; the table and the other fields stay.
    bool Unload() override;
    void Register() override;
    void Unregister() override;
    // The binary form.
    bool WriteData(cStream& out) override;
    // The "resource" element of a resource list file.
    void ImportXml(cXmlNode* element) override;
    bool IsCompressible() override { return true; }
    const char* GetTypeName() override { return "font"; }

    // Reads the binary form into the fields. A form that is cut short or
    // whose glyph count needs more bytes than are left is refused as a
    // whole (logged): the fields keep their values and false comes back.
    bool ReadBinary(cStream& in);
    // Writes the binary form; false when the stream took fewer bytes.
    bool WriteBinary(cStream& out) const;

    // The glyph of a character code, or null for a code outside the table.
    const GlyphRecord* GetGlyph(uint32_t code) const
    {
        return code < m_glyphs.size() ? &m_glyphs[code] : nullptr;
    }
    const std::vector<GlyphRecord>& GetGlyphs() const { return m_glyphs; }
    std::vector<GlyphRecord>& GetGlyphs() { return m_glyphs; }

    const std::string& GetTextureName() const { return m_textureName; }
    void SetTextureName(const std::string& name) { m_textureName = name; }
    uint32_t GetLineHeight() const { return m_lineHeight; }
    void SetLineHeight(uint32_t height) { m_lineHeight = height; }
    uint32_t GetSpaceWidth() const { return m_spaceWidth; }
    void SetSpaceWidth(uint32_t width) { m_spaceWidth = width; }
    float GetScale() const { return m_scale; }
    void SetScale(float scale) { m_scale = scale; }
    bool GetUpper() const { return m_upper; }
    void SetUpper(bool upper) { m_upper = upper; }

    // The bound texture resource (null while unloaded or when the texture
    // was not found), and its texture (null also when the resource holds
    // none or an empty one). Inline, so the text renderer needs no more of
    // this library than its header.
    cTextureResource* GetTextureResource() const { return m_texture; }
    cTexture* GetTexture() const
    {
        cTexture* texture = m_texture ? m_texture->GetTexture() : nullptr;
        return texture && !texture->IsEmpty() ? texture : nullptr;
    }

private:
    cTextureResource* m_texture = nullptr;
    std::string m_textureName;
    std::vector<GlyphRecord> m_glyphs;
    uint32_t m_lineHeight = 0;
    uint32_t m_spaceWidth = 3;
    float m_scale = 1.0f;
    bool m_upper = false;
};

// The creator registered for "font".
cResource* CreateFontResource(const std::string& name, const cResourceSource& source);
