// Randomized inputs for the reader, bounded by iteration count: fragments of
// the dialect in random order, every truncation of a real document, and
// random trees that must survive writer -> reader unchanged.

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "engine/core/cStream.h"
#include "engine/core/cXmlDocument.h"
#include "engine/core/cXmlReader.h"
#include "xml_support.h"

namespace {

// Parses text, checks the result's links, writes it and parses that again.
// Returns whether the text parsed.
bool ParseAndCheck(const std::string& text)
{
    cXmlDocument doc("seed");
    const bool ok = doc.ParseText(text);
    EXPECT_EQ(CheckXmlLinks(&doc.root), "") << testing::PrintToString(text);
    if (!ok) {
        EXPECT_EQ(doc.root.GetFirstChild(), nullptr);
        EXPECT_EQ(doc.root.GetFirstAttribute(), nullptr);
        EXPECT_EQ(doc.root.name, "seed");
        return false;
    }
    cXmlDocument again;
    again.ParseText(doc.SaveToText());
    EXPECT_EQ(CheckXmlLinks(&again.root), "");
    return true;
}

std::string RandomSoup(std::mt19937& rng)
{
    static const char* const fragments[] = {
        "<", ">", "/", "=", "\"", "'", " ", "\t", "\n", "\r", "a", "bb", "item", "<a>", "</a>", "<b/>",
        "<!--", "-->", "--", "-", "!--", "<?xml", "?>", "?xml", "&amp;", "&quot;", "&#xA;", "&#xD;", "&",
        "\xEF\xBB\xBF", "x=\"1\"", "</", "/>", "<<", ">>", "\"\"", "(any byte)",
    };
    const int count = static_cast<int>(sizeof fragments / sizeof fragments[0]);
    std::uniform_int_distribution<int> pick(0, count - 1);
    std::uniform_int_distribution<int> length(0, 40);
    std::uniform_int_distribution<int> byte(0, 255);
    std::string text;
    const int n = length(rng);
    for (int i = 0; i < n; ++i) {
        const int k = pick(rng);
        if (k == count - 1)
            text += static_cast<char>(byte(rng)); // any byte, zero included
        else
            text += fragments[k];
    }
    return text;
}

// Names the reader reads back as written.
std::string RandomName(std::mt19937& rng)
{
    static const char alphabet[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_.:-";
    std::uniform_int_distribution<int> length(1, 8);
    std::uniform_int_distribution<int> pick(0, sizeof alphabet - 2);
    std::string name;
    const int n = length(rng);
    for (int i = 0; i < n; ++i)
        name += alphabet[pick(rng)];
    if (name[0] == '-' || name[0] == '.')
        name[0] = 'n';
    return name;
}

// Attribute values survive any byte but a carriage return (which the writer drops).
std::string RandomValue(std::mt19937& rng)
{
    std::uniform_int_distribution<int> length(0, 12);
    std::uniform_int_distribution<int> byte(0, 255);
    std::uniform_int_distribution<int> special(0, 5);
    static const char* const specials[] = {"&amp;", "&", "\"", "\n", "&#xA;", "<"};
    std::string value;
    const int n = length(rng);
    for (int i = 0; i < n; ++i) {
        if (byte(rng) < 40) {
            value += specials[special(rng)];
        } else {
            char c = static_cast<char>(byte(rng));
            value += c == '\r' ? 'r' : c;
        }
    }
    return value;
}

// Element text survives when it has no "<", no line breaks and no blank or
// control byte at either end.
std::string RandomText(std::mt19937& rng)
{
    std::string text = RandomValue(rng);
    std::string clean;
    for (char c : text)
        if (c != '<' && c != '\n')
            clean += c;
    while (!clean.empty() && static_cast<unsigned char>(clean.front()) <= 32)
        clean.erase(clean.begin());
    while (!clean.empty() && static_cast<unsigned char>(clean.back()) <= 32)
        clean.pop_back();
    return clean;
}

void FillRandomTree(cXmlNode& node, std::mt19937& rng, int depth)
{
    std::uniform_int_distribution<int> small(0, 3);
    node.name = RandomName(rng);
    if (small(rng) == 0)
        node.value = RandomText(rng);
    const int attributes = small(rng);
    for (int i = 0; i < attributes; ++i)
        node.AddAttribute(RandomName(rng))->value = RandomValue(rng);
    if (depth < 5) {
        const int children = small(rng);
        for (int i = 0; i < children; ++i)
            FillRandomTree(*node.CreateChild("x"), rng, depth + 1);
    }
}

} // namespace

TEST(XmlRandom, FragmentSoupNeverBreaksTheReader)
{
    std::mt19937 rng(20240611);
    int parsed = 0, failed = 0;
    for (int i = 0; i < 50000 && !HasFailure(); ++i)
        (ParseAndCheck(RandomSoup(rng)) ? parsed : failed)++;
    // The soup reaches both outcomes often.
    EXPECT_GT(parsed, 5000);
    EXPECT_GT(failed, 5000);
}

TEST(XmlRandom, EveryTruncationOfARealDocument)
{
    const std::string text =
        "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!-- resources -->\n"
        "<resources>\n\t<resource name=\"font\" type=\"font\" a=\"1&amp;2&#xD;&#xA;\">\n"
        "\t\t<texture file=\"f.png\"/>\n\t\t<symbol code=\"65\" rect=\"0 0 8 8\"/>\n\t</resource>\n"
        "\t<text>A &amp; B &quot;q&quot;</text>\n</resources>\n";
    // A truncated document is not an error: what was read so far comes back.
    for (size_t n = 0; n <= text.size() && !HasFailure(); ++n) {
        EXPECT_TRUE(ParseAndCheck(text.substr(0, n))) << n;
    }
    cXmlDocument doc;
    ASSERT_TRUE(doc.ParseText(text));
    EXPECT_EQ(DumpXml(&doc.root), "resources{resource(name=font,type=font,a=1&2\n){texture(file=f.png);"
                                  "symbol(code=65,rect=0 0 8 8)};text\"A & B \"q\"\"}");
}

TEST(XmlRandom, RandomTreesSurviveWriterAndReader)
{
    std::mt19937 rng(7);
    for (int i = 0; i < 2000; ++i) {
        cXmlDocument doc("r");
        FillRandomTree(doc.root, rng, 0);
        const std::string text = doc.SaveToText();
        cXmlDocument back;
        ASSERT_TRUE(back.ParseText(text)) << testing::PrintToString(text);
        ASSERT_EQ(DumpXml(&back.root), DumpXml(&doc.root)) << testing::PrintToString(text);
        ASSERT_EQ(back.SaveToText(), text);
    }
}
