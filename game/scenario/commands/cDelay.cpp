// "delay": waits. With an item "click", for the next press of the left
// button anywhere (a held button does not count); with a number of seconds,
// for that much application time from when it is entered; without either,
// until what the location tracks (fades, an animation, a sound, the panel's
// flying items) has ended, after which the tracking is forgotten. The last
// item counts. A number of seconds of 0 or less waits as the form without
// one does (it never waits for ever).
#include "engine/app/cWin32Application.h"
#include "engine/core/StringFunctions.h"
#include "engine/input/cInputManager.h"
#include "game/core/cLocationInterface.h"
#include "game/scenario/cCommand.h"
#include "game/scenario/cCommandFactory.h"

namespace {

class cDelay : public cCommand {
public:
    using cCommand::cCommand;

    void ParseItem(const cXmlNode& item) override
    {
        const std::string name = Attribute(item, "name");
        m_waitForClick = name == "click";
        if (!m_waitForClick)
            m_seconds = StringToFloat(name);
    }
    void Start() override { m_startTime = cWin32Application::GetInstance()->GetTime(); }
    int Update() override
    {
        if (m_waitForClick)
            return cInputManager::GetInstance()->IsPressed(cInputManager::kMouseSlot, 0) ? kDone : kRunning;
        if (m_seconds > 0.0f)
            return cWin32Application::GetInstance()->GetTime() - m_startTime >= m_seconds ? kDone : kRunning;
        if (m_owner->AreEffectsBusy())
            return kRunning;
        m_owner->ResetEffects();
        return kDone;
    }
    const char* GetName() const override { return "delay"; }

private:
    bool m_waitForClick = false;
    float m_seconds = 0.0f;
    double m_startTime = 0.0;
};

} // namespace

RQX_SCENARIO_COMMAND("delay", cDelay);
