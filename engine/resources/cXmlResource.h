#pragma once
// Kind "xml": an XML document read from the resource's bytes.

#include "engine/core/cXmlDocument.h"
#include "engine/resources/cResource.h"

class cXmlResource : public cResource {
public:
    static constexpr const char* kLookupWord = "xml";

    cXmlResource(const std::string& name, const cResourceSource& source);

    // Parses the source's bytes into the document (its root takes the top
    // element's name). False when the source cannot be read or its text does
    // not parse (the root is then left without children).
    bool Load() override;
    // Keeps the document: it stays readable until the next Load replaces it.
    bool Unload() override;
    void Register() override;
    void Unregister() override;
    const char* GetTypeName() override { return "xml"; }

    cXmlDocument& GetDocument() { return m_document; }
    cXmlNode* GetRoot() { return &m_document.root; }

private:
    cXmlDocument m_document;
};

// The creator registered for "xml".
cResource* CreateXmlResource(const std::string& name, const cResourceSource& source);
