// The sample game's bitmap fonts: glyphs of DejaVu Sans rasterized with
// FreeType into one glyph texture per font, described in the resource list
// "data/fonts/fonts.resource" and registered under the ids 0 to 6 by the
// hand-written "content/data/game_config.xml". The binary form of every font
// (what packs store) is written beside the sample game, into "fonts/<name>.font".
//
// Every glyph cell is one line high (ascender to descender) so that the
// text renderer's quads, always a line high, show the glyph at its baseline.
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/files/cDirectory.h"
#include "engine/core/StringFunctions.h"
#include "engine/core/cFileStream.h"
#include "engine/core/cStream.h"
#include "engine/core/cXmlDocument.h"
#include "engine/graphics/cFontResource.h"
#include "platform/gpu/Screenshot.h"
#include "tools/contentgen/ContentCheck.h"
#include "tools/contentgen/ContentFiles.h"
#include "tools/contentgen/Generator.h"

namespace contentgen {
namespace {

struct RenderedGlyph {
    uint32_t code = 0;
    int width = 0;        // bitmap columns
    int rows = 0;         // bitmap rows
    int bitmapLeft = 0;   // pen to the bitmap's left edge
    int bitmapTop = 0;    // baseline to the bitmap's top row
    float advance = 0.0f; // pen advance
    std::vector<uint8_t> coverage;
    std::vector<uint32_t> argb;  // the finished pixels when not plain white
};

struct FontSpec {
    int id;            // the id "game_config" gives it; -1 for none yet
    const char* name;
    const char* face;  // file in the DejaVu folder
    int pixelSize;
    int outline = 0;   // pixels of dark rim around every glyph (0: none)
};

// Id 0 is the frame-rate overlay's font; id 6 the panel's tooltip, whose dark
// rim keeps white text legible over any picture.
const FontSpec kFonts[] = {
    {0, "sans_16", "DejaVuSans.ttf", 16},
    {1, "sans_12", "DejaVuSans.ttf", 12},
    {2, "sans_20", "DejaVuSans.ttf", 20},
    {3, "sans_bold_24", "DejaVuSans-Bold.ttf", 24},
    {4, "sans_bold_32", "DejaVuSans-Bold.ttf", 32},
    {5, "serif_28", "DejaVuSerif.ttf", 28},
    {7, "sans_bold_48", "DejaVuSans-Bold.ttf", 48},
    {6, "tooltip_22", "DejaVuSans-Bold.ttf", 22, 2},
};

// The glyph grown by the outline on every side: white where the glyph
// covers, the dark rim where it lies within the outline of the glyph.
void AddOutline(RenderedGlyph& g, int outline)
{
    const int w = g.width + 2 * outline, h = g.rows + 2 * outline;
    std::vector<uint8_t> rim(size_t(w) * h, 0);
    std::vector<uint32_t> pixels(size_t(w) * h, 0);
    auto cover = [&](int x, int y) -> float {
        x -= outline;
        y -= outline;
        if (x < 0 || y < 0 || x >= g.width || y >= g.rows)
            return 0.0f;
        return float(g.coverage[size_t(y) * g.width + x]) / 255.0f;
    };
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            float near = 0.0f;
            for (int dy = -outline; dy <= outline; ++dy)
                for (int dx = -outline; dx <= outline; ++dx) {
                    const float d = std::sqrt(float(dx * dx + dy * dy));
                    if (d <= float(outline) + 0.5f)
                        near = std::max(near, cover(x + dx, y + dy) * std::min(1.0f, float(outline) + 1.0f - d));
                }
            const float c = cover(x, y);
            const float a = c + near * 0.9f * (1.0f - c);
            const uint32_t grey = a > 0 ? uint32_t(std::lround(255.0f * c / a)) : 0;
            pixels[size_t(y) * w + x] = uint32_t(std::lround(a * 255.0f)) << 24 | grey << 16 | grey << 8 | grey;
        }
    g.width = w;
    g.rows = h;
    g.bitmapLeft -= outline;
    g.bitmapTop += outline;
    g.argb = std::move(pixels);
}

const char* const kFontFolders[] = {
    "/usr/share/fonts/truetype/dejavu",
    "/usr/share/fonts/dejavu",
};


std::string FindFace(const char* file)
{
    for (const char* folder : kFontFolders) {
        const std::string path = std::string(folder) + "/" + file;
        if (cFileStream(path, FILE_OPEN_EXISTING, FILE_ACCESS_READ, FILE_SHARE_READ_BIT).IsOpen())
            return path;
    }
    return {};
}

std::string Number(float v)
{
    // FreeType's metrics are in 1/64 pixels: "%g" keeps them short and exact.
    char text[32];
    std::snprintf(text, sizeof text, "%g", double(v));
    return text;
}


bool RenderFont(FT_Library library, const FontSpec& spec, const Context& ctx, cXmlNode& list)
{
    const std::string facePath = FindFace(spec.face);
    if (facePath.empty()) {
        std::fprintf(stderr, "fonts: %s not found (package fonts-dejavu-core)\n", spec.face);
        return false;
    }
    FT_Face face = nullptr;
    if (FT_New_Face(library, facePath.c_str(), 0, &face) != 0) {
        std::fprintf(stderr, "fonts: cannot open %s\n", facePath.c_str());
        return false;
    }
    FT_Set_Pixel_Sizes(face, 0, FT_UInt(spec.pixelSize));
    const int ascender = int(std::ceil(face->size->metrics.ascender / 64.0)) + spec.outline;
    const int descender = int(std::floor(face->size->metrics.descender / 64.0)) - spec.outline;  // negative
    const int cellHeight = ascender - descender;

    std::vector<RenderedGlyph> glyphs;
    for (uint32_t code : FontCharacters()) {
        if (FT_Get_Char_Index(face, code) == 0)
            continue;
        if (FT_Load_Char(face, code, FT_LOAD_RENDER | FT_LOAD_TARGET_NORMAL) != 0)
            continue;
        const FT_GlyphSlot slot = face->glyph;
        RenderedGlyph g;
        g.code = code;
        g.width = int(slot->bitmap.width);
        g.rows = int(slot->bitmap.rows);
        g.bitmapLeft = slot->bitmap_left;
        g.bitmapTop = slot->bitmap_top;
        g.advance = float(slot->advance.x) / 64.0f;
        g.coverage.resize(size_t(g.width) * g.rows);
        for (int y = 0; y < g.rows; ++y)
            for (int x = 0; x < g.width; ++x)
                g.coverage[size_t(y) * g.width + x] = slot->bitmap.buffer[y * slot->bitmap.pitch + x];
        if (spec.outline > 0)
            AddOutline(g, spec.outline);
        glyphs.push_back(std::move(g));
    }
    FT_Load_Char(face, ' ', FT_LOAD_DEFAULT);
    const int spaceWidth = int(std::lround(face->glyph->advance.x / 64.0));
    FT_Done_Face(face);

    // Shelf packing into a texture 512 wide (1024 for large sizes); rows of
    // cells a line high, two pixels apart so filtering never mixes glyphs.
    const int textureWidth = spec.pixelSize >= 32 ? 1024 : 512;
    constexpr int kGap = 2;
    struct Placement {
        int x, y;
    };
    std::vector<Placement> places;
    int x = kGap;
    int y = kGap;
    for (const RenderedGlyph& g : glyphs) {
        const int cellWidth = std::max(g.width, 0);
        if (x + cellWidth + kGap > textureWidth) {
            x = kGap;
            y += cellHeight + kGap;
        }
        places.push_back({x, y});
        x += cellWidth + kGap;
    }
    const int usedHeight = y + cellHeight + kGap;
    const uint32_t textureHeight = platform::gpu::NextPowerOfTwo(uint32_t(usedHeight));

    platform::gpu::Image image(uint32_t(textureWidth), textureHeight, 0x00FFFFFFu);
    for (size_t i = 0; i < glyphs.size(); ++i) {
        const RenderedGlyph& g = glyphs[i];
        const int top = places[i].y + (ascender - g.bitmapTop);
        for (int row = 0; row < g.rows; ++row) {
            const int py = top + row;
            if (py < places[i].y || py >= places[i].y + cellHeight)
                continue;  // clipped to the cell (a few accents reach past the ascender)
            for (int col = 0; col < g.width; ++col) {
                const size_t at = size_t(row) * g.width + col;
                image.At(uint32_t(places[i].x + col), uint32_t(py)) =
                    g.argb.empty() ? (uint32_t(g.coverage[at]) << 24) | 0x00FFFFFFu : g.argb[at];
            }
        }
    }

    const std::string textureName = std::string(spec.name) + "_glyphs";
    const std::string folder = ctx.data + "/fonts";
    CreateDirectoryRecursive(folder);
    // SavePng keeps the grey glyphs grey (a quarter of WritePicture's bytes
    // to read); it writes past WriteBytes, so the path is claimed first.
    const std::string picture = folder + "/" + textureName + ".png";
    if (!contentgen::ClaimOutput(picture))
        return false;
    std::string error;
    if (!platform::gpu::SavePng(image, picture, &error)) {
        std::fprintf(stderr, "fonts: %s\n", error.c_str());
        return false;
    }

    cXmlNode* resource = list.CreateChild("resource");
    resource->AddAttribute("name")->value = spec.name;
    resource->AddAttribute("type")->value = "font";
    resource->AddAttribute("space")->value = IntToString(spaceWidth);
    resource->AddAttribute("scale")->value = "1.0";
    cXmlNode* texture = resource->CreateChild("texture");
    texture->AddAttribute("name")->value = textureName;
    for (size_t i = 0; i < glyphs.size(); ++i) {
        const RenderedGlyph& g = glyphs[i];
        const int left = places[i].x;
        const int top = places[i].y;
        cXmlNode* symbol = resource->CreateChild("symbol");
        symbol->AddAttribute("char")->value = IntToString(int(g.code));
        symbol->AddAttribute("rect")->value = IntToString(left) + " " + IntToString(top) + " " +
                                              IntToString(left + g.width) + " " + IntToString(top + cellHeight);
        symbol->AddAttribute("left")->value = Number(float(g.bitmapLeft));
        symbol->AddAttribute("right")->value = Number(g.advance - float(g.bitmapLeft) - float(g.width));
    }

    // The binary form, read back from the description by the engine itself.
    cFontResource font(spec.name, cResourceSource());
    font.ImportXml(resource);
    const std::string binaryFolder = ctx.root + "/fonts";
    CreateDirectoryRecursive(binaryFolder);
    cMemoryStream bytes;
    return font.WriteBinary(bytes) &&
           contentgen::WriteBytes(binaryFolder + "/" + spec.name + ".font", bytes.GetBuffer(), bytes.GetSize());
}

bool GenerateFonts(const Context& ctx)
{
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0) {
        std::fprintf(stderr, "fonts: FreeType did not start\n");
        return false;
    }
    cXmlDocument list("list");
    bool ok = true;
    for (const FontSpec& spec : kFonts)
        ok = RenderFont(library, spec, ctx, list.root) && ok;
    FT_Done_FreeType(library);
    if (!ok)
        return false;

    const std::string listText = list.SaveToText();
    return contentgen::WriteBytes(ctx.data + "/fonts/fonts.resource", listText);
}

} // namespace

RQX_GENERATOR("fonts", GenerateFonts);

// Latin, Latin-1 and Cyrillic (with the Ukrainian and Belarusian letters).
std::vector<uint32_t> FontCharacters()
{
    std::vector<uint32_t> codes;
    for (uint32_t c = 33; c <= 126; ++c)
        codes.push_back(c);
    for (uint32_t c = 160; c <= 255; ++c)
        codes.push_back(c);
    for (uint32_t c = 0x400; c <= 0x45F; ++c)
        codes.push_back(c);
    codes.push_back(0x490);
    codes.push_back(0x491);
    return codes;
}

}
