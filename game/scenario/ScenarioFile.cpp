/*
 * Builds one command tree per child element and stores it under its name; assigning over a name
 * destroys the earlier tree.
 */
#include "game/scenario/ScenarioFile.h"

#include "engine/core/cXmlNode.h"

void ReadScenarioStates(const cXmlNode& root, cLocationInterface* owner, cScenarioStates& states)
{
    for (const cXmlNode* element = root.GetFirstChild(); element; element = element->GetNext())
        states[cCommand::Attribute(*element, "name")] = std::make_unique<cStateDeclaration>(*element, owner);
}
