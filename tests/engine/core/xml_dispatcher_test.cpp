// Routing elements to handlers by name.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/cXmlDispatcher.h"
#include "engine/core/cXmlDocument.h"

namespace {

// Records what it is given and counts live handler objects.
struct Recorder {
    // One entry per call, in call order, as "tag:element:n", with the last part empty if the
    // element has no n attribute.
    std::vector<std::string> calls;
    // Rises and falls with the handlers' constructors and destructors, so it shows when the
    // dispatcher lets go of one.
    int live = 0;
};

class RecordingHandler : public cDelegate<cXmlNode*> {
public:
    // Keeps a plain pointer, so the Recorder must outlive the handler. The tests declare it before
    // the dispatcher, which is then destroyed first.
    RecordingHandler(Recorder* recorder, std::string tag) : m_recorder(recorder), m_tag(std::move(tag)) { ++m_recorder->live; }
    ~RecordingHandler() override { --m_recorder->live; }
    uintptr_t GetTarget() const override { return reinterpret_cast<uintptr_t>(this); }
    uintptr_t GetFunction() const override { return 0; }
    // Two handlers are the same only if they are one object, even when their tags match.
    bool IsSameAs(const cDelegate& other) const override { return &other == this; }
    void Invoke(cXmlNode* node) override
    {
        m_recorder->calls.push_back(m_tag + ":" + node->name + ":" + XmlGetAttribute(node, "n", ""));
    }

private:
    Recorder* m_recorder;
    std::string m_tag;
};

// The returned Handler owns the new object; nothing else here deletes it.
cXmlDispatcher::Handler MakeHandler(Recorder* recorder, const std::string& tag)
{
    return cXmlDispatcher::Handler(new RecordingHandler(recorder, tag));
}

} // namespace

TEST(XmlDispatcher, DispatchesTheTopLevelChildrenInOrder)
{
    cXmlDocument doc;
    ASSERT_TRUE(doc.ParseText("<resources><resource n=\"1\"><resource n=\"inner\"/></resource>"
                              "<comment/><resource n=\"2\"/></resources>"));
    Recorder recorder;
    cXmlDispatcher dispatcher;
    dispatcher.Register("resource", MakeHandler(&recorder, "r"));
    // Registered only to prove that the top-level element is not dispatched; a "top" entry in the
    // calls would fail the test.
    dispatcher.Register("resources", MakeHandler(&recorder, "top"));
    dispatcher.DispatchDocument(doc);
    // Flat: neither the top-level element nor the nested element is dispatched.
    EXPECT_EQ(recorder.calls, (std::vector<std::string>{"r:resource:1", "r:resource:2"}));
}

TEST(XmlDispatcher, RegisteringAgainReleasesTheFirstHandler)
{
    cXmlDocument doc;
    ASSERT_TRUE(doc.ParseText("<r><resource n=\"1\"/></r>"));
    Recorder recorder;
    {
        cXmlDispatcher dispatcher;
        dispatcher.Register("resource", MakeHandler(&recorder, "first"));
        EXPECT_EQ(recorder.live, 1);
        dispatcher.Register("resource", MakeHandler(&recorder, "second"));
        // Still 1, so the first handler is released during the second Register and not when the
        // dispatcher goes.
        EXPECT_EQ(recorder.live, 1);
        dispatcher.DispatchDocument(doc);
        EXPECT_EQ(recorder.calls, (std::vector<std::string>{"second:resource:1"}));
    }
    // Leaving the block destroyed the dispatcher, and with it the last handler.
    EXPECT_EQ(recorder.live, 0);
}

TEST(XmlDispatcher, NullAndEmptyAndUnknownAreSkipped)
{
    cXmlDocument doc;
    ASSERT_TRUE(doc.ParseText("<r><a n=\"1\"/><b n=\"2\"/><c n=\"3\"/></r>"));
    Recorder recorder;
    cXmlDispatcher dispatcher;
    // An empty Handler under a known name must act like no handler, so element "a" is skipped and
    // not called through null.
    dispatcher.Register("a", cXmlDispatcher::Handler());
    dispatcher.Register("c", MakeHandler(&recorder, "c"));
    dispatcher.DispatchSiblings(nullptr);
    dispatcher.Dispatch(nullptr);
    EXPECT_TRUE(recorder.calls.empty());
    dispatcher.DispatchSiblings(doc.root.GetFirstChild());
    EXPECT_EQ(recorder.calls, (std::vector<std::string>{"c:c:3"}));

    // Siblings from the middle on.
    recorder.calls.clear();
    dispatcher.Register("b", MakeHandler(&recorder, "b"));
    // Starts at the node it is given and runs to the last sibling, so "a" is not visited.
    dispatcher.DispatchSiblings(doc.root.GetFirstChild()->GetNext());
    EXPECT_EQ(recorder.calls, (std::vector<std::string>{"b:b:2", "c:c:3"}));
}

namespace {

// A handler that replaces its own registration while it runs and then still
// uses its own members.
class SelfReplacingHandler : public cDelegate<cXmlNode*> {
public:
    // The dispatcher pointer does not own anything; the dispatcher owns this handler, directly or
    // through its Handler.
    SelfReplacingHandler(cXmlDispatcher* dispatcher, Recorder* recorder) : m_dispatcher(dispatcher), m_recorder(recorder)
    {
        ++m_recorder->live;
    }
    ~SelfReplacingHandler() override { --m_recorder->live; }
    uintptr_t GetTarget() const override { return reinterpret_cast<uintptr_t>(this); }
    uintptr_t GetFunction() const override { return 0; }
    bool IsSameAs(const cDelegate& other) const override { return &other == this; }
    void Invoke(cXmlNode* node) override
    {
        // This takes the running handler out of the dispatcher. The next line still reads
        // m_recorder, so the dispatcher has to keep the old handler alive until Invoke returns.
        m_dispatcher->Register(node->name, MakeHandler(m_recorder, "next"));
        m_recorder->calls.push_back("self:" + node->name + ":" + std::to_string(m_recorder->live));
    }

private:
    cXmlDispatcher* m_dispatcher;
    Recorder* m_recorder;
};

} // namespace

TEST(XmlDispatcher, HandlerReplacingItselfStaysAliveForItsCall)
{
    cXmlDocument doc;
    // The two results end in 2 for different reasons: in "self:x:2" it is the number of live
    // handlers, in "next:x:2" the n attribute of the second element.
    ASSERT_TRUE(doc.ParseText("<r><x n=\"1\"/><x n=\"2\"/></r>"));
    Recorder recorder;
    cXmlDispatcher dispatcher;
    dispatcher.Register("x", cXmlDispatcher::Handler(new SelfReplacingHandler(&dispatcher, &recorder)));
    dispatcher.DispatchDocument(doc);
    // During its call both the old and the new handler live; the old one
    // goes when its call returns, and the second element reaches the new one.
    EXPECT_EQ(recorder.calls, (std::vector<std::string>{"self:x:2", "next:x:2"}));
    EXPECT_EQ(recorder.live, 1);
}

namespace {

// Global because a plain function has no object in which to keep its count.
int g_functionCalls = 0;
void CountElement(cXmlNode*) { ++g_functionCalls; }

} // namespace

TEST(XmlDispatcher, WorksWithTheEngineDelegates)
{
    cXmlDocument doc;
    ASSERT_TRUE(doc.ParseText("<r><f/><f/><g/></r>"));
    cXmlDispatcher dispatcher;
    dispatcher.Register("f", MakeDelegate(&CountElement));
    // Reset right before dispatching, so calls counted in an earlier run of the test do not add
    // up.
    g_functionCalls = 0;
    dispatcher.DispatchDocument(doc);
    // Two "f" elements are counted; "g" has no handler and is passed over.
    EXPECT_EQ(g_functionCalls, 2);
}
