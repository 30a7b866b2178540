// The configuration file: the user folder, loading, saving.
#include <gtest/gtest.h>

#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/cConfigManager.h"
#include "support/failing_writes.h"
#include "support/log_catcher.h"
#include "support/temp_dir.h"

namespace {

using kit::LogCatcher;
using kit::Exists;
using kit::ReadText;
using kit::TempDir;
using kit::WriteText;

// Shared by the files the tests write and the text they expect from Save, down to the line break
// at its end.
const char* const kDeclaration = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";

// The services' settings as the graphics device and the sound manager bind them.
struct Settings {
    // These starting values are what Save writes for a setting that neither a file nor the test
    // has changed.
    int x = 0, y = 0, width = 1024, height = 768, bpp = 32;
    bool window = false;
    float music = 1.0f, sound = 1.0f;
    void GetMusic(float* v) { *v = music; }
    void SetMusic(float* v) { music = *v; }
    void GetSound(float* v) { *v = sound; }
    void SetSound(float* v) { sound = *v; }

    // Hands the store addresses and delegates, not values. Binding after Load copies loaded values
    // into these members, and Save reads the members again, so a later change reaches the file
    // without another call. The order of the calls is the order of the keys in a new file.
    void Bind(cConfigManager* config)
    {
        config->BindIntVariable("video.x", &x);
        config->BindIntVariable("video.y", &y);
        config->BindIntVariable("video.width", &width);
        config->BindIntVariable("video.height", &height);
        config->BindIntVariable("video.bpp", &bpp);
        config->BindBoolVariable("video.window", &window);
        config->BindFloatProperty("music_volume", MakeDelegate(this, &Settings::GetMusic),
                                  MakeDelegate(this, &Settings::SetMusic));
        config->BindFloatProperty("sound_volume", MakeDelegate(this, &Settings::GetSound),
                                  MakeDelegate(this, &Settings::SetSound));
    }
};

class ConfigFile : public ::testing::Test {
protected:
    // Sets the two keys from which Load builds the folder, so they must be in place before a test
    // calls it. Load itself is left to the tests, because many of them first put a file or an
    // obstacle in its way.
    void SetUp() override
    {
        ASSERT_FALSE(data.Path().empty());
        config = cConfigManager::GetInstance();
        config->SetValue("user_directory", data.Path());
        config->SetValue("short_name", "rqx");
    }
    // Removes the store, so the next test starts from the defaults. The config pointer is stale
    // after such a call; tests that do this midway fetch the instance again and set both keys
    // anew.
    void TearDown() override { DeleteAllSingletons(); }

    // Mirrors the path Load builds: the user directory, then the company name, then the short
    // name. The fixture leaves the company name alone, so the middle part is the store's default.
    std::string Folder() const { return data.Path() + "/Vostek's games/rqx"; }
    std::string FilePath() const { return Folder() + "/rqx.xml"; }

    TempDir data{"rqx-config"};
    cConfigManager* config = nullptr;
};

TEST_F(ConfigFile, LoadWithoutAFileMakesTheFolderAndPointsBothDirectoriesAtIt)
{
    // Starts listening before Load, so that the empty text at the end covers whatever Load logs.
    LogCatcher debug;
    // False here means that no settings were read, not that Load gave up: the folder and the
    // directory keys below are still set up.
    EXPECT_FALSE(config->Load());
    EXPECT_TRUE(std::filesystem::is_directory(Folder()));
    EXPECT_EQ(config->GetUserFolder(), Folder());
    EXPECT_EQ(config->GetValue("engine_directory"), Folder());
    EXPECT_EQ(config->GetValue("log_directory"), Folder());
    EXPECT_EQ(config->GetConfigFilePath(), FilePath());
    EXPECT_FALSE(Exists(FilePath()));
    EXPECT_TRUE(config->GetSavedKeys().empty()) << "the folder keys are not saved keys";
    EXPECT_EQ(debug.Text(), "") << "a first run is not a fault";
}

TEST_F(ConfigFile, FolderNamesKeepBlanksAndApostrophes)
{
    const char* companies[] = {"Vostek's games", "A  B", "x"};
    // The same store is loaded three times, and each Load has to build the path afresh from the
    // current company name. The two blanks in "A  B" must survive as two.
    for (const char* company : companies) {
        config->SetValue("company name", company);
        config->Load();
        const std::string folder = data.Path() + "/" + company + "/rqx";
        EXPECT_TRUE(std::filesystem::is_directory(folder)) << company;
        EXPECT_EQ(config->GetValue("engine_directory"), folder);
    }
}

TEST_F(ConfigFile, DefaultUserFolderIsTheXdgDataFolder)
{
    // A store created after the environment names the folder.
    DeleteAllSingletons();
    TempDir xdg{"rqx-config"};
    // The last argument replaces a value the environment may already have. The user directory is
    // not set on the new store, so its default has to come from this variable.
    ASSERT_EQ(setenv("XDG_DATA_HOME", xdg.Path().c_str(), 1), 0);
    config = cConfigManager::GetInstance();
    config->SetValue("short_name", "rqx");
    config->Load();
    EXPECT_TRUE(std::filesystem::is_directory(xdg.Path() + "/Vostek's games/rqx"));
    Settings s;
    s.Bind(config);
    ASSERT_TRUE(config->Save());
    EXPECT_TRUE(Exists(xdg.Path() + "/Vostek's games/rqx/rqx.xml"));
}

TEST_F(ConfigFile, SaveWritesExactlyTheEightBoundKeys)
{
    config->Load();
    Settings s;
    s.Bind(config);
    // Keys that are set but never flagged stay out of the file.
    config->SetValue("log", "false");
    config->SetValue("custom", "1");
    // Changed after Bind and directly in the struct, so these values reach the file only if Save
    // reads the bound variables again.
    s.width = 800;
    s.height = 600;
    s.window = true;
    s.music = 0.5f;

    ASSERT_TRUE(config->Save());
    // Keys stand in the order they were bound. Booleans are written as words and floats with six
    // decimals, so 0.5 becomes 0.500000, and no line break follows the last tag.
    const std::string expected = std::string(kDeclaration) +
                                 "<config>\n"
                                 "\t<config>\n"
                                 "\t\t<item id=\"video.x\" value=\"0\"/>\n"
                                 "\t\t<item id=\"video.y\" value=\"0\"/>\n"
                                 "\t\t<item id=\"video.width\" value=\"800\"/>\n"
                                 "\t\t<item id=\"video.height\" value=\"600\"/>\n"
                                 "\t\t<item id=\"video.bpp\" value=\"32\"/>\n"
                                 "\t\t<item id=\"video.window\" value=\"true\"/>\n"
                                 "\t\t<item id=\"music_volume\" value=\"0.500000\"/>\n"
                                 "\t\t<item id=\"sound_volume\" value=\"1.000000\"/>\n"
                                 "\t</config>\n"
                                 "</config>";
    EXPECT_EQ(ReadText(FilePath()), expected);
    // Save must not leave a temporary file beside the finished one.
    EXPECT_FALSE(Exists(FilePath() + ".tmp"));

    // Saving again writes the same keys once each.
    s.Bind(config);
    ASSERT_TRUE(config->Save());
    EXPECT_EQ(ReadText(FilePath()), expected);
}

TEST_F(ConfigFile, SaveWithoutSavedKeysAndWithAnUnsetKey)
{
    config->Load();
    ASSERT_TRUE(config->Save());
    // Without saved keys the inner element is still written, in its short closed form.
    EXPECT_EQ(ReadText(FilePath()), std::string(kDeclaration) + "<config>\n\t<config/>\n</config>");

    // Flagging and setting are separate steps: FlagSaved alone puts a key into the file with an
    // empty value, while SetValueSaved does both. The second key also shows that quotes and
    // ampersands are escaped on writing.
    config->FlagSaved("never.set");
    config->SetValueSaved("quoted", true, "a \"b\" & c");
    ASSERT_TRUE(config->Save());
    EXPECT_EQ(ReadText(FilePath()), std::string(kDeclaration) +
                                        "<config>\n\t<config>\n"
                                        "\t\t<item id=\"never.set\" value=\"\"/>\n"
                                        "\t\t<item id=\"quoted\" value=\"a &quot;b&quot; &amp; c\"/>\n"
                                        "\t</config>\n</config>");
}

TEST_F(ConfigFile, LoadThenSaveRoundTrip)
{
    // The text has exactly the layout Save produces, so the comparison at the end can be made byte
    // for byte.
    WriteText(FilePath(), std::string(kDeclaration) +
                              "<config>\n\t<config>\n"
                              "\t\t<item id=\"video.x\" value=\"10\"/>\n"
                              "\t\t<item id=\"video.y\" value=\"20\"/>\n"
                              "\t\t<item id=\"video.width\" value=\"800\"/>\n"
                              "\t\t<item id=\"video.height\" value=\"600\"/>\n"
                              "\t\t<item id=\"video.bpp\" value=\"16\"/>\n"
                              "\t\t<item id=\"video.window\" value=\"true\"/>\n"
                              "\t\t<item id=\"music_volume\" value=\"0.250000\"/>\n"
                              "\t\t<item id=\"sound_volume\" value=\"0.750000\"/>\n"
                              "\t\t<item id=\"custom\" value=\"kept in memory\"/>\n"
                              "\t</config>\n</config>");
    ASSERT_TRUE(config->Load());
    Settings s;
    // Binding after Load is what carries the values over: all eight differ from the defaults in
    // Settings, so a member that was not filled would show.
    s.Bind(config);
    EXPECT_EQ(s.x, 10);
    EXPECT_EQ(s.y, 20);
    EXPECT_EQ(s.width, 800);
    EXPECT_EQ(s.height, 600);
    EXPECT_EQ(s.bpp, 16);
    EXPECT_TRUE(s.window);
    EXPECT_FLOAT_EQ(s.music, 0.25f);
    EXPECT_FLOAT_EQ(s.sound, 0.75f);
    EXPECT_EQ(config->GetValue("custom"), "kept in memory");

    ASSERT_TRUE(config->Save());
    // "custom" is bound to nothing, yet it is written back, because reading an item from the file
    // also marks its key as saved.
    EXPECT_EQ(ReadText(FilePath()), std::string(kDeclaration) +
                                        "<config>\n\t<config>\n"
                                        "\t\t<item id=\"video.x\" value=\"10\"/>\n"
                                        "\t\t<item id=\"video.y\" value=\"20\"/>\n"
                                        "\t\t<item id=\"video.width\" value=\"800\"/>\n"
                                        "\t\t<item id=\"video.height\" value=\"600\"/>\n"
                                        "\t\t<item id=\"video.bpp\" value=\"16\"/>\n"
                                        "\t\t<item id=\"video.window\" value=\"true\"/>\n"
                                        "\t\t<item id=\"music_volume\" value=\"0.250000\"/>\n"
                                        "\t\t<item id=\"sound_volume\" value=\"0.750000\"/>\n"
                                        "\t\t<item id=\"custom\" value=\"kept in memory\"/>\n"
                                        "\t</config>\n</config>");
}

TEST_F(ConfigFile, EveryItemReadIsWrittenBackWithTheValueTheProgramLeftIt)
{
    // A setting this run never binds (read later, or by another version)
    // stays; one the program changed is written as changed; the bound keys
    // the file lacked come after the file's own, in its order.
    WriteText(FilePath(), std::string(kDeclaration) +
                              "<config><config>"
                              "<item id=\"hint_recharge_seconds\" value=\"20\"/>"
                              "<item id=\"video.window\" value=\"true\"/>"
                              "<item id=\"log\" value=\"false\"/>"
                              "</config></config>");
    ASSERT_TRUE(config->Load());
    Settings s;
    s.Bind(config);
    EXPECT_TRUE(s.window);
    // The two changes take different routes, one through the bound variable and one through
    // SetValue, and both must win over the value read from the file.
    s.window = false;
    config->SetValue("log", "true");
    ASSERT_TRUE(config->Save());
    // The first three entries keep the places they had in the file. The other seven are the eight
    // bound keys less "video.window", which is not repeated, in the order of binding.
    const std::vector<std::string> expected = {"hint_recharge_seconds=20", "video.window=false", "log=true",
                                               "video.x=0", "video.y=0", "video.width=1024", "video.height=768",
                                               "video.bpp=32", "music_volume=1.000000", "sound_volume=1.000000"};
    std::vector<std::string> saved;
    // Reads the result back through a new store, so the values can come only from the file and not
    // from what the first store still held in memory.
    DeleteAllSingletons();
    config = cConfigManager::GetInstance();
    config->SetValue("user_directory", data.Path());
    config->SetValue("short_name", "rqx");
    ASSERT_TRUE(config->Load());
    for (const std::string& key : config->GetSavedKeys())
        saved.push_back(key + "=" + config->GetValue(key));
    EXPECT_EQ(saved, expected) << ReadText(FilePath());
}

struct LoadCase {
    const char* name;
    std::string content;
    // Expected value per key after Load ("" = unset or empty).
    std::vector<std::pair<std::string, std::string>> values;
    // What Load should return. It is independent of the warning: a file with one skipped item is
    // still read, so that row expects both.
    bool read;
    bool warns;
};

TEST_F(ConfigFile, LoadTable)
{
    const std::string d = kDeclaration;
    // The store's default for "log" is "true", so the rows whose file says "false" show whether
    // anything slipped through. A file with a fault after a good item must leave that item
    // unapplied too, which means the document has to be complete before a value is taken over. The
    // last row passes its length explicitly because the literal contains zero bytes, at which a
    // plain conversion would stop.
    const LoadCase cases[] = {
        {"items directly under the root are ignored",
         d + "<config>\n\t<item id=\"a\" value=\"1\"/>\n</config>", {{"a", ""}}, false, true},
        {"any element name inside the inner config counts",
         d + "<config><config><setting id=\"a\" value=\"1\"/><item id=\"b\" value=\"2\"/></config></config>",
         {{"a", "1"}, {"b", "2"}}, true, false},
        {"the top-level element may carry any name",
         d + "<settings><config><item id=\"a\" value=\"1\"/></config></settings>", {{"a", "1"}}, true, false},
        {"the last value wins",
         d + "<config><config><item id=\"a\" value=\"1\"/><item id=\"a\" value=\"2\"/></config></config>",
         {{"a", "2"}}, true, false},
        {"an item without value is skipped",
         d + "<config><config><item id=\"a\"/><item id=\"b\" value=\"2\"/></config></config>",
         {{"a", ""}, {"b", "2"}}, true, true},
        {"an item without id is skipped",
         d + "<config><config><item value=\"1\"/><item id=\"b\" value=\"2\"/></config></config>",
         {{"", ""}, {"b", "2"}}, true, true},
        {"only the first inner config is read",
         d + "<config><config><item id=\"a\" value=\"1\"/></config><config><item id=\"b\" value=\"2\"/></config>"
             "</config>",
         {{"a", "1"}, {"b", ""}}, true, false},
        {"nested elements below an item are not items",
         d + "<config><config><item id=\"a\" value=\"1\"><item id=\"b\" value=\"2\"/></item></config></config>",
         {{"a", "1"}, {"b", ""}}, true, false},
        {"entities are decoded",
         d + "<config><config><item id=\"a\" value=\"x &amp; &quot;y&quot;\"/></config></config>",
         {{"a", "x & \"y\""}}, true, false},
        {"byte-order mark, comments, no declaration",
         "\xEF\xBB\xBF<!-- settings --><config><config><item id=\"a\" value=\"1\"/></config></config>",
         {{"a", "1"}}, true, false},
        {"an empty file keeps the defaults", "", {{"log", "true"}}, false, true},
        {"blanks only", " \n\t ", {{"log", "true"}}, false, true},
        {"malformed XML keeps the defaults",
         d + "<config><config><item id=\"log\" value=\"false\"/></confi></config>", {{"log", "true"}}, false, true},
        {"a truncated file keeps the defaults",
         d + "<config>\n\t<config>\n\t\t<item id=\"log\" value=\"false\"/>\n\t\t<item id=\"hard_log\" va",
         {{"log", "true"}, {"hard_log", "true"}}, false, true},
        {"a file cut after an item keeps the defaults",
         d + "<config>\n\t<config>\n\t\t<item id=\"log\" value=\"false\"/>\n", {{"log", "true"}}, false, true},
        {"a file cut after the inner config keeps the defaults",
         d + "<config>\n\t<config>\n\t\t<item id=\"log\" value=\"false\"/>\n\t</config>\n",
         {{"log", "true"}}, false, true},
        {"a file cut inside the last end tag keeps the defaults",
         d + "<config><config><item id=\"log\" value=\"false\"/></config></conf", {{"log", "true"}}, false, true},
        {"blanks and comments after the end are fine",
         d + "<config><config><item id=\"a\" value=\"1\"/></config></config >\n<!-- end -->\n\n",
         {{"a", "1"}}, true, false},
        {"attribute values may hold angle brackets",
         d + "<config><config><item id=\"a\" value=\"1<2>0\"/></config></config>", {{"a", "1<2>0"}}, true, false},
        {"an empty top-level element holds no settings", d + "<config/>", {{"log", "true"}}, false, true},
        {"binary garbage keeps the defaults", std::string("\x00\x01\xff<\x00>", 6), {{"log", "true"}}, false, true},
    };
    for (const LoadCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new store for each row, since values and saved keys from the row before would
        // otherwise still be there. The keys that lead to the file are set again before Load.
        DeleteAllSingletons();
        config = cConfigManager::GetInstance();
        config->SetValue("user_directory", data.Path());
        config->SetValue("short_name", "rqx");
        LogCatcher debug;
        WriteText(FilePath(), c.content);
        EXPECT_EQ(config->Load(), c.read);
        for (const auto& [key, value] : c.values)
            EXPECT_EQ(config->GetValue(key), value) << key;
        // Compares in both directions: a missing warning fails the row, and so does one that is
        // not expected.
        EXPECT_EQ(debug.Text().find("Warning: ") != std::string::npos, c.warns) << debug.Text();
        // The folder keys come from Load whatever the file holds.
        EXPECT_EQ(config->GetValue("engine_directory"), Folder());
    }
}

TEST_F(ConfigFile, AFileMayRedirectTheEngineDirectoryAndSaveFollowsIt)
{
    const std::string other = data.Path() + "/elsewhere";
    // The target must exist beforehand, because Save does not create folders.
    std::filesystem::create_directories(other);
    WriteText(FilePath(), std::string(kDeclaration) + "<config><config><item id=\"engine_directory\" value=\"" +
                              other + "\"/><item id=\"log_directory\" value=\"" + other +
                              "\"/></config></config>");
    ASSERT_TRUE(config->Load());
    // The value from the file wins over the folder Load would set by itself, so the directory keys
    // must be filled in before the file's items are applied. GetUserFolder still names the place
    // the file was read from, while Save goes to the new engine directory.
    EXPECT_EQ(config->GetValue("engine_directory"), other);
    EXPECT_EQ(GetLogDirectory(), other);
    EXPECT_EQ(config->GetUserFolder(), Folder());
    ASSERT_TRUE(config->Save());
    EXPECT_TRUE(Exists(other + "/rqx.xml"));
}

TEST_F(ConfigFile, ASaveThatCannotWriteKeepsTheOldFile)
{
    config->Load();
    // A first save that works provides the old file whose survival is checked.
    config->SetValueSaved("a", true, "old");
    ASSERT_TRUE(config->Save());
    const std::string before = ReadText(FilePath());

    // No byte reaches the disk, as when it is full.
    config->SetValue("a", "new");
    LogCatcher debug;
    {
        kit::FailingWrites full;
        EXPECT_FALSE(config->Save());
    }
    EXPECT_EQ(ReadText(FilePath()), before);
    EXPECT_NE(debug.Text().find("Error"), std::string::npos) << debug.Text();
    // The message must name the file and carry the system's own text for a full disk.
    EXPECT_NE(debug.Text().find("rqx.xml: No space left on device"), std::string::npos) << debug.Text();

    // The failed attempt must not lose the value in memory: the same Save, repeated without
    // setting it again, now writes "new".
    EXPECT_TRUE(config->Save());
    EXPECT_NE(ReadText(FilePath()).find("value=\"new\""), std::string::npos);
}

TEST_F(ConfigFile, SaveIntoAMissingFolderFailsWithoutCreatingIt)
{
    // Points Save at a folder that does not exist. Load creates the user folder, but Save leaves a
    // missing one missing and reports failure.
    config->SetValue("engine_directory", data.Path() + "/missing");
    LogCatcher debug;
    EXPECT_FALSE(config->Save());
    EXPECT_FALSE(Exists(data.Path() + "/missing"));
}

TEST_F(ConfigFile, AFolderOrAPipeInTheFilesPlaceIsNotReadAndSaysSo)
{
    // A pipe is opened without waiting for a writer that never comes.
    for (const char* kind : {"folder", "pipe"}) {
        SCOPED_TRACE(kind);
        // Clears what the previous round left, as the folder would stand in the way of the pipe.
        // In the first round there is nothing to remove, which remove_all accepts.
        std::filesystem::remove_all(FilePath());
        // mkfifo does not create parent folders, so the one around the file has to exist first.
        std::filesystem::create_directories(Folder());
        if (std::string(kind) == "folder")
            std::filesystem::create_directories(FilePath());
        else
            ASSERT_EQ(mkfifo(FilePath().c_str(), 0644), 0);
        LogCatcher debug;
        EXPECT_FALSE(config->Load());
        // The default is still in place, so a path that cannot be read as a file changes no
        // setting.
        EXPECT_EQ(config->GetValue("log"), "true");
        EXPECT_NE(debug.Text().find("Warning: Could not read the configuration file " + FilePath()), std::string::npos)
            << debug.Text();
    }
}

TEST_F(ConfigFile, AnOversizedFileIsNotRead)
{
    std::string big = std::string(kDeclaration) + "<config><config><item id=\"log\" value=\"false\"/></config>";
    // The padding alone has the permitted size, so the tags around it push the file over the
    // limit. Blanks between the tags keep the XML well formed, which leaves the size as the one
    // reason to refuse it; had the file been read, "log" would be "false".
    big += std::string(cConfigManager::kMaxFileSize, ' ');
    big += "</config>";
    WriteText(FilePath(), big);
    LogCatcher debug;
    EXPECT_FALSE(config->Load());
    EXPECT_EQ(config->GetValue("log"), "true");
    EXPECT_NE(debug.Text().find("too large"), std::string::npos);
}

TEST_F(ConfigFile, AnUncreatableFolderStillLetsTheProgramGoOn)
{
    // A file where a folder should be.
    WriteText(data.Path() + "/Vostek's games", "not a folder");
    LogCatcher debug;
    EXPECT_FALSE(config->Load());
    EXPECT_NE(debug.Text().find("Warning: Could not create the folder"), std::string::npos) << debug.Text();
    // The key names the intended folder even though it could not be made, so code that asks for
    // the directory still gets a path. Save then fails, because nothing exists there to write
    // into.
    EXPECT_EQ(config->GetValue("engine_directory"), Folder());
    EXPECT_FALSE(config->Save());
}

TEST_F(ConfigFile, NoUserDataFolderReadsNothingAndCreatesNothingAtTheRoot)
{
    config->SetValue("user_directory", "");
    // Remembered before Load, to show below that the key is left as it was rather than pointed at
    // a path built without a user directory.
    const std::string engine = config->GetValue("engine_directory");
    LogCatcher debug;
    EXPECT_FALSE(config->Load());
    EXPECT_NE(debug.Text().find("No user data folder"), std::string::npos);
    // With nothing in front of it, the company folder would land directly under the root of the
    // file system, so Load has to stop before it creates folders.
    EXPECT_FALSE(Exists("/Vostek's games"));
    EXPECT_EQ(config->GetValue("engine_directory"), engine);
    EXPECT_EQ(config->GetUserFolder(), "");
}

} // namespace
