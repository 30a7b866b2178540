#pragma once
// The widgets' test bench: the kit's scene bench with the widgets' fixtures
// in its folder, mounted: quad models (a 200 x 100 quad, a 50 x 20 knob, a
// 225 x 20 track, a page of the whole screen), two short silent sounds
// ("button_click", "typing") and a white fade motion.

#include <gtest/gtest.h>

#include <string>

#include "support/byte_writer.h"
#include "support/log_catcher.h"
#include "support/scene_bench.h"
#include "tools/contentgen/ModelWriter.h"
#include "tools/contentgen/MotionWriter.h"

namespace widgettest {

using kit::EventCounter;
using kit::PlayedSounds;

// A short, silent 16-bit stereo WAV.
inline std::string SilentWav()
{
    kit::ByteWriter w;
    const uint32_t bytes = 400;
    w.Tag("RIFF").U32(36 + bytes).Tag("WAVE").Tag("fmt ").U32(16).U16(1).U16(2).U32(44100).U32(44100 * 4).U16(4).U16(16);
    w.Tag("data").U32(bytes).Fill(bytes, 0);
    return w.Text();
}

class WidgetTest : public kit::SceneBench {
protected:
    void SetUp() override
    {
        SceneBench::SetUp();
        if (HasFatalFailure())
            return;
        // 200 x 100 units from the model's origin; a 50 x 20 knob.
        folder.Write("quad.model", contentgen::WriteModel(contentgen::TexturedQuad(0, 0, 200, 100, 0, {""})));
        folder.Write("knob.model", contentgen::WriteModel(contentgen::TexturedQuad(0, 0, 50, 20, 0, {""})));
        folder.Write("track.model", contentgen::WriteModel(contentgen::TexturedQuad(0, 0, 225, 20, 0, {""})));
        // A page of the whole screen with one empty texture slot (for a
        // render target) and a one-second texture clip "turn" that stays on
        // its one frame.
        folder.Write("page.model", contentgen::WriteModel(contentgen::ScreenPage({{"turn", {0, 0, 1.0f, false}}})));
        folder.Write("button_click.wav", SilentWav());
        folder.Write("typing.wav", SilentWav());
        // White throughout: two colour keys a second apart.
        folder.Write("fade.motion", contentgen::WriteMotion(contentgen::WhiteFade({1, 1})));
        Mount();
    }
};

}
