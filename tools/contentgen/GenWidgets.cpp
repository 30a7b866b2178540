// Pictures and models of the sample game's widget test screens, in the
// studio's look (Drawing.h): the button's atlas (four looks in the
// quadrants: normal, hovered, pressed, disabled), the checkbox's 4 x 2 atlas
// (the unchecked and checked looks), the slider's track and knob, the menu
// items' selection bar, the flash's star, and the page a render target turns
// (the whole screen, its texture slot left for the render target, with a
// one-second clip "disappear" and "appear"). Every picture has the size of
// the quad that shows it.
#include <cmath>
#include <string>

#include "engine/files/cDirectory.h"
#include "platform/gpu/Image.h"
#include "tools/contentgen/ContentFiles.h"
#include "tools/contentgen/Drawing.h"
#include "tools/contentgen/Generator.h"
#include "tools/contentgen/ModelWriter.h"

namespace {

using namespace contentgen;
using platform::gpu::Image;

Image Star(uint32_t size)
{
    Image img(size, size, 0);
    const float h = float(size) / 2;
    for (uint32_t y = 0; y < size; ++y)
        for (uint32_t x = 0; x < size; ++x) {
            const float dx = (float(x) + 0.5f - h) / h, dy = (float(y) + 0.5f - h) / h;
            const float r = std::sqrt(dx * dx + dy * dy);
            const float spikes = 0.35f + 0.65f * std::pow(std::fabs(std::cos(2.0f * std::atan2(dy, dx))), 8.0f);
            const float a = std::fmax(0.0f, 1.0f - r / spikes);
            img.At(x, y) = uint32_t(a * 255) << 24 | 0xFFF0A0;
        }
    return img;
}

bool GenerateWidgets(const contentgen::Context& ctx)
{
    TextPainter text;
    if (!text.Ok())
        return false;
    const std::string dir = ctx.data + "/widgets";
    CreateDirectoryRecursive(dir);
    bool ok = WritePicture(dir + "/widget_button.png", ButtonAtlas(text, "OK", ButtonKind::Go, 200, 56, 24));
    ok &= WritePicture(dir + "/widget_checkbox.png", CheckBoxAtlas(40));
    ok &= WritePicture(dir + "/widget_track.png", Groove(300, 16));
    ok &= WritePicture(dir + "/widget_knob.png", Knob(32));
    ok &= WritePicture(dir + "/widget_selection.png", Selection(260, 44));
    ok &= WritePicture(dir + "/widget_star.png", Star(64));

    ok &= WriteModelFile(dir + "/widget_button.model", CellQuad(200, 56, 0.5f, 0.5f, "widgets/widget_button.png"));
    ok &= WriteModelFile(dir + "/widget_checkbox.model", CellQuad(40, 40, 0.25f, 0.5f, "widgets/widget_checkbox.png"));
    ok &= WriteModelFile(dir + "/widget_track.model", TexturedQuad(0, 0, 300, 16, 0, {"widgets/widget_track.png"}));
    ok &= WriteModelFile(dir + "/widget_knob.model", TexturedQuad(0, -8, 32, 24, -1, {"widgets/widget_knob.png"}));
    ok &= WriteModelFile(dir + "/widget_selection.model",
                         TexturedQuad(-10, -4, 250, 40, 1, {"widgets/widget_selection.png"}));
    ok &= WriteModelFile(dir + "/widget_star.model", TexturedQuad(-32, -32, 32, 32, 0, {"widgets/widget_star.png"}));
    // A frame for one line of text: the area texts and edit boxes lay out in.
    ok &= WriteModelFile(dir + "/widget_line.model", TexturedQuad(0, 0, 300, 40, 0, {""}));
    // The turning page.
    ok &= WriteModelFile(dir + "/page_rotate_page.model",
                         ScreenPage({{"appear", {0, 0, 1.0f, false}}, {"disappear", {0, 0, 1.0f, false}}}));
    return ok;
}

}  // namespace

RQX_GENERATOR("widgets", GenerateWidgets);
