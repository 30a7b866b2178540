// Text resources: the binary form (a hand-assembled fixture, round trips,
// data cut short), the inline form of resource list files, and packs.
#include <gtest/gtest.h>

#include <algorithm>

#include "text_support.h"
#include "engine/core/cStream.h"
#include "engine/core/cXmlDocument.h"
#include "engine/resources/cResourceManager.h"
#include "engine/resources/cResourcePack.h"
#include "engine/text/cTextManager.h"
#include "engine/text/cTextResource.h"

using namespace texttest;

namespace {

// Two chapters, the first with two sections; keys ascending at every level.
Bytes FixtureBytes()
{
    ByteWriter w;
    w.U32(2);
    w.Str("menu").U32(2);
    w.Str("main").U32(2).Str("quit").WStr(u"Quit").Str("start").WStr(u"Start\nnow");
    w.Str("options").U32(1).Str("music").WStr(u"Музыка");
    w.Str("x").U32(1).Str("").U32(1).Str("").WStr(u"");
    return w.bytes;
}

TextTable FixtureTable()
{
    TextTable table;
    table["menu"]["main"]["quit"] = u"Quit";
    table["menu"]["main"]["start"] = u"Start\nnow";
    table["menu"]["options"]["music"] = u"Музыка";
    table["x"][""][""] = u"";
    return table;
}

cResourceSource MemorySource(const Bytes& bytes)
{
    return cResourceSource(new cMemoryStream(bytes.data(), uint32_t(bytes.size())), "");
}

Bytes Written(const cTextResource& resource)
{
    cMemoryStream out;
    EXPECT_TRUE(resource.WriteBinary(out));
    return Bytes(out.GetBuffer(), out.GetBuffer() + out.GetSize());
}

// Every entry of part is in whole, with the same text.
bool IsPartOf(const TextTable& part, const TextTable& whole)
{
    for (const auto& [c, chapter] : part)
        for (const auto& [s, section] : chapter)
            for (const auto& [n, text] : section) {
                auto ci = whole.find(c);
                if (ci == whole.end() || !ci->second.count(s) || !ci->second.at(s).count(n) ||
                    ci->second.at(s).at(n) != text)
                    return false;
            }
    return true;
}

} // namespace

TEST(TextResource, ReadsTheHandAssembledBinaryFormAndWritesItBackByteForByte)
{
    const Bytes bytes = FixtureBytes();
    cTextResource resource("menu_texts", MemorySource(bytes));
    EXPECT_TRUE(resource.Load());
    EXPECT_EQ(resource.GetTable(), FixtureTable());
    EXPECT_EQ(Written(resource), bytes);

    // Built in another order, written in key order all the same.
    cTextResource built("built", cResourceSource());
    built.GetTable()["x"][""][""] = u"";
    built.GetTable()["menu"]["options"]["music"] = u"Музыка";
    built.GetTable()["menu"]["main"]["start"] = u"Start\nnow";
    built.GetTable()["menu"]["main"]["quit"] = u"Quit";
    EXPECT_EQ(Written(built), bytes);
    cMemoryStream viaPackHook;
    EXPECT_TRUE(built.WriteData(viaPackHook));
    EXPECT_EQ(viaPackHook.GetSize(), bytes.size());
    EXPECT_TRUE(built.IsCompressible());
    EXPECT_STREQ(built.GetTypeName(), "text_resource");
}

TEST(TextResource, ZeroChaptersIsAnEmptyTableAndAFilledTableIsNotReadAgain)
{
    const Bytes empty = ByteWriter().U32(0).bytes;
    cTextResource none("none", MemorySource(empty));
    EXPECT_TRUE(none.Load());
    EXPECT_TRUE(none.GetTable().empty());

    cTextResource resource("menu_texts", MemorySource(FixtureBytes()));
    EXPECT_TRUE(resource.Load());
    resource.GetTable()["menu"]["main"]["quit"] = u"changed in memory";
    EXPECT_TRUE(resource.Load());
    EXPECT_TRUE(resource.Unload());
    EXPECT_EQ(resource.GetTable().at("menu").at("main").at("quit"), u"changed in memory");
    EXPECT_EQ(resource.GetTable().size(), 2u);
}

TEST(TextResource, ARepeatedKeyKeepsItsFirstEntry)
{
    ByteWriter w;
    w.U32(2);
    w.Str("c").U32(1).Str("s").U32(2).Str("n").WStr(u"first").Str("n").WStr(u"second");
    w.Str("c").U32(1).Str("t").U32(1).Str("n").WStr(u"other chapter");
    cTextResource resource("dup", MemorySource(w.bytes));
    resource.Load();
    EXPECT_EQ(resource.GetTable().at("c").at("s").at("n"), u"first");
    EXPECT_FALSE(resource.GetTable().at("c").count("t"));
}

TEST(TextResource, EveryTruncationKeepsOnlyWholeEntriesAndIsLogged)
{
    const Bytes bytes = FixtureBytes();
    for (size_t length = 0; length < bytes.size(); ++length) {
        // An exact-size heap copy, so ASan sees any read past the end.
        Bytes cut(bytes.begin(), bytes.begin() + length);
        cTextResource resource("cut", MemorySource(cut));
        bool loaded = false;
        const std::string log = CaptureLog([&] { loaded = resource.Load(); });
        EXPECT_FALSE(loaded) << length;
        EXPECT_TRUE(IsPartOf(resource.GetTable(), FixtureTable())) << length;
        EXPECT_NE(log.find("Text resource \"cut\""), std::string::npos) << length;
        cMemoryStream again(cut.data(), uint32_t(cut.size()));
        cTextResource reader("cut", cResourceSource());
        CaptureLog([&] { EXPECT_FALSE(reader.ReadBinary(again)) << length; });
    }
    // Everything before the last text's bytes: all but that entry.
    Bytes most(bytes.begin(), bytes.end() - 4);
    cTextResource resource("most", MemorySource(most));
    CaptureLog([&] { resource.Load(); });
    TextTable expected = FixtureTable();
    expected["x"][""].clear();
    EXPECT_EQ(resource.GetTable(), expected);
}

TEST(TextResource, HugeCountsAreRefusedBeforeAnythingIsAllocated)
{
    const Bytes chapters = ByteWriter().U32(0xFFFFFFFF).U32(1).Raw("a").bytes;
    const Bytes texts = ByteWriter().U32(1).Str("c").U32(1).Str("s").U32(0x20000000).Str("n").U32(0x7FFFFFFF).bytes;
    for (const Bytes& bytes : {chapters, texts}) {
        cTextResource resource("huge", MemorySource(bytes));
        CaptureLog([&] { EXPECT_FALSE(resource.Load()); });
        for (const auto& [name, chapter] : resource.GetTable())
            for (const auto& [s, section] : chapter) {
                EXPECT_TRUE(section.empty());
            }
    }
}

TEST(TextResource, AnUnreadableSourceLoadsEmptyAndIsLogged)
{
    TempFolder folder;
    cTextResource resource("gone", cResourceSource(folder / "missing.bin"));
    bool loaded = true;
    const std::string log = CaptureLog([&] { loaded = resource.Load(); });
    EXPECT_FALSE(loaded);
    EXPECT_TRUE(resource.GetTable().empty());
    EXPECT_NE(log.find("gone"), std::string::npos);
}

TEST(TextResource, InlineDeclarationInAResourceListShipsInPacksInTheBinaryForm)
{
    TempFolder folder;
    folder.Write("data/texts/credits.resource", R"(<?xml version="1.0" encoding="UTF-8"?>
<list>
  <resource name="credits" type="text_resource">
    <chapter name="credits">
      <section name="team">
        <phrase name="art" text="Drawn\nin code"/>
        <phrase name="raw" text="a&amp;#xD;&amp;#xA;b"/>
        <phrase name="bare"/>
        <group><phrase name="nested" text="ignored"/></group>
      </section>
      <section><phrase name="lead" text="Lead"/></section>
      <group name="ignored"/>
    </chapter>
    <chapter><section name="s"><phrase name="n" text="Ж"/></section></chapter>
    <section name="top"><phrase name="n" text="ignored"/></section>
  </resource>
</list>)");
    // The text manager registers the kind before the root is read.
    cTextManager::GetInstance();
    cResourceManager* resources = cResourceManager::GetInstance();
    resources->Mount(folder / "data");
    TextTable expected;
    expected["credits"]["team"]["art"] = u"Drawn\nin code";
    expected["credits"]["team"]["raw"] = u"a&#xD;&#xA;b"; // only the backslash-n rule applies here
    expected["credits"]["team"]["bare"] = u"def";
    expected["credits"]["default"]["lead"] = u"Lead";
    expected["default"]["s"]["n"] = u"Ж";
    {
        cResourceHandle<cTextResource> declared("credits");
        ASSERT_TRUE(declared);
        EXPECT_EQ(declared->GetTable(), expected);
        // The text manager's lookups never read text resources.
        EXPECT_EQ(&cTextManager::GetInstance()->GetText("credits\\team\\art"), &GetEmptyText());
    }

    // The pack writer asks each resource for its data: the pack holds the
    // binary form, and a root read from the pack gives the same table.
    ASSERT_TRUE(resources->WritePackFile(folder / "data", folder / "texts.pack", 0));
    resources->Mount(folder / "texts.pack");
    cTextResource* fromPack = nullptr;
    for (cResource* r : resources->GetRoot(folder / "texts.pack")->GetResources())
        if (r->GetName() == "credits")
            fromPack = dynamic_cast<cTextResource*>(r);
    ASSERT_NE(fromPack, nullptr);
    EXPECT_TRUE(fromPack->GetSource().HasStream());
    fromPack->AddRef();
    EXPECT_EQ(fromPack->GetTable(), expected);
    resources->ReleaseResource(fromPack);
}

// One phrase of four million escaped line breaks (8 MB) imports in one pass
// over its text. Replacing the escapes one at a time in place moves the rest
// of the text at each of them: hours for this phrase instead of
// milliseconds, which the test's time-out stops.
TEST(TextResource, APhraseOfMillionsOfEscapedLineBreaksImportsInOnePass)
{
    constexpr size_t kBreaks = size_t(4) << 20;
    std::string escapes;
    escapes.reserve(2 * kBreaks);
    for (size_t i = 0; i < kBreaks; ++i)
        escapes += "\\n";
    cXmlDocument doc("texts");
    ASSERT_TRUE(doc.ParseText("<resource><chapter name=\"c\"><section name=\"s\"><phrase name=\"p\" text=\"x" +
                              escapes + "y\"/></section></chapter></resource>"));
    cTextResource texts("texts", cResourceSource());
    texts.ImportXml(&doc.root);
    const std::u16string& text = texts.GetTable().at("c").at("s").at("p");
    ASSERT_EQ(text.size(), kBreaks + 2);
    EXPECT_EQ(text.front(), u'x');
    EXPECT_EQ(text.back(), u'y');
    EXPECT_EQ(size_t(std::count(text.begin(), text.end(), u'\n')), kBreaks);
}

TEST(TextResource, WriteDataOfANeverLoadedResourceWritesItsSourcesTexts)
{
    // As a pack root's resource is when the pack is written again.
    cTextResource unread("menu_texts", MemorySource(FixtureBytes()));
    cMemoryStream out;
    EXPECT_TRUE(unread.WriteData(out));
    EXPECT_EQ(Bytes(out.GetBuffer(), out.GetBuffer() + out.GetSize()), FixtureBytes());

    // Data cut short is not passed on as a smaller table.
    const Bytes bytes = FixtureBytes();
    cTextResource cut("cut", MemorySource(Bytes(bytes.begin(), bytes.end() - 1)));
    cMemoryStream refused;
    CaptureLog([&] { EXPECT_FALSE(cut.WriteData(refused)); });
}
