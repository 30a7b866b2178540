// The sample's files as the checks read them, under the names an author
// knows them by, and its XML parsed with the line of each element.
#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "engine/core/StringFunctions.h"
#include "engine/files/cFilePath.h"
#include "platform/gpu/ImageDecode.h"
#include "tools/contentgen/ContentCheck.h"
#include "tools/contentgen/ContentFiles.h"
#include "tools/contentgen/PuzzleContent.h"

namespace fs = std::filesystem;

namespace contentgen {
namespace {

// The files below root's "data" and "localization", by relative path.
void ListFiles(const std::string& root, std::map<std::string, std::string>& out)
{
    for (const char* folder : {"data", "localization"}) {
        const fs::path base = fs::path(root) / folder;
        std::error_code error;
        if (!fs::is_directory(base, error))
            continue;
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(base, error))
            if (entry.is_regular_file())
                out.emplace(fs::relative(entry.path(), root).generic_string(), entry.path().string());
    }
}

// The extensions of the pictures an author may place in the content folder
// ("jpeg" only to be refused: the game takes JPEG pictures as ".jpg").
bool IsPicture(const std::string& extension)
{
    return extension == "png" || extension == "jpg" || extension == "jpeg";
}

} // namespace

std::vector<SampleFile> SampleFiles(const Context& ctx)
{
    std::map<std::string, std::string> content, output;
    if (!ctx.content.empty())
        ListFiles(ctx.content, content);
    ListFiles(ctx.root, output);
    std::vector<SampleFile> files;
    for (const auto& [relative, path] : content)
        files.push_back({path, path, relative});
    for (const auto& [relative, path] : output)
        if (!content.count(relative))
            files.push_back({path, path, relative});
    std::sort(files.begin(), files.end(),
              [](const SampleFile& a, const SampleFile& b) { return a.relative < b.relative; });
    return files;
}

std::string SampleXml::At(const cXmlNode* element) const
{
    const auto found = m_lineOf.find(element);
    return found == m_lineOf.end() ? file.shown : file.shown + ":" + std::to_string(found->second);
}

SampleXmlFiles ReadSampleXml(const Context& ctx)
{
    SampleXmlFiles files;
    for (const SampleFile& file : SampleFiles(ctx)) {
        const cFilePath path(file.relative);
        if (path.extension != "xml" && path.extension != "resource")
            continue;
        auto xml = std::make_unique<SampleXml>();
        xml->file = file;
        xml->name = LowerAscii(path.name);
        xml->list = path.extension == "resource";
        std::string text;
        if (!ReadWholeFile(file.path, text)) {
            xml->document.ParseText("", nullptr);
            files.push_back(std::move(xml));
            continue;
        }
        xml->parsed = xml->document.ParseText(text, &xml->lines);
        if (xml->parsed) {
            // The elements in document order, as the reader met their start tags.
            size_t next = 0;
            std::vector<const cXmlNode*> stack{&xml->document.root};
            while (!stack.empty()) {
                const cXmlNode* node = stack.back();
                stack.pop_back();
                if (next < xml->lines.elements.size())
                    xml->m_lineOf[node] = xml->lines.elements[next++];
                std::vector<const cXmlNode*> children;
                for (const cXmlNode* child = node->GetFirstChild(); child; child = child->GetNext())
                    children.push_back(child);
                stack.insert(stack.end(), children.rbegin(), children.rend());
            }
        }
        files.push_back(std::move(xml));
    }
    return files;
}

void ForEachScene(const SampleXmlFiles& files,
                  const std::function<void(const cXmlNode&, const std::string&, const SampleXml&)>& visit)
{
    for (const auto& file : files) {
        if (!file->list || !file->parsed)
            continue;
        for (const cXmlNode* r = file->document.root.GetFirstChild(); r; r = r->GetNext())
            if (r->name == "resource" && XmlGetAttribute(r, "type", "") == "scene_resource")
                visit(*r, XmlGetAttribute(r, "name", ""), *file);
    }
}

bool CheckWellFormed(const Context& ctx)
{
    bool ok = true;
    for (const auto& file : ReadSampleXml(ctx)) {
        std::string text;
        int line = 0;
        const std::string plain = ReadWholeFile(file->file.path, text) ? AuthorsTermsProblem(text, line) : "";
        if (!plain.empty()) {
            std::fprintf(stderr, "contentgen: %s%s: %s\n", file->file.shown.c_str(),
                         line > 0 ? (":" + std::to_string(line)).c_str() : "", plain.c_str());
            ok = false;
        } else if (!file->parsed) {
            // The reader's own words when it has them, else its error.
            const std::string& error = file->document.GetParseError();
            const std::string why = !file->lines.problem.empty() ? file->lines.problem
                                    : error.empty()               ? "it cannot be read"
                                                                  : error;
            std::fprintf(stderr, "contentgen: %s:%d: not well-formed XML: %s; the game cannot read the file\n",
                         file->file.shown.c_str(), file->document.GetParseErrorLine(), why.c_str());
            ok = false;
        } else if (!file->lines.problem.empty()) {
            std::fprintf(stderr, "contentgen: %s:%d: not well-formed XML: %s\n", file->file.shown.c_str(),
                         file->lines.problemLine, file->lines.problem.c_str());
            ok = false;
        }
    }
    return ok;
}

bool WriteContentPictureModels(const Context& ctx)
{
    if (ctx.content.empty())
        return true;
    std::map<std::string, std::string> content;
    ListFiles(ctx.content, content);
    WriterScope scope("the pictures of the content folder");
    bool ok = true;
    for (const auto& [relative, path] : content) {
        const cFilePath file(relative);
        if (!IsPicture(file.extension))
            continue;
        if (file.extension == "jpeg") {
            std::fprintf(stderr,
                         "contentgen: %s: the game reads a JPEG picture only from a file named \".jpg\": rename it\n",
                         path.c_str());
            ok = false;
            continue;
        }
        std::string bytes;
        Image picture;
        if (!ReadWholeFile(path, bytes) ||
            platform::gpu::DecodeImage(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), picture) !=
                platform::gpu::ImageError::None) {
            std::fprintf(stderr, "contentgen: %s: the picture cannot be read as a PNG or JPEG file\n", path.c_str());
            ok = false;
            continue;
        }
        // The model stands beside the picture's copy and names it by its
        // place below the root folder, as the generators' models do theirs.
        const fs::path copy = fs::path(ctx.root) / relative;
        const std::string below = fs::relative(copy, fs::path(ctx.root) / (relative.rfind("data/", 0) == 0
                                                                                ? "data"
                                                                                : "localization"))
                                      .generic_string();
        const std::string model = (copy.parent_path() / (file.name + ".model")).string();
        // A clash with a generator's model names the author's picture.
        WriterScope pictureScope("the model of the content folder's picture " + path);
        // The copy is the author's file as it is, of any size: the texture
        // is exactly the picture, and the quad shows all of it.
        if (!WriteModelFile(model, PictureQuad(0, 0, picture.width, picture.height, below, false)))
            ok = false;
    }
    return ok;
}

}
