// contentgen's check of the content it writes: a name declared by two
// resource lists, or twice by one, fails the check with both places named
// (the program would keep whichever list it mounted last).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/temp_dir.h"
#include "tools/contentgen/Generator.h"

namespace {

std::string List(const std::vector<std::string>& names)
{
    std::string text = "<?xml version=\"1.0\"?>\n<resources>";
    for (const std::string& name : names)
        text += "<resource name=\"" + name + "\" type=\"scene_resource\"><object name=\"o\"/></resource>";
    return text + "</resources>";
}

TEST(ContentCheck, ANameDeclaredTwiceFailsWithBothListsNamed)
{
    struct Case {
        const char* what;
        std::vector<std::string> first, second;  // the second list is left out when empty
        bool ok;
        const char* clash;
    };
    const Case cases[] = {
        {"distinct names", {"page", "menu"}, {"boxes"}, true, ""},
        {"two lists", {"page", "menu"}, {"page"}, false, "\"page\" is declared by"},
        {"one list twice", {"menu", "menu"}, {}, false, "\"menu\" is declared by"},
    };
    for (const Case& c : cases) {
        kit::TempDir folder("rqx-content-check");
        const contentgen::Context ctx = contentgen::MakeContext(folder.Path());
        kit::WriteText(ctx.data + "/game_config.xml", "<game_config/>");
        kit::WriteText(ctx.data + "/scenes/a/a.resource", List(c.first));
        if (!c.second.empty())
            kit::WriteText(ctx.data + "/scenes/b/b.resource", List(c.second));

        testing::internal::CaptureStderr();
        const bool ok = contentgen::CheckReferencedNames(ctx);
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_EQ(ok, c.ok) << c.what << ": " << said;
        if (c.ok)
            continue;
        EXPECT_NE(said.find(c.clash), std::string::npos) << c.what << ": " << said;
        EXPECT_NE(said.find("a.resource"), std::string::npos) << c.what << ": " << said;
        if (!c.second.empty()) {
            EXPECT_NE(said.find("b.resource"), std::string::npos) << c.what << ": " << said;
        }
    }
}

} // namespace
