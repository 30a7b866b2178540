#pragma once
// Routes the elements of a parsed XML document to handlers chosen by element
// name. Dispatch is flat: a handler that wants an element's children
// dispatches them itself.

#include <map>
#include <string>

#include "engine/core/cDelegate.h"
#include "engine/core/cSharedPtr.h"

class cXmlNode;
class cXmlDocument;

class cXmlDispatcher {
public:
    using Handler = cSharedPtr<cDelegate<cXmlNode*>>;

    // Stores the handler under the element name, releasing one registered
    // before under that name. An empty handler is kept and skipped.
    void Register(const std::string& element, const Handler& handler);

    // Invokes the handler registered for the element's name; elements without
    // one are skipped silently. A handler may re-register its own name while
    // it runs: it stays alive until its call returns.
    void Dispatch(cXmlNode* element);

    // Dispatch for first and each following sibling; first may be null.
    void DispatchSiblings(cXmlNode* first);

    // Every element directly inside the top-level element, in document order
    // (not the top-level element itself).
    void DispatchDocument(const cXmlDocument& document);

private:
    std::map<std::string, Handler> m_handlers;
};
