#pragma once
// A command that reads the attribute "name" of its own element ("click": the
// item that must be carried; "state": the state to enter) before the rest of
// the element.

#include <string>

#include "engine/core/cXmlNode.h"
#include "game/scenario/cCommand.h"

class cNamedCommand : public cCommand {
public:
    using cCommand::cCommand;

    bool LoadXml(const cXmlNode& element) override
    {
        m_elementName = Attribute(element, "name");
        return cCommand::LoadXml(element);
    }

protected:
    std::string m_elementName;
};
