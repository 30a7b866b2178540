/*
 * Turns a ModelDesc into the bytes of a model file and builds the flat models the generators need.
 * The builders fill in a vertex format, raw vertices, 16-bit indices and one material; WriteModel
 * then puts every part through Out in a fixed order. TexturedQuad, CellQuad and ScreenPage all
 * rest on the four-cornered Quad. CutOutQuad instead covers just the drawn part of a picture: it
 * marks cells, closes their holes with FillHoles, merges them into rectangles and falls back to
 * Quad when that gives nothing usable. AddShape merges the alpha of one picture into another.
 */
#include "tools/contentgen/ModelWriter.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace contentgen {

namespace {

// Collects the file's bytes, numbers lowest byte first whatever the machine's own order, with no
// padding between them. Strings and lists start with a 32-bit count, so none may hold 2^32 entries
// or more.
class Out {
public:
    void U8(uint8_t v) { m_bytes.push_back(char(v)); }
    void U16(uint16_t v)
    {
        U8(uint8_t(v));
        U8(uint8_t(v >> 8));
    }
    void U32(uint32_t v)
    {
        // 0x01020304 goes out as 04 03 02 01.
        for (int i = 0; i < 4; ++i)
            U8(uint8_t(v >> (8 * i)));
    }
    void F32(float f)
    {
        uint32_t bits;
        // Copies the bit pattern; a cast would convert the value to a whole number instead.
        std::memcpy(&bits, &f, 4);
        U32(bits);
    }
    void Count(size_t n) { U32(uint32_t(n)); }
    void String(const std::string& s)
    {
        Count(s.size());
        m_bytes += s;
    }
    void Vec3(const float* v)
    {
        F32(v[0]);
        F32(v[1]);
        F32(v[2]);
    }
    // Four rows of three floats.
    void Matrix(const matrix& m)
    {
        // Column 3 is left out, so a matrix takes 12 floats and a reader has to supply the rest
        // itself.
        for (int row = 0; row < 4; ++row)
            for (int column = 0; column < 3; ++column)
                F32(m(row, column));
    }
    void Floats(const std::vector<float>& list)
    {
        Count(list.size());
        for (float f : list)
            F32(f);
    }
    void Vec3s(const std::vector<vector3>& list)
    {
        Count(list.size());
        for (const vector3& v : list)
            Vec3(v);
    }
    void Clips(const std::vector<std::pair<std::string, AnimationClip>>& clips)
    {
        Count(clips.size());
        for (const auto& [name, clip] : clips) {
            String(name);
            F32(clip.from);
            F32(clip.to);
            F32(clip.duration);
            U8(clip.loop ? 1 : 0);
        }
    }
    // Writes the tree depth first, each bone ahead of its children. A leaf still writes a child
    // count of 0, which is how a reader knows to go back up.
    void Bones(const std::vector<BoneRecord>& bones)
    {
        Count(bones.size());
        for (const BoneRecord& bone : bones) {
            String(bone.name);
            U32(bone.skinIndex);
            Bones(bone.children);
        }
    }
    std::string& Bytes() { return m_bytes; }

private:
    std::string m_bytes;
};

}  // namespace

// The parts carry no tags or offsets, so a reader finds each one only by having read all those
// before it. Adding, dropping or moving a field here needs the same change in the reader.
std::string WriteModel(const ModelDesc& m)
{
    Out out;
    out.Vec3(m.box.minimum);
    out.Vec3(m.box.maximum);
    out.String(m.shaderName);
    out.U32(m.vertexFormat);
    // This count is in bytes, not vertices, and the data goes out as it lies in memory.
    out.Count(m.vertexData.size());
    out.Bytes().append(reinterpret_cast<const char*>(m.vertexData.data()), m.vertexData.size());
    out.Count(m.indices.size());
    for (uint16_t i : m.indices)
        out.U16(i);

    out.Count(m.materials.size());
    for (const ModelMaterial& material : m.materials) {
        out.U32(material.firstIndex);
        out.U32(material.triangleCount);
        out.Count(material.keySets.size());
        // Each key list has its own length, but the number of lists in a set is not written: a
        // reader must know it.
        for (const MaterialKeySet& set : material.keySets)
            for (const auto& keys : set.keys) {
                out.Count(keys.size());
                for (const MaterialKey& key : keys) {
                    out.Vec3(key.value);
                    out.F32(key.extra);
                }
            }
        out.Count(material.indexList.size());
        for (uint32_t i : material.indexList)
            out.U32(i);
        out.Count(material.matrices.size());
        for (const matrix& mat : material.matrices)
            out.Matrix(mat);
        out.Count(material.textureNames.size());
        for (const std::string& name : material.textureNames)
            out.String(name);
    }

    out.Count(m.boneNames.size());
    for (const std::string& name : m.boneNames)
        out.String(name);
    out.Count(m.skins.size());
    for (const SkinRecord& skin : m.skins) {
        out.String(skin.boneName);
        out.Count(skin.weights.size());
        for (const SkinWeight& w : skin.weights) {
            out.U32(w.vertex);
            out.F32(w.weight);
        }
        out.Matrix(skin.offset);
    }
    out.Bones(m.boneTree);
    out.Count(m.skeletalClips.size());
    for (const auto& [name, clip] : m.skeletalClips) {
        out.String(name);
        out.String(clip.parameterName);
        out.F32(clip.start);
        out.F32(clip.end);
    }
    out.Floats(m.skeletalKeyTimes);
    out.Count(m.boneTracks.size());
    for (const BoneTrack& track : m.boneTracks) {
        out.String(track.boneName);
        out.Vec3s(track.scaleKeys);
        out.Count(track.rotationKeys.size());
        for (const quaternion& q : track.rotationKeys) {
            out.F32(q.x);
            out.F32(q.y);
            out.F32(q.z);
            out.F32(q.w);
        }
        out.Vec3s(track.translationKeys);
    }

    out.Count(m.morphChannels.size());
    for (const MorphChannel& channel : m.morphChannels) {
        out.U32(channel.component);
        out.Count(channel.keys.size());
        for (const auto& key : channel.keys)
            out.Vec3s(key);
    }
    out.Floats(m.morphKeyTimes);
    out.Clips(m.morphClips);

    out.F32(m.frameWidth);
    out.F32(m.frameHeight);
    out.U32(m.frameCount);
    out.U32(m.columns);
    out.Clips(m.textureClips);
    // Bytes() gives a reference, so without the move the whole file would be copied.
    return std::move(out.Bytes());
}

// Copies the structs byte for byte, so the layout of TexturedVertex must be the one
// kTexturedVertexFormat describes. Indices are not touched: a caller appending to a model that
// already has vertices must offset its own.
void AppendVertices(ModelDesc& model, const std::vector<TexturedVertex>& vertices)
{
    const auto* bytes = reinterpret_cast<const uint8_t*>(vertices.data());
    model.vertexData.insert(model.vertexData.end(), bytes, bytes + vertices.size() * sizeof(TexturedVertex));
}

namespace {

// The quad of TexturedQuad whose texture coordinates reach (cu, cv) at the far corner.
ModelDesc Quad(float x0, float y0, float x1, float y1, float z, float cu, float cv,
               const std::vector<std::string>& textures)
{
    ModelDesc m;
    m.box = cBoundingBox(x0, y0, z, x1, y1, z);
    m.vertexFormat = kTexturedVertexFormat;
    // Corners run bottom left, top left, top right, bottom right. v is 0 at the top edge y1 and cv
    // at the bottom, because picture rows run downwards while y runs upwards. The two triangles
    // share the diagonal from corner 0 to corner 2.
    AppendVertices(m, {{x0, y0, z, 0xFFFFFFFF, 0, cv},
                       {x0, y1, z, 0xFFFFFFFF, 0, 0},
                       {x1, y1, z, 0xFFFFFFFF, cu, 0},
                       {x1, y0, z, 0xFFFFFFFF, cu, cv}});
    m.indices = {0, 1, 2, 2, 3, 0};
    ModelMaterial material;
    material.firstIndex = 0;
    material.triangleCount = 2;
    material.textureNames = textures;
    m.materials.push_back(material);
    return m;
}

}

// Marks as used every unused cell that cannot be reached from the border through other unused
// cells. Steps go sideways, up and down but not diagonally, so a ring closed only at its corners
// still counts as closed. In a 3 x 3 grid with just the middle unused, the middle becomes used.
// Needs at least one column and row, and used must hold columns * rows cells.
void FillHoles(std::vector<uint8_t>& used, int columns, int rows)
{
    std::vector<uint8_t> outside(used.size(), 0);
    std::vector<size_t> next;
    auto reach = [&](int c, int r) {
        const size_t at = size_t(r) * size_t(columns) + size_t(c);
        if (!used[at] && !outside[at]) {
            // Marked when pushed, not when popped, so no cell enters the list twice.
            outside[at] = 1;
            next.push_back(at);
        }
    };
    for (int c = 0; c < columns; ++c) {
        reach(c, 0);
        reach(c, rows - 1);
    }
    for (int r = 0; r < rows; ++r) {
        reach(0, r);
        reach(columns - 1, r);
    }
    // A list of its own rather than recursion, so a large picture cannot exhaust the call stack.
    while (!next.empty()) {
        const size_t at = next.back();
        next.pop_back();
        const int c = int(at % size_t(columns)), r = int(at / size_t(columns));
        if (c > 0)
            reach(c - 1, r);
        if (c + 1 < columns)
            reach(c + 1, r);
        if (r > 0)
            reach(c, r - 1);
        if (r + 1 < rows)
            reach(c, r + 1);
    }
    for (size_t at = 0; at < used.size(); ++at)
        used[at] = used[at] || !outside[at];
}

ModelDesc TexturedQuad(float x0, float y0, float x1, float y1, float z, const std::vector<std::string>& textures)
{
    return Quad(x0, y0, x1, y1, z, 1, 1, textures);
}

// Builds a model that covers only the drawn cells of the picture's top left part, cu by cv of its
// size, while every texel stays where the plain quad would show it. A picture with nothing drawn,
// or an empty or reversed quad, gives the plain quad.
ModelDesc CutOutQuad(float x0, float y0, float x1, float y1, float z, const platform::gpu::Image& picture,
                     const std::vector<std::string>& textures, float cu, float cv)
{
    // The part of the picture the quad shows, in pixels, and cells of about
    // two world units (at least a pixel).
    const int shownW = std::min(int(picture.width), int(std::lround(cu * float(picture.width))));
    const int shownH = std::min(int(picture.height), int(std::lround(cv * float(picture.height))));
    if (shownW <= 0 || shownH <= 0 || x1 <= x0 || y1 <= y0)
        return Quad(x0, y0, x1, y1, z, cu, cv, textures);
    // 400 pixels shown across 100 units give cells of 2 * 400 / 100 = 8 pixels. The width alone
    // decides, and the same size serves for the rows.
    const int cell = std::max(1, int(std::lround(2.0f * float(shownW) / (x1 - x0))));
    // Rounded up, so a last cell may be partial: 10 pixels in cells of 4 make 3 columns.
    const int columns = (shownW + cell - 1) / cell, rows = (shownH + cell - 1) / cell;
    // A cell holds a drawing when a pixel in it, or one beside it, is not
    // wholly transparent: filtering draws a pixel's neighbours a little too.
    std::vector<uint8_t> used(size_t(columns) * rows, 0);
    for (int y = 0; y < shownH; ++y)
        for (int x = 0; x < shownW; ++x) {
            if ((picture.At(uint32_t(x), uint32_t(y)) >> 24) == 0)
                continue;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    const int cx = x + dx, cy = y + dy;
                    // Neighbours beyond the shown part are dropped; they have no cell in the grid.
                    if (cx >= 0 && cy >= 0 && cx < shownW && cy < shownH)
                        used[size_t(cy / cell) * columns + size_t(cx / cell)] = 1;
                }
        }
    FillHoles(used, columns, rows);
    // Each row's runs of used cells; a run the row below repeats grows
    // downwards, so a plain shape takes few rectangles.
    struct Rect {
        int c0, c1, r0, r1;  // cells [c0, c1) x [r0, r1)
    };
    // Open rectangles reach down to the row above the current one and may still grow; done ones
    // are final.
    std::vector<Rect> done, open;
    // Goes one row past the end: that pass finds no runs, so whatever is still open moves to done.
    for (int r = 0; r <= rows; ++r) {
        std::vector<std::pair<int, int>> runs;
        for (int c = 0; r < rows && c < columns;) {
            if (!used[size_t(r) * columns + size_t(c)]) {
                ++c;
                continue;
            }
            const int start = c;
            while (c < columns && used[size_t(r) * columns + size_t(c)])
                ++c;
            runs.emplace_back(start, c);
        }
        std::vector<Rect> next;
        for (const std::pair<int, int>& run : runs) {
            // Only a run with exactly the same columns continues a rectangle. With cells 2 to 4
            // used in rows 0 and 1 and cells 2 to 5 in row 2, the first rectangle ends after row 1
            // and a new one starts.
            auto same = std::find_if(open.begin(), open.end(),
                                     [&](const Rect& o) { return o.c0 == run.first && o.c1 == run.second; });
            if (same != open.end()) {
                next.push_back({run.first, run.second, same->r0, r + 1});
                open.erase(same);
            } else {
                next.push_back({run.first, run.second, r, r + 1});
            }
        }
        // The continued rectangles were erased from open above, so those left here have ended.
        done.insert(done.end(), open.begin(), open.end());
        open = std::move(next);
    }
    // 16-bit indices: a picture too ragged for them keeps the whole quad.
    if (done.empty() || done.size() * 4 > 0xFFFF)
        return Quad(x0, y0, x1, y1, z, cu, cv, textures);
    // At most 16383 rectangles get here, so the highest index is 65531 and fits in 16 bits.
    ModelDesc m;
    m.vertexFormat = kTexturedVertexFormat;
    const float sx = (x1 - x0) / float(shownW), sy = (y1 - y0) / float(shownH);
    const float su = 1.0f / float(picture.width), sv = 1.0f / float(picture.height);
    std::vector<TexturedVertex> vertices;
    for (const Rect& rect : done) {
        // The last column and row are cut back to the shown pixels; otherwise a partial cell would
        // stick out of the quad and show texels beyond its part.
        const int px0 = rect.c0 * cell, px1 = std::min(rect.c1 * cell, shownW);
        const int py0 = rect.r0 * cell, py1 = std::min(rect.r1 * cell, shownH);
        // Picture rows run downwards, world y upwards.
        const float left = x0 + float(px0) * sx, right = x0 + float(px1) * sx;
        const float top = y1 - float(py0) * sy, bottom = y1 - float(py1) * sy;
        const float u0 = float(px0) * su, u1 = float(px1) * su, v0 = float(py0) * sv, v1 = float(py1) * sv;
        // Taken before the four corners are added, so it is the index of this rectangle's first
        // one.
        const auto first = uint16_t(vertices.size());
        vertices.insert(vertices.end(), {{left, bottom, z, 0xFFFFFFFF, u0, v1},
                                         {left, top, z, 0xFFFFFFFF, u0, v0},
                                         {right, top, z, 0xFFFFFFFF, u1, v0},
                                         {right, bottom, z, 0xFFFFFFFF, u1, v1}});
        for (uint16_t i : {0, 1, 2, 2, 3, 0})
            m.indices.push_back(uint16_t(first + i));
    }
    AppendVertices(m, vertices);
    // The box is that of the whole quad, not of the cells kept, so it does not change with the
    // drawing.
    m.box = cBoundingBox(x0, y0, z, x1, y1, z);
    ModelMaterial material;
    material.firstIndex = 0;
    material.triangleCount = uint32_t(m.indices.size() / 3);
    material.textureNames = textures;
    m.materials.push_back(material);
    return m;
}

// Stretches columns fromX to fromX + width of the other picture over the rectangle at (x, y) and
// raises the shape's alpha to the other's where that is higher. The shape's colours are kept. A
// width of 0 means up to the right edge; any other width must end within the picture, as it is not
// clamped.
void AddShape(platform::gpu::Image& shape, const platform::gpu::Image& other, float x, float y, float w, float h,
              uint32_t fromX, uint32_t width)
{
    if (width == 0)
        width = other.width - std::min(fromX, other.width);
    if (width == 0 || other.height == 0 || w <= 0 || h <= 0)
        return;
    // Rounded outwards and clipped to the shape, so the rectangle may lie partly or wholly outside
    // it.
    const int px0 = std::max(0, int(std::floor(x))), px1 = std::min(int(shape.width), int(std::ceil(x + w)));
    const int py0 = std::max(0, int(std::floor(y))), py1 = std::min(int(shape.height), int(std::ceil(y + h)));
    for (int py = py0; py < py1; ++py)
        for (int px = px0; px < px1; ++px) {
            // Sampled at pixel centres: with x = 10.6 the loop starts at pixel 10, whose centre
            // 10.5 gives a negative u and is skipped.
            const float u = (float(px) + 0.5f - x) / w, v = (float(py) + 0.5f - y) / h;
            if (u < 0 || v < 0 || u >= 1 || v >= 1)
                continue;
            // Nearest texel, no blending; the minimum guards against a product that rounds up to
            // the full width or height.
            const uint32_t a = other.At(fromX + std::min(width - 1, uint32_t(u * float(width))),
                                        std::min(other.height - 1, uint32_t(v * float(other.height)))) >> 24;
            // The higher alpha wins instead of a sum, so overlapping shapes do not add up: 0x80
            // over 0x40 gives 0x80, and over 0xFF changes nothing.
            uint32_t& pixel = shape.At(uint32_t(px), uint32_t(py));
            if (a > (pixel >> 24))
                pixel = (pixel & 0x00FFFFFFu) | a << 24;
        }
}

// Shows the top left cell of an atlas: cu = 0.25 and cv = 0.5 pick one cell of a 4 x 2 picture.
ModelDesc CellQuad(float w, float h, float cu, float cv, const std::string& texture)
{
    return Quad(0, 0, w, h, 0, cu, cv, {texture});
}

ModelDesc ScreenPage(const std::vector<std::pair<std::string, AnimationClip>>& clips)
{
    // The one texture name is left empty, but the slot itself has to exist.
    ModelDesc m = TexturedQuad(0, 0, 1024, 768, 0, {""});
    // A sheet of a single frame in a single column, so the clips have just that frame to show.
    m.frameWidth = 1;
    m.frameHeight = 1;
    m.frameCount = 1;
    m.columns = 1;
    m.textureClips = clips;
    return m;
}

}
