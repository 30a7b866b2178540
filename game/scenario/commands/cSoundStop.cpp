// "soundstop": stops every playing instance of the item's sound, and the
// progress no longer lists it as a looping sound.
#include <algorithm>

#include "game/core/cGameProgress.h"
#include "game/core/cLocationInterface.h"
#include "game/scenario/cCommandFactory.h"
#include "game/scenario/commands/cSoundCommand.h"

namespace {

class cSoundStop : public cSoundCommand {
public:
    using cSoundCommand::cSoundCommand;

    void Start() override
    {
        if (!m_sound)
            return;
        cLocationInterface::OnMainThread([sound = m_sound] { cSoundPlayer::GetInstance()->StopSound(sound); });
        cGameProgress* progress = cGameProgress::GetCurrent();
        if (!progress)
            return;
        std::vector<std::string>& loops = progress->soundLoops;
        auto found = std::find(loops.begin(), loops.end(), SoundName());
        if (found != loops.end())
            loops.erase(found);
    }
    const char* GetName() const override { return "soundstop"; }
};

} // namespace

RQX_SCENARIO_COMMAND("soundstop", cSoundStop);
