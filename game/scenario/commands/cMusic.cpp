// "music": the music track becomes the item's sound (a track already playing
// goes on; the old one fades out) and the progress remembers it; without a
// sound the music fades out and the progress forgets it. The track is kept
// loaded for the program's life from the moment the scenario is read.
#include "engine/sound/cSoundManager.h"
#include "game/core/cGameProgress.h"
#include "game/core/cLocationInterface.h"
#include "game/scenario/cCommandFactory.h"
#include "game/scenario/commands/cSoundCommand.h"

namespace {

class cMusic : public cSoundCommand {
public:
    using cSoundCommand::cSoundCommand;

    void ParseItem(const cXmlNode& item) override
    {
        cSoundCommand::ParseItem(item);
        cLocationInterface::PreloadSound(Attribute(item, "name"));
    }
    void Start() override
    {
        if (cGameProgress* progress = cGameProgress::GetCurrent())
            progress->music = SoundName();
        cLocationInterface::OnMainThread([sound = m_sound] {
            if (sound)
                cSoundManager::GetInstance()->PlayMusic(sound);
            else
                cSoundManager::GetInstance()->FadeOutMusic();
        });
    }
    const char* GetName() const override { return "music"; }
};

} // namespace

RQX_SCENARIO_COMMAND("music", cMusic);
