// "effects_desc": the bytes are the panel's table of particle effects (the
// sample's panel scene and particle systems mounted), read by the panel's
// reader from the resource; each effect it names is made as the panel makes
// one (its particle system, the emitter at a point, "play" for its length),
// run a few steps and dropped.
#include <map>
#include <memory>

#include "fuzz_game_support.h"
#include "engine/graphics/cParticleSystem.h"
#include "engine/resources/cResourceHandle.h"
#include "game/panel/cGamePanel.h"

// The services and the content, made before the first input (the content
// takes seconds to write; no input's time limit pays for it).
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::StartGame({"panel", "panel_effects", "particles"});
    // One panel reads the table of the sample as it is made; a panel costs
    // far more than its table, so each input's table is read on its own.
    fuzz::PutInput("effects_desc", nullptr, 0);
    static cGamePanel* const panel = new cGamePanel(nullptr);
    (void)panel;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::PutInput("effects_desc", data, size);

    std::map<std::string, cEffectDesc> effects;
    {
        cResourceHandle<cXmlResource> document("effects_desc");
        fuzz::Require(document.Get() != nullptr);
        cGamePanel::ReadEffects(*document->GetRoot(), effects);
    }
    int made = 0;
    for (const auto& [name, desc] : effects) {
        if (++made > 16)
            break;
        if (!desc.particles)
            continue;
        auto effect = std::make_unique<cParticleSystem>(desc.particles->GetData());
        matrix emitter = desc.matrix;
        emitter.m[3][0] = 300.0f;
        emitter.m[3][1] = 200.0f;
        effect->SetEmitterMatrix(emitter);
        effect->Play("play");
        effect->SetLength(desc.length);
        for (int step = 0; step < 4; ++step)
            effect->Update(0.05f);
    }
    return 0;
}
