// A 5,000-object scene loaded from the node-tree form (what packs ship)
// against the same scene loaded from its XML (what a designer writes),
// against parsing the same XML with expat (the parser an expert would pick;
// its handlers only count what they see), and against the plainest read of
// the same node-tree bytes: a pointer walk that copies the fields into the
// same node structures with no stream and no checks. A last figure adds
// building the 5,000 objects to both forms.
//
// Each side is measured in a clean process of its own (the bench starts
// itself once per side and round, the rounds alternating the order), which
// reads its input from a file, does its work once to settle its heap, then
// keeps the best of several runs; the best over the rounds counts. Times are
// processor time.
//
//   bench_scene [rounds, default 5]

#include <expat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "bench/bench_common.h"
#include "engine/core/Singletone.h"
#include "engine/core/cStream.h"
#include "engine/core/cXmlDocument.h"
#include "engine/core/cXmlNode.h"
#include "engine/scene/cObject.h"
#include "engine/scene/cSceneManager.h"
#include "engine/scene/cSceneNode.h"
#include "engine/scene/cSceneResource.h"

namespace {

constexpr int kGroups = 50;
constexpr int kPerGroup = 99; // 50 groups of 1 + 99 = 5,000 objects

double Now()
{
    return double(std::clock()) / CLOCKS_PER_SEC;
}

// The scene as a designer writes it: groups of placed objects, each with a
// model, two properties, a clip and an animation.
std::string SceneXml()
{
    std::string xml = "<resources><resource name=\"bench\" type=\"scene_resource\">\n";
    char line[512];
    for (int g = 0; g < kGroups; ++g) {
        std::snprintf(line, sizeof line,
                      "<object name=\"group%d\" local=\"1 0 0 0 1 0 0 0 1 %d.5 %d.25 10\">\n", g, g * 20, g * 15);
        xml += line;
        for (int i = 0; i < kPerGroup; ++i) {
            std::snprintf(line, sizeof line,
                          "  <button name=\"item%d\" model=\"sample_quad\" local=\"0.5 0 0 0 0.5 0 0 0 1 %d %d.75 %d\" "
                          "font_id=\"%d\" text_id=\"item_%d\" visible=\"%s\">"
                          "<add_motion name=\"appear\" first=\"0\" last=\"1\" length=\"0.5\"/>"
                          "<animation name=\"idle\" speed=\"1.5\"/></button>\n",
                          i, i * 3, i, i % 10, i % 7, i, i % 5 ? "1" : "0");
            xml += line;
        }
        xml += "</object>\n";
    }
    return xml + "</resource></resources>\n";
}

// ---- the baseline: a plain pointer walk over the node-tree bytes ----

struct PlainWalk {
    const uint8_t* p;
    uint32_t U32()
    {
        uint32_t v;
        std::memcpy(&v, p, 4);
        p += 4;
        return v;
    }
    float F32()
    {
        float v;
        std::memcpy(&v, p, 4);
        p += 4;
        return v;
    }
    void Str(std::string& s)
    {
        const uint32_t n = U32();
        s.assign(reinterpret_cast<const char*>(p), n);
        p += n;
    }
    void Node(cSceneNode& n)
    {
        Str(n.name);
        n.type = int32_t(U32());
        Str(n.model);
        Str(n.motion);
        for (int i = 0; i < 12; ++i)
            n.local.m[i / 3][i % 3] = F32();
        n.visible = *p++ != 0;
        n.enabled = *p++ != 0;
        n.children.resize(U32());
        for (cSceneNode& c : n.children)
            Node(c);
        n.animations.resize(U32());
        for (auto& a : n.animations) {
            Str(a.name);
            a.speed = F32();
        }
        n.properties.resize(U32());
        for (auto& pr : n.properties) {
            Str(pr.name);
            Str(pr.value);
        }
        n.clips.resize(U32());
        for (auto& c : n.clips) {
            c.loop = *p++ != 0;
            c.first = F32();
            c.last = F32();
            c.length = F32();
            Str(c.target);
            Str(c.name);
        }
    }
};

// ---- the three ways ----

std::unique_ptr<cSceneNode> FromXml(const std::string& xml)
{
    cXmlDocument document;
    document.ParseText(xml);
    cSceneResource scene("bench", cResourceSource());
    scene.ImportXml(document.root.FindChild("resource"));
    return std::make_unique<cSceneNode>(*scene.GetRoot());
}

// From the bytes in a memory stream, where a scene resource reads its
// source before it loads (the XML sides likewise start from the text in
// memory).
std::unique_ptr<cSceneNode> FromNodeTree(cMemoryStream& in)
{
    in.Seek(0, 0);
    auto root = std::make_unique<cSceneNode>();
    if (!ReadSceneNode(in, *root))
        std::abort();
    return root;
}

std::unique_ptr<cSceneNode> FromPlainWalk(const std::string& bytes)
{
    auto root = std::make_unique<cSceneNode>();
    PlainWalk{reinterpret_cast<const uint8_t*>(bytes.data())}.Node(*root);
    return root;
}

// expat over the same text: every element and attribute seen, nothing kept.
size_t ExpatParse(const std::string& xml)
{
    struct Counts {
        size_t elements = 0;
        size_t attributeBytes = 0;
    } counts;
    XML_Parser parser = XML_ParserCreate(nullptr);
    XML_SetUserData(parser, &counts);
    XML_SetElementHandler(
        parser,
        [](void* data, const XML_Char*, const XML_Char** attributes) {
            auto* c = static_cast<Counts*>(data);
            ++c->elements;
            for (const XML_Char** a = attributes; *a; a += 2)
                c->attributeBytes += std::strlen(a[1]);
        },
        [](void*, const XML_Char*) {});
    const bool parsed = XML_Parse(parser, xml.data(), int(xml.size()), 1) == XML_STATUS_OK;
    XML_ParserFree(parser);
    if (!parsed)
        std::abort();
    return counts.elements + counts.attributeBytes;
}

size_t BuildObjects(const cSceneNode& root)
{
    cObject form("form", nullptr);
    form.BuildFromNode(root);
    size_t n = 0;
    for (cObject* group : form.GetHierarchy().GetChildren())
        n += 1 + group->GetHierarchy().GetChildCount();
    return n;
}

std::string ReadFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool WriteFile(const std::filesystem::path& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), std::streamsize(bytes.size()));
    return bool(out);
}

constexpr const char* kSides[] = {"tree", "xml", "expat", "plain", "tree+build", "xml+build"};
constexpr int kSideCount = sizeof kSides / sizeof kSides[0];
constexpr int kRunsPerProcess = 5;

// One side in this process: its input read from the folder, the work done
// once to settle, then the best of several runs printed in seconds.
int MeasureSide(const std::string& side, const std::filesystem::path& folder)
{
    cSceneManager::GetInstance();
    const std::string input = ReadFile(folder / (side.rfind("xml", 0) == 0 || side == "expat" ? "scene.xml" : "scene.tree"));
    if (input.empty())
        return 1;
    cMemoryStream stream(input.data(), uint32_t(input.size()));
    size_t sink = 0;
    auto work = [&] {
        if (side == "tree")
            sink += FromNodeTree(stream)->children.size();
        else if (side == "xml")
            sink += FromXml(input)->children.size();
        else if (side == "expat")
            sink += ExpatParse(input);
        else if (side == "plain")
            sink += FromPlainWalk(input)->children.size();
        else if (side == "tree+build")
            sink += BuildObjects(*FromNodeTree(stream));
        else if (side == "xml+build")
            sink += BuildObjects(*FromXml(input));
        else
            std::abort();
    };
    work();
    double best = 1e9;
    for (int run = 0; run < kRunsPerProcess; ++run) {
        const double t0 = Now();
        work();
        best = std::min(best, Now() - t0);
    }
    std::printf("%.9f %zu\n", best, sink);
    DeleteAllSingletons();
    return 0;
}

// Runs this program on one side in a fresh process; its best time, or a
// negative value when it failed.
double SpawnSide(const char* side, const std::filesystem::path& folder)
{
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    const std::string command = "'" + self + "' --side '" + side + "' '" + folder.string() + "'";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return -1;
    double seconds = -1;
    if (std::fscanf(pipe, "%lf", &seconds) != 1)
        seconds = -1;
    return pclose(pipe) == 0 ? seconds : -1;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 4 && std::strcmp(argv[1], "--side") == 0)
        return MeasureSide(argv[2], argv[3]);
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;

    std::string xml, bytes;
    size_t objects = 0;
    {
        cSceneManager::GetInstance();
        xml = SceneXml();
        const std::unique_ptr<cSceneNode> reference = FromXml(xml);
        cMemoryStream out;
        WriteSceneNode(out, *reference);
        bytes.assign(reinterpret_cast<const char*>(out.GetBuffer()), out.GetSize());
        if (!(*FromNodeTree(out) == *reference) || !(*FromPlainWalk(bytes) == *reference)) {
            std::fprintf(stderr, "the three forms disagree\n");
            return 1;
        }
        objects = BuildObjects(*reference);
        DeleteAllSingletons();
    }
    std::string pattern = (std::filesystem::temp_directory_path() / "rqx-bench-scene-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
        return 1;
    const std::filesystem::path folder = pattern;
    if (!WriteFile(folder / "scene.xml", xml) || !WriteFile(folder / "scene.tree", bytes))
        return 1;
    std::printf("bench_scene: %zu objects; XML %zu bytes, node tree %zu bytes; each side in its own process, "
                "best of %d rounds\n",
                objects, xml.size(), bytes.size(), rounds);

    double best[kSideCount];
    std::fill(best, best + kSideCount, 1e9);
    bool failed = false;
    for (int r = 0; r < rounds && !failed; ++r)
        for (int k = 0; k < kSideCount; ++k) {
            const int side = r % 2 ? kSideCount - 1 - k : k;
            const double seconds = SpawnSide(kSides[side], folder);
            if (seconds < 0) {
                std::fprintf(stderr, "measuring %s failed\n", kSides[side]);
                failed = true;
                break;
            }
            best[side] = std::min(best[side], seconds);
        }
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    if (failed)
        return 1;
    bool ok = bench::ReportCost("scene load: node tree vs XML", best[0], best[1], 0.2);
    ok &= bench::ReportCost("scene load: node tree vs expat parsing its XML", best[0], best[2], 0.2);
    ok &= bench::ReportCost("scene load: node tree vs plain read of its bytes", best[0], best[3], 2.0);
    ok &= bench::ReportCost("load + build 5,000 objects: node tree vs XML", best[4], best[5], 0.2);
    return ok ? 0 : 1;
}
