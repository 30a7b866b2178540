// "animation_stop": stops the animation and the motion of its name over the
// whole location; without a name, every animation and motion.
#include "game/scenario/cCommandFactory.h"
#include "game/scenario/commands/cAnimationCommand.h"

namespace {

class cAnimationStop : public cAnimationCommand {
public:
    using cAnimationCommand::cAnimationCommand;

    void Start() override
    {
        OnBothControls([this](auto& control) {
            if (m_animation.empty())
                control.StopAll();
            else
                control.Stop(m_animation);
        });
    }
    const char* GetName() const override { return "animation_stop"; }
};

} // namespace

RQX_SCENARIO_COMMAND("animation_stop", cAnimationStop);
