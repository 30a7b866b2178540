#pragma once
// Where the sample's pictures are drawn on the logical screen, sampled on a
// grid of 4 x 4 units: an object's model read with its world transform, its
// first texture (the sample's PNG) read through the model's texture
// coordinates, and which of a screen's drawings lies in front where. The
// layout tests compare these drawings with the engine's click areas, and
// the window test points at the middle of what a player sees of a thing.

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/graphics/cModel.h"
#include "engine/forms/cForm.h"
#include "engine/graphics/cModelController.h"
#include "engine/scene/cObject.h"
#include "engine/scene/cVisual.h"
#include "platform/gpu/Image.h"
#include "platform/gpu/ImageDecode.h"
#include "support/sample_content.h"
#include "support/temp_dir.h"
#include "tools/contentgen/ModelWriter.h"

namespace layouttest {

constexpr int kStep = 4;  // the grid's spacing in world units
constexpr int kColumns = 1024 / kStep, kRows = 768 / kStep;

using Mask = std::vector<bool>;  // kColumns x kRows, row 0 at y 0

inline float GridX(int column) { return float(column * kStep) + kStep / 2.0f; }
inline float GridY(int row) { return float(row * kStep) + kStep / 2.0f; }
inline Mask EmptyMask() { return Mask(size_t(kColumns) * kRows, false); }
inline int Count(const Mask& mask) { return int(std::count(mask.begin(), mask.end(), true)); }

// The mask with its holes filled, as the generator fills a cut-out thing's
// (contentgen::FillHoles): a thing's click area is its drawing with its
// holes filled.
inline Mask Filled(const Mask& mask)
{
    std::vector<uint8_t> cells(mask.begin(), mask.end());
    contentgen::FillHoles(cells, kColumns, kRows);
    return Mask(cells.begin(), cells.end());
}

// The sample's pictures by name, each decoded once.
class Pictures {
public:
    const platform::gpu::Image& Get(const std::string& name)
    {
        auto found = m_pictures.find(name);
        if (found != m_pictures.end())
            return found->second;
        platform::gpu::Image& image = m_pictures[name];
        const kit::Bytes bytes = kit::ReadBytes(kit::SampleFolder() + "/data/" + name);
        if (!bytes.empty())
            platform::gpu::DecodeImage(bytes.data(), bytes.size(), image);
        return image;
    }

private:
    std::map<std::string, platform::gpu::Image> m_pictures;
};

// The grid cells where the object's model shows its first texture at least
// half opaque somewhere in the cell (samples 3: in any of three by three
// points; 1: at the cell's middle). Nothing for a model without a picture:
// a text's area, a render target's page.
inline Mask Opaque(cObject* object, Pictures& pictures, int samples = 3)
{
    Mask mask = EmptyMask();
    cVisual* visual = object->GetVisual();
    cModelController* controller = visual ? visual->GetModelController() : nullptr;
    const cModel* model = controller ? controller->GetModel() : nullptr;
    if (!model || model->GetMaterials().empty() || model->GetMaterials()[0].textureNames.empty() ||
        model->GetMaterials()[0].textureNames[0].empty())
        return mask;
    const platform::gpu::Image& picture = pictures.Get(model->GetMaterials()[0].textureNames[0]);
    if (picture.pixels.empty())
        return mask;
    // The position first; then a normal, a diffuse and a specular colour where the format has them.
    const uint32_t format = model->GetVertexFormat();
    const size_t uvAt = 12 + (format & 0x010 ? 12 : 0) + (format & 0x040 ? 4 : 0) + (format & 0x080 ? 4 : 0);
    const matrix& w = object->GetTransform().GetWorld();
    const std::vector<uint8_t>& data = model->GetVertexData();
    const std::vector<uint16_t>& indices = model->GetIndices();
    struct Corner {
        float x, y, u, v;
    };
    auto corner = [&](uint16_t i) {
        float p[3], uv[2];
        std::memcpy(p, data.data() + size_t(i) * model->GetVertexSize(), 12);
        std::memcpy(uv, data.data() + size_t(i) * model->GetVertexSize() + uvAt, 8);
        return Corner{p[0] * w.m[0][0] + p[1] * w.m[1][0] + w.m[3][0], p[0] * w.m[0][1] + p[1] * w.m[1][1] + w.m[3][1],
                      uv[0], uv[1]};
    };
    // Three by three samples in each grid cell, so a stroke thinner than
    // the grid still marks the cells it crosses; or one, at its middle.
    const int per = samples;
    const float sub = float(kStep) / float(per);
    for (size_t t = 0; t + 2 < indices.size(); t += 3) {
        const Corner a = corner(indices[t]), b = corner(indices[t + 1]), c = corner(indices[t + 2]);
        const float area = (b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y);
        if (std::fabs(area) < 1e-6f)
            continue;
        const int c0 = std::max(0, int(std::floor(std::min({a.x, b.x, c.x}) / sub)));
        const int c1 = std::min(kColumns * per - 1, int(std::ceil(std::max({a.x, b.x, c.x}) / sub)));
        const int r0 = std::max(0, int(std::floor(std::min({a.y, b.y, c.y}) / sub)));
        const int r1 = std::min(kRows * per - 1, int(std::ceil(std::max({a.y, b.y, c.y}) / sub)));
        for (int row = r0; row <= r1; ++row)
            for (int column = c0; column <= c1; ++column) {
                const size_t at = size_t(row / per) * kColumns + size_t(column / per);
                if (mask[at])
                    continue;
                const float x = (float(column) + 0.5f) * sub, y = (float(row) + 0.5f) * sub;
                const float l1 = ((b.x - x) * (c.y - y) - (c.x - x) * (b.y - y)) / area;
                const float l2 = ((c.x - x) * (a.y - y) - (a.x - x) * (c.y - y)) / area;
                const float l3 = 1.0f - l1 - l2;
                if (l1 < 0 || l2 < 0 || l3 < 0)
                    continue;
                const float u = l1 * a.u + l2 * b.u + l3 * c.u, v = l1 * a.v + l2 * b.v + l3 * c.v;
                const int px = std::clamp(int(u * float(picture.width)), 0, int(picture.width) - 1);
                const int py = std::clamp(int(v * float(picture.height)), 0, int(picture.height) - 1);
                if ((picture.At(uint32_t(px), uint32_t(py)) >> 24) >= 0x80)
                    mask[at] = true;
            }
    }
    return mask;
}

// An object's picture as the screen shows it.
struct Drawing {
    cObject* object = nullptr;
    cObject* owner = nullptr;  // the screen's child that holds it
    bool shown = false;        // it and every parent up to the screen are visible
    Mask opaque;
};

// Every picture of the screen (a room or a close-up) but the lights' glows,
// which only brighten what lies under them.
inline std::vector<Drawing> Drawings(cObject* screen, Pictures& pictures)
{
    std::vector<Drawing> out;
    std::function<void(cObject*, cObject*, bool)> walk = [&](cObject* o, cObject* owner, bool shown) {
        shown = shown && o->IsVisible();
        if (std::string(o->GetTypeName()) == "light")
            return;
        Drawing d{o, owner, shown, Opaque(o, pictures)};
        if (Count(d.opaque) > 0)
            out.push_back(std::move(d));
        for (cObject* child : o->GetHierarchy().GetChildren())
            walk(child, owner, shown);
    };
    for (cObject* child : screen->GetHierarchy().GetChildren())
        walk(child, child, true);
    return out;
}

// Per grid cell, the shown drawing nearest the viewer but the background's
// (-1: none).
inline std::vector<int> Nearest(const std::vector<Drawing>& drawings, const cObject* background)
{
    std::vector<int> top(size_t(kColumns) * kRows, -1);
    for (size_t i = 0; i < drawings.size(); ++i) {
        const Drawing& d = drawings[i];
        if (!d.shown || d.object == background)
            continue;
        const float z = d.object->GetTransform().GetWorldZ();
        for (size_t at = 0; at < top.size(); ++at)
            if (d.opaque[at] && (top[at] < 0 || z < drawings[size_t(top[at])].object->GetTransform().GetWorldZ()))
                top[at] = int(i);
    }
    return top;
}

// Where the object, or a shown child of it, is the nearest of the
// screen's drawings: where a player sees it.
inline Mask Seen(cObject* object, const std::vector<Drawing>& drawings)
{
    const std::vector<int> top = Nearest(drawings, nullptr);
    Mask mask = EmptyMask();
    for (size_t at = 0; at < mask.size(); ++at)
        for (cObject* o = top[at] < 0 ? nullptr : drawings[size_t(top[at])].object; o && !mask[at]; o = o->GetParent())
            mask[at] = o == object;
    return mask;
}

// The point of the mask deepest inside it, farthest from its edge in grid
// steps; of several as deep, the one nearest the mask's centroid (the first
// of equals). False for an empty mask.
inline bool Middle(const Mask& mask, float& x, float& y)
{
    // Two passes of the chessboard distance to the nearest point outside.
    std::vector<int> depth(mask.size(), 0);
    auto at = [](int column, int row) { return size_t(row) * kColumns + size_t(column); };
    auto get = [&](int column, int row) {
        return column < 0 || row < 0 || column >= kColumns || row >= kRows ? 0 : depth[at(column, row)];
    };
    double cx = 0, cy = 0;
    int count = 0;
    for (int row = 0; row < kRows; ++row)
        for (int column = 0; column < kColumns; ++column)
            if (mask[at(column, row)]) {
                depth[at(column, row)] = 1 + std::min({get(column - 1, row), get(column, row - 1),
                                                       get(column - 1, row - 1), get(column + 1, row - 1)});
                cx += column, cy += row, ++count;
            }
    if (count == 0)
        return false;
    cx /= count, cy /= count;
    int best = 0;
    double nearest = 0;
    for (int row = kRows - 1; row >= 0; --row)
        for (int column = kColumns - 1; column >= 0; --column)
            if (mask[at(column, row)]) {
                int& d = depth[at(column, row)];
                d = std::min({d, 1 + get(column + 1, row), 1 + get(column, row + 1), 1 + get(column + 1, row + 1),
                              1 + get(column - 1, row + 1)});
            }
    for (int row = 0; row < kRows; ++row)
        for (int column = 0; column < kColumns; ++column) {
            const int d = depth[at(column, row)];
            const double away = (column - cx) * (column - cx) + (row - cy) * (row - cy);
            if (d > best || (d == best && d > 0 && away < nearest)) {
                best = d;
                nearest = away;
                x = GridX(column);
                y = GridY(row);
            }
        }
    return true;
}

// The world point where a test clicks an object as a player would: the
// middle of what is seen of it (its drawing and its shown children's, where
// nothing nearer on its form covers them), else of its drawing, else of its
// box (an object without a picture).
inline void SeenMiddle(cObject* object, float& x, float& y)
{
    static Pictures pictures;  // the sample's, read once for the program
    auto within = [object](cObject* o) {
        for (; o; o = o->GetParent())
            if (o == object)
                return true;
        return false;
    };
    cObject* screen = object->GetParent();
    while (screen && !dynamic_cast<cForm*>(screen))
        screen = screen->GetParent();
    // The object's subtree, and what its form shows nearer than it.
    std::vector<Drawing> drawings;
    const float z = object->GetTransform().GetWorldZ();
    std::function<void(cObject*, bool)> walk = [&](cObject* o, bool shown) {
        shown = shown && o->IsVisible();
        const bool own = within(o);
        if (std::string(o->GetTypeName()) == "light" || (!shown && !(own && o == object)))
            return;
        if (own || o->GetTransform().GetWorldZ() < z) {
            // The object's own cells drawn at their middles, where a click lands.
            Drawing d{o, o, true, Opaque(o, pictures, own ? 1 : 3)};
            if (Count(d.opaque) > 0)
                drawings.push_back(std::move(d));
        }
        for (cObject* child : o->GetHierarchy().GetChildren())
            walk(child, shown);
    };
    // (Its form counts as shown: where it would be seen once shown.)
    if (screen)
        for (cObject* child : screen->GetHierarchy().GetChildren())
            walk(child, true);
    else
        walk(object, true);
    if (Middle(Seen(object, drawings), x, y))
        return;
    Mask own = EmptyMask();
    for (const Drawing& d : drawings)
        if (within(d.object))
            for (size_t i = 0; i < own.size(); ++i)
                own[i] = own[i] || d.opaque[i];
    if (Middle(own, x, y))
        return;
    const float* box = object->GetBoundingBox();
    const matrix& w = object->GetTransform().GetWorld();
    x = w.m[3][0] + (box[0] + box[3]) / 2 * w.m[0][0];
    y = w.m[3][1] + (box[1] + box[4]) / 2 * w.m[1][1];
}

} // namespace layouttest
