// "sound": plays the item's sound once; a "delay" without seconds after it
// waits for this sound alone (what was tracked before is forgotten).
#include "game/core/cLocationInterface.h"
#include "game/scenario/cCommandFactory.h"
#include "game/scenario/commands/cSoundCommand.h"

namespace {

class cSound : public cSoundCommand {
public:
    using cSoundCommand::cSoundCommand;

    void Start() override
    {
        cLocationInterface::OnMainThread([sound = m_sound] { cSoundPlayer::GetInstance()->Play(sound, false); });
        m_owner->ResetEffects();
        m_owner->TrackSound(m_sound);
    }
    const char* GetName() const override { return "sound"; }
};

} // namespace

RQX_SCENARIO_COMMAND("sound", cSound);
