// "animation": plays the animation and the motion of its name over the whole
// location; unless either loops, the location tracks the name, so a "delay"
// waits until it has ended.
#include "game/scenario/cCommandFactory.h"
#include "game/scenario/commands/cAnimationCommand.h"

namespace {

class cAnimation : public cAnimationCommand {
public:
    using cAnimationCommand::cAnimationCommand;

    void Start() override
    {
        m_owner->ResetEffects();
        OnBothControls([this](auto& control) { control.Play(m_animation); });
        bool looping = false;
        OnBothControls([&](auto& control) { looping |= control.IsLooping(m_animation); });
        if (m_owner->GetForm() && !looping)
            m_owner->TrackAnimation(m_animation);
    }
    const char* GetName() const override { return "animation"; }
};

} // namespace

RQX_SCENARIO_COMMAND("animation", cAnimation);
