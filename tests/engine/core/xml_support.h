#pragma once
// Helpers shared by the XML tests: a compact text form of a tree, and a check
// that every link of a tree agrees with its neighbours.

#include <string>

#include "engine/core/cXmlNode.h"

// name(attr=value,...)"text"{child;child}; parts without content are left out.
inline std::string DumpXml(const cXmlNode* node)
{
    if (!node)
        return "<null>";
    std::string out = node->name;
    if (node->GetFirstAttribute()) {
        out += '(';
        for (const cXmlNode* a = node->GetFirstAttribute(); a; a = a->GetNext()) {
            if (a != node->GetFirstAttribute())
                out += ',';
            out += a->name + "=" + a->value;
        }
        out += ')';
    }
    if (!node->value.empty())
        out += "\"" + node->value + "\"";
    if (node->GetFirstChild()) {
        out += '{';
        for (const cXmlNode* c = node->GetFirstChild(); c; c = c->GetNext()) {
            if (c != node->GetFirstChild())
                out += ';';
            out += DumpXml(c);
        }
        out += '}';
    }
    return out;
}

// Empty when the links are consistent, else what is wrong. Iterative, so it
// also checks very deep trees.
inline std::string CheckXmlLinks(const cXmlNode* root)
{
    const cXmlNode* node = root;
    for (;;) {
        for (int list = 0; list < 2; ++list) {
            const cXmlNode* head = list ? node->GetFirstAttribute() : node->GetFirstChild();
            const cXmlNode* previous = nullptr;
            for (const cXmlNode* n = head; n; n = n->GetNext()) {
                if (n->GetParent() != node)
                    return "parent of " + n->name;
                if (n->GetPrevious() != previous)
                    return "previous of " + n->name;
                if (n->IsAttribute() != (list == 1))
                    return "kind of " + n->name;
                if (list == 1 && (n->GetFirstChild() || n->GetFirstAttribute()))
                    return "attribute with lists " + n->name;
                previous = n;
            }
        }
        if (node->GetFirstChild()) {
            node = node->GetFirstChild();
            continue;
        }
        while (node != root && !node->GetNext())
            node = node->GetParent();
        if (node == root)
            return std::string();
        node = node->GetNext();
    }
}
