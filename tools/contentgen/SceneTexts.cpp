// The engine's texts in the sample's scenes, measured on the pictures under
// them once every generator has drawn its pictures. The engine writes text
// white, so what matters is the surface: the picture of the nearest object
// above the text in the scene that shows one, under the text's area (its
// model), found through the objects' "local" matrices as the scene places
// them.
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/StringFunctions.h"
#include "engine/core/cFileStream.h"
#include "engine/core/cXmlNode.h"
#include "engine/graphics/cModel.h"
#include "engine/math/Math.h"
#include "engine/math/cBoundingBox.h"
#include "platform/gpu/ImageDecode.h"
#include "tools/contentgen/ContentCheck.h"
#include "tools/contentgen/Drawing.h"
#include "tools/contentgen/Generator.h"

namespace fs = std::filesystem;

namespace contentgen {
namespace {

// The scene objects whose text the engine lays out in their model's area.
bool IsText(const std::string& element)
{
    return element == "text" || element == "editbox";
}

// What the check needs of a model: its box, and for a picture the texture
// and the texture coordinates its quad spans.
struct ModelArea {
    cBoundingBox box;
    std::string texture;
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
};

// The vertex format of position, colour and one texture set.
constexpr uint32_t kTexturedFormat = 0x142;

class SceneTextCheck {
public:
    explicit SceneTextCheck(const Context& ctx) : m_ctx(ctx)
    {
        // Models by resource name: the file's name without ".model".
        for (const std::string& root : {ctx.data, ctx.localization}) {
            std::error_code error;
            if (!fs::is_directory(root, error))
                continue;
            for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root, error))
                if (entry.is_regular_file() && entry.path().extension() == ".model")
                    m_modelFiles.emplace(LowerAscii(entry.path().stem().string()), entry.path().string());
        }
    }

    void Scene(const cXmlNode& scene, const std::string& name, const SampleXml& file)
    {
        m_file = &file;
        Walk(scene, IdentityMatrix, nullptr, name);
    }

    std::vector<IllegibleText> found;

private:
    // The picture a text is written on, and where its object stands.
    struct Surface {
        const ModelArea* model;
        matrix world;
    };

    void Walk(const cXmlNode& parent, const matrix& parentWorld, const Surface* surface, const std::string& path)
    {
        for (const cXmlNode* e = parent.GetFirstChild(); e; e = e->GetNext()) {
            if (e->name == "add_motion" || e->name == "animation")
                continue;
            matrix local = IdentityMatrix;
            if (const cXmlNode* numbers = e->FindAttribute("local"))
                ParseMatrix4x3(numbers->value, local);
            const matrix world = local * parentWorld;
            const std::string here = path + "/" + XmlGetAttribute(e, "name", "");
            const ModelArea* model = Model(XmlGetAttribute(e, "model", ""));
            if (IsText(e->name) && model && surface)
                Measure(*model, world, *surface, here, m_file->At(e));
            Surface own{model, world};
            const bool shows = model && !model->texture.empty() && Picture(model->texture);
            Walk(*e, world, shows ? &own : surface, here);
        }
    }

    // The opaque pixels of the surface's picture under the text's area,
    // against white.
    void Measure(const ModelArea& text, const matrix& textWorld, const Surface& surface, const std::string& name,
                 const std::string& where)
    {
        matrix toSurface;
        if (!MatrixInverse(toSurface, nullptr, surface.world))
            return;
        const matrix relative = textWorld * toSurface;
        float area[6];
        CopyBox(area, text.box);
        BoxTransform(area, relative);
        const ModelArea& quad = *surface.model;
        const Image& picture = *Picture(quad.texture);
        const float w = quad.box.maximum.x - quad.box.minimum.x, h = quad.box.maximum.y - quad.box.minimum.y;
        if (w <= 0 || h <= 0)
            return;
        // Texture v grows downwards from the quad's top edge.
        const auto column = [&](float x) {
            const float u = quad.u0 + (quad.u1 - quad.u0) * (x - quad.box.minimum.x) / w;
            return int(std::clamp(u * float(picture.width), 0.0f, float(picture.width)));
        };
        const auto row = [&](float y) {
            const float v = quad.v0 + (quad.v1 - quad.v0) * (quad.box.maximum.y - y) / h;
            return int(std::clamp(v * float(picture.height), 0.0f, float(picture.height)));
        };
        const int x0 = column(area[0]), x1 = column(area[3]);
        const int y0 = row(area[4]), y1 = row(area[1]);
        std::vector<float> contrasts;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                const uint32_t c = picture.At(uint32_t(x), uint32_t(y));
                if ((c >> 24) == 0xFF)
                    contrasts.push_back(Contrast(0xFFFFFFFFu, c));
            }
        float worst = 0;
        if (WorstContrast(contrasts, worst) && worst < 4.5f)
            found.push_back({name, worst, where});
    }

    const ModelArea* Model(const std::string& name)
    {
        if (name.empty())
            return nullptr;
        const std::string key = LowerAscii(name);
        auto cached = m_models.find(key);
        if (cached != m_models.end())
            return cached->second.get();
        std::unique_ptr<ModelArea>& slot = m_models[key];
        const auto file = m_modelFiles.find(key);
        if (file == m_modelFiles.end())
            return nullptr;
        cFileStream stream(file->second, FILE_OPEN_EXISTING, FILE_ACCESS_READ, FILE_SHARE_READ_BIT);
        cModel model;
        if (!model.Load(stream, name))
            return nullptr;
        slot = std::make_unique<ModelArea>();
        slot->box = model.GetBoundingBox();
        const std::vector<ModelMaterial>& materials = model.GetMaterials();
        if (model.GetVertexFormat() != kTexturedFormat || materials.empty() || materials[0].textureNames.empty() ||
            model.GetVertexCount() == 0)
            return slot.get();
        slot->texture = materials[0].textureNames[0];
        slot->u0 = slot->v0 = 1e9f;
        slot->u1 = slot->v1 = -1e9f;
        const std::vector<uint8_t>& data = model.GetVertexData();
        for (uint32_t i = 0; i < model.GetVertexCount(); ++i) {
            float uv[2];
            std::memcpy(uv, data.data() + size_t(i) * model.GetVertexSize() + 16, sizeof uv);
            slot->u0 = std::min(slot->u0, uv[0]), slot->u1 = std::max(slot->u1, uv[0]);
            slot->v0 = std::min(slot->v0, uv[1]), slot->v1 = std::max(slot->v1, uv[1]);
        }
        return slot.get();
    }

    const Image* Picture(const std::string& texture)
    {
        auto cached = m_pictures.find(texture);
        if (cached != m_pictures.end())
            return cached->second.get();
        std::unique_ptr<Image>& slot = m_pictures[texture];
        for (const std::string& root : {m_ctx.data, m_ctx.localization}) {
            std::string bytes;
            if (!ReadWholeFile(root + "/" + texture, bytes) || bytes.empty())
                continue;
            auto image = std::make_unique<Image>();
            if (platform::gpu::DecodeImage(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), *image) ==
                    platform::gpu::ImageError::None &&
                image->width > 0 && image->height > 0) {
                slot = std::move(image);
                break;
            }
        }
        return slot.get();
    }

    const Context& m_ctx;
    const SampleXml* m_file = nullptr;
    std::map<std::string, std::string> m_modelFiles;
    std::map<std::string, std::unique_ptr<ModelArea>> m_models;
    std::map<std::string, std::unique_ptr<Image>> m_pictures;
};

} // namespace

std::vector<IllegibleText> FindIllegibleSceneTexts(const Context& ctx)
{
    SceneTextCheck check(ctx);
    ForEachScene(ReadSampleXml(ctx),
                 [&](const cXmlNode& scene, const std::string& name, const SampleXml& file) {
                     check.Scene(scene, name, file);
                 });
    return check.found;
}

} // namespace contentgen
