// "sound_effects": the location's random ambient sounds, set up while the
// scenario is read (so they apply from the location's construction, whether
// or not the command ever runs). The first item's "name" is the period in
// seconds (180 without a "name"); each later item adds a sound with the
// weight "arg" (1 without an "arg").
#include "engine/core/StringFunctions.h"
#include "engine/core/cXmlNode.h"
#include "game/core/cLocationInterface.h"
#include "game/scenario/cCommand.h"
#include "game/scenario/cCommandFactory.h"

namespace {

constexpr float kDefaultPeriod = 180.0f;
constexpr float kDefaultWeight = 1.0f;

class cSoundEffects : public cCommand {
public:
    using cCommand::cCommand;

    void ParseItem(const cXmlNode& item) override
    {
        if (!m_firstRead) {
            m_firstRead = true;
            m_owner->SetAmbientPeriod(Number(item, "name", kDefaultPeriod));
            return;
        }
        m_owner->AddAmbientSound(Attribute(item, "name"), Number(item, "arg", kDefaultWeight));
    }
    void Start() override {}
    int Update() override { return kDone; }
    const char* GetName() const override { return "sound_effects"; }

private:
    static float Number(const cXmlNode& item, const char* attribute, float absent)
    {
        return item.FindAttribute(attribute) ? StringToFloat(Attribute(item, attribute)) : absent;
    }

    bool m_firstRead = false;
};

} // namespace

RQX_SCENARIO_COMMAND("sound_effects", cSoundEffects);
