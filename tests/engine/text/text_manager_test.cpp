// The text manager: identifier splitting, lookups, and the XML import rules.
#include <gtest/gtest.h>

#include <cstdlib>
#include <new>

#include "text_support.h"
#include "engine/core/cXmlDocument.h"
#include "engine/resources/cResourceManager.h"
#include "engine/resources/cXmlResource.h"
#include "engine/text/cTextManager.h"
#include "support/fresh_services.h"

using namespace texttest;

// Counts the allocations made while a lookup runs. Every operator new and
// delete of this program comes here, so malloc and free always pair up.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
static thread_local long g_allocations = 0;
// Replaces the global operator new for the whole test program. The counter is thread_local, so
// allocations made by other threads don't disturb a measurement.
void* operator new(std::size_t size)
{
    ++g_allocations;
    // operator new must return a non-null pointer even for size 0, while malloc(0) may return
    // null, hence the 1.
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept
{
    std::free(p);
}
// The sized form has to be replaced too, or a delete that passes the size might not end in the
// free that matches the malloc above.
void operator delete(void* p, std::size_t) noexcept
{
    std::free(p);
}

namespace {

// The texts and the mounted folders of one test are gone before the next.
const bool kFreshServices = kit::DeleteServicesAfterEachTest();

// A document through the XML reader.
void ImportText(cTextManager& texts, const std::string& xml)
{
    cXmlDocument document;
    // A failed ASSERT leaves only this helper, not the calling test; the test is still marked as
    // failed and its later lookups run without the texts.
    ASSERT_TRUE(document.ParseText(xml)) << xml;
    texts.ImportXmlRoot(&document.root);
}

// One phrase in chapter "c", section "s", built node by node, so its text
// reaches the manager exactly as written (no XML reader in between).
void ImportRawPhrase(cTextManager& texts, const std::string& name, const std::string& text)
{
    // Builds group > block "texts" > group "c" > group "s" > phrase, so the phrase is looked up as
    // c\s\name. The second level is deliberately usable as "block": that level is matched by its
    // name attribute, not by its element name.
    cXmlDocument document("group");
    cXmlNode* block = document.root.CreateChild("block");
    block->AddAttribute("name")->value = "texts";
    cXmlNode* chapter = block->CreateChild("group");
    chapter->AddAttribute("name")->value = "c";
    cXmlNode* section = chapter->CreateChild("group");
    section->AddAttribute("name")->value = "s";
    cXmlNode* phrase = section->CreateChild("phrase");
    phrase->AddAttribute("name")->value = name;
    phrase->AddAttribute("text")->value = text;
    texts.ImportXmlRoot(&document.root);
}

} // namespace

TEST(TextManager, IdentifiersSplitAtTheLastTwoBackslashes)
{
    struct Case {
        const char* id;
        const char* chapter;
        const char* section;
        const char* name;
    };
    const Case cases[] = {
        {"a\\b\\c", "a", "b", "c"},
        {"b\\c", "default", "b", "c"},
        {"c", "default", "default", "c"},
        {"x\\a\\b\\c", "x\\a", "b", "c"},
        {"a\\b\\", "a", "b", ""},
        {"", "default", "default", ""},
        {"\\c", "default", "", "c"},
    };
    for (const Case& c : cases) {
        std::string_view chapter, section, name;
        SplitTextId(c.id, chapter, section, name);
        EXPECT_EQ(chapter, c.chapter) << c.id;
        EXPECT_EQ(section, c.section) << c.id;
        EXPECT_EQ(name, c.name) << c.id;
    }
}

TEST(TextManager, LookupsFindEachLevelAndAMissGivesTheOneEmptyText)
{
    cTextManager* texts = cTextManager::GetInstance();
    // Addresses are compared, not contents, because a phrase that exists with an empty text would
    // also compare equal to an empty string. At this point nothing has been imported, so even the
    // lookup of "" misses.
    EXPECT_EQ(&texts->GetText("anything"), &GetEmptyText());
    EXPECT_EQ(&texts->GetText(""), &GetEmptyText());

    ImportText(*texts, R"(<group><group name="texts">
        <group name="default"><group name="default"><phrase name="c" text="bare"/><phrase name="" text="nameless"/></group>
                              <group name="b"><phrase name="c" text="two parts"/></group></group>
        <group name="a"><group name="b"><phrase name="c" text="three parts"/></group></group>
        <group name="x\a"><group name="b"><phrase name="c" text="four parts"/></group></group>
        </group></group>)");
    // The same phrase name "c" is stored in four places with different texts, so a lookup that
    // resolved to the wrong chapter or section would show up as the wrong string.
    EXPECT_EQ(texts->GetText("c"), u"bare");
    EXPECT_EQ(texts->GetText("b\\c"), u"two parts");
    EXPECT_EQ(texts->GetText("a\\b\\c"), u"three parts");
    EXPECT_EQ(texts->GetText("x\\a\\b\\c"), u"four parts");
    EXPECT_EQ(texts->GetText(""), u"nameless");
    EXPECT_EQ(texts->Find("a", "b", "c"), u"three parts");
    // The chapter exists but not the section; the section but not the name;
    // keys are exact.
    EXPECT_EQ(&texts->GetText("a\\nope\\c"), &GetEmptyText());
    // The remaining misses differ from an existing key by one detail each: another name, an
    // upper-case chapter, and a trailing space in the name.
    EXPECT_EQ(&texts->GetText("a\\b\\d"), &GetEmptyText());
    EXPECT_EQ(&texts->GetText("A\\b\\c"), &GetEmptyText());
    EXPECT_EQ(&texts->Find("a", "b", "c "), &GetEmptyText());
}

TEST(TextManager, LookupsAllocateNothing)
{
    cTextManager* texts = cTextManager::GetInstance();
    ImportText(*texts, R"(<group><group name="texts"><group name="a"><group name="b">
        <phrase name="a_name_longer_than_any_short_string_buffer" text="found"/></group></group></group></group>)");
    // The long name and the long chapter don't fit in a std::string's internal buffer, so a
    // temporary string made from either during a lookup would reach the heap and be counted.
    const std::string hit = "a\\b\\a_name_longer_than_any_short_string_buffer";
    const std::string miss = "a_chapter_longer_than_any_short_string_buffer\\b\\c";
    // The import and both id strings are finished before the counter is read. The results are kept
    // in plain bools and checked only after the second reading, since the gtest macros may
    // allocate themselves.
    const long before = g_allocations;
    const bool found = texts->GetText(hit) == u"found";
    const bool missed = texts->GetText(miss).empty();
    const long used = g_allocations - before;
    EXPECT_TRUE(found);
    EXPECT_TRUE(missed);
    EXPECT_EQ(used, 0);
}

TEST(TextManager, LineBreakRulesOnTextsThatSkipTheXmlReader)
{
    cTextManager* texts = cTextManager::GetInstance();
    // In C++ source "\\n" is two characters, a backslash and an n, and the manager turns that pair
    // into one line feed.
    ImportRawPhrase(*texts, "escaped", "one\\ntwo");
    ImportRawPhrase(*texts, "crlf", "one&#xD;&#xA;two");
    // "&#xD;" becomes the line feed and "&#xA;" is dropped, so the pair above gives one break,
    // while "&#xA;" alone joins the two words.
    ImportRawPhrase(*texts, "lf", "one&#xA;two");
    ImportRawPhrase(*texts, "mixed", "a\\n\\nb&#xD;c");
    EXPECT_EQ(texts->GetText("c\\s\\escaped"), u"one\ntwo");
    EXPECT_EQ(texts->GetText("c\\s\\crlf"), u"one\ntwo");
    EXPECT_EQ(texts->GetText("c\\s\\lf"), u"onetwo");
    // Two escapes give two line feeds in a row, and a lone "&#xD;" gives the third; repeated
    // breaks are not merged.
    EXPECT_EQ(texts->GetText("c\\s\\mixed"), u"a\n\nb\nc");
}

TEST(TextManager, LineBreakRulesOnTextsThroughTheXmlReader)
{
    cTextManager* texts = cTextManager::GetInstance();
    // The reader turns "&#xD;&#xA;" into one line feed itself; "&amp;#xD;"
    // reaches the manager as "&#xD;", which it turns into a line feed; a
    // backslash and an n reach it as they are. UTF-8 becomes UTF-16.
    ImportText(*texts, "<group><group name=\"texts\"><group name=\"c\"><group name=\"s\">"
                       "<phrase name=\"escaped\" text=\"Quit\\nthe game?\"/>"
                       "<phrase name=\"crlf\" text=\"one&amp;#xD;&amp;#xA;two\"/>"
                       "<phrase name=\"lf\" text=\"one&amp;#xA;two\"/>"
                       "<phrase name=\"decoded\" text=\"one&#xD;&#xA;two\"/>"
                       "<phrase name=\"utf8\" text=\"Игра Я\"/>"
                       "</group></group></group></group>");
    EXPECT_EQ(texts->GetText("c\\s\\escaped"), u"Quit\nthe game?");
    // The reader decodes "&amp;" once and doesn't look at the result again, so these two cases
    // meet the same rules in the manager as the raw phrases of the previous test.
    EXPECT_EQ(texts->GetText("c\\s\\crlf"), u"one\ntwo");
    EXPECT_EQ(texts->GetText("c\\s\\lf"), u"onetwo");
    EXPECT_EQ(texts->GetText("c\\s\\decoded"), u"one\ntwo");
    // Each Cyrillic letter takes two bytes in the document but one unit in the stored text.
    EXPECT_EQ(texts->GetText("c\\s\\utf8"), u"Игра Я");
}

TEST(TextManager, ImportFollowsTheGroupRules)
{
    cTextManager* texts = cTextManager::GetInstance();
    // The block is chosen by the name "texts", whatever its element is called, so <anything> is
    // read and the group "other" is not. Below it, chapters and sections must be <group> elements.
    // Groups nested inside a section add no level: their phrases belong to that section, which is
    // why "deep" is found under c\s.
    ImportText(*texts, R"(<group>
        <group name="other"><group name="c"><group name="s"><phrase name="ignored" text="x"/></group></group></group>
        <anything name="texts">
          <group name="c">
            <phrase name="not_in_a_section" text="x"/>
            <group name="s">
              <phrase name="first" text="1"/>
              <group><group name="g2"><group name="g3"><phrase name="deep" text="three groups down"/></group></group></group>
              <note name="skipped" text="x"/>
              <phrase name="last" text="2"/>
            </group>
          </group>
          <group><group><phrase/><phrase text="unnamed"/><phrase name="untexted"/></group></group>
          <section name="c"><group name="s"><phrase name="wrong_element" text="x"/></group></section>
        </anything></group>)");
    EXPECT_EQ(texts->GetText("c\\s\\first"), u"1");
    EXPECT_EQ(texts->GetText("c\\s\\deep"), u"three groups down");
    EXPECT_EQ(texts->GetText("c\\s\\last"), u"2");
    // Missing names: chapter and section "default", phrase "def"; a missing text is "def".
    EXPECT_EQ(texts->GetText("def"), u"unnamed");
    // Three phrases in the unnamed groups give two entries: <phrase/> and the one with only a text
    // both take the name "def", and the later text wins. This one has a name but no text.
    EXPECT_EQ(texts->GetText("untexted"), u"def");
    // Each id is a place where a skipped phrase would turn up if its rule were broken. The g2 and
    // g3 ids would match if nested groups opened sections of their own.
    for (const char* id : {"c\\s\\ignored", "c\\not_in_a_section", "c\\s\\skipped", "c\\s\\wrong_element",
                           "other\\c\\s\\ignored", "c\\g2\\deep", "c\\g3\\deep"})
        EXPECT_EQ(&texts->GetText(id), &GetEmptyText()) << id;
    const TextTable& table = texts->GetTable();
    // The sizes catch stray entries that the ids above don't name. Section "s" holds exactly
    // first, deep and last.
    EXPECT_EQ(table.size(), 2u); // "c" and "default"
    EXPECT_EQ(table.at("c").size(), 1u);
    EXPECT_EQ(table.at("c").at("s").size(), 3u);
}

TEST(TextManager, DocumentsWithoutTextsImportNothing)
{
    cTextManager* texts = cTextManager::GetInstance();
    // The contents are well formed, but the root is <list> instead of <group>, so the whole
    // document is passed over.
    ImportText(*texts, R"(<list><group name="texts"><group name="c"><group name="s"><phrase name="n" text="x"/></group></group></group></list>)");
    // Two more near misses: a phrase directly under "texts", with no chapter or section around it,
    // and a block named "Texts", which fails because the name is case-sensitive.
    ImportText(*texts, R"(<group><group name="texts"><phrase name="n" text="x"/></group><group name="Texts"><group name="c"><group name="s"><phrase name="n" text="x"/></group></group></group></group>)");
    ImportText(*texts, "<group/>");
    texts->ImportXmlRoot(nullptr);
    // The table itself must be empty, so a skipped document may not leave behind a chapter without
    // phrases either.
    EXPECT_TRUE(texts->GetTable().empty());
}

TEST(TextManager, ALaterImportReplacesTheSameIdentifierAndKeepsTheRest)
{
    cTextManager* texts = cTextManager::GetInstance();
    ImportText(*texts, R"(<group><group name="texts"><group name="menu"><group name="main">
        <phrase name="start" text="Start"/><phrase name="quit" text="Quit"/><phrase name="start" text="Begin"/>
        </group></group></group></group>)");
    EXPECT_EQ(texts->GetText("menu\\main\\start"), u"Begin"); // later phrase of one document
    // The second document repeats only "start" and adds a section. "quit" is absent from it and
    // must survive, so an import merges phrase by phrase and doesn't replace the section or
    // chapter.
    ImportText(*texts, R"(<group><group name="texts"><group name="menu"><group name="main">
        <phrase name="start" text="Play"/></group><group name="options"><phrase name="back" text="Back"/>
        </group></group></group></group>)");
    EXPECT_EQ(texts->GetText("menu\\main\\start"), u"Play");
    EXPECT_EQ(texts->GetText("menu\\main\\quit"), u"Quit");
    EXPECT_EQ(texts->GetText("menu\\options\\back"), u"Back");
}

TEST(TextManager, ImportsAnXmlResourceByHandleAndIgnoresAnEmptyHandle)
{
    TempFolder folder;
    // The file sits in a subfolder of the mounted directory, yet the handle below names it as
    // "menu_texts", without folder or extension.
    folder.Write("data/texts/menu_texts.xml", R"(<?xml version="1.0" encoding="UTF-8"?>
<group><group name="texts"><group name="default"><group name="default">
<phrase name="game_title" text="The Sample"/></group></group></group></group>)");
    cTextManager* texts = cTextManager::GetInstance();
    cResourceManager::GetInstance()->Mount(folder / "data");
    // The empty handle goes first, while the table is still empty, so anything it imported would
    // be noticed.
    texts->ImportXml(cResourceHandle<cXmlResource>());
    EXPECT_TRUE(texts->GetTable().empty());
    texts->ImportXml(cResourceHandle<cXmlResource>("menu_texts"));
    EXPECT_EQ(texts->GetText("game_title"), u"The Sample");
}

TEST(TextManager, ADeeplyNestedSectionDoesNotExhaustTheStack)
{
    cXmlDocument document("group");
    cXmlNode* block = document.root.CreateChild("g");
    block->AddAttribute("name")->value = "texts";
    // These two unnamed groups become chapter and section "default". The 200000 groups added below
    // them are all nested inside that section, and an import that used one call frame per level
    // could run out of stack here.
    cXmlNode* node = block->CreateChild("group")->CreateChild("group");
    for (int i = 0; i < 200000; ++i)
        node = node->CreateChild("group");
    node->CreateChild("phrase")->AddAttribute("name")->value = "bottom";
    cTextManager* texts = cTextManager::GetInstance();
    texts->ImportXmlRoot(&document.root);
    // The phrase has no text attribute, so reaching it at the bottom yields the substitute "def";
    // a walk that gave up early would give the empty text instead.
    EXPECT_EQ(texts->GetText("bottom"), u"def");
}
