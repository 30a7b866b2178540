#pragma once
// Fakes shared by the object tree and scene manager tests: a visual and
// objects that write what happens to them into one event log, handlers made
// from lambdas, and translation matrices.

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/math/Math.h"
#include "engine/scene/cMotionPlayer.h"
#include "engine/scene/cObject.h"
#include "engine/scene/cVisual.h"

using EventLog = std::vector<std::string>;

class FnHandler : public cDelegate<cObject*> {
public:
    explicit FnHandler(std::function<void(cObject*)> f) : m_f(std::move(f)) {}
    uintptr_t GetTarget() const override { return reinterpret_cast<uintptr_t>(this); }
    uintptr_t GetFunction() const override { return 0; }
    void Invoke(cObject* object) override { m_f(object); }
    bool IsSameAs(const cDelegate& other) const override { return &other == this; }

private:
    std::function<void(cObject*)> m_f;
};

inline matrix Translation(float x, float y, float z)
{
    matrix m;
    const float t[3] = {x, y, z};
    MatrixTranslation(m, t);
    return m;
}

inline cObjectHandler Handler(std::function<void(cObject*)> f)
{
    return cObjectHandler(new FnHandler(std::move(f)));
}

// A visual with a box, a playing flag, and log lines for draws and updates.
class FakeVisual : public cVisual {
public:
    FakeVisual(cObject* owner, EventLog* log) : cVisual(owner), m_log(log) {}

    void SetBox(const cBoundingBox& box) { m_boundingBox = box; }
    bool playing = false;

    float GetLength() override { return 0; }
    float GetTime() override { return 0; }
    void Play(const std::string&) override { playing = true; }
    void SetLoop(const std::string&, bool) override {}
    void SetTime(float) override {}
    void SetPosition(float) override {}
    void Stop() override { playing = false; }
    bool IsPlaying() override { return playing; }
    bool IsPlayingNamed(const std::string&) override { return playing; }
    bool IsCurrent(const std::string&) override { return false; }
    const std::string& GetCurrentName() override { return m_name; }
    bool IsLooping() override { return false; }
    void Draw() override { Note("draw"); }
    void Update(float) override { Note("visual"); }
    void UpdateBounds() override {}
    void SetModel(const std::string& name) override { Note("model " + name); }
    void AddAnimation(const std::string&, float) override {}
    void SetTextureOffset(float, float) override {}

private:
    void Note(const std::string& what)
    {
        if (m_log)
            m_log->push_back(what + ":" + m_owner->GetName());
    }
    EventLog* m_log;
    std::string m_name;
};

// A motion player without a motion that logs its updates; its state is set
// directly.
class FakePlayer : public cMotionPlayer {
public:
    FakePlayer(EventLog* log, std::string owner)
        : cMotionPlayer(nullptr, cMotionHandle()), m_log(log), m_owner(std::move(owner))
    {
    }
    void SetState(const std::string& clip, bool playing)
    {
        m_currentName = clip;
        m_playing = playing;
    }
    void Update(float) override { m_log->push_back("motion:" + m_owner); }

private:
    EventLog* m_log;
    std::string m_owner;
};

// An object that logs its input, update and reset calls and runs optional
// hooks in them.
class LogObject : public cObject {
public:
    LogObject(const std::string& name, cObject* parent, EventLog* log) : cObject(name, parent), m_log(log) {}

    bool inputResult = false;
    std::function<void()> onInput;
    std::function<void()> onUpdate;

    void UpdatePickRay() override { m_log->push_back("pick:" + GetName()); }
    bool ProcessInput() override
    {
        m_log->push_back("input:" + GetName());
        if (onInput)
            onInput();
        return inputResult;
    }
    void ResetInput() override { m_log->push_back("reset:" + GetName()); }
    void Update(float dt) override
    {
        m_log->push_back("update:" + GetName());
        if (onUpdate)
            onUpdate();
        cObject::Update(dt);
    }

private:
    EventLog* m_log;
};

// Only the log lines that start with prefix.
inline EventLog Filter(const EventLog& log, const std::string& prefix)
{
    EventLog out;
    for (const std::string& line : log)
        if (line.rfind(prefix, 0) == 0)
            out.push_back(line);
    return out;
}
