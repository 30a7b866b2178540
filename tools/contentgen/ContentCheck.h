#pragma once
// What the checks of the sample read: its files, each under the name an
// author knows it by (the content folder's file it was copied from, for a
// hand-written one), and its XML files parsed with the line of each element,
// so that every message can name the file and the line to mend.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/cXmlDocument.h"
#include "engine/core/cXmlReader.h"
#include "tools/contentgen/Generator.h"

namespace contentgen {

// One file below the sample's "data" or "localization" folder.
struct SampleFile {
    std::string path;     // the file to read
    std::string shown;    // the file messages name
    std::string relative; // below the sample's folder ("data/location1/location1.xml")
};

// Every file of the sample, in the order of their relative paths: the
// content folder's own (ctx.content, when set) in place of their copies,
// then the ones the generators wrote.
std::vector<SampleFile> SampleFiles(const Context& ctx);

// One XML file (".xml" or ".resource") of the sample, read as the game reads it.
struct SampleXml {
    SampleFile file;
    // The resource name the program finds it by: the file's name without
    // extension, ASCII letters lowered.
    std::string name;
    bool list = false; // a resource list (".resource")
    // False when the game's reader refuses it: the document is then empty.
    bool parsed = false;
    cXmlDocument document;
    cXmlLines lines;
    // "<shown>:<line>" of an element of the document (just the file when its
    // line is not known).
    std::string At(const cXmlNode* element) const;

private:
    friend std::vector<std::unique_ptr<SampleXml>> ReadSampleXml(const Context& ctx);
    std::map<const cXmlNode*, int> m_lineOf;
};

using SampleXmlFiles = std::vector<std::unique_ptr<SampleXml>>;

// Every XML file of the sample (SampleFiles), parsed.
SampleXmlFiles ReadSampleXml(const Context& ctx);

// Every scene (a "resource" element of the type "scene_resource") that the
// resource lists declare, with its name and its list.
void ForEachScene(const SampleXmlFiles& files,
                  const std::function<void(const cXmlNode&, const std::string&, const SampleXml&)>& visit);

// True when every XML file of the sample is well-formed; otherwise prints
// each one that is not with the line where it breaks: one the game's reader
// refuses (the game then goes without it: a room's scene, its scenario, its
// texts), or one it reads otherwise than written (an element left open at
// the end, a value not in double quotes, a second top-level element).
bool CheckWellFormed(const Context& ctx);

// True when every name the scenarios and the rooms' scenes use leads to
// something the game has; otherwise prints each one with its file and line.
// See NameCheck.cpp for what each command and each scene object reads.
bool CheckContentNames(const Context& ctx);

// The properties an object of the scene type binds as it is made, each with
// the text it holds on a fresh object; none for a type the game lacks.
std::map<std::string, std::string> TypeProperties(const std::string& type);

// The characters every font of the game has a glyph of (a space and the
// line breaks aside).
std::vector<uint32_t> FontCharacters();

// True when every value the game reads of the sample's XML files reads as
// written; otherwise prints each one that does not with its file and line:
// an empty file, text that is not UTF-8, an entity the game does not decode,
// a character no font of the game has (in the texts), a scenario without
// its "startup" state or with an attribute its commands do not read, a
// texts file's attribute the game does not read, two objects of one name
// side by side in a scene or two phrases of one name in a group, and a
// scene's "visible", "enable", "local" or other number or yes/no value in
// a form the game cannot read.
bool CheckContentValues(const Context& ctx);
// What makes an XML file's text unreadable, in an author's words, and its
// line: an empty or blank file, a stray '<', a value in single quotes.
// Empty when none of these.
std::string AuthorsTermsProblem(const std::string& text, int& line);

// Writes, for each picture file (PNG or JPEG) of the content folder, the
// model of the same name beside its copy: a quad of the picture's own size
// from its lower left corner at the object's origin, showing the picture
// as it is. False (and a message naming the file) for a picture that does
// not decode or a model another writer has claimed.
bool WriteContentPictureModels(const Context& ctx);

}
