#pragma once
// Writes model files: every field of the format, in file order, from the
// engine's own model records. The sample game's models, the model tests'
// larger inputs and the model benchmark are written through it.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/graphics/cModel.h"
#include "platform/gpu/Image.h"

namespace contentgen {

// Everything a model file holds.
struct ModelDesc {
    cBoundingBox box{0, 0, 0, 0, 0, 0};
    std::string shaderName;
    uint32_t vertexFormat = 0;
    std::vector<uint8_t> vertexData;
    std::vector<uint16_t> indices;
    std::vector<ModelMaterial> materials;
    std::vector<std::string> boneNames;
    std::vector<SkinRecord> skins;
    std::vector<BoneRecord> boneTree;
    // Written in list order (a name may appear twice; the reader keeps the first).
    std::vector<std::pair<std::string, SkeletalClip>> skeletalClips;
    std::vector<float> skeletalKeyTimes;
    std::vector<BoneTrack> boneTracks;
    std::vector<MorphChannel> morphChannels;
    std::vector<float> morphKeyTimes;
    std::vector<std::pair<std::string, AnimationClip>> morphClips;
    float frameWidth = 0;
    float frameHeight = 0;
    uint32_t frameCount = 0;
    uint32_t columns = 0;
    std::vector<std::pair<std::string, AnimationClip>> textureClips;
};

// The file's bytes.
std::string WriteModel(const ModelDesc& model);

// A vertex of position, diffuse colour and one texture set (format 0x142, 24 bytes).
struct TexturedVertex {
    float x, y, z;
    uint32_t diffuse;
    float u, v;
};
constexpr uint32_t kTexturedVertexFormat = 0x142;
static_assert(sizeof(TexturedVertex) == 24);

// A quad x0..x1, y0..y1 (y upwards) at z, white, picture v = 0 at the top;
// vertices 0..3 are the corners (x0,y0), (x0,y1), (x1,y1), (x1,y0), drawn as
// (0, 1, 2) and (2, 3, 0) (clockwise as the game's cameras see them), with
// one material of the given texture names; the bounding box around it.
ModelDesc TexturedQuad(float x0, float y0, float x1, float y1, float z, const std::vector<std::string>& textures);

// The quad of TexturedQuad showing the picture from (0, 0) to (cu, cv) (a
// picture padded to a power of two shows less than 1), cut down to the
// rectangles of the picture that hold anything drawn, and of any hole the
// drawing closes round (a ring's middle). It draws exactly what the whole
// quad draws, and the pointer, which hits a model's triangles, finds it only
// where it is drawn: its click area is its drawing with its holes filled (to
// within a few pixels). Its bounding box stays the whole quad's, so it is placed,
// centred and framed as before. (A picture of the same size standing for it
// may say where to cut instead: what it draws and more.) A picture with
// nothing drawn keeps the whole quad.
ModelDesc CutOutQuad(float x0, float y0, float x1, float y1, float z, const platform::gpu::Image& picture,
                     const std::vector<std::string>& textures, float cu = 1, float cv = 1);

// Marks the unused cells of a grid (columns x rows, row by row; non-zero:
// used) that no path of unused cells (four ways) joins to the grid's edge: a
// ring's middle, a wheel's gaps between its spokes. A player clicks a
// thing's middle first, so a hole belongs to its thing.
void FillHoles(std::vector<uint8_t>& used, int columns, int rows);

// Lays the columns fromX .. fromX + width (0: all) of `other` over the
// rectangle x, y, w, h of `shape` (pixels, y downwards), stretched to fit,
// keeping the more opaque of the two at each pixel: a shape for CutOutQuad
// that takes clicks wherever either is drawn (a thing and what sits on it,
// or its other look).
void AddShape(platform::gpu::Image& shape, const platform::gpu::Image& other, float x, float y, float w, float h,
              uint32_t fromX = 0, uint32_t width = 0);

// A quad of w x h from its lower left corner at z 0 showing one cell of an
// atlas, from (0, 0) to (cu, cv); the other cells are reached by texture
// offsets. Laid out as TexturedQuad.
ModelDesc CellQuad(float w, float h, float cu, float cv, const std::string& texture);

// The page a render target turns: the whole 1024 x 768 screen with one empty
// texture slot (the render target's), one texture frame, and these clips,
// which only give the page its time on screen.
ModelDesc ScreenPage(const std::vector<std::pair<std::string, AnimationClip>>& clips);

// Appends the vertices as bytes.
void AppendVertices(ModelDesc& model, const std::vector<TexturedVertex>& vertices);

}
