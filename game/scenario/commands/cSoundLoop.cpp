// "soundloop": plays the item's sound looped, and the progress lists it (once)
// so that the location starts it again whenever it is shown.
#include <algorithm>

#include "game/core/cGameProgress.h"
#include "game/core/cLocationInterface.h"
#include "game/scenario/cCommandFactory.h"
#include "game/scenario/commands/cSoundCommand.h"

namespace {

class cSoundLoop : public cSoundCommand {
public:
    using cSoundCommand::cSoundCommand;

    void Start() override
    {
        if (!m_sound)
            return;
        cLocationInterface::OnMainThread([sound = m_sound] { cSoundPlayer::GetInstance()->Play(sound, true); });
        cGameProgress* progress = cGameProgress::GetCurrent();
        if (!progress)
            return;
        const std::string name = SoundName();
        std::vector<std::string>& loops = progress->soundLoops;
        if (std::find(loops.begin(), loops.end(), name) == loops.end())
            loops.push_back(name);
    }
    const char* GetName() const override { return "soundloop"; }
};

} // namespace

RQX_SCENARIO_COMMAND("soundloop", cSoundLoop);
