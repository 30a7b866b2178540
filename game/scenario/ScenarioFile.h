#pragma once
// A location's scenario file: any root element, whose child elements are the
// states (any tag), each named by its attribute "name" (empty when absent)
// and read whole into a cStateDeclaration; a later state of the same name
// replaces the earlier one.

#include <map>
#include <memory>
#include <string>

#include "game/scenario/cCommand.h"

class cXmlNode;

using cScenarioStates = std::map<std::string, std::unique_ptr<cCommand>>;

void ReadScenarioStates(const cXmlNode& root, cLocationInterface* owner, cScenarioStates& states);
