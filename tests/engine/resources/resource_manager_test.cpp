// The resource manager: kinds and extensions, directory roots, resource list
// files, name clashes, lookups and their log line.
#include <gtest/gtest.h>

#include "resource_support.h"
#include "engine/files/cDirectory.h"
#include "engine/core/Singletone.h"
#include "engine/core/cStream.h"
#include "engine/resources/cDataResource.h"
#include "engine/resources/cResourcePack.h"
#include "engine/resources/cXmlResource.h"

using namespace rtest;

namespace {

// Mounts small folders and checks which resource a name leads to, what kind it gets and what is
// logged on the way. The helpers look from two sides: FileOf goes through a lookup and shows which
// file won, while Names lists a root's resources in order, including those that a later one of the
// same name hides. Expectations on log text are part of the contract here, as the lines are often
// compared in full. What Get returns is handed back with ReleaseResource or Release.
class ResourceManager : public ResourceTest {
protected:
    // The file a found resource reads, relative to the test folder; "" when
    // not found.
    template <class T>
    std::string FileOf(const std::string& name)
    {
        // Stays null when the lookup fails; the capture around Get keeps the "not found" line out
        // of the test output.
        T* r = nullptr;
        CaptureLog([&] { r = Get<T>(name); });
        if (!r)
            return "";
        // The path is copied into a string of its own before the resource is released.
        std::string path = r->GetSource().GetPath();
        M()->ReleaseResource(r);
        const std::string prefix = folder.Path() + "/";
        // rfind with position 0 matches only at the start, so this is a "starts with" test. A path
        // outside the test folder comes back whole, which makes a wrong file visible in the
        // failure text.
        return path.rfind(prefix, 0) == 0 ? path.substr(prefix.size()) : path;
    }
    // Gives "kind:name" for each resource in the root's order. The root must be mounted already,
    // as the result of GetRoot is used unchecked.
    std::vector<std::string> Names(const std::string& root)
    {
        std::vector<std::string> names;
        for (cResource* r : M()->GetRoot(root)->GetResources())
            names.push_back(std::string(r->GetTypeName()) + ":" + r->GetName());
        return names;
    }
};

} // namespace

TEST_F(ResourceManager, TopFolderFileWinsOverSubfolderFileOfTheSameName)
{
    // File names are lowered, so Button.TGA and button.png both become "button". The later
    // resource of a name wins, and the top folder's files come after those of its subfolders.
    folder.Write("data/sprites/Button.TGA", "sub");
    folder.Write("data/button.png", "top");
    M()->Mount(folder / "data");
    EXPECT_EQ(FileOf<FakeTexture>("button"), "data/button.png");
    // Both exist as textures named "button", the subfolder's first.
    EXPECT_EQ(Names(folder / "data"), (std::vector<std::string>{"texture:button", "texture:button"}));
}

TEST_F(ResourceManager, LaterRootWins)
{
    folder.Write("data/ui/button.tga", "d");
    folder.Write("localization/button.tga", "l");
    M()->Mount(folder / "data");
    M()->Mount(folder / "localization");
    EXPECT_EQ(FileOf<FakeTexture>("button"), "localization/button.tga");
}

TEST_F(ResourceManager, RootsResolveAgainstTheWorkingFolder)
{
    folder.Write("data/text.xml", "<t/>");
    folder.Write("localization/text.xml", "<t lang=\"x\"/>");
    // The roots are mounted by relative name while the test folder is current. The working folder
    // is then restored, so the lookup below works only if the paths were fixed at mount time.
    ASSERT_TRUE(PushDirectory(folder.Path()));
    M()->Mount("data");
    M()->Mount("localization");
    PopDirectory();
    EXPECT_NE(M()->GetRoot("data"), nullptr);
    EXPECT_EQ(FileOf<cXmlResource>("text"), "localization/text.xml");
}

struct KindCase {
    const char* file;
    const char* kind;
    const char* name;
};

TEST_F(ResourceManager, FilesBecomeTheKindOfTheirExtension)
{
    // The files all hold just "x", which is not even XML, so the kind can only come from the
    // extension. The names differ from one another, which leaves each Find a single candidate.
    const KindCase cases[] = {
        {"readme", "data", "readme"},          // no extension
        {"notes.xyz", "data", "notes"},        // unknown extension
        {"Intro.XML", "xml", "intro"},         // extension and name lowered
        {"theme.OGG", "sound", "theme"},       //
        {"a.b.tga", "texture", "a.b"},         // only the last dot counts
        {"music.mp3", "data", "music"},        //
        {"model.model", "data", "model"},      // a kind nobody registered
    };
    for (const KindCase& c : cases)
        folder.Write(std::string("data/") + c.file, "x");
    M()->Mount(folder / "data");
    for (const KindCase& c : cases) {
        cResource* found = ResourceRegistry<cResource>::Find(c.name);
        ASSERT_NE(found, nullptr) << c.file;
        EXPECT_STREQ(found->GetTypeName(), c.kind) << c.file;
    }
}

TEST_F(ResourceManager, ExtensionsMatchWithoutRegardToCase)
{
    // Registered in capitals while the file has small letters. It has to happen before Mount,
    // which is when a file gets its kind.
    M()->RegisterExtension("DDS", "texture");
    folder.Write("data/sky.dds", "x");
    M()->Mount(folder / "data");
    EXPECT_EQ(FileOf<FakeTexture>("sky"), "data/sky.dds");
}

TEST_F(ResourceManager, ResourceListDeclaresResourcesNamedAsWritten)
{
    folder.Write("data/fonts.resource",
                 "<list>"
                 "<resource name=\"Big_Font\" type=\"font\" size=\"32\"/>"
                 "<other name=\"ignored\" type=\"font\"/>"
                 "<resource name=\"small\" type=\"font\" size=\"8\"/>"
                 "<resource name=\"tiny\" type=\"font\" size=\"4\"/>"
                 "</list>");
    M()->Mount(folder / "data");
    // Names from a list keep their capitals, unlike names taken from files, and elements other
    // than "resource" are passed over.
    EXPECT_EQ(Names(folder / "data"), (std::vector<std::string>{"font:Big_Font", "font:small", "font:tiny"}));
    FakeFont* big = Get<FakeFont>("Big_Font");
    ASSERT_NE(big, nullptr);
    EXPECT_EQ(big->GetSize(), "32");
    EXPECT_TRUE(big->GetSource().GetPath().empty()); // no source of its own
    M()->ReleaseResource(big);
    // The list file itself leaves no resource behind once it has declared others.
    EXPECT_EQ(ResourceRegistry<cResource>::Find("fonts"), nullptr);
    EXPECT_EQ(ResourceRegistry<cResource>::Find("ignored"), nullptr);
}

TEST_F(ResourceManager, ListWithoutResourcesBecomesData)
{
    // The first file is well formed but declares nothing; the second declares a font but has stray
    // text beside it. In both cases the file itself becomes the resource.
    folder.Write("data/empty.resource", "<list><item/></list>");
    folder.Write("data/broken.resource", "<list><resource name=\"x\" type=\"font\"/>stray text</list>");
    M()->Mount(folder / "data");
    for (const char* name : {"empty", "broken"}) {
        cResource* r = ResourceRegistry<cResource>::Find(name);
        ASSERT_NE(r, nullptr) << name;
        EXPECT_STREQ(r->GetTypeName(), "data") << name;
    }
    cDataResource* empty = Get<cDataResource>("empty");
    // The fallback keeps the file's bytes unchanged.
    EXPECT_EQ(StreamBytes(empty->GetData()), ToBytes("<list><item/></list>"));
    M()->ReleaseResource(empty);
}

TEST_F(ResourceManager, ListElementsLackingNameOrTypeOrWithUnsafeNamesAreSkippedWithAWarning)
{
    // Four elements are refused: no name, no type, a step to the parent folder and an absolute
    // path. The last one has to survive, so a bad element costs only itself and not the whole
    // list.
    folder.Write("data/mixed.resource",
                 "<list>"
                 "<resource type=\"font\" size=\"1\"/>"
                 "<resource name=\"untyped\"/>"
                 "<resource name=\"../escape\" type=\"font\"/>"
                 "<resource name=\"/etc/passwd\" type=\"font\"/>"
                 "<resource name=\"good\" type=\"font\" size=\"2\"/>"
                 "</list>");
    const std::string log = CaptureLog([&] { M()->Mount(folder / "data"); });
    EXPECT_EQ(Names(folder / "data"), (std::vector<std::string>{"font:good"}));
    EXPECT_NE(log.find("without \"name\""), std::string::npos) << log;
    EXPECT_NE(log.find("without \"type\""), std::string::npos) << log;
    EXPECT_NE(log.find("../escape"), std::string::npos) << log;
}

TEST_F(ResourceManager, ListResourceOfAnUnknownKindIsDataThatCannotLoad)
{
    folder.Write("data/odd.resource", "<list><resource name=\"ghost\" type=\"hologram\"/></list>");
    M()->Mount(folder / "data");
    cDataResource* ghost = Get<cDataResource>("ghost");
    // An unknown kind still gives a resource that can be found, counted and released; it only has
    // no bytes to load.
    ASSERT_NE(ghost, nullptr);
    EXPECT_FALSE(ghost->GetSource().HasData());
    EXPECT_EQ(ghost->GetRefCount(), 1);
    EXPECT_EQ(ghost->GetData().GetSize(), 0u);
    EXPECT_FALSE(ghost->Load());
    M()->ReleaseResource(ghost);
}

TEST_F(ResourceManager, MissingNameLogsOneInformationLine)
{
    M()->Mount(folder / "data");
    // A non-null start value, so the null check proves that Get returned null. The pointer is
    // never followed.
    FakeSound* s = reinterpret_cast<FakeSound*>(1);
    // The folder "data" was not created, so mounting it logs a warning; that happens outside this
    // capture, which leaves just the lookup's own line.
    const std::string log = CaptureLog([&] { s = Get<FakeSound>("click"); });
    EXPECT_EQ(s, nullptr);
    EXPECT_EQ(log, "sound[click] not found\n");
}

TEST_F(ResourceManager, EmptyNameReturnsNullSilently)
{
    const std::string log = CaptureLog([&] { EXPECT_EQ(Get<cXmlResource>(""), nullptr); });
    EXPECT_EQ(log, "");
}

TEST_F(ResourceManager, LookupsAreCaseSensitive)
{
    folder.Write("data/game_config.xml", "<config/>");
    M()->Mount(folder / "data");
    // Names from files are lowered at mount time but the name asked for is not, so a file can be
    // found only by its name in small letters.
    std::string log = CaptureLog([&] { EXPECT_EQ(Get<cXmlResource>("Game_Config"), nullptr); });
    EXPECT_EQ(log, "xml[Game_Config] not found\n");
    cXmlResource* found = Get<cXmlResource>("game_config");
    EXPECT_NE(found, nullptr);
    M()->ReleaseResource(found);
}

TEST_F(ResourceManager, LookupOfAnotherClassDoesNotFindTheName)
{
    // The name exists, but as a texture; a lookup for a sound reports it missing just as if there
    // were no such name.
    folder.Write("data/click.png", "x");
    M()->Mount(folder / "data");
    const std::string log = CaptureLog([&] { EXPECT_EQ(Get<FakeSound>("click"), nullptr); });
    EXPECT_EQ(log, "sound[click] not found\n");
}

TEST_F(ResourceManager, MountingTwiceKeepsOneRoot)
{
    folder.Write("data/a.xml", "<a/>");
    M()->Mount(folder / "data");
    cResourcePack* root = M()->GetRoot(folder / "data");
    M()->Mount(folder / "data");
    EXPECT_EQ(M()->GetRootCount(), 1u);
    // The same pointer as before: the second Mount neither replaces the root nor lists its file
    // again.
    EXPECT_EQ(M()->GetRoot(folder / "data"), root);
    EXPECT_EQ(root->GetResources().size(), 1u);
}

TEST_F(ResourceManager, MountingNothingLeavesAnEmptyRoot)
{
    const std::string log = CaptureLog([&] { M()->Mount(folder / "nowhere"); });
    // The root is registered even though nothing was found, so GetRoot gives an empty root and not
    // null.
    ASSERT_NE(M()->GetRoot(folder / "nowhere"), nullptr);
    EXPECT_TRUE(M()->GetRoot(folder / "nowhere")->GetResources().empty());
    // One warning that names the folder searched, so a start in the wrong
    // folder says why nothing shows.
    const std::string where = (folder / "nowhere");
    EXPECT_EQ(log, "Warning: Resource root \"" + where + "\" not found: " + where +
                       " is neither a folder nor a pack file\n");
}

TEST_F(ResourceManager, MountingSaysWhichRootWasFoundAndWhere)
{
    folder.Write("data/a.txt", "a");
    folder.Write("data/sub/b.txt", "b");
    const std::string where = (folder / "data");
    const std::string log = CaptureLog([&] { M()->Mount(folder / "data"); });
    // The count covers subfolders: a.txt and sub/b.txt make 2.
    EXPECT_EQ(log, "Resource root \"" + where + "\": folder " + where + ", 2 resources\n");
}

TEST_F(ResourceManager, UnknownKindAndCreatorFallBackToData)
{
    // A resource made this way belongs to the caller and is in no root, hence the delete after
    // each check.
    cResource* r = M()->CreateResource("nobody", "n", cResourceSource());
    EXPECT_STREQ(r->GetTypeName(), "data");
    delete r;
    r = M()->CreateResourceForExtension("zzz", "n", cResourceSource());
    EXPECT_STREQ(r->GetTypeName(), "data");
    delete r;
    // The counterpart: a registered kind must not fall back to "data".
    r = M()->CreateResource("xml", "n", cResourceSource());
    EXPECT_STREQ(r->GetTypeName(), "xml");
    delete r;
}

struct NameCase {
    const char* name;
    bool safe;
};

TEST(ResourceNames, OnlyRelativeNamesWithoutParentStepsAreSafe)
{
    // A parent step is ".." as a whole part between slashes of either kind, so "a/../b" is refused
    // while "a..b" and "..a" pass. The empty name, a leading slash or backslash, and control
    // characters such as a line break or 0x7f are refused too.
    const NameCase cases[] = {
        {"button", true},        {"ui/button", true},   {"chapter\\section", true},
        {"a..b", true},          {"..a", true},         {"", false},
        {"..", false},           {"../x", false},       {"a/../b", false},
        {"a\\..\\b", false},     {"x/..", false},       {"/etc/passwd", false},
        {"\\server\\x", false},  {"line\nbreak", false}, {"del\x7f", false},
        // Nothing else: a colon or a blank escapes no root and breaks no index.
        {"q:x", true},           {"c:\\x", true},       {"two words", true},
    };
    for (const NameCase& c : cases) {
        EXPECT_EQ(IsSafeResourceName(c.name), c.safe) << c.name;
    }
}

TEST_F(ResourceManager, FolderScanListReaderPackWriterAndReaderShareOneNameRule)
{
    folder.Write("data/q:x.txt", "colon");
    // Only the last dot splits off the extension: "...txt" leaves the name "..", and ".txt" leaves
    // an empty one.
    folder.Write("data/...txt", "gives the name ..");
    folder.Write("data/.txt", "gives the empty name");
    folder.Write("data/list.resource", "<list><resource name=\"w:y\" type=\"data\"/>"
                                       "<resource name=\"../up\" type=\"data\"/></list>");
    std::string log = CaptureLog([&] { M()->Mount(folder / "data"); });
    const std::vector<std::string> fromFolder = Names(folder / "data");
    // Of the five names offered, three from files and two from the list, only these two pass the
    // rule; a colon is allowed in both places.
    EXPECT_EQ(fromFolder, (std::vector<std::string>{"data:w:y", "data:q:x"})) << log;
    EXPECT_NE(log.find("\"..\", which is not allowed"), std::string::npos) << log;
    EXPECT_NE(log.find("\"\", which is not allowed"), std::string::npos) << log;
    EXPECT_NE(log.find("\"../up\" is not allowed"), std::string::npos) << log;

    // The pack written from the folder gives the names the folder gave.
    ASSERT_TRUE(M()->WritePackFile(folder / "data", folder / "pack", 0));
    CaptureLog([&] { M()->Mount(folder / "pack"); });
    // Kinds, names and order must all match, since the comparison covers the whole list.
    EXPECT_EQ(Names(folder / "pack"), fromFolder);

    // The writer refuses a name the reader would skip.
    cResourcePack root(folder / "nothing");
    // This resource has no data either, so the message checked below is what shows that the name
    // was the reason for the refusal.
    root.AddResource(new cDataResource("a/../../b", cResourceSource()));
    cMemoryStream out;
    log = CaptureLog([&] { EXPECT_FALSE(root.Write(&out, 0)); });
    EXPECT_NE(log.find("\"a/../../b\" is not allowed"), std::string::npos) << log;
}

TEST_F(ResourceManager, EveryResourceThatFailsToParseSaysWhichAndWhy)
{
    // Each with the line where it breaks.
    folder.Write("data/game_config.xml", "<?xml version=\"1.0\"?>\noops <config><texts/></config>");
    folder.Write("data/garbage.resource", std::string("<resources>\n\x01\x02 not a list\n</list>\n"));
    std::string log = CaptureLog([&] { M()->Mount(folder / "data"); });
    EXPECT_NE(log.find("Resource list " + (folder / "data") + "/garbage.resource cannot be read (not well-formed XML"),
              std::string::npos)
        << log;
    EXPECT_NE(log.find(", line 3); it becomes a \"data\" resource"), std::string::npos) << log;
    // The broken XML file keeps its kind, because an .xml file is parsed only when it is loaded; a
    // .resource file has to be parsed at mount time and turns into data there.
    EXPECT_EQ(Names(folder / "data"), (std::vector<std::string>{"xml:game_config", "data:garbage"}));

    cXmlResource* config = nullptr;
    log = CaptureLog([&] { config = Get<cXmlResource>("game_config"); });
    // A failed load still returns the resource, so it is released like any other.
    ASSERT_NE(config, nullptr);
    EXPECT_NE(log.find("Error: xml game_config cannot be loaded: not well-formed XML: "), std::string::npos) << log;
    EXPECT_NE(log.find("(line 2)"), std::string::npos) << log;
    M()->ReleaseResource(config);
}

TEST_F(ResourceManager, AManagerMadeAfterAnEarlierOneWasDestroyedFindsAndReleasesWhatItMounts)
{
    folder.Write("data/first.png", "1");
    M()->Mount(folder / "data");
    FakeTexture* first = Get<FakeTexture>("first");
    ASSERT_NE(first, nullptr);
    // Given back before the singletons go; the pointer is not used after that.
    first->Release();
    DeleteAllSingletons();

    // A new manager (tests make several in one process): its lookups find
    // what it mounts, and releases count again.
    RegisterFakeKinds();
    folder.Write("data/second.png", "2");
    // The new manager has no roots, so the same folder is mounted afresh, now with both pictures
    // in it.
    M()->Mount(folder / "data");
    FakeTexture* second = Get<FakeTexture>("second");
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->GetRefCount(), 1);
    // Release returns the count that remains. At 0 the resource itself still exists, as the next
    // line reads its count again.
    EXPECT_EQ(second->Release(), 0);
    EXPECT_EQ(second->GetRefCount(), 0);
}
