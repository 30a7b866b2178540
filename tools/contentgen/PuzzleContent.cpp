/*
 * Draws shapes into pictures, turns pictures and outlines into textured models, reads object
 * placements from a scene list and collects solution input as text. FillRect, FillCircle, FillRing
 * and DrawLine give a signed distance to Paint, which turns it into cover and blends. Picture
 * quads pair PowerOfTwo with PictureQuad, which must agree on the padding. SceneLayout flattens a
 * scene into world matrices by path. PuzzleOutput::Open must succeed before WritePiece, since it
 * sets the folder and texture prefix. Pictures count y downwards, models and scenes upwards, so y
 * is flipped between them.
 */
#include "tools/contentgen/PuzzleContent.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "engine/files/cDirectory.h"
#include "engine/core/cXmlDocument.h"
#include "engine/core/cXmlNode.h"
#include "tools/contentgen/ContentFiles.h"
#include "tools/contentgen/Drawing.h"

namespace contentgen {

namespace {

// Coverage of a pixel by a shape whose signed distance (negative inside) is d.
float Cover(float d)
{
    // The ramp is one pixel wide and centred on the edge: d = -0.5 gives 1, d = 0 gives 0.5, d =
    // 0.5 gives 0.
    return std::clamp(0.5f - d, 0.0f, 1.0f);
}

// Calls f(x, y, cover) over the pixels of the box, with the cover the
// distance function gives.
template <class Distance>
void Paint(Image& img, float x0, float y0, float x1, float y1, uint32_t colour, Distance distance)
{
    // The box grows by a pixel for the soft edge, then is cut to the image, because At is called
    // without a further check. A box wholly outside leaves an empty loop.
    const int ix0 = std::max(0, int(std::floor(x0)) - 1), iy0 = std::max(0, int(std::floor(y0)) - 1);
    const int ix1 = std::min(int(img.width) - 1, int(std::ceil(x1)) + 1);
    const int iy1 = std::min(int(img.height) - 1, int(std::ceil(y1)) + 1);
    for (int y = iy0; y <= iy1; ++y)
        for (int x = ix0; x <= ix1; ++x) {
            // Distances are taken at the pixel's centre, so a shape edge on a whole number falls
            // between two pixels and stays sharp.
            const float c = Cover(distance(float(x) + 0.5f, float(y) + 0.5f));
            if (c > 0)
                Blend(img.At(uint32_t(x), uint32_t(y)), colour, c);
        }
}

// Parses "local": twelve numbers, rows 0..3 of the first three columns.
matrix ReadLocal(const std::string& text)
{
    matrix m;
    std::istringstream in(text);
    // The numbers use a decimal point whatever the program's global locale is.
    in.imbue(std::locale::classic());
    float v[12];
    for (float& f : v)
        if (!(in >> f))
            return matrix();
    // Row 3 takes v[9] to v[11], the translation that Position reads back. The fourth column keeps
    // what the default matrix holds.
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 3; ++c)
            m.m[r][c] = v[r * 3 + c];
    return m;
}

// Adds the named descendants of element to out, parents before children. An element without a name
// is left out together with everything below it, as are motions and animations.
void Walk(const cXmlNode* element, const std::string& prefix, const matrix& parent, std::map<std::string, matrix>& out)
{
    for (const cXmlNode* child = element->GetFirstChild(); child; child = child->GetNext()) {
        if (child->name == "add_motion" || child->name == "animation")
            continue;
        const cXmlNode* name = child->FindAttribute("name");
        if (!name)
            continue;
        const cXmlNode* local = child->FindAttribute("local");
        // Points are row vectors, so the object's own matrix comes first and the parent's second.
        // Swapping them would turn and scale the object's offset wrongly.
        const matrix world = MatrixProduct(local ? ReadLocal(local->value) : matrix(), parent);
        const std::string path = prefix.empty() ? name->value : prefix + "/" + name->value;
        // Of siblings with the same name the first keeps the path. The children of a later one are
        // still walked with its own matrix, and add only paths not yet taken.
        if (!out.count(path))
            out[path] = world;
        Walk(child, path, world, out);
    }
}

// The "resource" element of that name, at any depth.
const cXmlNode* FindResource(const cXmlNode* node, const std::string& name)
{
    // Depth first, in document order. A resource of another name is passed over without searching
    // inside it; other elements are descended into.
    for (const cXmlNode* child = node->GetFirstChild(); child; child = child->GetNext()) {
        if (child->name == "resource") {
            if (XmlGetAttribute(child, "name", "") == name)
                return child;
        } else if (const cXmlNode* found = FindResource(child, name)) {
            return found;
        }
    }
    return nullptr;
}

// "%g" keeps six significant digits and drops trailing zeros: 512 becomes "512", 0.5 becomes
// "0.5".
std::string Number(float v)
{
    char text[32];
    std::snprintf(text, sizeof text, "%g", double(v));
    return text;
}

} // namespace

Image PowerOfTwo(const Image& picture)
{
    // A 100 x 60 picture gets a 128 x 64 image. The fill of 0 leaves the padding fully
    // transparent.
    Image out(platform::gpu::NextPowerOfTwo(picture.width), platform::gpu::NextPowerOfTwo(picture.height), 0);
    for (uint32_t y = 0; y < picture.height; ++y)
        for (uint32_t x = 0; x < picture.width; ++x)
            out.At(x, y) = picture.At(x, y);
    return out;
}

void Paste(Image& dst, const Image& src, int left, int top)
{
    for (uint32_t y = 0; y < src.height; ++y)
        for (uint32_t x = 0; x < src.width; ++x) {
            const int px = left + int(x), py = top + int(y);
            const uint32_t c = src.At(x, y);
            // The source's alpha serves as the cover, so the colour is passed as opaque; otherwise
            // its alpha would go in twice. Alpha 128 blends with about 0.5.
            if (px >= 0 && py >= 0 && px < int(dst.width) && py < int(dst.height))
                Blend(dst.At(uint32_t(px), uint32_t(py)), c | 0xFF000000u, float(c >> 24) / 255.0f);
        }
}

void PasteTurned(Image& dst, const Image& src, float px, float py, float x, float y, float degrees, float sx, float sy)
{
    const float a = degrees * 3.14159265f / 180.0f, c = std::cos(a), s = std::sin(a);
    // The destination pixels the turned picture may cover.
    const float reach = std::hypot(float(src.width), float(src.height)) * std::max(std::fabs(sx), std::fabs(sy));
    // The source's diagonal times the larger scale bounds how far a pixel can land from (x, y),
    // provided the pivot lies within the source. The absolute values allow mirroring by a negative
    // scale.
    const int x0 = std::max(0, int(x - reach)), x1 = std::min(int(dst.width), int(x + reach) + 1);
    const int y0 = std::max(0, int(y - reach)), y1 = std::min(int(dst.height), int(y + reach) + 1);
    for (int j = y0; j < y1; ++j)
        for (int i = x0; i < x1; ++i) {
            // Back from the destination into the source, y upwards while turning.
            const float dx = float(i) + 0.5f - x, dy = -(float(j) + 0.5f - y);
            // Undoes the turn and then the scale, so neither scale may be 0. At 90 degrees (c = 0,
            // s = 1) a pixel 10 above the pivot gives u = 10 / sx, v = 0: the source's right side
            // points up, which is anticlockwise. Going backwards leaves no holes when enlarging.
            const float u = (dx * c + dy * s) / sx, v = (-dx * s + dy * c) / sy;
            const float fx = px + u - 0.5f, fy = py - v - 0.5f;
            // Within these limits lround gives a valid column and row, so At below needs no other
            // check.
            if (fx < 0 || fy < 0 || fx > float(src.width) - 1 || fy > float(src.height) - 1)
                continue;
            const uint32_t c0 = src.At(uint32_t(std::lround(fx)), uint32_t(std::lround(fy)));
            if (c0 >> 24)
                Blend(dst.At(uint32_t(i), uint32_t(j)), c0 | 0xFF000000u, float(c0 >> 24) / 255.0f);
        }
}

ModelDesc PictureQuad(float x0, float y0, uint32_t w, uint32_t h, const std::string& texture, bool padded)
{
    // Only the part of the texture the picture fills is spanned: w = 100 in a 128 wide texture
    // gives cu = 100 / 128 = 0.78125.
    const float cu = padded ? float(w) / float(platform::gpu::NextPowerOfTwo(w)) : 1.0f;
    const float cv = padded ? float(h) / float(platform::gpu::NextPowerOfTwo(h)) : 1.0f;
    const float x1 = x0 + float(w), y1 = y0 + float(h);
    // v grows downwards in the texture, so the lower corners take cv and the upper ones 0. The
    // corners run up, right, down, which is clockwise with y upwards.
    return MeshModel({{x0, y0, 0, 0xFFFFFFFF, 0, cv},
                      {x0, y1, 0, 0xFFFFFFFF, 0, 0},
                      {x1, y1, 0, 0xFFFFFFFF, cu, 0},
                      {x1, y0, 0, 0xFFFFFFFF, cu, cv}},
                     {0, 1, 2, 2, 3, 0}, texture);
}

// Indices are 16 bits wide, so a mesh can address at most 65536 vertices. The indices are stored
// as given, hence callers must bring the triangles in clockwise order.
ModelDesc MeshModel(const std::vector<TexturedVertex>& vertices, const std::vector<uint16_t>& indices,
                    const std::string& texture)
{
    ModelDesc m;
    float box[6];
    BoxSetEmpty(box);
    for (const TexturedVertex& v : vertices) {
        const float p[3] = {v.x, v.y, v.z};
        BoxAddPoint(box, p);
    }
    m.box = cBoundingBox(box[0], box[1], box[2], box[3], box[4], box[5]);
    m.vertexFormat = kTexturedVertexFormat;
    AppendVertices(m, vertices);
    m.indices = indices;
    ModelMaterial material;
    material.firstIndex = 0;
    // Three indices make a triangle, and this one material covers them all.
    material.triangleCount = uint32_t(indices.size() / 3);
    material.textureNames = {texture};
    m.materials.push_back(material);
    return m;
}

ModelDesc SectorMesh(float cx, float cy, float inner, float outer, float a0, float a1, const TextureAt& uv,
                     const std::string& texture)
{
    constexpr double kRadians = 3.14159265358979323846 / 180.0;
    auto vertex = [&](float r, float degrees) {
        const float x = cx + r * float(std::cos(degrees * kRadians)), y = cy + r * float(std::sin(degrees * kRadians));
        TexturedVertex v{x, y, 0, 0xFFFFFFFF, 0, 0};
        // The callback fills u and v through references, from the position in model units.
        uv(x, y, v.u, v.v);
        return v;
    };
    std::vector<TexturedVertex> vertices;
    std::vector<uint16_t> indices;
    // One step for each full 4 degrees, but at least 2: a 90 degree sector has int(22.5) = 22
    // steps. The angles must rise from a0 to a1, or the triangles turn the wrong way round.
    const int steps = std::max(2, int((a1 - a0) / 4));
    // A disc slice is a fan: vertex 0 is the centre, vertices 1 to steps + 1 lie on the rim.
    // Taking i + 2 before i + 1 makes the triangles clockwise, since the angles rise
    // anticlockwise.
    if (inner <= 0) {
        vertices.push_back(vertex(0, 0));
        for (int i = 0; i <= steps; ++i)
            vertices.push_back(vertex(outer, a0 + (a1 - a0) * float(i) / float(steps)));
        for (int i = 0; i < steps; ++i)
            indices.insert(indices.end(), {0, uint16_t(i + 2), uint16_t(i + 1)});
        return MeshModel(vertices, indices, texture);
    }
    // Vertices come in pairs, inner at the even index and outer at the odd one, with steps + 1
    // pairs so that both ends are closed.
    for (int i = 0; i <= steps; ++i) {
        const float a = a0 + (a1 - a0) * float(i) / float(steps);
        vertices.push_back(vertex(inner, a));
        vertices.push_back(vertex(outer, a));
    }
    for (int i = 0; i < steps; ++i) {
        // The four corners of a step are b (inner), b + 1 (outer) and, one step on, b + 2 (inner)
        // and b + 3 (outer). Both triangles share the edge from b to b + 3.
        const auto b = uint16_t(2 * i);
        indices.insert(indices.end(), {b, uint16_t(b + 3), uint16_t(b + 1), b, uint16_t(b + 2), uint16_t(b + 3)});
    }
    return MeshModel(vertices, indices, texture);
}

void FillRect(Image& img, float x0, float y0, float x1, float y1, uint32_t colour)
{
    Paint(img, x0, y0, x1, y1, colour, [=](float x, float y) {
        // The largest of the four side distances is negative only when the point is inside all of
        // them. With x0 = 10, pixel 9 (centre 9.5) gets no cover and pixel 10 gets full cover.
        return std::max({x0 - x, x - x1, y0 - y, y - y1});
    });
}

void FillCircle(Image& img, float cx, float cy, float radius, uint32_t colour)
{
    Paint(img, cx - radius, cy - radius, cx + radius, cy + radius, colour,
          [=](float x, float y) { return std::hypot(x - cx, y - cy) - radius; });
}

void FillRing(Image& img, float cx, float cy, float inner, float outer, uint32_t colour)
{
    Paint(img, cx - outer, cy - outer, cx + outer, cy + outer, colour, [=](float x, float y) {
        const float r = std::hypot(x - cx, y - cy);
        // The maximum intersects two shapes: inside the outer circle and outside the inner one.
        return std::max(r - outer, inner - r);
    });
}

void DrawLine(Image& img, float x0, float y0, float x1, float y1, float width, uint32_t colour)
{
    const float half = width / 2;
    const float dx = x1 - x0, dy = y1 - y0;
    // The floor keeps a line of no length from dividing by zero; it is drawn as a dot of the
    // line's width.
    const float length2 = std::max(dx * dx + dy * dy, 1e-6f);
    Paint(img, std::min(x0, x1) - half, std::min(y0, y1) - half, std::max(x0, x1) + half, std::max(y0, y1) + half,
          colour, [=](float x, float y) {
              // t is the nearest point along the line, 0 at the start and 1 at the end. The clamp
              // measures points past an end from that end, which rounds it.
              const float t = std::clamp(((x - x0) * dx + (y - y0) * dy) / length2, 0.0f, 1.0f);
              return std::hypot(x - (x0 + t * dx), y - (y0 + t * dy)) - half;
          });
}

void FillLitBar(Image& img, uint32_t ox, uint32_t oy, uint32_t w, uint32_t h, uint32_t c, int radius)
{
    const float x0 = float(ox) + 2, y0 = float(oy) + 2, x1 = float(ox + w) - 2, y1 = float(oy + h) - 2;
    // The brightness factor falls from 1.15 at the cell's top through 1 in the middle to 0.85 at
    // its bottom. It is measured over the whole cell, margin included.
    FillShape(
        img, PixelBox{x0, y0, x1, y1},
        [&](float x, float y) { return BoxDistance(x, y, x0, y0, x1, y1, float(radius)); },
        [&](float, float y) { return Scale(c, 1.15f - 0.3f * (y - float(oy)) / float(h)); });
}

void FillMetal(Image& img, float x0, float y0, float x1, float y1, uint32_t dark, uint32_t light, uint32_t seed)
{
    uint32_t state = seed ? seed : 1u;
    // One value per row makes the streaks horizontal. The two spare entries cover the rounding of
    // fractional bounds.
    std::vector<float> streak(size_t(std::max(1.0f, y1 - y0 + 2)));
    for (float& s : streak) {
        // A linear congruential generator that wraps at 32 bits, so the same seed gives the same
        // metal. The top byte is used because the low bits repeat after short periods.
        state = state * 1664525u + 1013904223u;
        s = float(state >> 24) / 255.0f;
    }
    for (int y = std::max(0, int(y0)); y < std::min(int(img.height), int(y1)); ++y)
        for (int x = std::max(0, int(x0)); x < std::min(int(img.width), int(x1)); ++x) {
            const float t = (float(y) - y0) / std::max(1.0f, y1 - y0);
            // The row's streak shifts the mix by up to 0.04 either way and the sine by as much
            // again. The index counts from int(y0), so a top cut off by the image doesn't shift
            // the streaks.
            const float grain = 0.08f * (streak[size_t(y - int(y0))] - 0.5f) +
                                0.04f * std::sin(float(x) * 0.11f + float(y) * 0.7f);
            // The pixel is overwritten, not blended, so the edges are hard and whatever was drawn
            // there before is lost.
            img.At(uint32_t(x), uint32_t(y)) = Mix(light, dark, std::clamp(t + grain, 0.0f, 1.0f));
        }
}

bool SceneLayout::Load(const std::string& resourceFile, const std::string& sceneName)
{
    m_scene = sceneName;
    // Cleared before reading, so after a failed Load no object of an earlier scene is left and Has
    // is false for any path.
    m_world.clear();
    std::ifstream in(resourceFile, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    cXmlDocument document;
    // The state of in shows whether the file opened; an empty file still goes to the parser.
    if (!in || !document.ParseText(text.str())) {
        std::fprintf(stderr, "contentgen: %s:%d: cannot read the scene list (%s)\n", resourceFile.c_str(),
                      document.GetParseErrorLine(), in ? document.GetParseError().c_str() : "no such file");
        return false;
    }
    if (const cXmlNode* resource = FindResource(&document.root, sceneName)) {
        // The empty prefix keeps the scene's own name out of the paths: an object "tile" in
        // "board" is "board/tile".
        Walk(resource, "", matrix(), m_world);
        return true;
    }
    std::fprintf(stderr, "contentgen: %s declares no scene \"%s\"\n", resourceFile.c_str(), sceneName.c_str());
    return false;
}

// Generation carries on after the message, and ScreenPoint and Position then work from the
// identity. Ask Has first where an object may be absent.
matrix SceneLayout::World(const std::string& path) const
{
    auto it = m_world.find(path);
    if (it == m_world.end()) {
        std::fprintf(stderr, "contentgen: the scene \"%s\" has no object \"%s\"\n", m_scene.c_str(), path.c_str());
        return matrix();
    }
    return it->second;
}

void SceneLayout::ScreenPoint(const std::string& path, float x, float y, int& px, int& py) const
{
    const float local[3] = {x, y, 0};
    vector3 world;
    Vec3TransformCoord(world, local, World(path));
    px = int(std::lround(world.x));
    // A world unit is a window pixel here and the world's origin is the lower left corner: world
    // (100, 700) becomes pixel (100, 68).
    py = int(std::lround(768.0f - world.y));
}

vector3 SceneLayout::Position(const std::string& path) const
{
    const matrix w = World(path);
    // With row vectors the translation is the matrix's fourth row.
    return vector3(w.m[3][0], w.m[3][1], w.m[3][2]);
}

// The text must be a single line, as only its start gets the "#".
void SolutionWriter::Comment(const std::string& text)
{
    m_text += "# " + text + "\n";
}

// Line("drag", 1.5f, {100, 200, 300, 200, 0.5f}) appends "drag 1.50 100 200 300 200 0.5". Times
// are rounded to hundredths of a second, and lines stay in the order of the calls, without
// sorting.
void SolutionWriter::Line(const char* action, float t, std::initializer_list<float> numbers)
{
    char time[32];
    std::snprintf(time, sizeof time, "%.2f", double(t));
    m_text += std::string(action) + " " + time;
    for (float n : numbers)
        m_text += " " + Number(n);
    m_text += "\n";
}

void SolutionWriter::Click(float t, int x, int y)
{
    Line("click", t, {float(x), float(y)});
}

// Holds the button until a Release is written; nothing here pairs the two.
void SolutionWriter::Press(float t, int x, int y)
{
    Line("press", t, {float(x), float(y)});
}

void SolutionWriter::Release(float t, int x, int y)
{
    Line("release", t, {float(x), float(y)});
}

void SolutionWriter::Move(float t, int x, int y)
{
    Line("move", t, {float(x), float(y)});
}

void SolutionWriter::RightClick(float t, int x, int y)
{
    Line("rclick", t, {float(x), float(y)});
}

void SolutionWriter::Drag(float t, int x0, int y0, int x1, int y1, float seconds)
{
    // The order of the numbers is the format's: start, end, then the duration.
    Line("drag", t, {float(x0), float(y0), float(x1), float(y1), seconds});
}

// The folder is the one PuzzleOutput::Open makes, so Open should come before writing there.
std::string SolutionPath(const std::string& data, const std::string& puzzle)
{
    return data + "/minigames/" + puzzle + "/" + puzzle + "_solution.txt";
}

bool PuzzleOutput::Open(const Context& ctx, const std::string& puzzle)
{
    // Read where the author wrote it, so that a message names that file.
    const std::string list = "/data/minigames/" + puzzle + "/" + puzzle + ".resource";
    // The scene is loaded first, so on failure no folder is made and dir and rel keep their
    // values.
    if (!scene.Load(ctx.content.empty() ? ctx.root + list : ctx.content + list, puzzle))
        return false;
    dir = ctx.data + "/minigames/" + puzzle;
    // The closing slash belongs to the prefix, since WritePictureQuad appends the file name
    // directly.
    rel = "minigames/" + puzzle + "/";
    CreateDirectoryRecursive(dir);
    return true;
}

bool WritePictureQuad(const std::string& dir, const std::string& rel, const std::string& name, const Image& picture,
                      float x0, float y0, uint32_t w, uint32_t h)
{
    // The quad's texture coordinates assume the picture is exactly w x h.
    if (picture.width != w || picture.height != h) {
        std::fprintf(stderr, "contentgen: the picture of %s is %ux%u, its quad %ux%u\n", name.c_str(), picture.width,
                     picture.height, w, h);
        return false;
    }
    const bool ok = WritePicture(dir + "/" + name + ".png", PowerOfTwo(picture));
    // The model is written even when the picture failed, because ok is tested last; the result is
    // true only if both succeeded.
    return WriteModelFile(dir + "/" + name + ".model", PictureQuad(x0, y0, w, h, rel + name + ".png")) && ok;
}

bool PuzzleOutput::WritePiece(const std::string& name, const Image& picture, float x0, float y0, uint32_t w,
                              uint32_t h) const
{
    return WritePictureQuad(dir, rel, name, picture, x0, y0, w, h);
}

bool WriteCloseUpView(const Context& ctx, const std::string& closeUp, const Image& view)
{
    const std::string dir = ctx.data + "/" + closeUp;
    CreateDirectoryRecursive(dir);
    // The quad takes the view's own size, so a view pixel is one model unit. WriteCloseUpPart
    // relies on this layout and on the texture written here.
    return WritePictureQuad(dir, closeUp + "/", closeUp + "_view", view, 0, 0, view.width, view.height);
}

// Laid out from (0, 0) like the view, so at equal picture sizes the two cover the same area.
bool WriteCloseUpSolved(const Context& ctx, const std::string& closeUp, const Image& view)
{
    const std::string dir = ctx.data + "/" + closeUp;
    CreateDirectoryRecursive(dir);
    return WritePictureQuad(dir, closeUp + "/", closeUp + "_solved", view, 0, 0, view.width, view.height);
}

std::vector<PicturePoint> RectangleOutline(float x0, float y0, float x1, float y1)
{
    return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
}

std::vector<PicturePoint> CircleOutline(float cx, float cy, float radius)
{
    constexpr int kCorners = 48;
    constexpr double kStep = 2 * 3.14159265358979323846 / kCorners;
    // The corners so far out that the edges between them touch the circle.
    const float out = radius / float(std::cos(kStep / 2));
    std::vector<PicturePoint> outline;
    for (int i = 0; i < kCorners; ++i)
        outline.push_back({cx + out * float(std::cos(i * kStep)), cy + out * float(std::sin(i * kStep))});
    return outline;
}

bool WriteCloseUpPart(const Context& ctx, const std::string& closeUp, const std::string& part, const Image& view,
                      const std::vector<PicturePoint>& outline)
{
    if (outline.size() < 3) {
        std::fprintf(stderr, "contentgen: the outline of %s_%s has %zu corners\n", closeUp.c_str(), part.c_str(),
                     outline.size());
        return false;
    }
    // The texture is the view's padded picture, so coordinates are divided by the padded size, as
    // in PictureQuad.
    const float tw = float(platform::gpu::NextPowerOfTwo(view.width));
    const float th = float(platform::gpu::NextPowerOfTwo(view.height));
    std::vector<TexturedVertex> vertices;
    for (const PicturePoint& p : outline) {
        // Corners outside the picture move to its edge; otherwise they would show the transparent
        // padding.
        const float x = std::clamp(p.x, 0.0f, float(view.width)), y = std::clamp(p.y, 0.0f, float(view.height));
        // Only the position is flipped. In a view 600 high, a corner at y = 150 stands at 450 in
        // the model, while its v is 150 / 1024.
        vertices.push_back({x, float(view.height) - y, 0, 0xFFFFFFFF, x / tw, y / th});
    }
    // Clockwise as the game's cameras see it (y upwards), as every model is.
    float area = 0;
    for (size_t i = 0; i < vertices.size(); ++i) {
        const TexturedVertex &a = vertices[i], &b = vertices[(i + 1) % vertices.size()];
        // The cross products add up to twice the signed area, positive for an anticlockwise
        // outline with y upwards: (0, 0), (1, 0), (0, 1) gives 1.
        area += a.x * b.y - b.x * a.y;
    }
    if (area > 0)
        std::reverse(vertices.begin(), vertices.end());
    std::vector<uint16_t> indices;
    // A fan from corner 0, which fills the outline correctly only if it is convex. n corners give
    // n - 2 triangles, 46 for CircleOutline.
    for (size_t i = 1; i + 1 < vertices.size(); ++i)
        indices.insert(indices.end(), {0, uint16_t(i), uint16_t(i + 1)});
    const std::string dir = ctx.data + "/" + closeUp;
    CreateDirectoryRecursive(dir);
    // Only the model is written. WriteCloseUpView must write the picture it names, from the same
    // view, or the pixels won't line up.
    return WriteModelFile(dir + "/" + closeUp + "_" + part + ".model",
                          MeshModel(vertices, indices, closeUp + "/" + closeUp + "_view.png"));
}

}
