// The configuration store's values: defaults, set, saved keys, bindings.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/cConfigManager.h"
#include "platform/system/SystemFolders.h"
#include "support/log_catcher.h"
#include "support/temp_dir.h"

namespace {

using kit::TempDir;

// Each test starts from a fresh store (the bindings point at the test's own
// variables) and the user's data folder as the process found it.
class ConfigStore : public ::testing::Test {
protected:
    // The flag is kept apart from the text because an unset variable and one set to an empty
    // string are different states, and TearDown has to restore either one exactly. The text is
    // copied since the pointer from getenv may stop being valid once a test calls setenv.
    void SetUp() override
    {
        const char* xdg = getenv("XDG_DATA_HOME");
        hadXdg = xdg != nullptr;
        if (xdg)
            savedXdg = xdg;
    }
    void TearDown() override
    {
        DeleteAllSingletons();
        if (hadXdg)
            setenv("XDG_DATA_HOME", savedXdg.c_str(), 1);
        else
            unsetenv("XDG_DATA_HOME");
    }

private:
    bool hadXdg = false;
    std::string savedXdg;
};

TEST_F(ConfigStore, DefaultsAreSetInOrderAndNoneIsSaved)
{
    TempDir data{"rqx-config"};
    // This has to happen before GetInstance creates the store, because the defaults for
    // user_directory and log_directory are expected to be this folder.
    ASSERT_EQ(setenv("XDG_DATA_HOME", data.Path().c_str(), 1), 0);
    const std::string exe = platform::GetExecutableFolder();
    // With an empty folder name the three rows that compare against exe would also match values
    // that were never filled in.
    ASSERT_FALSE(exe.empty());

    cConfigManager* config = cConfigManager::GetInstance();
    const struct {
        const char* key;
        std::string value;
    } defaults[] = {
        {"music_volume", "1.0"},
        {"sound_volume", "1.0"},
        {"application_name", ""},
        {"application_version", ""},
        {"company name", "Vostek's games"},
        {"resource_directory", exe},
        {"user_directory", data.Path()},
        {"exe_directory", exe},
        {"engine_directory", exe},
        {"pack_files_directory", "Data"},
        {"log_directory", data.Path()},
        {"log", "true"},
        {"hard_log", "true"},
    };
    // HasValue is asked separately because GetValue gives an empty text for a missing key too, so
    // the rows with "" would otherwise pass without the key being there.
    for (const auto& d : defaults) {
        EXPECT_TRUE(config->HasValue(d.key)) << d.key;
        EXPECT_EQ(config->GetValue(d.key), d.value) << d.key;
    }
    EXPECT_TRUE(config->GetSavedKeys().empty());
    EXPECT_FALSE(config->HasValue("short_name"));
    EXPECT_EQ(config->GetUserFolder(), "");
}

TEST_F(ConfigStore, MissingKeyReadsEmptyWithoutCreatingIt)
{
    cConfigManager* config = cConfigManager::GetInstance();
    // The read comes before HasValue on purpose: a lookup that inserted an empty entry would show
    // up in the second check.
    EXPECT_EQ(config->GetValue("no such key"), "");
    EXPECT_FALSE(config->HasValue("no such key"));
}

TEST_F(ConfigStore, SetValueCreatesAndReplacesTexts)
{
    cConfigManager* config = cConfigManager::GetInstance();
    // The rows run in order on one store, so the second short_name row replaces the first and the
    // log row replaces the default "true". An empty value and an empty key are both accepted, and
    // blanks and non-ASCII bytes come back unchanged.
    const struct {
        const char* key;
        const char* value;
    } cases[] = {
        {"short_name", "rqx"},
        {"short_name", "other"},
        {"log", "false"},
        {"with blank", "a value with blanks"},
        {"empty", ""},
        {"", "empty key"},
        {"utf8", "\xc3\xa9t\xc3\xa9"},
    };
    for (const auto& c : cases) {
        config->SetValue(c.key, c.value);
        EXPECT_EQ(config->GetValue(c.key), c.value) << c.key;
    }
    EXPECT_TRUE(config->HasValue("empty"));
    EXPECT_TRUE(config->GetSavedKeys().empty()) << "plain sets never flag a key";
}

// Flagging keeps the place of a key's first flag: b and a enter the list, c is set but not flagged
// because of the false, the second b only changes the text to "4", the second a adds nothing, and
// d is appended although it has no value.
TEST_F(ConfigStore, SetValueSavedFlagsEachKeyOnceInFirstOrder)
{
    cConfigManager* config = cConfigManager::GetInstance();
    config->SetValueSaved("b", true, "1");
    config->SetValueSaved("a", true, "2");
    config->SetValueSaved("c", false, "3");
    config->SetValueSaved("b", true, "4");
    config->FlagSaved("a");
    config->FlagSaved("d");
    EXPECT_EQ(config->GetSavedKeys(), (std::vector<std::string>{"b", "a", "d"}));
    EXPECT_EQ(config->GetValue("b"), "4");
    EXPECT_EQ(config->GetValue("c"), "3");
    EXPECT_EQ(config->GetValue("d"), "") << "flagging alone sets nothing";
}

TEST_F(ConfigStore, BindingAnIntTakesTheTextAlreadySet)
{
    cConfigManager* config = cConfigManager::GetInstance();
    config->SetValue("video.width", "800");
    int width = 1024;
    // The key already has a text, so binding parses it and overwrites the 1024. Binding also flags
    // the key as saved, which the plain SetValue before it did not do.
    config->BindIntVariable("video.width", &width);
    EXPECT_EQ(width, 800);
    EXPECT_EQ(config->GetSavedKeys(), (std::vector<std::string>{"video.width"}));

    // Parsing takes the leading digits and drops the rest. The text itself is not kept while a
    // variable is bound: a read formats the int again, so "640x" comes back as "640".
    config->SetValue("video.width", "640x");
    EXPECT_EQ(width, 640);
    EXPECT_EQ(config->GetValue("video.width"), "640");
    width = 1280;
    EXPECT_EQ(config->GetValue("video.width"), "1280") << "reads follow the variable";
}

TEST_F(ConfigStore, BindingFirstThenSettingWritesTheVariable)
{
    cConfigManager* config = cConfigManager::GetInstance();
    int height = 768;
    config->BindIntVariable("video.height", &height);
    EXPECT_EQ(height, 768) << "an unset key leaves the variable alone";
    EXPECT_EQ(config->GetValue("video.height"), "768");
    config->SetValue("video.height", "600");
    EXPECT_EQ(height, 600);
}

// The match is exact, with no trimming and no case folding, so " 1" and "TRUE" both give false.
// What is read back is the normalised word and not the text that was set: "1" returns as "true"
// and "yes" as "false".
TEST_F(ConfigStore, BoolBindingReadsOnlyExactTrueForms)
{
    const struct {
        const char* text;
        bool value;
        const char* readBack;
    } cases[] = {
        {"true", true, "true"}, {"1", true, "true"},  {"TRUE", false, "false"}, {"yes", false, "false"},
        {" 1", false, "false"}, {"", false, "false"}, {"false", false, "false"},
    };
    cConfigManager* config = cConfigManager::GetInstance();
    for (const auto& c : cases) {
        config->SetValue("video.window", c.text);
        // Starting from the opposite of the expected value proves that the binding wrote the
        // variable. It lives for one pass only, so the binding must be replaced before the pass
        // ends or the store would keep a pointer to a dead local.
        bool window = !c.value;
        config->BindBoolVariable("video.window", &window);
        EXPECT_EQ(window, c.value) << c.text;
        EXPECT_EQ(config->GetValue("video.window"), c.readBack) << c.text;
        // Back to a plain text for the next case.
        config->BindValueObject("video.window", cSharedPtr<PropertyValue>(new PropertyValueStore()));
    }
    // Seven rounds of binding the same key leave a single entry, and swapping in a plain value
    // does not remove it.
    EXPECT_EQ(config->GetSavedKeys(), (std::vector<std::string>{"video.window"}));
}

// A service keeping its volume in a member, as the sound manager does.
struct Volume {
    float value = 1.0f;
    // Counts setter calls, because a value that is set to what it already was leaves no other
    // trace.
    int setCalls = 0;
    void Get(float* v) { *v = value; }
    void Set(float* v)
    {
        ++setCalls;
        value = *v;
    }
};

TEST_F(ConfigStore, FloatPropertyCallsGetterAndSetter)
{
    cConfigManager* config = cConfigManager::GetInstance();
    Volume music;
    // The store holds no pointer to the float here; it reaches the value through the two
    // delegates, so music has to outlive the binding.
    config->BindFloatProperty("music_volume", MakeDelegate(&music, &Volume::Get), MakeDelegate(&music, &Volume::Set));
    EXPECT_EQ(music.setCalls, 1) << "the default text \"1.0\" is handed over";
    EXPECT_FLOAT_EQ(music.value, 1.0f);
    // Reads format the float with six decimals, so the default "1.0" is not returned literally
    // once the key is bound.
    EXPECT_EQ(config->GetValue("music_volume"), "1.000000");

    config->SetValue("music_volume", "0.25");
    EXPECT_FLOAT_EQ(music.value, 0.25f);
    // Changed behind the setter's back; the read still sees it because it asks the getter each
    // time.
    music.value = 0.5f;
    EXPECT_EQ(config->GetValue("music_volume"), "0.500000");
    EXPECT_EQ(config->GetSavedKeys(), (std::vector<std::string>{"music_volume"}));
}

TEST_F(ConfigStore, FloatVariableBinding)
{
    cConfigManager* config = cConfigManager::GetInstance();
    // Starts away from the default, so the 1.0 expected below can only come from the text "1.0"
    // that the store already held.
    float volume = 0.0f;
    config->BindFloatVariable("sound_volume", &volume);
    EXPECT_FLOAT_EQ(volume, 1.0f);
    config->SetValue("sound_volume", "0.75");
    EXPECT_FLOAT_EQ(volume, 0.75f);
    EXPECT_EQ(config->GetValue("sound_volume"), "0.750000");
}

// Unbind takes a last reading of the variable or getter and keeps it as plain text, so it must be
// called while the target still exists. Here that means inside the block, before width and music
// are destroyed.
TEST_F(ConfigStore, UnbindKeepsTheLastValueAsText)
{
    cConfigManager* config = cConfigManager::GetInstance();
    {
        auto width = std::make_unique<int>(800);
        config->BindIntVariable("video.width", width.get());
        Volume music;
        music.value = 0.5f;
        config->BindFloatProperty("music_volume", MakeDelegate(&music, &Volume::Get),
                                  MakeDelegate(&music, &Volume::Set));
        *width = 640;
        // Binding has already replaced the 0.5 with the default 1.0 through Set. This direct write
        // is therefore the last value, and Unbind stores it as "0.250000".
        music.value = 0.25f;
        config->Unbind("video.width");
        config->Unbind("music_volume");
        // Unbinding an unknown key does nothing: it neither creates a value nor flags the key, as
        // the checks after the block show.
        config->Unbind("never bound");
    } // The variables are gone; the store must not reach them any more.
    EXPECT_EQ(config->GetValue("video.width"), "640");
    EXPECT_EQ(config->GetValue("music_volume"), "0.250000");
    config->SetValue("video.width", "1024");
    EXPECT_EQ(config->GetValue("video.width"), "1024");
    EXPECT_FALSE(config->HasValue("never bound"));
    // The saved flag that came with the binding survives Unbind.
    EXPECT_EQ(config->GetSavedKeys(), (std::vector<std::string>{"video.width", "music_volume"}));
}

TEST_F(ConfigStore, GetLogDirectoryIsTheLogDirectoryValue)
{
    cConfigManager::GetInstance()->SetValue("log_directory", "/some/folder");
    EXPECT_EQ(GetLogDirectory(), "/some/folder");
}

TEST_F(ConfigStore, ThreadsReadingAndWritingKeepEveryValueWhole)
{
    // Loader threads read settings while the main thread changes them; every
    // read must see one of the texts written, never a torn or missing one.
    cConfigManager* config = cConfigManager::GetInstance();
    // The two texts differ in length and in every character, so a read mixing parts of both, or a
    // size from one with content from the other, equals neither.
    const std::string a(200, 'a');
    const std::string b(300, 'b');
    // Set before any thread starts; otherwise an early read could return an empty text and be
    // counted as bad.
    config->SetValue("shared", a);
    constexpr int kRounds = 5000;
    std::vector<std::thread> threads;
    // One slot per thread, sized up front, so the threads count without a lock and no slot moves.
    // The slots are read only after the joins.
    std::vector<int> bad(4, 0);
    // The index is captured by value because the loop changes t while the threads run; the rest is
    // captured by reference and stays alive until the joins.
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&, t] {
            const std::string own = "key" + std::to_string(t);
            for (int i = 0; i < kRounds; ++i) {
                // Threads 0 and 2 write the shared key, while 1 and 3 only read it.
                if (t % 2 == 0)
                    config->SetValue("shared", i % 2 ? a : b);
                const std::string v = config->GetValue("shared");
                if (v != a && v != b)
                    ++bad[t];
                // Each thread also adds 50 keys of its own, so the store grows while other threads
                // are looking things up.
                config->SetValue(own + "_" + std::to_string(i % 50), std::to_string(i));
            }
        });
    for (std::thread& t : threads)
        t.join();
    for (int t = 0; t < 4; ++t) {
        EXPECT_EQ(bad[t], 0);
        // The last round is i = 4999, and 4999 % 50 is 49, so the key ending in _49 must hold
        // "4999". This relies on kRounds being a multiple of 50.
        EXPECT_EQ(config->GetValue("key" + std::to_string(t) + "_49"), std::to_string(kRounds - 1));
    }
}

} // namespace
