// The XML tree: list links, lookups on "\" paths, edits, and deletion of
// very large trees.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/cXmlNode.h"
#include "xml_support.h"

namespace {

// Follows only the forward links from the first child, so it proves order and membership. Parent
// and previous links need CheckXmlLinks, which is why the tests use both.
std::vector<std::string> ChildNames(const cXmlNode& node)
{
    std::vector<std::string> names;
    for (const cXmlNode* c = node.GetFirstChild(); c; c = c->GetNext())
        names.push_back(c->name);
    return names;
}

// Counts live instances through a derived destructor.
struct CountedNode : cXmlNode {
    // The counter belongs to the test and must outlive the node, because the destructor writes
    // through the same pointer.
    explicit CountedNode(const std::string& n, int* live) : cXmlNode(n), m_live(live) { ++*m_live; }
    // Runs when the tree deletes the node through a cXmlNode pointer, so a subtree that is dropped
    // without being destroyed leaves the count above zero.
    ~CountedNode() override { --*m_live; }
    int* m_live;
};

} // namespace

TEST(XmlNode, AddChildAppendsInOrderAndMovesFromOldParent)
{
    // The parents live on the stack and delete whatever children they hold at the end, so x, y and
    // z need no delete here, whichever parent they end up in.
    cXmlNode a("a"), b("b");
    cXmlNode* x = new cXmlNode("x");
    cXmlNode* y = new cXmlNode("y");
    cXmlNode* z = new cXmlNode("z");
    EXPECT_TRUE(a.AddChild(x));
    EXPECT_TRUE(a.AddChild(y));
    EXPECT_TRUE(a.AddChild(z));
    EXPECT_EQ(ChildNames(a), (std::vector<std::string>{"x", "y", "z"}));

    // Moving the middle child keeps both lists linked both ways.
    EXPECT_TRUE(b.AddChild(y));
    EXPECT_EQ(ChildNames(a), (std::vector<std::string>{"x", "z"}));
    EXPECT_EQ(ChildNames(b), (std::vector<std::string>{"y"}));
    EXPECT_EQ(y->GetParent(), &b);
    // ChildNames walks forward only and would miss a stale back link from z to the moved y.
    EXPECT_EQ(z->GetPrevious(), x);
    EXPECT_EQ(CheckXmlLinks(&a), "");
    EXPECT_EQ(CheckXmlLinks(&b), "");

    // Moving within the same parent puts it at the end.
    EXPECT_TRUE(a.AddChild(x));
    // x was first and z second. Adding x again unlinks it before appending, so the list becomes z,
    // x with no second entry for x.
    EXPECT_EQ(ChildNames(a), (std::vector<std::string>{"z", "x"}));
    EXPECT_EQ(CheckXmlLinks(&a), "");
}

TEST(XmlNode, AddChildRefusesCycles)
{
    cXmlNode root("root");
    cXmlNode* child = root.CreateChild("child");
    cXmlNode* grandChild = child->CreateChild("grand");
    // A node under itself, a parent under its own child, and null are all refused by returning
    // false. Either of the first two would close a ring, and a walk over the tree would not end.
    EXPECT_FALSE(root.AddChild(&root));
    EXPECT_FALSE(grandChild->AddChild(child));
    EXPECT_FALSE(root.AddChild(nullptr));
    // A refused call must leave the tree as it was, so child still sits under root with its own
    // child.
    EXPECT_EQ(DumpXml(&root), "root{child{grand}}");
}

TEST(XmlNode, AttributesKeepOrderDuplicatesAndExactNames)
{
    cXmlNode node("n");
    node.AddAttribute("name")->value = "first";
    node.AddAttribute("Name")->value = "capital";
    node.AddAttribute("name")->value = "second";
    // Adding a name that is already present makes another attribute instead of reusing the first
    // one.
    EXPECT_EQ(DumpXml(&node), "n(name=first,Name=capital,name=second)");
    // With two attributes called "name", the lookup returns the one added first.
    EXPECT_EQ(node.FindAttribute("name")->value, "first");
    EXPECT_EQ(node.FindAttribute("Name")->value, "capital");
    // Names compare with case and over their whole length, so neither "NAME" nor the prefix "nam"
    // matches.
    EXPECT_EQ(node.FindAttribute("NAME"), nullptr);
    EXPECT_EQ(node.FindAttribute("nam"), nullptr);
    EXPECT_EQ(node.GetFirstChild(), nullptr);
    EXPECT_EQ(CheckXmlLinks(&node), "");
}

TEST(XmlNode, GetAttributeWithDefault)
{
    cXmlNode node("n");
    node.AddAttribute("id")->value = "video.x";
    node.AddAttribute("empty");
    // The default stands in for an absent attribute or a null node, but not for an attribute that
    // exists with an empty value: "empty" gives "", not "fallback".
    struct Case {
        const cXmlNode* node;
        const char* name;
        const char* expected;
    } cases[] = {
        {&node, "id", "video.x"},
        {&node, "empty", ""},
        {&node, "ID", "fallback"},
        {&node, "missing", "fallback"},
        {nullptr, "id", "fallback"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(XmlGetAttribute(c.node, c.name, "fallback"), c.expected) << c.name;
}

TEST(XmlNode, FindChildPaths)
{
    cXmlNode root("root");
    // An empty path means the first child, so a node without children gives null. The first case
    // below repeats the lookup once children exist.
    EXPECT_EQ(root.FindChild(""), nullptr);

    // The tree becomes root{a;a{b{c}};d}, with the deeper branch deliberately under the second
    // "a".
    cXmlNode* a1 = root.CreateChild("a");
    cXmlNode* a2 = root.CreateChild("a");
    cXmlNode* b = a2->CreateChild("b");
    cXmlNode* c = b->CreateChild("c");
    cXmlNode* d = root.CreateChild("d");

    // A trailing separator adds no step: "d\" finds d itself although d has no children, while
    // "d\x" looks for a child and finds none.
    struct Case {
        const char* path;
        const cXmlNode* expected;
    } cases[] = {
        {"", a1},
        {"a", a1},
        {"d", d},
        // Only the second "a" holds a "b": the search does not go back.
        {"a\\b", nullptr},
        {"a\\b\\c", nullptr},
        {"x", nullptr},
        {"A", nullptr},
        {"d\\", d},
        {"d\\x", nullptr},
    };
    for (const Case& k : cases)
        EXPECT_EQ(root.FindChild(k.path), k.expected) << k.path;

    // Found when the first "a" goes.
    delete a1;
    // With a1 unlinked by its destructor, a2 is now the first "a", so the path that failed above
    // resolves.
    EXPECT_EQ(root.FindChild("a\\b\\c"), c);
    EXPECT_EQ(root.FindChild("a\\b"), b);
}

TEST(XmlNode, CreateChildSharesIntermediatesAndAlwaysAddsTheLast)
{
    cXmlNode root("config");
    // A path of one part is all last part, so each call adds a new node even though the name
    // exists.
    cXmlNode* i1 = root.CreateChild("item");
    cXmlNode* i2 = root.CreateChild("item");
    cXmlNode* i3 = root.CreateChild("item");
    EXPECT_NE(i1, i2);
    EXPECT_NE(i2, i3);
    EXPECT_EQ(ChildNames(root), (std::vector<std::string>{"item", "item", "item"}));

    cXmlNode other("r");
    cXmlNode* b1 = other.CreateChild("a\\b");
    // The second call reuses the "a" made by the first and adds only another "b", which gives
    // a{b;b} and one shared parent.
    cXmlNode* b2 = other.CreateChild("a\\b");
    EXPECT_NE(b1, b2);
    EXPECT_EQ(DumpXml(&other), "r{a{b;b}}");
    EXPECT_EQ(b1->GetParent(), b2->GetParent());

    other.CreateChild("a\\c\\d");
    EXPECT_EQ(DumpXml(&other), "r{a{b;b;c{d}}}");
    EXPECT_EQ(CheckXmlLinks(&other), "");
}

TEST(XmlNode, ClearKeepsNameAndValue)
{
    int live = 0;
    cXmlNode node("keep");
    node.value = "text";
    cXmlNode* child = new CountedNode("c", &live);
    node.AddChild(child);
    // Placed one level down, so the count shows that Clear destroys whole subtrees and not just
    // direct children.
    child->AddChild(new CountedNode("g", &live));
    node.AddAttribute("x");
    ASSERT_EQ(live, 2);
    node.Clear();
    EXPECT_EQ(live, 0);
    EXPECT_EQ(DumpXml(&node), "keep\"text\"");
    node.CreateChild("again");
    EXPECT_EQ(DumpXml(&node), "keep\"text\"{again}");
}

TEST(XmlNode, DeletingALinkedNodeUnlinksIt)
{
    // Each position of a three-element list, for children and attributes.
    for (int which = 0; which < 3; ++which) {
        cXmlNode parent("p");
        cXmlNode* children[3];
        cXmlNode* attributes[3];
        for (int i = 0; i < 3; ++i) {
            children[i] = parent.CreateChild(std::string(1, char('a' + i)));
            attributes[i] = parent.AddAttribute(std::string(1, char('x' + i)));
        }
        delete children[which];
        delete attributes[which];
        EXPECT_EQ(CheckXmlLinks(&parent), "") << which;
        // Indexed by the deleted position: for which = 0, a and x go, leaving b, c and y, z.
        const char* expected[] = {"p(y=,z=){b;c}", "p(x=,z=){a;c}", "p(x=,y=){a;b}"};
        EXPECT_EQ(DumpXml(&parent), expected[which]);
        // Appending after deleting the last one still links correctly.
        parent.CreateChild("n");
        parent.AddAttribute("w");
        EXPECT_EQ(CheckXmlLinks(&parent), "") << which;
    }
}

TEST(XmlNode, SwapExchangesContentsAndReparents)
{
    cXmlNode holder("holder");
    cXmlNode* left = holder.CreateChild("left");
    left->value = "L";
    left->AddAttribute("la")->value = "1";
    left->CreateChild("lc");
    cXmlNode* right = holder.CreateChild("right");
    right->CreateChild("rc1");
    right->CreateChild("rc2");

    EXPECT_TRUE(left->Swap(*right));
    // Names and contents move; the two nodes stay in their places.
    EXPECT_EQ(DumpXml(&holder), "holder{right{rc1;rc2};left(la=1)\"L\"{lc}}");
    // Only contents were exchanged, so the pointer left still names the first place in the list,
    // although that node is now called "right".
    EXPECT_EQ(holder.GetFirstChild(), left);
    EXPECT_EQ(CheckXmlLinks(&holder), "");

    // Not with an ancestor or a descendant.
    cXmlNode* rc1 = left->GetFirstChild();
    // After the swap rc1 hangs under left. Exchanging contents with an ancestor would put a node
    // inside its own subtree, so both directions are refused.
    EXPECT_FALSE(left->Swap(*rc1));
    EXPECT_FALSE(rc1->Swap(holder));
    EXPECT_EQ(CheckXmlLinks(&holder), "");
}

TEST(XmlNode, DeletesVeryDeepAndVeryWideTreesWithoutRecursion)
{
    // Deep enough that a recursive destructor would overflow the stack.
    int live = 0;
    {
        cXmlNode root("deep");
        cXmlNode* node = &root;
        for (int i = 0; i < 300000; ++i) {
            cXmlNode* child = new CountedNode("d", &live);
            node->AddChild(child);
            node->AddAttribute("a")->value = "v";
            node = child;
        }
        // CheckXmlLinks walks with a loop and can handle this depth. DumpXml calls itself for each
        // level, so it is not used here.
        EXPECT_EQ(CheckXmlLinks(&root), "");
    }
    EXPECT_EQ(live, 0);
    {
        cXmlNode root("wide");
        for (int i = 0; i < 300000; ++i)
            root.AddChild(new CountedNode("w", &live));
        EXPECT_EQ(live, 300000);
    }
    EXPECT_EQ(live, 0);
}

TEST(XmlNode, GetWideAttributeDecodesUtf8)
{
    cXmlNode node("phrase");
    node.AddAttribute("text")->value = "\xD0\x9F\xD1\x80";
    node.AddAttribute("euro")->value = "\xE2\x82\xAC 5";
    // The literal is split because B is a hex digit and would otherwise be taken into the \x80
    // escape. The lone continuation byte decodes to U+FFFD and the B after it is kept.
    node.AddAttribute("broken")->value = "A\x80" "B";
    node.AddAttribute("empty");
    struct Case {
        const char* name;
        std::u16string expected;
    } cases[] = {
        {"text", u"\u041F\u0440"},
        {"euro", u"\u20AC 5"},
        {"broken", u"A\uFFFDB"},
        {"empty", u""},
        {"missing", u"default"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(XmlGetAttributeW(&node, c.name, u"default"), c.expected) << c.name;
    EXPECT_EQ(XmlGetAttributeW(nullptr, "text", u"none"), u"none");
}
