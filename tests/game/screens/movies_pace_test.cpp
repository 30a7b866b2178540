// The sample game's ending and credits, played frame by frame on the
// CPU-only device with the clock the frames move: each is read at a
// player's pace. Every line of the credits is seen whole on the screen for
// ten seconds at the least, and the ending's line stands fully drawn for six;
// neither closes before.
#include "tests/engine/gui/widget_support.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/gui/cTextObject.h"
#include "engine/gui/cTextVisual.h"
#include "engine/scene/cObject.h"
#include "game/screens/cMovieForm.h"
#include "support/sample_content.h"

namespace {

using namespace widgettest;

class SamplePace : public WidgetTest {
protected:
    void SetUp() override
    {
        WidgetTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(kit::MountSample());
    }
};

// Wholly on the screen: the text's layout area inside the logical screen.
bool OnScreen(cObject* o)
{
    auto* text = dynamic_cast<cTextObject*>(o);
    if (!text || !text->GetTextVisual())
        return false;
    const float* box = text->GetTextVisual()->GetLayoutArea();
    const matrix& w = o->GetTransform().GetWorld();
    const float y0 = w.m[3][1] + box[1] * w.m[1][1], y1 = w.m[3][1] + box[4] * w.m[1][1];
    return box[1] <= box[4] && y0 >= 0.0f && y1 <= 768.0f;
}

// Fully drawn: its combined colour opaque.
bool Opaque(cObject* o) { return o->GetTransform().GetCombinedColor().a >= 0.99f; }

TEST_F(SamplePace, TheEndingAndTheCreditsAreShownLongEnoughToBeRead)
{
    struct Case {
        const char* movie;
        const char* parent;  // whose children are the lines ("" the form)
        std::vector<const char*> lines;
        std::function<bool(cObject*)> read;  // while a line can be read
        float seconds;                       // for at least this long
    };
    const Case cases[] = {
        {"movie_ending", "", {"caption"}, Opaque, 6.0f},
        {"credits",
         "roll",
         {"title", "line1", "line2", "line3", "line4", "line5", "line6", "line7", "line8", "line9", "line10",
          "line11"},
         OnScreen,
         10.0f},
    };
    constexpr float kStep = 0.1f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.movie);
        auto* movie = new cMovieForm(c.movie, nullptr);
        movie->Show();
        cObject* parent = *c.parent ? movie->FindChild(c.parent) : movie;
        ASSERT_NE(parent, nullptr);
        std::vector<cObject*> lines;
        for (const char* name : c.lines) {
            lines.push_back(parent->FindChild(name));
            ASSERT_NE(lines.back(), nullptr) << name;
        }
        std::vector<float> read(lines.size(), 0.0f);
        float shown = 0.0f;
        while (movie->IsOpen() && shown < 120.0f) {
            Frame(kStep);
            shown += kStep;
            for (size_t i = 0; i < lines.size(); ++i)
                read[i] += c.read(lines[i]) ? kStep : 0.0f;
        }
        EXPECT_FALSE(movie->IsOpen()) << "it closes by itself";
        for (size_t i = 0; i < lines.size(); ++i)
            EXPECT_GE(read[i], c.seconds) << c.lines[i] << " of a movie shown for " << shown << " s";
        delete movie;
    }
}

} // namespace
