// The reader: tokenizer steps, the dialect's edge cases, entity decoding,
// errors, and writer -> reader round trips.

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/cFileStream.h"
#include "engine/core/cStream.h"
#include "engine/core/cXmlDocument.h"
#include "engine/core/cXmlReader.h"
#include "support/temp_dir.h"
#include "xml_support.h"

namespace {

// Keeps a failed parse apart from an empty document: failure gives the tree "<null>", while input
// without any element gives "", the dump of a root with no name.
struct ParseResult {
    std::string tree;  // DumpXml of the result, or "<null>"
    std::string error; // the reader's error text
};

// Runs one text through either of the reader's two sources and returns plain strings, so no caller
// has to own the tree.
ParseResult Parse(const std::string& text, bool fromBytes = false)
{
    cMemoryStream stream(text.data(), static_cast<uint32_t>(text.size()));
    cXmlReader streamReader(&stream);
    cXmlReader bytesReader(reinterpret_cast<const unsigned char*>(text.data()), text.size());
    // Both readers are built, but only the chosen one is asked to parse.
    cXmlReader& reader = fromBytes ? bytesReader : streamReader;
    cXmlNode* root = reader.ParseDocument();
    // The dump is taken before the root is deleted below. DumpXml accepts null, so a failed parse
    // needs no branch here.
    ParseResult result{DumpXml(root), reader.GetError()};
    if (root) {
        EXPECT_EQ(CheckXmlLinks(root), "") << text;
    }
    delete root;
    return result;
}

// Collects tokens until ReadToken returns false. A token that is read as the stream ends is
// therefore missing from the list, which the expected lists below take into account.
std::vector<std::string> Tokens(const std::string& text)
{
    cMemoryStream stream(text.data(), static_cast<uint32_t>(text.size()));
    cXmlReader reader(&stream);
    std::vector<std::string> tokens;
    while (reader.ReadToken())
        tokens.push_back(reader.GetToken());
    return tokens;
}

// A stream whose end test never fires, like a file stream's: the reader must
// still stop at the first empty read.
class EndlessEofStream : public cMemoryStream {
public:
    using cMemoryStream::cMemoryStream;
    // Takes away the end test, so a reader that relied on it alone would loop forever on this
    // stream.
    bool IsEof() override { return false; }
};

const std::string kBom = "\xEF\xBB\xBF";

} // namespace

TEST(XmlReader, TokensAreOneDelimiterOrARunOfOthers)
{
    // The first two cases differ only in the trailing " z". With it, the closing "/" and ">" are
    // both returned and z is lost; without it, neither of the two comes back.
    struct Case {
        std::string text;
        std::vector<std::string> tokens;
    } cases[] = {
        // A token read together with the end of the stream is not returned.
        {"<a b=\"1\"/> z", {"<", "a", "b", "=", "\"", "1", "\"", "/", ">"}},
        {"<a b=\"1\"/>", {"<", "a", "b", "=", "\"", "1", "\""}},
        {"  \t<a>", {"<"}},
        // Line feeds are blanks but not delimiters: they stay inside a token.
        {"<a\nb c>", {"<", "a\nb"}},
        {"<?xml?>z", {"<", "?xml?"}},
        {"<!--x-->z", {"<", "!--x--"}},
    };
    // The glued comment comes out as the single token "!--x--", because dashes are not delimiters.
    // This explains how such comments behave in DialectEdgeCases.
    for (const Case& c : cases)
        EXPECT_EQ(Tokens(c.text), c.tokens) << c.text;
}

TEST(XmlReader, QuotedAndTextSteps)
{
    {
        // Skips whatever comes before the first double quote.
        const std::string text = "  junk\"va lue\"rest";
        cMemoryStream stream(text.data(), static_cast<uint32_t>(text.size()));
        cXmlReader reader(&stream);
        // The false result does not mean that nothing was read: the token still holds the quoted
        // text, with its inner blank kept.
        EXPECT_FALSE(reader.ReadQuoted());
        EXPECT_EQ(reader.GetToken(), "va lue");
        // The closing quote has been used up and no character is pending, so the next step starts
        // at "rest".
        EXPECT_EQ(reader.GetCurrent(), 0);
    }
    {
        const std::string text = " \n  some text \t <next";
        cMemoryStream stream(text.data(), static_cast<uint32_t>(text.size()));
        cXmlReader reader(&stream);
        // Blanks and line feeds are trimmed at both ends, and the one inside "some text" stays.
        // The "<" that ends the text remains current for the step that follows.
        EXPECT_FALSE(reader.ReadText());
        EXPECT_EQ(reader.GetToken(), "some text");
        EXPECT_EQ(reader.GetCurrent(), '<');
    }
}

// Pins down what the dialect accepts, including input that is not well-formed XML. Text counts
// only directly after a start tag, so "tail" after <b/> is an error. Input that simply stops is
// not an error and returns what was read so far.
TEST(XmlReader, DialectEdgeCases)
{
    // In the glued comment, "!--x--" opens the comment but does not also close it. Everything up
    // to the next separate dashes is skipped: "<!--x-->\n<a/>" yields nothing, and with "--> <b/>"
    // added only b is read.
    struct Case {
        const char* what;
        // With <a b='1' c="2"/>, the value of b is sought at the next double quote. It becomes 2,
        // and c is swallowed on the way.
        std::string text;
        // A second top-level element goes into the same root: <a><x/></a><b><y/></b> ends as
        // b{x;y}, with the later name and the children of both. A line feed after a name stays
        // part of it, as in "a\n".
        std::string tree;
        // Empty for each case that returns a tree. The messages end in a line feed, and for an end
        // tag outside any element the name looked for is empty, which leaves two blanks in the
        // text.
        std::string error;
    } cases[] = {
        {"bom, declaration, comment", kBom + "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!-- a comment -->\n<a x=\"1\"/>",
         "a(x=1)", ""},
        {"bom glued to a line feed", kBom + "\n<a/>", "a", ""},
        {"empty element at the very end", "<a/>", "a", ""},
        {"text", "<a>text</a>", "a\"text\"", ""},
        {"text trimmed", "<a> x y </a>", "a\"x y\"", ""},
        {"text trimmed of control bytes", "<a>\r\n\t x  y\r\n</a>", "a\"x  y\"", ""},
        {"text after a child", "<a><b/>tail</a>", "<null>", "XmlError::Open tag waiting, but found :tail\n"},
        {"text outside", "hello<a/>", "<null>", "XmlError::Open tag waiting, but found :hello\n"},
        {"single quotes are not read", "<a b='1'/>", "a(b=)", ""},
        {"single quotes take the next double-quoted text", "<a b='1' c=\"2\"/>", "a(b=2)", ""},
        {"mismatched end tag", "<a></b>\n", "<null>", "Xml::Looking for name a but found\n"},
        {"end tag outside", "</a>\n", "<null>", "Xml::Looking for name  but found\n"},
        {"attribute without value", "<a b/>", "<null>", "Xml::Expected '=' but found /\n"},
        {"attribute without quotes", "<a b=1/>", "a(b=)", ""},
        {"broken empty element", "<a/x>", "<null>", "Xml::Missed close branch in node a\n"},
        {"blank before the closing bracket", "<a/ >", "a", ""},
        {"line break after the name", "<a\n\tb=\"1\"/>", "a\n(b=1)", ""},
        {"comment glued to its dashes", "<!--x-->\n<a/>", "", ""},
        {"comment glued, later dashes end it", "<!--x-->\n<a/>--> <b/>", "b", ""},
        {"comment with blanks", "<!-- c --><a/>", "a", ""},
        {"comment inside an element", "<a><!-- c --><b/></a>", "a{b}", ""},
        {"attributes with blanks around =", "<a b = \"1\" c=\"2\">t<c/></a>", "a(b=1,c=2)\"t\"{c}", ""},
        {"nested", "<a><b><c/></b><d>x</d></a>", "a{b{c};d\"x\"}", ""},
        {"end tag with blanks", "<a><b></b   ></a>", "a{b}", ""},
        {"empty input", "", "", ""},
        {"only blanks", " \n\t\r\n ", "", ""},
        {"only a declaration and a comment", "<?xml version=\"1.0\"?><!-- x -->", "", ""},
        {"ends right after the name", "<a", "", ""},
        {"ends inside a start tag", "<ab c", "ab", ""},
        {"ends inside an attribute", "<a b=\"12", "a(b=12)", ""},
        {"ends with elements open", "<a><b>\n", "a{b}", ""},
        {"second top-level element renames the root", "<a><x/></a><b><y/></b>", "b{x;y}", ""},
        {"processing instruction taken as an element", "<?php/>", "?php", ""},
        {"duplicate attributes kept", "<a k=\"1\" k=\"2\"/>", "a(k=1,k=2)", ""},
        {"byte-order mark only", kBom, "", ""},
    };
    for (const Case& c : cases) {
        // Reading from a stream and reading from bytes must give the same tree and the same error.
        for (bool fromBytes : {false, true}) {
            const ParseResult r = Parse(c.text, fromBytes);
            EXPECT_EQ(r.tree, c.tree) << c.what << (fromBytes ? " (from bytes)" : " (from a stream)");
            EXPECT_EQ(r.error, c.error) << c.what << (fromBytes ? " (from bytes)" : " (from a stream)");
        }
    }
}

TEST(XmlReader, EntityDecoding)
{
    // Decoding makes one pass and does not look at its own output again, so "&amp;quot;" becomes
    // "&quot;" and not a quote character.
    struct Case {
        const char* written;
        // In attributes &#xD; becomes a line feed and &#xA; becomes nothing, so the pair
        // &#xD;&#xA; yields exactly one "\n".
        const char* attribute; // read back as an attribute value
        // Element text decodes only &amp; and &quot; among these cases. The line break references
        // stay as written.
        const char* text;      // read back as element text
    } cases[] = {
        {"x&amp;lt;y", "x&lt;y", "x&lt;y"},
        {"x&amp;amp;y", "x&amp;y", "x&amp;y"},
        {"&amp;quot;", "&quot;", "&quot;"},
        {"1&#xD;&#xA;2", "1\n2", "1&#xD;&#xA;2"},
        {"a&quot;b", "a\"b", "a\"b"},
        {"&amp;&amp;", "&&", "&&"},
        {"&#xA;", "", "&#xA;"},
        {"&#xD;", "\n", "&#xD;"},
        {"&lt;&gt;&apos;&#65;", "&lt;&gt;&apos;&#65;", "&lt;&gt;&apos;&#65;"},
        {"&amp", "&amp", "&amp"},
        {"&", "&", "&"},
    };
    for (const Case& c : cases) {
        // Checks the static decoders alone first. The document below then proves that the reader
        // applies the right one in each place.
        EXPECT_EQ(cXmlReader::DecodeAttribute(c.written), c.attribute) << c.written;
        EXPECT_EQ(cXmlReader::DecodeText(c.written), c.text) << c.written;

        cXmlDocument doc;
        ASSERT_TRUE(doc.ParseText(std::string("<e v=\"") + c.written + "\">" + c.written + "</e>")) << c.written;
        // The default "?" equals none of the expected values, so an attribute that went missing
        // cannot pass as a match.
        EXPECT_EQ(XmlGetAttribute(&doc.root, "v", "?"), c.attribute) << c.written;
        EXPECT_EQ(doc.root.value, c.text) << c.written;
    }
}

TEST(XmlReader, StopsOnStreamsWhoseEndTestNeverFires)
{
    // The inputs stop inside text, a value, a comment and open elements, or right after the last
    // tag. There is no expectation on the result: the check is that ParseDocument returns at all.
    for (const std::string text : {"<a>text", "<a b=\"x", "<!-- open", "<a b='1'", "<a><b></b></a>", "<a>t</a>"}) {
        EndlessEofStream stream(text.data(), static_cast<uint32_t>(text.size()));
        cXmlReader reader(&stream);
        delete reader.ParseDocument();
    }
    // Stopping at the first empty read must not cost any content, so a complete document still
    // gives its full tree.
    const std::string text = "<a x=\"1\"><b/></a>";
    EndlessEofStream stream(text.data(), static_cast<uint32_t>(text.size()));
    cXmlReader reader(&stream);
    cXmlNode* root = reader.ParseDocument();
    EXPECT_EQ(DumpXml(root), "a(x=1){b}");
    delete root;
}

TEST(XmlDocument, ParseKeepsTheRootAndReplacesItsContents)
{
    cXmlDocument doc("start");
    // Taken before parsing, to show that a pointer to the root stays usable after the contents are
    // replaced.
    cXmlNode* root = &doc.root;
    doc.root.CreateChild("old");
    ASSERT_TRUE(doc.ParseText("<top a=\"1\">t<c/></top>"));
    EXPECT_EQ(&doc.root, root);
    // The name "start" and the child "old" are both gone: a successful parse replaces name, text,
    // attributes and children together.
    EXPECT_EQ(DumpXml(&doc.root), "top(a=1)\"t\"{c}");
    EXPECT_EQ(doc.root.GetParent(), nullptr);
    EXPECT_EQ(CheckXmlLinks(&doc.root), "");
}

TEST(XmlDocument, FailedParseEmptiesTheRootButKeepsNameAndText)
{
    cXmlDocument doc("keep");
    doc.root.value = "text";
    doc.root.AddAttribute("a");
    doc.root.CreateChild("c");
    EXPECT_FALSE(doc.ParseText("<a><b/>tail</a>"));
    // The text breaks at "tail", after <a> and <b/> were already read. None of that reaches the
    // root, yet its former attribute and child are dropped as well.
    EXPECT_EQ(DumpXml(&doc.root), "keep\"text\"");
}

TEST(XmlDocument, LoadReadsTheWholeStreamFromItsStart)
{
    const std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<a>\n\t<b/>\n</a>";
    cMemoryStream stream(text.data(), static_cast<uint32_t>(text.size()));
    // Leaves the position away from the start, because Load must find the start itself.
    stream.Seek(0, 2);
    cXmlDocument doc;
    EXPECT_TRUE(doc.Load(stream));
    EXPECT_EQ(DumpXml(&doc.root), "a{b}");

    // Offset 7 lies inside the XML declaration, so the constructor too must go back before it
    // reads.
    stream.Seek(7, 0);
    cXmlDocument fromConstructor(stream);
    EXPECT_EQ(DumpXml(&fromConstructor.root), "a{b}");

    cMemoryStream empty;
    cXmlDocument emptyDoc(empty);
    // An empty stream is no failure. It leaves a root without name or contents.
    EXPECT_EQ(DumpXml(&emptyDoc.root), "");
}

TEST(XmlDocument, WriterToReaderRoundTrip)
{
    cXmlDocument doc("root");
    doc.root.AddAttribute("amp")->value = "A & B";
    doc.root.AddAttribute("quote")->value = "say \"x\"";
    doc.root.AddAttribute("less")->value = "<tag>";
    // The two kinds of line break come back alike, as "1\n2\n3", because the writer drops the
    // carriage return.
    doc.root.AddAttribute("lines")->value = "1\n2\r\n3";
    // This value already looks escaped. Its ampersands must be escaped once more when written, or
    // the reader would turn the references into the characters they name.
    doc.root.AddAttribute("entity")->value = "&amp; &#xA; &quot;";
    doc.root.AddAttribute("empty");
    doc.root.value = "top & \"text\"";
    cXmlNode* c = doc.root.CreateChild("child");
    c->value = "inner";
    c->CreateChild("leaf")->AddAttribute("k")->value = "v";
    doc.root.CreateChild("child");
    doc.root.CreateChild("utf8")->value = "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82";

    cMemoryStream stream;
    doc.Save(stream);
    cXmlDocument back;
    // No seek is needed between Save and Load, since Load reads from the start of the stream.
    ASSERT_TRUE(back.Load(stream));
    EXPECT_EQ(DumpXml(&back.root), "root(amp=A & B,quote=say \"x\",less=<tag>,lines=1\n2\n3,"
                                   "entity=&amp; &#xA; &quot;,empty=)\"top & \"text\"\""
                                   "{child\"inner\"{leaf(k=v)};child;utf8\"\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82\"}");

    // A line break in element text comes back as the written reference.
    cXmlDocument lines("t");
    lines.root.value = "a\nb";
    cXmlDocument linesBack;
    ASSERT_TRUE(linesBack.ParseText(lines.SaveToText()));
    // The writer puts &#xD;&#xA; for a line feed in both places, but only attribute decoding turns
    // it back. Multi-line element text therefore does not survive a round trip.
    EXPECT_EQ(linesBack.root.value, "a&#xD;&#xA;b");
}

TEST(XmlDocument, SavesOverALongerFileAndLoadsItBack)
{
    kit::TempDir folder("rqx-xml");
    const std::string path = folder / "settings.xml";
    {
        cFileStream file(path, FILE_CREATE_ALWAYS, FILE_ACCESS_READ | FILE_ACCESS_WRITE, FILE_SHARE_READ_BIT);
        ASSERT_TRUE(file.IsOpen());
        // Longer than the document saved below, so any junk that Save left behind would show in
        // the file size.
        const std::string junk(4000, 'j');
        file.Write(junk.data(), static_cast<uint32_t>(junk.size()));
    }
    cXmlDocument doc("config");
    // The path is relative to the root, so "config\item" makes a second config below the root of
    // that name. This is why the dumps show config twice.
    cXmlNode* item = doc.root.CreateChild("config\\item");
    item->AddAttribute("id")->value = "music_volume";
    item->AddAttribute("value")->value = "0.500000";
    {
        // Opening in this mode keeps the existing 4000 bytes, so it is up to Save to cut the file
        // to the new length.
        cFileStream file(path, FILE_OPEN_ALWAYS, FILE_ACCESS_READ | FILE_ACCESS_WRITE, FILE_SHARE_READ_BIT);
        ASSERT_TRUE(file.IsOpen());
        EXPECT_TRUE(doc.Save(file));
    }
    // Exact equality shows that the old tail is gone. Loading the file alone might not reveal it.
    EXPECT_EQ(std::filesystem::file_size(path), doc.SaveToText().size());

    cFileStream file(path, FILE_OPEN_EXISTING, FILE_ACCESS_READ, FILE_SHARE_READ_BIT);
    cXmlDocument back(file);
    EXPECT_EQ(DumpXml(&back.root), "config{config{item(id=music_volume,value=0.500000)}}");

    // The reader straight on the file stream, whose end test never fires.
    file.Seek(0, 0);
    cXmlReader reader(&file);
    cXmlNode* root = reader.ParseDocument();
    EXPECT_EQ(DumpXml(root), "config{config{item(id=music_volume,value=0.500000)}}");
    // ParseDocument hands the tree over to the caller, unlike cXmlDocument, which holds its own
    // root.
    delete root;
}

// Where a tool points an author: the line of each element's start tag, the
// line where a document breaks, and what the reader takes although it is not
// well-formed, each with its line.
TEST(XmlReader, LinesOfElementsAndOfWhatIsNotWellFormed)
{
    // Three outcomes are covered: clean input, input that parses but carries a problem, and input
    // that breaks.
    struct Case {
        const char* what;
        std::string text;
        bool parses;
        // One line per element in document order, taken where the start tag begins: <b with its
        // attribute on the next line counts as 3, not 4. A second top-level element gets no entry,
        // only a problem.
        std::vector<int> elements; // when it parses
        int line;                  // of the problem, or of the break
        std::string problem;       // empty: none
    } cases[] = {
        {"well-formed", "<?xml version=\"1.0\"?>\n<a>\n\t<b\n\t   x=\"1\"/>\n\t<c>text</c>\n</a>\n", true, {2, 3, 5}, 0,
         ""},
        {"a comment and a value over several lines", "<!-- one\ntwo -->\n<a b=\"1\n2\">\n<c/></a>", true, {3, 5}, 0,
         ""},
        {"the last tag at the very end", "<a>\n<b/>\n</a>", true, {1, 2}, 0, ""},
        {"an empty element at the very end", "<a/>", true, {1}, 0, ""},
        {"an element left open", "<a>\n<b>\n<c/>\n", true, {1, 2, 3}, 2, "<b> is not closed"},
        {"a value in single quotes", "<a>\n<b x='1'/>\n</a>", true, {1, 2}, 2,
         "the value of \"x\" is not in double quotes"},
        {"a second top-level element", "<a/>\n\n<b/>", true, {1}, 3, "a second top-level element <b>"},
        {"a closing tag that closes another", "<a>\n<b>\n</c>\n</a>", false, {}, 3,
         "</c> where <b> (line 2) is still open"},
        {"an attribute without a value", "<a>\n\n<b x/>\n</a>", false, {}, 3,
         "the attribute \"x\" of <b> has no \"=\" and value"},
        {"text after a child", "<a><b/>\ntail</a>", false, {}, 2,
         "\"tail\" stands outside any element's start and end tags"},
    };
    for (const Case& c : cases) {
        cXmlDocument document;
        cXmlLines lines;
        EXPECT_EQ(document.ParseText(c.text, &lines), c.parses) << c.what;
        EXPECT_EQ(lines.problem, c.problem) << c.what;
        if (c.parses) {
            EXPECT_EQ(lines.elements, c.elements) << c.what;
            EXPECT_EQ(lines.problemLine, c.line) << c.what;
            // A problem in a document that parses shows only in the record. The document itself
            // reports no error line.
            EXPECT_EQ(document.GetParseErrorLine(), 0) << c.what;
        } else {
            EXPECT_EQ(document.GetParseErrorLine(), c.line) << c.what;
            // When parsing breaks, the record and the document must name the same line.
            EXPECT_EQ(lines.problemLine, c.line) << c.what;
            EXPECT_FALSE(document.GetParseError().empty()) << c.what;
        }
        // Without a record the reading is the same.
        cXmlDocument plain;
        // Parses again without cXmlLines, so that keeping the record cannot change what is
        // accepted or where it breaks.
        EXPECT_EQ(plain.ParseText(c.text), c.parses) << c.what;
        EXPECT_EQ(plain.GetParseErrorLine(), document.GetParseErrorLine()) << c.what;
    }
}
