#pragma once
// Fonts made in memory for the text renderer's tests, registered with the
// resource manager like listed fonts, and a texture resource of a chosen
// picture size.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Singletone.h"
#include "engine/core/cStream.h"
#include "engine/graphics/cFontResource.h"
#include "engine/graphics/cTextureResource.h"
#include "engine/graphics/cGraphicsText.h"
#include "engine/render/cTexture.h"
#include "engine/resources/cResourceHandle.h"
#include "engine/resources/cResourceManager.h"

namespace texttest {

// An "itexture" whose Load makes a blank picture of its size.
class BlankTextureResource : public cTextureResource {
public:
    BlankTextureResource(const std::string& name, uint32_t width, uint32_t height)
        : cTextureResource(name, cResourceSource()), m_width(width), m_height(height)
    {
    }
    bool Load() override
    {
        SetTexture(new cTexture(m_width, m_height, 2, platform::gpu::Pool::Managed, false));
        return true;
    }
    const char* GetTypeName() override { return "texture"; }

private:
    uint32_t m_width;
    uint32_t m_height;
};

// The three glyphs of the layout tests (scale 1): advance A 10, B 6, C 7.
//   'A' rect 0 0 8 16, bearings 1 and 1
//   'B' rect 8 0 14 16, no bearings
//   'C' rect 14 2 20 16, bearings 0.5 and 0.5
// Line height 16, space width 3; the table ends after 'C' (code 67).
inline void FillTestGlyphs(cFontResource& font)
{
    font.GetGlyphs().assign(68, GlyphRecord{});
    font.GetGlyphs()['A'] = GlyphRecord{0, 0, 8, 16, 1.0f, 1.0f};
    font.GetGlyphs()['B'] = GlyphRecord{8, 0, 14, 16, 0.0f, 0.0f};
    font.GetGlyphs()['C'] = GlyphRecord{14, 2, 20, 16, 0.5f, 0.5f};
    font.SetLineHeight(16);
    font.SetSpaceWidth(3);
    font.SetScale(1.0f);
}

// Owns the fonts and textures a test makes (not part of any root); they go
// after the singletons, which release them.
class MemoryResources {
public:
    // The manager comes first, as in the program: a handle looks names up only
    // through a live manager, and an earlier test's manager is already gone.
    MemoryResources() { cResourceManager::GetInstance(); }
    ~MemoryResources() { DeleteAllSingletons(); }

    cFontResource& AddFont(const std::string& name, const std::string& textureName = std::string())
    {
        auto font = std::make_unique<cFontResource>(name, cResourceSource());
        FillTestGlyphs(*font);
        font->SetTextureName(textureName);
        font->Register();
        m_fonts.push_back(std::move(font));
        return *m_fonts.back();
    }

    BlankTextureResource& AddTexture(const std::string& name, uint32_t width, uint32_t height)
    {
        auto texture = std::make_unique<BlankTextureResource>(name, width, height);
        texture->Register();
        m_textures.push_back(std::move(texture));
        return *m_textures.back();
    }

    // Registers the font of that name under the id (one reference held by the renderer).
    static void SetFont(int id, const std::string& name)
    {
        cResourceHandle<cFontResource> handle(name);
        cGraphicsText::GetInstance()->SetFont(id, handle);
    }

private:
    // Declared first so they are destroyed last.
    std::vector<std::unique_ptr<BlankTextureResource>> m_textures;
    std::vector<std::unique_ptr<cFontResource>> m_fonts;
};

}
