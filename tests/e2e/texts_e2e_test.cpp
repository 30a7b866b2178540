// "-pack" stores a text resource declared in a resource list in the binary
// text form, read here with the kit's own pack reader (zlib called directly).
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <signal.h>
#include <string>
#include <vector>

#include "support/pack_reader.h"
#include "support/program_runner.h"

namespace {

using namespace kit;

class TextPack : public ProgramRun {
protected:
    TextPack() : ProgramRun("rqx-texts-e2e") {}

    int Run(const std::string& argument, const std::string& name) { return RunToEnd(name, {argument}); }
};

} // namespace

TEST_F(TextPack, PacksStoreDeclaredTextResourcesInTheBinaryForm)
{
    WriteText(folder / "data/texts/credits.resource", R"(<?xml version="1.0" encoding="UTF-8"?>
<list><resource name="credits" type="text_resource">
  <chapter name="credits"><section name="team"><phrase name="code" text="Us"/><phrase name="art" text="Я\nto"/></section></chapter>
</resource></list>)");
    WriteText(folder / "localization/texts/menu_texts.xml", R"(<group><group name="texts"/></group>)");
    ASSERT_EQ(Run("-pack", "first"), 0) << Output("first");

    // Keys ascending: "art" before "code"; "Я" is one unit, "\n" a line feed.
    const Bytes expected = {
        1, 0, 0, 0, 7, 0, 0, 0, 'c', 'r', 'e', 'd', 'i', 't', 's',          // one chapter "credits"
        1, 0, 0, 0, 4, 0, 0, 0, 't', 'e', 'a', 'm',                         // one section "team"
        2, 0, 0, 0,                                                         // two texts
        3, 0, 0, 0, 'a', 'r', 't', 4, 0, 0, 0, 0x2F, 0x04, 0x0A, 0, 't', 0, 'o', 0,
        4, 0, 0, 0, 'c', 'o', 'd', 'e', 2, 0, 0, 0, 'U', 0, 's', 0,
    };
    std::string kind;
    Bytes data;
    ASSERT_TRUE(FindPackEntry(ReadBytes(folder / "my_data"), "credits", kind, data));
    EXPECT_EQ(kind, "text_resource");
    EXPECT_EQ(data, expected);
    ASSERT_TRUE(FindPackEntry(ReadBytes(folder / "my_localization"), "menu_texts", kind, data));
    EXPECT_EQ(kind, "xml");

    // Packed again from the packs, the text resource comes back whole.
    fs::rename(folder / "data", folder / "data.folder");
    fs::rename(folder / "my_data", folder / "data");
    ASSERT_EQ(Run("-pack", "second"), 0) << Output("second");
    ASSERT_TRUE(FindPackEntry(ReadBytes(folder / "my_data"), "credits", kind, data));
    EXPECT_EQ(kind, "text_resource");
    EXPECT_EQ(data, expected);
}
