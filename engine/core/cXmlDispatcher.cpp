/*
 * Looks up an element's name in a map of handlers and invokes the match; the document and sibling
 * calls both end in Dispatch.
 */
#include "engine/core/cXmlDispatcher.h"

#include "engine/core/cXmlDocument.h"
#include "engine/core/cXmlNode.h"

void cXmlDispatcher::Register(const std::string& element, const Handler& handler)
{
    m_handlers[element] = handler;
}

void cXmlDispatcher::Dispatch(cXmlNode* element)
{
    if (!element)
        return;
    auto it = m_handlers.find(element->name);
    if (it == m_handlers.end() || it->second.IsEmpty())
        return;
    // Our own handle: the map's may be replaced while the handler runs.
    Handler handler = it->second;
    handler->Invoke(element);
}

void cXmlDispatcher::DispatchSiblings(cXmlNode* first)
{
    // The next link is read after the handler returns, so a handler must not delete the element it
    // is given.
    for (cXmlNode* element = first; element; element = element->GetNext())
        Dispatch(element);
}

void cXmlDispatcher::DispatchDocument(const cXmlDocument& document)
{
    DispatchSiblings(document.root.GetFirstChild());
}
