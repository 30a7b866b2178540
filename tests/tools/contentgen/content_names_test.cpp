// contentgen's checks as an author meets them: a copy of the sample's
// content folder broken the way an author breaks it (a scene that is not
// well-formed, a misspelt attribute, a state, an object, a text, a sound, a
// conversation... that leads nowhere, a command the game does not know) is
// refused with the content folder's file and the line; the sample's own
// content passes; a picture placed in a content folder is used as it is.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/cStream.h"
#include "engine/graphics/cModel.h"
#include "platform/gpu/Image.h"
#include "platform/gpu/ImageDecode.h"
#include "support/sample_content.h"
#include "support/temp_dir.h"
#include "tools/contentgen/ContentCheck.h"
#include "tools/contentgen/Generator.h"

namespace fs = std::filesystem;

namespace {

// The line (from 1) at which the text's offset stands.
int LineAt(const std::string& text, size_t offset)
{
    return 1 + int(std::count(text.begin(), text.begin() + long(offset), '\n'));
}

// A copy of the sample's content folder to break.
class AuthorsCopy {
public:
    // A constructor cannot use the ASSERT macros, which return from the function they stand in, so
    // a failed copy is recorded with EXPECT and the test goes on to its own checks.
    AuthorsCopy()
    {
        std::error_code error;
        // The target folder already exists, so the content folder's children land directly in it
        // and relative paths such as "data/location1/location1.xml" are the same in both. The
        // error_code overload reports a failure instead of throwing.
        fs::copy(RQX_CONTENT_DIR, m_folder.Path(), fs::copy_options::recursive, error);
        EXPECT_FALSE(error) << error.message();
    }
    const std::string& Path() const { return m_folder.Path(); }
    // The same joining is used for the expected messages, so a check has to print the path in
    // exactly this form to match.
    std::string File(const std::string& relative) const { return m_folder / relative; }

    // Puts text on a line of its own after the first line holding anchor;
    // the line it is on.
    int InsertAfter(const std::string& relative, const std::string& anchor, const std::string& text)
    {
        // The file is read again on each call, so several insertions into one copy build on each
        // other; a line number returned earlier is then only right if later insertions go below
        // it.
        std::string file = kit::ReadText(File(relative));
        const size_t at = file.find(anchor);
        // ASSERT macros need a function returning void, so the missing anchor is reported here and
        // the return below keeps npos out of the insertion. The 0 it hands back is no real line,
        // as lines count from 1.
        EXPECT_NE(at, std::string::npos) << relative << ": " << anchor;
        if (at == std::string::npos)
            return 0;
        // The anchor may stand anywhere in its line; the text goes in at that line's end, before
        // its newline, which then ends the new line instead. The anchor's line must therefore end
        // in a newline, since insert throws when given npos.
        const size_t end = file.find('\n', at);
        file.insert(end, "\n" + text);
        kit::WriteText(File(relative), file);
        return LineAt(file, end) + 1;
    }

private:
    // Created before the constructor's body runs, which needs its path to copy into. Path()
    // returns a reference into it, so that reference must not outlive the copy.
    kit::TempDir m_folder{"rqx-authors-content"};
};

// The sample's files with the content folder's in place of their copies.
contentgen::Context Checked(const std::string& content)
{
    // Only the content folder is replaced; the other paths of the context still point into the
    // sample's output. That is why a broken copy can be checked without generating the whole
    // sample again for each case.
    contentgen::Context ctx = contentgen::MakeContext(kit::SampleFolder());
    ctx.content = content;
    return ctx;
}

// What a check prints, and whether it passed.
std::pair<bool, std::string> RunCheck(const std::function<bool(const contentgen::Context&)>& check,
                                 const contentgen::Context& ctx)
{
    // googletest allows one capture of stderr at a time, so a check run through here must not
    // start its own, and each capture has to be collected before the next begins.
    testing::internal::CaptureStderr();
    // The result is stored first so that the check has finished before the captured text is taken;
    // fetching the text also ends the capture.
    const bool ok = check(ctx);
    return {ok, testing::internal::GetCapturedStderr()};
}

TEST(ContentNames, TheSampleGamePassesItsOwnChecks)
{
    const std::string sample = kit::SampleFolder();
    // Without the generated sample nothing below means anything, so the test stops here instead of
    // reporting five failures with one cause.
    ASSERT_FALSE(sample.empty());
    const contentgen::Context ctx = Checked(RQX_CONTENT_DIR);
    // The label travels with each function because a plain function pointer would not tell in a
    // failure which check refused the sample.
    for (const auto& [what, check] : std::vector<std::pair<const char*, bool (*)(const contentgen::Context&)>>{
             {"well-formed", contentgen::CheckWellFormed},
             {"referenced names", contentgen::CheckReferencedNames},
             {"scenario commands", contentgen::CheckScenarioCommands},
             {"content names", contentgen::CheckContentNames},
             {"content values", contentgen::CheckContentValues}}) {
        const auto [ok, said] = RunCheck(check, ctx);
        EXPECT_TRUE(ok) << what << ": " << said;
        // A check has to be silent as well as pass: one that returns true but prints a warning
        // about the sample fails here.
        EXPECT_EQ(said, "") << what;
    }
}

TEST(ContentNames, WhatAnAuthorBreaksIsRefusedWithTheFileAndTheLine)
{
    const std::string room = "data/location1/location1.resource";
    const std::string scenario = "data/location1/location1.xml";
    const std::string closeUp = "data/location1_strongbox/location1_strongbox.xml";
    // As an anchor, the opening tag makes the inserted element the first child of the room, that
    // is, one of its top-level objects.
    const std::string roomStart = "<resource name=\"location1\" type=\"scene_resource\">";
    // Twelve numbers, the count CheckContentValues asks of "local", of which the first nine form
    // an identity matrix. The leading space lets the attribute be appended straight after another
    // one's closing quote.
    const std::string place = " local=\"1 0 0 0 1 0 0 0 1 600 300 45\"";
    // A state of the author's own: every state is checked, reached or not.
    const auto state = [](const std::string& commands) { return "<state name=\"authored\">" + commands + "</state>"; };
    struct Case {
        const char* what;
        std::string file;
        std::string anchor;
        std::string text; // one line, the broken element on it
        // Only this check is run for the case, so it has to refuse the mistake by itself; another
        // check that would also notice does not count.
        bool (*check)(const contentgen::Context&);
        // A part of the message, not the whole, so the wording around it may change without
        // touching the case.
        std::string said;
    };
    // Each text holds one mistake in an otherwise usable element. A duplicate phrase is anchored
    // on the existing "door" phrase, so the inserted one follows it and is the one reported as
    // second. The bytes E2 80 93 are the UTF-8 form of U+2013 (2, 0 and 0x13 in their payload
    // bits), valid text with a character no font has; a lone E9 would open a three-byte sequence,
    // but a quote follows it, so that text is not UTF-8 at all.
    const Case cases[] = {
        {"an attribute misspelt", room, roomStart,
         "<geometry name=\"shelf\" model=\"location1_vice\" tooltp=\"true\"" + place + "/>",
         contentgen::CheckContentNames, "\"tooltp\" is no attribute the game reads of <geometry>"},
        {"a clickable thing without its tooltip", room, roomStart,
         "<geometry name=\"shelf\" model=\"location1_vice\" tooltip=\"true\"" + place + "/>",
         contentgen::CheckContentNames, "the clickable \"shelf\" has no tooltip (no text \"location1\\shelf\""},
        {"a room's attribute on a child", room, roomStart,
         "<geometry name=\"shelf\" model=\"location1_vice\" ignore=\"true\"" + place +
             "><geometry name=\"book\" model=\"location1_note\" tooltip=\"true\"/></geometry>",
         contentgen::CheckContentNames, "\"tooltip\" is read only on a room's top-level objects"},
        {"a clip's attribute misspelt", room, roomStart,
         "<geometry name=\"shelf\" model=\"location1_vice\" ignore=\"true\"><add_motion name=\"swing\" frist=\"0\" "
         "last=\"1\" length=\"1\"/></geometry>",
         contentgen::CheckContentNames, "\"frist\" is no attribute the game reads of <add_motion>"},
        {"an object type misspelt", room, roomStart, "<geomtry name=\"shelf\" model=\"location1_vice\" ignore=\"true\"/>",
         contentgen::CheckContentNames, "<geomtry> is no object type of the game"},
        {"a state misspelt", scenario, "<scenario>", state("<click><state result=\"vice\" name=\"chek\"/></click>"),
         contentgen::CheckContentNames, "\"state\" names the state \"chek\", which the scenario does not have"},
        {"an object misspelt", scenario, "<scenario>", state("<show><item name=\"door.nob\"/></show>"),
         contentgen::CheckContentNames, "\"show\" names the object \"door.nob\", which leads nowhere"},
        {"a thing clicked that is never clicked", scenario, "<scenario>",
         state("<click><hide result=\"nut1\"><item name=\"door\"/></hide></click>"), contentgen::CheckContentNames,
         "\"click\" names \"nut1\", which is never clicked"},
        {"an objective without its text", scenario, "<scenario>", state("<addaim><item name=\"step_kye\"/></addaim>"),
         contentgen::CheckContentNames, "no text \"aims\\location1\\step_kye\""},
        {"a sound misspelt", scenario, "<scenario>", state("<sound><item name=\"location1_tik\"/></sound>"),
         contentgen::CheckContentNames, "\"sound\" names the sound \"location1_tik\", which is not in the sample"},
        {"a conversation misspelt", scenario, "<scenario>", state("<hint><item name=\"parrot_tlak\"/></hint>"),
         contentgen::CheckContentNames, "\"hint\" names the conversation \"parrot_tlak\""},
        {"an animation misspelt", scenario, "<scenario>", state("<animation><item name=\"door_rattel\"/></animation>"),
         contentgen::CheckContentNames, "\"animation\" names the animation \"door_rattel\""},
        {"an item without its slot's picture and name", scenario, "<scenario>",
         state("<addinventory><item name=\"oilcan#2\"/></addinventory>"), contentgen::CheckContentNames,
         "the inventory item \"oilcan\", which has no picture for its slot"},
        {"a close-up's parent. path", closeUp, "<state name=\"locked\">",
         "<show><item name=\"parent.lamp_strongbx\"/></show>", contentgen::CheckContentNames,
         "\"parent.lamp_strongbx\", which leads nowhere"},
        {"a word-list page's picture misnamed", "data/location2/location2_ispy_page.resource",
         "<resource name=\"location2_ispy_page\" type=\"scene_resource\">",
         "<geometry name=\"quil\" model=\"location2_quill\" local=\"1 0 0 0 1 0 0 0 1 90 20 -2\"/>",
         contentgen::CheckContentNames, "the word-list page \"location2_ispy_page\" shows \"quil\""},
        {"a result misspelt", scenario, "<scenario>",
         state("<isvisible><item name=\"door\"/><hide result=\"ture\"><item name=\"door\"/></hide></isvisible>"),
         contentgen::CheckContentNames, "\"hide\" waits for the result \"ture\" of \"isvisible\""},
        {"a command the game does not know", scenario, "<scenario>", state("<shwo><item name=\"door\"/></shwo>"),
         contentgen::CheckScenarioCommands, "the scenario command \"shwo\", which the game does not know"},
        {"a puzzle the game does not have", scenario, "<scenario>", state("<game><item name=\"code_entre1\"/></game>"),
         contentgen::CheckScenarioCommands, "\"code_entre1\", which is no puzzle of the game"},
        // Values the game reads otherwise than written.
        {"a place written in words", room, roomStart,
         "<geometry name=\"shelf\" model=\"location1_vice\" ignore=\"true\" local=\"left of the door\"/>",
         contentgen::CheckContentValues, "\"local\" is \"left of the door\", which the game does not read as twelve numbers"},
        {"visible as yes", room, roomStart,
         "<geometry name=\"shelf\" model=\"location1_vice\" ignore=\"true\" visible=\"yes\"" + place + "/>",
         contentgen::CheckContentValues, "\"visible\" is \"yes\", which the game does not read as \"true\" or \"false\""},
        {"a word for a number", "data/scenes/widgets/widgets.resource", "<resource name=\"widget_test\" type=\"scene_resource\">",
         "<text name=\"authored\" font_id=\"two\"/>", contentgen::CheckContentValues,
         "\"font_id\" is \"two\", which the game does not read as a number"},
        {"two objects of one name", room, "<geometry name=\"lamp_chest\"",
         "<geometry name=\"door\" model=\"location1_vice\" ignore=\"true\"" + place + "/>",
         contentgen::CheckContentValues, "a second object \"door\" beside another of that name"},
        {"a count written in words", scenario, "<scenario>",
         state("<addinventory><item name=\"gear#two\"/></addinventory>"), contentgen::CheckContentValues,
         "\"gear#two\" counts \"two\" of its item, which the game reads as none"},
        {"a command's attribute misspelt", scenario, "<scenario>", state("<click nmae=\"gear\"/>"),
         contentgen::CheckContentValues, "\"nmae\" is no attribute the game reads of <click>"},
        {"a texts file's attribute misspelt", "localization/location1/location1_texts.xml", "<group name=\"location1\">",
         "<phrase name=\"authored\" txt=\"Shelf\"/>", contentgen::CheckContentValues,
         "\"txt\" is no attribute the game reads of <phrase>"},
        {"two phrases of one name", "localization/location1/location1_texts.xml", "<phrase name=\"door\"",
         "<phrase name=\"door\" text=\"Front door\"/>", contentgen::CheckContentValues,
         "a second phrase \"door\" in this group"},
        {"an entity the game shows as typed", "localization/location1/location1_texts.xml", "<group name=\"location1\">",
         "<phrase name=\"authored\" text=\"Caf&#233; &lt;3\"/>", contentgen::CheckContentValues,
         "\"&#233;\" shows as typed"},
        {"a character no font has", "localization/location1/location1_texts.xml", "<group name=\"location1\">",
         "<phrase name=\"authored\" text=\"Gears \xE2\x80\x93 two\"/>", contentgen::CheckContentValues,
         "the character U+2013 is in no font of the game"},
        {"text that is not UTF-8", "localization/location1/location1_texts.xml", "<group name=\"location1\">",
         "<phrase name=\"authored\" text=\"Caf\xE9\"/>", contentgen::CheckContentValues,
         "the text is not UTF-8 (the byte 0xE9)"},
        {"a stray <", scenario, "<scenario>", state("<show> < <item name=\"door\"/></show>"),
         contentgen::CheckWellFormed, "a stray '<' that opens no element"},
        {"a value in single quotes", scenario, "<scenario>", state("<show><item name='door'/></show>"),
         contentgen::CheckWellFormed, "a value in single quotes"},
    };
    for (const Case& c : cases) {
        // A fresh copy for each case keeps one mistake from being reported in, or hidden by, the
        // next.
        AuthorsCopy copy;
        const int line = copy.InsertAfter(c.file, c.anchor, c.text);
        const auto [ok, said] = RunCheck(c.check, Checked(copy.Path()));
        EXPECT_FALSE(ok) << c.what;
        // The colon and space after the number matter: ":4: " does not match ":42: ", so a message
        // for another line cannot pass for this one. Had the anchor been missing, the line would
        // be 0 and nothing should match.
        const std::string where = copy.File(c.file) + ":" + std::to_string(line) + ": ";
        // The place and the words are looked for separately in all that was printed, so further
        // messages that follow from the same mistake are allowed.
        EXPECT_NE(said.find(where), std::string::npos) << c.what << ": " << where << " not in\n" << said;
        EXPECT_NE(said.find(c.said), std::string::npos) << c.what << ": " << said;
        // The sample's output holds files of the same names. A message pointing there would send
        // the author to a generated copy instead of the file to edit.
        EXPECT_EQ(said.find(kit::SampleFolder() + "/data/location"), std::string::npos)
            << c.what << ": the output's copy named: " << said;
    }
}

// Whole files an author gets wrong: an empty or blank file, a scenario
// without the state "startup" the game starts it in.
TEST(ContentNames, AnEmptyFileAndAScenarioWithoutItsStartupStateAreRefused)
{
    // No bytes at all, and nothing but white space: the two are told apart in the message, and
    // neither holds an element whose line could be given.
    for (const char* text : {"", "  \n\t\n"}) {
        AuthorsCopy copy;
        kit::WriteText(copy.File("data/location1/location1.xml"), text);
        const auto [ok, said] = RunCheck(contentgen::CheckWellFormed, Checked(copy.Path()));
        EXPECT_FALSE(ok);
        // The first character chooses the word: for "" it is the terminating zero, which is false
        // and gives "empty"; for the second text it is a space, which gives "blank". The path is
        // followed directly by the message, with no line number.
        EXPECT_NE(said.find(copy.File("data/location1/location1.xml") + ": the file is " +
                            (*text ? "blank" : "empty")),
                  std::string::npos)
            << said;
    }
    // The loop's copies had their location1 scenario overwritten, so this part starts from a new
    // one in which the startup state is the only thing wrong.
    AuthorsCopy copy;
    const std::string closeUp = "data/location1_drawer/location1_drawer.xml";
    std::string text = kit::ReadText(copy.File(closeUp));
    text.replace(text.find("<state name=\"startup\">"), 23, "<state name=\"start\">");
    kit::WriteText(copy.File(closeUp), text);
    const auto [ok, said] = RunCheck(contentgen::CheckContentValues, Checked(copy.Path()));
    EXPECT_FALSE(ok);
    // A state that is not there has no line of its own, so the message points at the opening
    // <scenario> tag. The line is counted in the text as it was written back.
    EXPECT_NE(said.find(copy.File(closeUp) + ":" + std::to_string(LineAt(text, text.find("<scenario>"))) +
                        ": the scenario has no state \"startup\""),
              std::string::npos)
        << said;
}

// Names the game resolves as it plays are taken as it takes them: counts
// after "#", the search's random things, the panel's objects in "help", the
// close-ups and puzzles a scenario makes, a character's set, commands
// without an item.
TEST(ContentNames, WhatTheGameResolvesWhilePlayingIsAccepted)
{
    AuthorsCopy copy;
    // One state holds all the accepted forms, so a single refusal shows up in the printed text. In
    // "gear#2" the name looked up is "gear" and 2 is its count; the dotted names lead from a
    // close-up or character to an object inside it. The returned line is not needed, as no message
    // is expected.
    copy.InsertAfter("data/location1/location1.xml", "<scenario>",
                     "<state name=\"authored\"><click name=\"gear\">"
                     "<isininventory result=\"vice\"><item name=\"gear#2\"/>"
                     "<addinventory><item name=\"gear#3\"/></addinventory></isininventory></click>"
                     "<additem><item name=\"random\"/><item name=\"2\"/></additem>"
                     "<command><item name=\"ispy\" phase=\"random\" total=\"4\" count=\"2\"/></command>"
                     "<command><item name=\"help\" anchor=\"rt\" key=\"k\" at=\"gpanel:hint_button\" "
                     "close=\"loc:vice\"/></command>"
                     "<hide><item name=\"location1_strongbox.wheels\"/><item name=\"parrot.parrot_blink\"/></hide>"
                     "<music/><animation_stop/><sublocation/><delay/><delay><item name=\"click\"/></delay>"
                     "<command><item name=\"remove_cursor\"/></command></state>");
    const auto [ok, said] = RunCheck(contentgen::CheckContentNames, Checked(copy.Path()));
    EXPECT_TRUE(ok) << said;
    EXPECT_EQ(said, "");
}

// A room's scene that does not read: before, contentgen passed it over and
// the game went without the room.
TEST(ContentNames, ASceneThatIsNotWellFormedIsRefusedWithTheLineWhereItBreaks)
{
    AuthorsCopy copy;
    const std::string room = "data/location1/location1.resource";
    // The element is opened and never closed. Its line is kept because the message has to name it
    // beside the line where the reading fails.
    const int open = copy.InsertAfter(room, "<resource name=\"location1\" type=\"scene_resource\">",
                                      "<geometry name=\"shelf\" model=\"location1_vice\" ignore=\"true\">");
    // Read after the insertion, so the closing tag's line already includes the added one; counted
    // in the sample's own file it would be one too low.
    const std::string text = kit::ReadText(copy.File(room));
    // The open <geometry> is only found out at the first closing tag that does not match it, which
    // is the room's </resource>, possibly far below the mistake.
    const int breaks = LineAt(text, text.find("</resource>"));
    const contentgen::Context ctx = Checked(copy.Path());
    const auto [ok, said] = RunCheck(contentgen::CheckWellFormed, ctx);
    EXPECT_FALSE(ok);
    EXPECT_NE(said.find(copy.File(room) + ":" + std::to_string(breaks) + ": not well-formed XML: </resource> where "
                        "<geometry> (line " +
                        std::to_string(open) + ") is still open"),
              std::string::npos)
        << said;
    // The other checks, which once skipped the file, refuse it too: its scene is missing.
    EXPECT_FALSE(RunCheck(contentgen::CheckContentNames, ctx).first);
}

TEST(ContentNames, APictureInTheContentFolderIsShownAsItIs)
{
    // The content folder holds one picture and nothing else, and the output folder starts empty,
    // so what is found in the output comes from that picture.
    kit::TempDir content("rqx-authors-pictures"), output("rqx-authors-output");
    platform::gpu::Image picture;
    // Neither side is a power of two, and they differ, so a padded texture or swapped width and
    // height would show in the numbers below.
    picture.width = 100;
    picture.height = 60;
    picture.pixels.assign(size_t(100) * 60, 0xFF336699u);
    std::string png;
    ASSERT_TRUE(platform::gpu::EncodePng(picture, true, png));
    // Kept to compare with the output byte for byte: a picture decoded and encoded again could
    // look the same and still differ here.
    const kit::Bytes bytes(png.begin(), png.end());
    content.Write("data/location1/poster.png", bytes);

    contentgen::Context ctx = contentgen::MakeContext(output.Path());
    ctx.content = content.Path();
    // This brings the picture itself into the output; the next call adds the model that shows it.
    // The content folder's "data/" becomes the context's data folder, so the picture is then found
    // under "location1/".
    ASSERT_TRUE(contentgen::CopyContent(content.Path(), ctx));
    ASSERT_TRUE(contentgen::WriteContentPictureModels(ctx));
    // The picture goes in as it is, and its model shows it at its own size.
    EXPECT_EQ(kit::ReadBytes(ctx.data + "/location1/poster.png"), bytes);
    const std::string model = kit::ReadText(ctx.data + "/location1/poster.model");
    // The length is passed along with the pointer because a model is binary data, in which a zero
    // byte does not mean the end.
    cMemoryStream stream(model.data(), uint32_t(model.size()));
    cModel read;
    ASSERT_TRUE(read.Load(stream, "poster"));
    const cBoundingBox& box = read.GetBoundingBox();
    // One unit for each pixel, from the origin: 100 by 60 gives a box from (0, 0) to (100, 60).
    // These whole numbers are exact as floats, so they can be compared for equality.
    EXPECT_EQ(box.minimum.x, 0.0f);
    EXPECT_EQ(box.minimum.y, 0.0f);
    EXPECT_EQ(box.maximum.x, 100.0f);
    EXPECT_EQ(box.maximum.y, 60.0f);
    // A hard stop, because the next line reads the first material.
    ASSERT_EQ(read.GetMaterials().size(), 1u);
    // The name is relative to the data folder, without "data/", and keeps the room's folder, so
    // pictures of one name in two rooms stay apart.
    EXPECT_EQ(read.GetMaterials()[0].textureNames, std::vector<std::string>{"location1/poster.png"});
    // Of a size that is no power of two, the picture still shows whole: its
    // texture coordinates (the last two floats of each vertex) span 0 to 1.
    ASSERT_EQ(read.GetVertexCount(), 4u);
    // The starting values lie far outside any expected coordinate, so the first vertex replaces
    // all four.
    float lowest[2] = {1e9f, 1e9f}, highest[2] = {-1e9f, -1e9f};
    for (uint32_t v = 0; v < 4; ++v) {
        float uv[2];
        // Vertex v ends at byte (v + 1) * size, and the two floats are the 8 bytes before that:
        // with vertices of 32 bytes, vertex 0 would be read from byte 24. Counting from the end
        // needs no knowledge of the fields in front, and memcpy avoids reading floats through a
        // pointer that may not be aligned for them.
        std::memcpy(uv, read.GetVertexData().data() + (v + 1) * read.GetVertexSize() - sizeof uv, sizeof uv);
        for (int k = 0; k < 2; ++k) {
            lowest[k] = std::min(lowest[k], uv[k]);
            highest[k] = std::max(highest[k], uv[k]);
        }
    }
    EXPECT_EQ(lowest[0], 0.0f);
    EXPECT_EQ(lowest[1], 0.0f);
    // Had the picture been padded to 128 by 64, the model would have to stop at 100/128 = 0.78125
    // and 60/64 = 0.9375 to show only the picture; reaching 1 on both axes means the texture is
    // the picture alone.
    EXPECT_EQ(highest[0], 1.0f) << "the whole width";
    EXPECT_EQ(highest[1], 1.0f) << "the whole height";

    // A file the game would not take as a picture is refused, named.
    struct Case {
        const char* file;
        std::string bytes;
        const char* said;
    };
    // The two cases part the name from the bytes: the first holds the PNG that was accepted above,
    // so its name alone is the reason; the second has an accepted name and bytes that do not
    // decode.
    const Case refused[] = {
        {"data/location1/photo.jpeg", png, "the game reads a JPEG picture only from a file named \".jpg\""},
        {"data/location1/broken.png", "not a picture", "the picture cannot be read"},
    };
    for (const Case& c : refused) {
        // New folders for each case, so the second refusal cannot come from the first one's file.
        kit::TempDir more("rqx-authors-pictures"), out("rqx-authors-output");
        more.Write(c.file, c.bytes);
        contentgen::Context bad = contentgen::MakeContext(out.Path());
        bad.content = more.Path();
        // CopyContent is not called here: the refusal comes from the content folder's own file,
        // which is also the path the message must name.
        const auto [ok, said] = RunCheck(contentgen::WriteContentPictureModels, bad);
        EXPECT_FALSE(ok) << c.file;
        EXPECT_NE(said.find(more / c.file), std::string::npos) << said;
        EXPECT_NE(said.find(c.said), std::string::npos) << said;
    }
}

} // namespace
