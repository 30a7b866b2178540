/*
 * Builds a tree of commands from XML, runs it a pass at a time and saves its position. LoadXml
 * creates the children through cCommandFactory and recurses into each. Step calls Run on the
 * waiting command, which descends through matching children until one waits or the pass ends.
 * SaveState and RestoreState walk the children in the same order, so a restored tree must have the
 * saved one's shape.
 */
#include "game/scenario/cCommand.h"

#include "engine/core/cLog.h"
#include "engine/core/cStream.h"
#include "engine/core/cXmlNode.h"
#include "game/core/cLocationInterface.h"
#include "game/scenario/cCommandFactory.h"

namespace {

// How deep the tree being read on this thread is.
thread_local int tReadDepth = 0;

} // namespace

cCommand::cCommand(cLocationInterface* owner) : m_owner(owner) {}

cCommand::~cCommand() = default;

void cCommand::ParseItem(const cXmlNode&) {}

std::string cCommand::Attribute(const cXmlNode& node, const char* name)
{
    const cXmlNode* attribute = node.FindAttribute(name);
    return attribute ? attribute->value : std::string();
}

bool cCommand::LoadXml(const cXmlNode& element)
{
    m_resultKey = Attribute(element, "result");
    // Checked after the result key is read: the state root is at depth 0, so 256 levels are read
    // whole and a command just below them keeps its key but gets no items or children.
    if (tReadDepth >= kMaxDepth) {
        LOG_ERROR("Scenario of '%s': commands nested deeper than %d are not read", m_owner ? m_owner->GetLocationName().c_str() : "",
                  kMaxDepth);
        return false;
    }
    ++tReadDepth;
    for (const cXmlNode* child = element.GetFirstChild(); child; child = child->GetNext()) {
        if (child->name == "item") {
            ParseItem(*child);
            continue;
        }
        cCommand* command = cCommandFactory::GetInstance()->Create(child->name, m_owner);
        if (!command)
            continue;
        m_children.emplace_back(command);
        command->LoadXml(*child);
    }
    --tReadDepth;
    return true;
}

int cCommand::Run(cCommand*& running)
{
    if (!m_started)
        Start();
    const int code = Update();
    if (code == kRunning) {
        // Start is skipped next frame; only Update is asked again until the wait ends.
        m_started = true;
        running = this;
        return kRunning;
    }
    m_started = false;
    if (code != kDone)
        return code;
    running = this;
    if (m_children.empty())
        return kEndOfPass;
    int outcome = kNotApplicable;
    for (const std::unique_ptr<cCommand>& child : m_children) {
        // With result "yes", a child keyed "no" is skipped; an empty result picks only children
        // with an empty key.
        if (child->m_resultKey != m_result)
            continue;
        OnChildRun();
        outcome = child->Run(running);
        if (outcome == kRunning)
            return kRunning;
        if (outcome != kNotApplicable)
            return kEndOfPass;
    }
    // Still kNotApplicable when no child matched or all declined, so the caller tries its next
    // child although this command was done.
    return outcome;
}

cCommand* cCommand::Step()
{
    cCommand* running = nullptr;
    const int code = Run(running);
    if (code == kRunning)
        return running ? running : this;
    return m_owner ? m_owner->GetScenarioState("") : nullptr;
}

void cCommand::ResetStarted()
{
    m_started = false;
    for (const std::unique_ptr<cCommand>& child : m_children)
        child->ResetStarted();
}

void cCommand::SaveState(cStream& stream)
{
    WriteString(stream, GetName());
    WriteUInt8(stream, m_owner && m_owner->GetRunning() == this ? 1 : 0);
    for (const std::unique_ptr<cCommand>& child : m_children)
        child->SaveState(stream);
}

bool cCommand::RestoreState(cStream& stream)
{
    std::string name;
    uint8_t running = 0;
    ReadString(stream, name);
    ReadUInt8(stream, running);
    if (stream.HasFailed() || name != GetName())
        return false;
    for (const std::unique_ptr<cCommand>& child : m_children)
        if (!child->RestoreState(stream))
            return false;
    // Set after the children, so a subtree that fails to read leaves this command unset.
    if (running && m_owner)
        m_owner->SetRunning(this);
    return true;
}

bool cCommand::Holds(const cCommand* command) const
{
    if (command == this)
        return true;
    for (const std::unique_ptr<cCommand>& child : m_children)
        if (child->Holds(command))
            return true;
    return false;
}

void cCommand::CollectHints(std::vector<cHintRecord>& out, bool oneObject)
{
    m_busy = true;
    for (const std::unique_ptr<cCommand>& child : m_children)
        child->CollectHints(out, oneObject);
    m_busy = false;
}

cStateDeclaration::cStateDeclaration(const cXmlNode& element, cLocationInterface* owner) : cCommand(owner)
{
    // Virtual calls made from here reach this class's ParseItem, which ignores items, but no
    // override of a further derived class.
    LoadXml(element);
}
