#include "engine/core/cXmlWriter.h"

#include "engine/core/cXmlNode.h"

std::string XmlEscape(const std::string& text)
{
    // One pass gives the same result as the four whole-text replacements in
    // turn, since no replacement produces a character a later one looks for.
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '\n':
            out += "&#xD;&#xA;";
            break;
        case '\r':
            break;
        case '"':
            out += "&quot;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

namespace {

// "<name attributes" then either "/>" (returns false: the element is done) or
// ">text" (returns true: children and the end tag follow).
bool WriteStart(const cXmlNode& element, const std::string& indent, std::string& out)
{
    out += indent;
    out += '<';
    out += element.name;
    for (const cXmlNode* a = element.GetFirstAttribute(); a; a = a->GetNext()) {
        out += ' ';
        out += a->name;
        out += "=\"";
        out += XmlEscape(a->value);
        out += '"';
    }
    if (!element.GetFirstChild() && element.value.empty()) {
        out += "/>";
        return false;
    }
    out += '>';
    out += XmlEscape(element.value);
    return true;
}

} // namespace

void cXmlWriter::WriteElement(const cXmlNode& element, const std::string& indent, std::string& out)
{
    // Depth-first along the tree's own links: down to the first child, across
    // to the next sibling, up to the parent to write its end tag.
    std::string pad = indent;
    const cXmlNode* node = &element;
    for (;;) {
        if (WriteStart(*node, pad, out)) {
            if (node->GetFirstChild()) {
                out += '\n';
                pad += '\t';
                node = node->GetFirstChild();
                continue;
            }
            out += "</";
            out += node->name;
            out += '>';
        }
        // node is complete: move to its next sibling, or close its ancestors.
        for (;;) {
            if (node == &element)
                return;
            if (node->GetNext()) {
                out += '\n';
                node = node->GetNext();
                break;
            }
            node = node->GetParent();
            pad.pop_back();
            out += '\n';
            out += pad;
            out += "</";
            out += node->name;
            out += '>';
        }
    }
}

void cXmlWriter::WriteDocument(const cXmlNode& root, std::string& out)
{
    out += kDeclaration;
    WriteElement(root, std::string(), out);
}
