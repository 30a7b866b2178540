/*
 * Parses a resource's bytes into an XML document and puts the object, under its name, into a
 * registry for its own type besides the registration the base class does.
 */
#include "engine/resources/cXmlResource.h"

#include <string>

#include "engine/core/cStream.h"
#include "engine/resources/ResourceRegistry.h"

cXmlResource::cXmlResource(const std::string& name, const cResourceSource& source)
    : cResource(name, source)
{
}

bool cXmlResource::Load()
{
    cMemoryStream bytes;
    if (!ReadSource(bytes))
        return false;
    if (m_document.Parse(bytes))
        return true;
    LogLoadError("not well-formed XML: " + m_document.GetParseError() + " (line " +
                 std::to_string(m_document.GetParseErrorLine()) + ")");
    return false;
}

bool cXmlResource::Unload()
{
    return true;
}

void cXmlResource::Register()
{
    cResource::Register();
    ResourceRegistry<cXmlResource>::Put(m_name, this);
}

// Erases by m_name, the key Register stored it under, so the name must not change between the two
// calls.
void cXmlResource::Unregister()
{
    cResource::Unregister();
    ResourceRegistry<cXmlResource>::Erase(m_name);
}

cResource* CreateXmlResource(const std::string& name, const cResourceSource& source)
{
    return new cXmlResource(name, source);
}
