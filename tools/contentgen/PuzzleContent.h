#pragma once
// What the puzzles' generators share: pictures of any size padded to the
// power-of-two textures the device makes (and the quads that show exactly
// the picture), meshes of textured triangles, simple shapes drawn with soft
// edges, the placement of a hand-written scene's objects, and the solution
// input written next to a puzzle's content.
//
// A solution input is text, one event per line, times in seconds from the
// frame the puzzle is shown, positions in pixels of the 1024 x 768 window
// (x to the right, y downwards); "#" starts a comment:
//   click <t> <x> <y>                      press at t, release 0.1 s later
//   rclick <t> <x> <y>                     the same with the right button
//   press <t> <x> <y> / release <t> <x> <y>  the left button alone
//   move <t> <x> <y>                       the pointer only
//   drag <t> <x0> <y0> <x1> <y1> <seconds> press, move straight, release

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/math/Math.h"
#include "platform/gpu/Image.h"
#include "tools/contentgen/Generator.h"
#include "tools/contentgen/ModelWriter.h"

namespace contentgen {

using platform::gpu::Image;

// ---- Pictures and models ----

// The picture in the top-left corner of a transparent power-of-two image.
Image PowerOfTwo(const Image& picture);
// src blended over dst with its top-left corner at (left, top); what falls
// outside dst is dropped.
void Paste(Image& dst, const Image& src, int left, int top);
// src blended over dst turned by degrees (anticlockwise as seen) and scaled
// by (sx, sy) about its own point (px, py), which lands on dst's (x, y); all
// in picture pixels, y downwards.
void PasteTurned(Image& dst, const Image& src, float px, float py, float x, float y, float degrees, float sx = 1,
                 float sy = 1);
// Writes <dir>/<name>.png (the picture through PowerOfTwo) and
// <dir>/<name>.model, the quad of w x h from its lower left corner (x0, y0)
// showing "<rel><name>.png". False (and a message) when the picture is not w x h.
bool WritePictureQuad(const std::string& dir, const std::string& rel, const std::string& name, const Image& picture,
                      float x0, float y0, uint32_t w, uint32_t h);
// A quad from (x0, y0) of w x h units (y upwards) showing the whole w x h
// picture stored through PowerOfTwo under the texture name (padded: the
// picture fills the texture's top left w x h), or stored as it is
// (padded false: the texture is exactly w x h, whatever the size).
ModelDesc PictureQuad(float x0, float y0, uint32_t w, uint32_t h, const std::string& texture, bool padded = true);
// Triangles of textured vertices, one material, the box around them.
ModelDesc MeshModel(const std::vector<TexturedVertex>& vertices, const std::vector<uint16_t>& indices,
                    const std::string& texture);

// The triangles of a ring's sector about (cx, cy) at z 0 (y upwards): from
// radius inner to outer (inner 0: a slice of a disc), from angle a0 to a1
// (degrees, anticlockwise from +x); uv gives each vertex's texture
// coordinates from its position.
using TextureAt = std::function<void(float x, float y, float& u, float& v)>;
ModelDesc SectorMesh(float cx, float cy, float inner, float outer, float a0, float a1, const TextureAt& uv,
                     const std::string& texture);

// ---- Shapes (picture pixels, y downwards; edges one pixel soft) ----

void FillRect(Image& img, float x0, float y0, float x1, float y1, uint32_t colour);
void FillCircle(Image& img, float cx, float cy, float radius, uint32_t colour);
// A ring between two radii.
void FillRing(Image& img, float cx, float cy, float inner, float outer, uint32_t colour);
// A line of the given width with round ends.
void DrawLine(Image& img, float x0, float y0, float x1, float y1, float width, uint32_t colour);
// Brushed metal from dark to light, with fine horizontal streaks.
void FillMetal(Image& img, float x0, float y0, float x1, float y1, uint32_t dark, uint32_t light, uint32_t seed);
// A bar of colour c with corners of the given radius, lit from the top,
// filling the w x h cell at (ox, oy) less a two-pixel margin.
void FillLitBar(Image& img, uint32_t ox, uint32_t oy, uint32_t w, uint32_t h, uint32_t c, int radius);

// ---- Hand-written scenes ----

// The objects of one scene of a resource list file, by "/"-separated path
// of their names, with their world matrices (the scene's root at the identity).
class SceneLayout {
public:
    // False (and a message) when the file or the scene cannot be read.
    bool Load(const std::string& resourceFile, const std::string& sceneName);
    bool Has(const std::string& path) const { return m_world.count(path) != 0; }
    // The world matrix; the identity (and a message) for an unknown path.
    matrix World(const std::string& path) const;
    // The point (x, y) of the object's own space as window pixels.
    void ScreenPoint(const std::string& path, float x, float y, int& px, int& py) const;
    // The world translation.
    vector3 Position(const std::string& path) const;

private:
    std::string m_scene;
    std::map<std::string, matrix> m_world;
};

// ---- Solution input ----

class SolutionWriter {
public:
    void Comment(const std::string& text);
    void Click(float t, int x, int y);
    void RightClick(float t, int x, int y);
    void Press(float t, int x, int y);
    void Release(float t, int x, int y);
    void Move(float t, int x, int y);
    void Drag(float t, int x0, int y0, int x1, int y1, float seconds);
    const std::string& Text() const { return m_text; }

private:
    void Line(const char* action, float t, std::initializer_list<float> numbers);
    std::string m_text;
};

// Where a puzzle's solution input is written: data/minigames/<name>/<name>_solution.txt.
std::string SolutionPath(const std::string& data, const std::string& puzzle);

// Where a puzzle's generator works: its hand-written scene (the scene of the
// puzzle's name in data/minigames/<name>/<name>.resource of the content
// folder, or of the output folder without one), the output
// folder data/minigames/<name> (made) and the prefix of its files' names as
// models name their textures.
struct PuzzleOutput {
    SceneLayout scene;
    std::string dir;
    std::string rel;
    // False (and a message) when the scene cannot be read.
    bool Open(const Context& ctx, const std::string& puzzle);
    // WritePictureQuad into the output folder.
    bool WritePiece(const std::string& name, const Image& picture, float x0, float y0, uint32_t w, uint32_t h) const;
    // The same at the picture's own size.
    bool WritePiece(const std::string& name, const Image& picture, float x0, float y0) const
    {
        return WritePiece(name, picture, x0, y0, picture.width, picture.height);
    }
};

// The picture of the close-up a puzzle is found in: the model
// "<closeUp>_view" (a quad from (0, 0)) in data/<closeUp>.
bool WriteCloseUpView(const Context& ctx, const std::string& closeUp, const Image& view);
// The same picture of the close-up as it is left once its puzzle is won:
// "<closeUp>_solved".
bool WriteCloseUpSolved(const Context& ctx, const std::string& closeUp, const Image& view);

// A point of a picture, in pixels (y downwards).
struct PicturePoint {
    float x, y;
};
// The corners of a rectangle, and a circle's outline as a polygon of
// corners kept on the circle or outside it.
std::vector<PicturePoint> RectangleOutline(float x0, float y0, float x1, float y1);
std::vector<PicturePoint> CircleOutline(float cx, float cy, float radius);
// The thing in the close-up's picture whose click opens its puzzle:
// "<closeUp>_<part>", the view's own pixels inside a convex outline (in
// either turn), laid out from the picture's lower left corner as the view
// is. Placed over the view it changes nothing seen; it alone takes the
// clicks, so the view around it can be the close-up's frame.
bool WriteCloseUpPart(const Context& ctx, const std::string& closeUp, const std::string& part, const Image& view,
                      const std::vector<PicturePoint>& outline);

}
