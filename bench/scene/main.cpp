// A 5,000-object scene loaded from the node-tree form (what packs ship)
// against the same scene loaded from its XML (what a designer writes), and
// against the plainest read of the same node-tree bytes: a pointer walk that
// copies the fields into the same node structures with no stream and no
// checks. A third figure adds building the 5,000 objects to both forms.
// Each side runs alternately, the best of several rounds counts; times are
// processor time.
//
//   bench_scene [rounds, default 9]

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>
#include <string>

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

std::unique_ptr<cSceneNode> FromNodeTree(const std::string& bytes)
{
    cMemoryStream in(bytes.data(), uint32_t(bytes.size()));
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

size_t BuildObjects(const cSceneNode& root)
{
    cObject form("form", nullptr);
    form.BuildFromNode(root);
    size_t n = 0;
    for (cObject* group : form.GetHierarchy().GetChildren())
        n += 1 + group->GetHierarchy().GetChildCount();
    return n;
}

template <class F>
double Best(double& best, F&& work)
{
    const double t0 = Now();
    work();
    best = std::min(best, Now() - t0);
    return best;
}

} // namespace

int main(int argc, char** argv)
{
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 9;
    cSceneManager::GetInstance();
    const std::string xml = SceneXml();
    const std::unique_ptr<cSceneNode> reference = FromXml(xml);
    cMemoryStream out;
    WriteSceneNode(out, *reference);
    const std::string bytes(reinterpret_cast<const char*>(out.GetBuffer()), out.GetSize());
    if (!(*FromNodeTree(bytes) == *reference) || !(*FromPlainWalk(bytes) == *reference)) {
        std::fprintf(stderr, "the three forms disagree\n");
        return 1;
    }
    const size_t objects = BuildObjects(*reference);
    std::printf("bench_scene: %zu objects; XML %zu bytes, node tree %zu bytes; best of %d rounds\n", objects,
                xml.size(), bytes.size(), rounds);

    double tree = 1e9, fromXml = 1e9, plain = 1e9, treeBuild = 1e9, xmlBuild = 1e9;
    size_t sink = 0;
    for (int r = 0; r < rounds; ++r) {
        Best(tree, [&] { sink += FromNodeTree(bytes)->children.size(); });
        Best(fromXml, [&] { sink += FromXml(xml)->children.size(); });
        Best(plain, [&] { sink += FromPlainWalk(bytes)->children.size(); });
        Best(treeBuild, [&] { sink += BuildObjects(*FromNodeTree(bytes)); });
        Best(xmlBuild, [&] { sink += BuildObjects(*FromXml(xml)); });
    }
    bool ok = bench::ReportCost("scene load: node tree vs XML", tree, fromXml, 0.2);
    ok &= bench::ReportCost("scene load: node tree vs plain read of its bytes", tree, plain, 2.0);
    ok &= bench::ReportCost("load + build 5,000 objects: node tree vs XML", treeBuild, xmlBuild, 0.2);
    std::printf("(%zu)\n", sink);
    DeleteAllSingletons();
    return ok ? 0 : 1;
}
