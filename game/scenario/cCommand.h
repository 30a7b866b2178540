#pragma once
// A node of a location's scenario: every scenario command ("show", "click",
// "delay", ...) derives from cCommand, and the root of each named state is a
// cStateDeclaration. Once per frame the location steps its running command
// (Step), which runs that command and, when it is done, the first of its
// children whose result key equals its result; a command that waits holds
// the scenario there until it is done.
//
// Update answers one of four codes:
//   kRunning (0)       the command waits; the next frame resumes at it;
//   kDone (1)          done: its children are tried, in document order;
//   kNotApplicable (2) it did nothing now: the parent tries its next child;
//   kEndOfPass (3)     something was done: nothing more runs this frame.
// Children are alternatives, not a sequence: steps that follow one another
// are written nested. A done command without children ends the pass.
//
// The run position saves and restores in pre-order: each command's name (a
// u32 byte count and the bytes) and a byte, 1 for the location's running
// command; started flags are not saved, so a waiting command starts again.
//
// Commands are built on the thread that builds their location (which may be
// a loader thread) and are stepped, saved and restored on the main thread.

#include <memory>
#include <string>
#include <vector>

class cLocationInterface;
class cStream;
class cXmlNode;

// One thing the player can do now, as the hint walk finds it.
struct cHintRecord {
    // 1 pick up an item, 2 use an item (or an action), 3 open a sublocation,
    // 5 play a puzzle, 6 move the story to another state.
    int type = 0;
    // The scene object to point at; empty when none.
    std::string object;
    // The inventory item to use on it; empty when none.
    std::string item;
    float position[3] = {0.0f, 0.0f, 0.0f};
};

class cCommand {
public:
    static constexpr int kRunning = 0;
    static constexpr int kDone = 1;
    static constexpr int kNotApplicable = 2;
    static constexpr int kEndOfPass = 3;

    // Nesting a scenario file may have; deeper commands are not built (logged).
    static constexpr int kMaxDepth = 256;

    explicit cCommand(cLocationInterface* owner);
    cCommand(const cCommand&) = delete;
    cCommand& operator=(const cCommand&) = delete;

    // Entered: runs once whenever the command is reached while not started.
    virtual void Start() = 0;
    // Every visit, right after Start when that ran.
    virtual int Update() = 0;
    // One "item" child element of the command's element, while it is read.
    virtual void ParseItem(const cXmlNode& item);
    // Just before a matching child runs.
    virtual void OnChildRun() {}
    // The element name ("show", ...; "state_declaration" for a state root).
    virtual const char* GetName() const = 0;
    // Deletes the children.
    virtual ~cCommand();
    virtual void SaveState(cStream& stream);
    // The "result" attribute, the items and the child commands, in document
    // order; an element name the factory does not know is skipped with its
    // whole subtree.
    virtual bool LoadXml(const cXmlNode& element);
    // False when a name differs from the tree's or the bytes end early; the
    // command saved as running becomes the location's running command.
    virtual bool RestoreState(cStream& stream);
    // The command is this one or one of its subtree's.
    bool Holds(const cCommand* command) const;
    // Adds the hint records of the subtree; the base walks the children.
    virtual void CollectHints(std::vector<cHintRecord>& out, bool oneObject);

    // Runs this command and, when done, its matching children; running gets
    // the command to resume at when the answer is kRunning. Never kDone.
    int Run(cCommand*& running);
    // One frame of the scenario from this (the running) command: the command
    // to run next frame (the current state's root after a finished pass).
    cCommand* Step();
    // Clears the started flag of the subtree.
    void ResetStarted();

    cLocationInterface* GetOwner() const { return m_owner; }
    const std::string& GetResultKey() const { return m_resultKey; }
    const std::string& GetResult() const { return m_result; }
    bool IsStarted() const { return m_started; }
    bool IsBusy() const { return m_busy; }
    size_t GetChildCount() const { return m_children.size(); }
    cCommand* GetChild(size_t index) const { return index < m_children.size() ? m_children[index].get() : nullptr; }

    // An attribute's text; empty when absent.
    static std::string Attribute(const cXmlNode& node, const char* name);

protected:
    bool m_started = false;
    bool m_busy = false;
    std::string m_resultKey;
    std::string m_result;
    cLocationInterface* m_owner;
    std::vector<std::unique_ptr<cCommand>> m_children;
};

// The root of one scenario state: done at once, so its children (those
// without "result") are tried every pass until one applies.
class cStateDeclaration : public cCommand {
public:
    // Reads the state element's whole tree.
    cStateDeclaration(const cXmlNode& element, cLocationInterface* owner);

    void Start() override {}
    int Update() override { return kDone; }
    void ParseItem(const cXmlNode&) override {}
    const char* GetName() const override { return "state_declaration"; }
};
