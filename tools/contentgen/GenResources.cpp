// A resource list and a few plain files, so that the program mounts real
// content of every basic form: a list of declared resources, an XML file, a
// file of no particular kind, and a name in "localization" that replaces the
// same name in "data".
#include <string>

#include "engine/files/cDirectory.h"
#include "engine/core/cStream.h"
#include "engine/core/cXmlDocument.h"
#include "engine/core/cXmlNode.h"
#include "tools/contentgen/ContentFiles.h"
#include "tools/contentgen/Generator.h"

namespace {

bool WriteText(const std::string& path, const std::string& text)
{
    return contentgen::WriteBytes(path, text);
}

void SetAttribute(cXmlNode* node, const char* name, const std::string& value)
{
    node->AddAttribute(name)->value = value;
}

// One text resource declared inline: chapter "sample", section "about".
std::string SampleList()
{
    cXmlDocument list("resources");
    cXmlNode* resource = list.root.CreateChild("resource");
    SetAttribute(resource, "name", "sample_texts");
    SetAttribute(resource, "type", "text_resource");
    cXmlNode* chapter = resource->CreateChild("chapter");
    SetAttribute(chapter, "name", "sample");
    cXmlNode* section = chapter->CreateChild("section");
    SetAttribute(section, "name", "about");
    const char* phrases[][2] = {
        {"title", "A sample adventure"},
        {"credits", "Made by the studio for testing the engine."},
    };
    for (auto& phrase : phrases) {
        cXmlNode* node = section->CreateChild("phrase");
        SetAttribute(node, "name", phrase[0]);
        SetAttribute(node, "text", phrase[1]);
    }
    return list.SaveToText();
}

std::string Credits(const char* language, const char* line)
{
    cXmlDocument credits("credits");
    SetAttribute(&credits.root, "language", language);
    cXmlNode* entry = credits.root.CreateChild("line");
    SetAttribute(entry, "text", line);
    return credits.SaveToText();
}

bool GenerateResources(const contentgen::Context& ctx)
{
    CreateDirectoryRecursive(ctx.data + "/lists");
    CreateDirectoryRecursive(ctx.data + "/misc");
    bool ok = true;
    ok &= WriteText(ctx.data + "/lists/sample_texts.resource", SampleList());
    ok &= WriteText(ctx.data + "/misc/sample_credits.xml", Credits("en", "Programming, art and sound: the studio"));
    ok &= WriteText(ctx.localization + "/sample_credits.xml", Credits("local", "Localized credits replace the data ones"));
    ok &= WriteText(ctx.data + "/misc/sample_readme.txt",
                    "Sample content written by contentgen.\n"
                    "Every file here is a resource named after the file, without its extension.\n");
    return ok;
}

}

RQX_GENERATOR("resources", GenerateResources);
