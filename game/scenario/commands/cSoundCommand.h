#pragma once
// A command that holds the sound named by its items' "name" (the last one
// counts): null for an empty name or one that names no sound. The command
// keeps its sound loaded while it lives.

#include <string>

#include "engine/core/cXmlNode.h"
#include "engine/sound/cSoundPlayer.h"
#include "game/scenario/cCommand.h"

class cSoundCommand : public cCommand {
public:
    using cCommand::cCommand;

    void ParseItem(const cXmlNode& item) override { m_sound.Assign(Attribute(item, "name").c_str()); }
    int Update() override { return kDone; }

    const cSoundHandle& GetSound() const { return m_sound; }

protected:
    // The held sound's name; empty without one.
    std::string SoundName() const { return m_sound ? m_sound->GetName() : std::string(); }

    cSoundHandle m_sound;
};
