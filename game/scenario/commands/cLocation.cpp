// "location": asks to leave for the item's location (the last item counts),
// hiding the current one at once; the change itself happens in the
// location's update. Ends the pass; its children never run.
#include "game/core/cLocationInterface.h"
#include "game/scenario/cCommand.h"
#include "game/scenario/cCommandFactory.h"

namespace {

class cLocation : public cCommand {
public:
    using cCommand::cCommand;

    void ParseItem(const cXmlNode& item) override { m_location = Attribute(item, "name"); }
    void Start() override
    {
        cLocationInterface::sHideAtOnce = true;
        cLocationInterface::sNextLocation = m_location;
    }
    int Update() override { return kEndOfPass; }
    const char* GetName() const override { return "location"; }

private:
    std::string m_location;
};

} // namespace

RQX_SCENARIO_COMMAND("location", cLocation);
