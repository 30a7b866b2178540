// The writer's exact bytes and the document's save and load.

#include <gtest/gtest.h>

#include <string>

#include "engine/core/cStream.h"
#include "engine/core/cXmlDocument.h"
#include "engine/core/cXmlWriter.h"
#include "xml_support.h"

namespace {

// Builds small documents in memory, saves them and compares the whole output with a literal, so
// one changed tab, line break or quote fails a test. Most tests go through SaveBytes, which saves
// into a fresh memory stream and returns its contents; the others call XmlEscape or WriteElement
// for a single piece. The deep test also parses its own output back. Expected documents start with
// this declaration, which ends in a line break, while nothing follows the root's closing tag.
const std::string kDecl = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";

// The size is passed along because the buffer is raw bytes: a zero byte must not end the text
// early.
std::string Bytes(cMemoryStream& stream)
{
    return std::string(reinterpret_cast<const char*>(stream.GetBuffer()), stream.GetSize());
}

std::string SaveBytes(const cXmlDocument& doc)
{
    cMemoryStream stream;
    EXPECT_TRUE(doc.Save(stream));
    return Bytes(stream);
}

} // namespace

// A line feed becomes the pair &#xD;&#xA; and a carriage return is dropped, so "\r\n" and "\n"
// give the same text. An ampersand is escaped even where it already starts an entity: "&amp;"
// turns into "&amp;amp;".
TEST(XmlWriter, EscapeTable)
{
    struct Case {
        std::string in;
        std::string out;
    } cases[] = {
        {"", ""},
        {"plain", "plain"},
        {"A & B", "A &amp; B"},
        {"&amp;", "&amp;amp;"},
        {"a\nb", "a&#xD;&#xA;b"},
        {"a\r\nb", "a&#xD;&#xA;b"},
        {"a\rb", "ab"},
        {"say \"hi\"", "say &quot;hi&quot;"},
        {"<tag> 'x'", "<tag> 'x'"},
        {"\n\n", "&#xD;&#xA;&#xD;&#xA;"},
        {std::string("a\0b", 3), std::string("a\0b", 3)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(XmlEscape(c.in), c.out) << c.in;
}

// An element with neither text nor children closes itself with "/>", and its attributes keep the
// order in which they were added.
TEST(XmlWriter, ElementWithAttributesOnlyIsOneLine)
{
    cXmlDocument doc("item");
    doc.root.AddAttribute("id")->value = "video.x";
    doc.root.AddAttribute("value")->value = "0";
    EXPECT_EQ(SaveBytes(doc), kDecl + "<item id=\"video.x\" value=\"0\"/>");
}

TEST(XmlWriter, EscapedTextBetweenTags)
{
    cXmlDocument doc("t");
    doc.root.value = "A & B";
    EXPECT_EQ(SaveBytes(doc), kDecl + "<t>A &amp; B</t>");
}

// Attribute values follow the same rules as XmlEscape: "\r\n" gives one pair, not two, and angle
// brackets stay as they are.
TEST(XmlWriter, EscapedAttributeValues)
{
    cXmlDocument doc("t");
    doc.root.AddAttribute("v")->value = "1\r\n2 \"q\" <x> & y";
    EXPECT_EQ(SaveBytes(doc), kDecl + "<t v=\"1&#xD;&#xA;2 &quot;q&quot; <x> &amp; y\"/>");
}

TEST(XmlWriter, TextBeforeChildrenThenIndentedChildren)
{
    cXmlDocument doc("r");
    doc.root.value = "T";
    cXmlNode* c = doc.root.CreateChild("c");
    c->AddAttribute("k")->value = "v";
    cXmlNode* d = doc.root.CreateChild("d");
    d->value = "x";
    cXmlNode* e = doc.root.CreateChild("e");
    // CreateChild returns the new node, so g lands inside f, while h on the next line goes back to
    // e and is indented one tab less.
    e->CreateChild("f")->CreateChild("g");
    e->CreateChild("h");
    EXPECT_EQ(SaveBytes(doc), kDecl +
                                  "<r>T\n"
                                  "\t<c k=\"v\"/>\n"
                                  "\t<d>x</d>\n"
                                  "\t<e>\n"
                                  "\t\t<f>\n"
                                  "\t\t\t<g/>\n"
                                  "\t\t</f>\n"
                                  "\t\t<h/>\n"
                                  "\t</e>\n"
                                  "</r>");
}

TEST(XmlWriter, EmptyRoot)
{
    EXPECT_EQ(SaveBytes(cXmlDocument("config")), kDecl + "<config/>");
    // A document built without a name calls its root "default".
    EXPECT_EQ(SaveBytes(cXmlDocument()), kDecl + "<default/>");
}

TEST(XmlWriter, ConfigurationLayout)
{
    cXmlDocument doc("config");
    cXmlNode* inner = doc.root.CreateChild("config");
    for (const char* id : {"video.width", "video.window"}) {
        cXmlNode* item = inner->CreateChild("item");
        item->AddAttribute("id")->value = id;
        item->AddAttribute("value")->value = "1";
    }
    EXPECT_EQ(SaveBytes(doc), kDecl +
                                  "<config>\n"
                                  "\t<config>\n"
                                  "\t\t<item id=\"video.width\" value=\"1\"/>\n"
                                  "\t\t<item id=\"video.window\" value=\"1\"/>\n"
                                  "\t</config>\n"
                                  "</config>");
}

TEST(XmlWriter, WriteElementUsesTheGivenIndent)
{
    cXmlNode node("a");
    node.CreateChild("b");
    std::string out;
    // The given indent stands before both the opening and the closing tag, and children get one
    // tab more. No declaration is written.
    cXmlWriter::WriteElement(node, "\t\t", out);
    EXPECT_EQ(out, "\t\t<a>\n\t\t\t<b/>\n\t\t</a>");
    // Writing a subtree stops at its own end, not at its siblings.
    cXmlNode parent("p");
    cXmlNode* first = parent.CreateChild("first");
    parent.CreateChild("second");
    out.clear();
    cXmlWriter::WriteElement(*first, "", out);
    EXPECT_EQ(out, "<first/>");
}

TEST(XmlWriter, SaveTruncatesTheStream)
{
    cMemoryStream stream;
    // 500 bytes are far more than the 43 of the saved document, so leftovers would show at the end
    // if Save only overwrote the start.
    const std::string junk(500, 'z');
    stream.Write(junk.data(), static_cast<uint32_t>(junk.size()));
    cXmlDocument doc("a");
    EXPECT_TRUE(doc.Save(stream));
    EXPECT_EQ(Bytes(stream), kDecl + "<a/>");
}

TEST(XmlWriter, VeryDeepDocumentWritesAndReadsBack)
{
    // The indents make the text grow with the square of the depth.
    const int depth = 3000;
    cXmlDocument doc("n");
    cXmlNode* node = &doc.root;
    // The root is the first level, so counting from 1 adds 2999 children for a depth of 3000.
    for (int i = 1; i < depth; ++i)
        node = node->CreateChild("n");
    const std::string text = doc.SaveToText();
    std::string expected = kDecl;
    for (int i = 0; i < depth - 1; ++i)
        expected += std::string(i, '\t') + "<n>\n";
    // The innermost element has no child and closes itself; the other 2999 need closing tags,
    // written from the inside out.
    expected += std::string(depth - 1, '\t') + "<n/>";
    for (int i = depth - 2; i >= 0; --i)
        expected += "\n" + std::string(i, '\t') + "</n>";
    // A plain comparison keeps a failure from printing both texts, which hold 2999 * 2999 tabs,
    // about nine million.
    ASSERT_TRUE(text == expected);

    cXmlDocument back("x");
    ASSERT_TRUE(back.ParseText(text));
    int levels = 0;
    for (const cXmlNode* n = &back.root; n; n = n->GetFirstChild())
        ++levels;
    EXPECT_EQ(levels, depth);
    EXPECT_EQ(CheckXmlLinks(&back.root), "");
}
