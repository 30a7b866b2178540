// Pictures, models, motions and the sound of the shared boxes (OK, Yes/No,
// name entry) and of the two logo screens: panels with gradients and a rim,
// buttons whose four looks (normal, hovered, pressed, disabled) sit in the
// quadrants of one picture with their label rendered in, the entry field,
// two logos of shapes and rendered text, the fade that forms play
// ("appear", a looping or one-shot "working", "disappear" as colour keys),
// and the short rising blip "menu_appear" that boxes play when they open.
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/app/cDirectory.h"
#include "engine/core/StringFunctions.h"
#include "engine/core/cFileStream.h"
#include "engine/core/cStream.h"
#include "engine/graphics/cModel.h"
#include "engine/scene/cMotionResource.h"
#include "platform/gpu/Image.h"
#include "platform/gpu/ImageDecode.h"
#include "tools/contentgen/Generator.h"
#include "tools/contentgen/ModelWriter.h"
#include "tools/contentgen/MotionWriter.h"

namespace {

using platform::gpu::Image;

bool WriteBytes(const std::string& path, const std::string& bytes)
{
    return SaveFileAtomically(path, bytes.data(), uint32_t(bytes.size()));
}

bool WritePicture(const std::string& path, const Image& image)
{
    std::string bytes;
    if (!platform::gpu::EncodePng(image, true, bytes)) {
        std::fprintf(stderr, "boxes: cannot encode %s\n", path.c_str());
        return false;
    }
    return WriteBytes(path, bytes);
}

bool WriteModelFile(const std::string& path, const contentgen::ModelDesc& desc)
{
    const std::string bytes = contentgen::WriteModel(desc);
    cMemoryStream check(bytes.data(), uint32_t(bytes.size()));
    cModel model;
    if (!model.Load(check, path)) {
        std::fprintf(stderr, "boxes: %s does not read back\n", path.c_str());
        return false;
    }
    return WriteBytes(path, bytes);
}

uint32_t Argb(uint32_t a, uint32_t r, uint32_t g, uint32_t b)
{
    return a << 24 | r << 16 | g << 8 | b;
}

// Source over destination, both A8R8G8B8, the source's alpha scaled by cover.
void Blend(uint32_t& dst, uint32_t src, float cover)
{
    const float a = float(src >> 24) / 255.0f * cover;
    auto mix = [&](int shift) {
        const float s = float((src >> shift) & 0xFF), d = float((dst >> shift) & 0xFF);
        return uint32_t(std::lround(s * a + d * (1.0f - a)));
    };
    const float da = float(dst >> 24) / 255.0f;
    const uint32_t outA = uint32_t(std::lround((a + da * (1.0f - a)) * 255.0f));
    dst = Argb(outA, mix(16), mix(8), mix(0));
}

// Renders text with the DejaVu face, centred on (cx, cy) of the picture.
class TextPainter {
public:
    TextPainter()
    {
        FT_Init_FreeType(&m_library);
        for (const char* folder : {"/usr/share/fonts/truetype/dejavu", "/usr/share/fonts/dejavu"}) {
            const std::string path = std::string(folder) + "/DejaVuSans-Bold.ttf";
            if (FT_New_Face(m_library, path.c_str(), 0, &m_face) == 0)
                break;
            m_face = nullptr;
        }
        if (!m_face)
            std::fprintf(stderr, "boxes: DejaVuSans-Bold.ttf not found (package fonts-dejavu-core)\n");
    }
    ~TextPainter()
    {
        if (m_face)
            FT_Done_Face(m_face);
        FT_Done_FreeType(m_library);
    }
    bool Ok() const { return m_face != nullptr; }

    void Draw(Image& img, const std::string& text, int pixels, int cx, int cy, uint32_t colour)
    {
        if (!m_face)
            return;
        FT_Set_Pixel_Sizes(m_face, 0, FT_UInt(pixels));
        const std::u16string wide = ToWideString(text);
        int width = 0;
        for (char16_t c : wide)
            if (FT_Load_Char(m_face, c, FT_LOAD_DEFAULT) == 0)
                width += int(m_face->glyph->advance.x >> 6);
        const int ascender = int(m_face->size->metrics.ascender >> 6);
        const int descender = int(m_face->size->metrics.descender >> 6);
        int pen = cx - width / 2;
        const int baseline = cy + (ascender + descender) / 2;
        for (char16_t c : wide) {
            if (FT_Load_Char(m_face, c, FT_LOAD_RENDER) != 0)
                continue;
            const FT_GlyphSlot g = m_face->glyph;
            for (unsigned row = 0; row < g->bitmap.rows; ++row)
                for (unsigned col = 0; col < g->bitmap.width; ++col) {
                    const int x = pen + g->bitmap_left + int(col), y = baseline - g->bitmap_top + int(row);
                    if (x < 0 || y < 0 || x >= int(img.width) || y >= int(img.height))
                        continue;
                    const uint8_t cover = g->bitmap.buffer[row * unsigned(g->bitmap.pitch) + col];
                    if (cover)
                        Blend(img.At(uint32_t(x), uint32_t(y)), colour, cover / 255.0f);
                }
            pen += int(g->advance.x >> 6);
        }
    }

private:
    FT_Library m_library = nullptr;
    FT_Face m_face = nullptr;
};

// A slate-blue window, lighter at the top, with a gold rim and a title band.
Image Panel(uint32_t w, uint32_t h)
{
    Image img(w, h);
    for (uint32_t y = 0; y < h; ++y)
        for (uint32_t x = 0; x < w; ++x) {
            const bool rim = x < 4 || y < 4 || x >= w - 4 || y >= h - 4;
            const bool band = y >= 8 && y < 56 && x >= 8 && x < w - 8;
            const uint32_t shade = 0x58 - (0x38 * y) / h;
            uint32_t c = Argb(0xF0, shade / 2, shade, shade + 0x40);
            if (band)
                c = Argb(0xFF, 0x20, 0x30 + (y - 8), 0x70 + (y - 8));
            img.At(x, y) = rim ? 0xFFD8B048 : c;
        }
    return img;
}

// Four looks of a button in the quadrants (normal, hovered / pressed,
// disabled), each a rounded bar with the label.
Image ButtonAtlas(TextPainter& text, const std::string& label, uint32_t body)
{
    const uint32_t qw = 128, qh = 64;
    Image img(qw * 2, qh * 2);
    const uint32_t looks[4] = {body, 0xFF000000u | (((body & 0xFEFEFE) >> 1) + 0x404040), 0xFF000000u | ((body & 0xFEFEFE) >> 1),
                               0xFF606060};
    for (int look = 0; look < 4; ++look) {
        const uint32_t ox = (look % 2) * qw, oy = (look / 2) * qh;
        for (uint32_t y = 2; y < qh - 2; ++y)
            for (uint32_t x = 2; x < qw - 2; ++x) {
                // Rounded corners of radius 10.
                const float dx = float(std::max<int>({0, 12 - int(x), int(x) - int(qw - 13)}));
                const float dy = float(std::max<int>({0, 12 - int(y), int(y) - int(qh - 13)}));
                if (dx * dx + dy * dy > 100.0f)
                    continue;
                const uint32_t c = looks[look];
                const float light = 1.15f - 0.3f * float(y) / float(qh);
                auto ch = [&](int shift) { return std::min(255u, uint32_t(float((c >> shift) & 0xFF) * light)); };
                img.At(ox + x, oy + y) = Argb(0xFF, ch(16), ch(8), ch(0));
            }
        text.Draw(img, label, 26, int(ox + qw / 2), int(oy + qh / 2), look == 3 ? 0xFFB0B0B0 : 0xFFFFFFFF);
    }
    return img;
}

// The entry field: a dark inset line with a light lower edge.
Image EntryField(uint32_t w, uint32_t h)
{
    Image img(w, h, 0xFF101820);
    for (uint32_t x = 0; x < w; ++x) {
        img.At(x, 0) = img.At(x, 1) = 0xFF000000;
        img.At(x, h - 1) = img.At(x, h - 2) = 0xFF8090A0;
    }
    return img;
}

// The developer's logo: rings over a warm radial glow, and a line of text.
Image DeveloperLogo(TextPainter& text)
{
    Image img(512, 256);
    for (uint32_t y = 0; y < 256; ++y)
        for (uint32_t x = 0; x < 512; ++x) {
            const float dx = (float(x) - 256.0f) / 256.0f, dy = (float(y) - 100.0f) / 128.0f;
            const float d = std::sqrt(dx * dx + dy * dy);
            const float glow = std::max(0.0f, 1.0f - d);
            img.At(x, y) = Argb(0xFF, uint32_t(0x30 + 0xA0 * glow), uint32_t(0x18 + 0x60 * glow), uint32_t(0x10 + 0x20 * glow));
            const float r = std::sqrt((float(x) - 256.0f) * (float(x) - 256.0f) + (float(y) - 96.0f) * (float(y) - 96.0f));
            for (float ring : {30.0f, 48.0f, 66.0f})
                if (std::fabs(r - ring) < 3.0f)
                    img.At(x, y) = 0xFFFFE0A0;
        }
    text.Draw(img, "made by the studio", 30, 256, 208, 0xFFFFF0D0);
    return img;
}

// The publisher's logo: a cool diagonal gradient, a diamond and text.
Image PublisherLogo(TextPainter& text)
{
    Image img(512, 256);
    for (uint32_t y = 0; y < 256; ++y)
        for (uint32_t x = 0; x < 512; ++x) {
            const float t = (float(x) + float(y)) / 768.0f;
            img.At(x, y) = Argb(0xFF, uint32_t(0x10 + 0x30 * t), uint32_t(0x30 + 0x50 * t), uint32_t(0x60 + 0x80 * t));
            const int dx = std::abs(int(x) - 256), dy = std::abs(int(y) - 90);
            if (dx + dy < 60)
                img.At(x, y) = dx + dy < 52 ? 0xFF40C0E0 : 0xFFFFFFFF;
        }
    text.Draw(img, "brought to you by", 30, 256, 200, 0xFFE0F4FF);
    return img;
}

// A quad of w x h from its lower left corner showing one quadrant of its
// picture (u, v from 0 to 0.5): the button's normal look.
contentgen::ModelDesc QuadrantQuad(float w, float h, const std::string& picture)
{
    contentgen::ModelDesc m;
    m.box = cBoundingBox(0, 0, 0, w, h, 0);
    m.vertexFormat = contentgen::kTexturedVertexFormat;
    contentgen::AppendVertices(m, {{0, 0, 0, 0xFFFFFFFF, 0, 0.5f},
                                   {0, h, 0, 0xFFFFFFFF, 0, 0},
                                   {w, h, 0, 0xFFFFFFFF, 0.5f, 0},
                                   {w, 0, 0, 0xFFFFFFFF, 0.5f, 0.5f}});
    m.indices = {0, 1, 2, 2, 3, 0};
    ModelMaterial material;
    material.triangleCount = 2;
    material.textureNames = {picture};
    m.materials.push_back(material);
    return m;
}

// White at alphas 0, 1, 1, 0 one second apart: "appear" is keys 0-1,
// "working" 1-2 and "disappear" 2-3; scenes give the clips their lengths.
MotionData FormFade()
{
    MotionData m;
    float t = 0;
    for (float a : {0.0f, 1.0f, 1.0f, 0.0f}) {
        MotionKey k;
        k.v[0] = k.v[1] = k.v[2] = 1.0f;
        k.v[3] = a;
        m.colours.push_back(k);
        m.keyTimes.push_back(t);
        t += 1.0f;
    }
    return m;
}

// 0.18 s: a soft sine gliding up a fifth, 16-bit stereo 44100 Hz.
std::string AppearBlip()
{
    const int rate = 44100, frames = rate * 18 / 100;
    std::string out;
    auto put = [&](uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i)
            out += char((v >> (8 * i)) & 0xFF);
    };
    out += "RIFF";
    put(36 + frames * 4, 4);
    out += "WAVEfmt ";
    put(16, 4);
    put(1, 2);
    put(2, 2);
    put(rate, 4);
    put(rate * 4, 4);
    put(4, 2);
    put(16, 2);
    out += "data";
    put(frames * 4, 4);
    double phase = 0;
    for (int i = 0; i < frames; ++i) {
        const double t = double(i) / frames;
        const double hz = 660.0 * (1.0 + 0.5 * t);
        phase += 2 * 3.14159265358979 * hz / rate;
        const double envelope = std::min(1.0, t * 20.0) * (1.0 - t);
        const auto s = int16_t(std::lround(std::sin(phase) * envelope * 9000.0));
        put(uint16_t(s), 2);
        put(uint16_t(s), 2);
    }
    return out;
}

bool GenerateBoxes(const contentgen::Context& ctx)
{
    using namespace contentgen;
    TextPainter text;
    if (!text.Ok())
        return false;
    const std::string dir = ctx.data + "/boxes";
    CreateDirectoryRecursive(dir);
    bool ok = WritePicture(dir + "/box_panel.png", Panel(512, 256));
    ok &= WriteModelFile(dir + "/box_panel.model", TexturedQuad(0, 0, 480, 240, 0, {"boxes/box_panel.png"}));
    const struct {
        const char* name;
        const char* label;
        uint32_t body;
    } buttons[] = {{"ok", "OK", 0xFF2E7D32}, {"cancel", "Cancel", 0xFF8E2A2A}, {"yes", "Yes", 0xFF2E7D32},
                   {"no", "No", 0xFF8E2A2A}};
    for (const auto& b : buttons) {
        const std::string picture = std::string("boxes/box_button_") + b.name + ".png";
        ok &= WritePicture(ctx.data + "/" + picture, ButtonAtlas(text, b.label, b.body));
        ok &= WriteModelFile(dir + "/box_button_" + b.name + ".model", QuadrantQuad(128, 48, picture));
    }
    ok &= WritePicture(dir + "/box_entry.png", EntryField(256, 32));
    ok &= WriteModelFile(dir + "/box_entry.model", TexturedQuad(0, 0, 400, 36, 0, {"boxes/box_entry.png"}));
    // Areas texts are laid out in (never drawn: no picture).
    ok &= WriteModelFile(dir + "/box_title_area.model", TexturedQuad(0, 0, 440, 48, 0, {""}));
    ok &= WriteModelFile(dir + "/box_text_area.model", TexturedQuad(0, 0, 440, 80, 0, {""}));
    ok &= WriteModelFile(dir + "/box_entry_area.model", TexturedQuad(0, 0, 384, 36, 0, {""}));

    const std::string logos = ctx.data + "/logos";
    CreateDirectoryRecursive(logos);
    ok &= WritePicture(logos + "/vosteks_logo.png", DeveloperLogo(text));
    ok &= WritePicture(logos + "/quorin_logo.png", PublisherLogo(text));
    ok &= WriteModelFile(logos + "/vosteks_logo.model", TexturedQuad(0, 0, 512, 256, 0, {"logos/vosteks_logo.png"}));
    ok &= WriteModelFile(logos + "/quorin_logo.model", TexturedQuad(0, 0, 512, 256, 0, {"logos/quorin_logo.png"}));

    CreateDirectoryRecursive(ctx.data + "/motions");
    const std::string fade = WriteMotion(FormFade());
    cMemoryStream check(fade.data(), uint32_t(fade.size()));
    MotionData back;
    ok &= ReadMotionData(check, back) && WriteBytes(ctx.data + "/motions/form_fade.motion", fade);

    CreateDirectoryRecursive(ctx.data + "/sounds");
    ok &= WriteBytes(ctx.data + "/sounds/menu_appear.wav", AppearBlip());
    return ok;
}

}  // namespace

RQX_GENERATOR("boxes", GenerateBoxes);
