// "animation_loop": plays the animation and the motion of its name looped over
// the whole location, untracked.
#include "game/scenario/cCommandFactory.h"
#include "game/scenario/commands/cAnimationCommand.h"

namespace {

class cAnimationLoop : public cAnimationCommand {
public:
    using cAnimationCommand::cAnimationCommand;

    void Start() override
    {
        OnBothControls([this](auto& control) {
            control.Play(m_animation);
            control.SetLoop(m_animation, true);
        });
    }
    const char* GetName() const override { return "animation_loop"; }
};

} // namespace

RQX_SCENARIO_COMMAND("animation_loop", cAnimationLoop);
