#pragma once
// Writes XML documents: the UTF-8 declaration, then the top-level element with
// tab indents, one element per line, "/>" for an element without children and
// text. Names are written as they are; texts and attribute values escaped.

#include <string>

class cXmlNode;

// "&" -> "&amp;", line feed -> "&#xD;&#xA;", carriage return dropped,
// '"' -> "&quot;". "<", ">" and the apostrophe stay.
std::string XmlEscape(const std::string& text);

class cXmlWriter {
public:
    // The declaration line, then the root element; no line feed after the
    // root's closing tag.
    static void WriteDocument(const cXmlNode& root, std::string& out);

    // One element and its subtree, its first line indented by indent, each
    // level below by one more tab. Works without recursion, so any depth is fine.
    static void WriteElement(const cXmlNode& element, const std::string& indent, std::string& out);

    static constexpr const char* kDeclaration = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
};
