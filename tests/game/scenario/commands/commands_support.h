#pragma once
// The commands' bench: a real location (a scene of three clickable objects
// a, b, c and a scenario the test writes) on the CPU-only device with
// scripted input and a clock the test moves.

#include <string>

#include "engine/core/cXmlDocument.h"
#include "engine/scene/cSceneManager.h"
#include "game/scenario/cCommand.h"
#include "tests/game/location/location_support.h"

namespace commandstest {

using namespace locationtest;

// A location whose scenario the test hands over.
class Bench : public cLocationForm {
public:
    Bench() : cLocationForm("bench", nullptr) {}

    // The state "s" (current) with state, a state "t" that hides a, and
    // further states written whole.
    void Load(const std::string& state, const std::string& others = "")
    {
        cXmlDocument doc;
        ASSERT_TRUE(doc.ParseText("<scenario><state name=\"s\">" + state + "</state><state name=\"t\">"
                                  "<hide><item name=\"a\"/></hide></state>" + others + "</scenario>"));
        m_states.clear();
        ReadScenarioStates(doc.root, this, m_states);
        SetScenarioState("s");
        m_running = m_currentState;
    }
    void SetLens(bool on) { m_lensCursor = on; }
    // A close-up of this location shown over it.
    void Open(cLocationForm* sublocation)
    {
        m_openSublocation.Reset(sublocation);
        sublocation->Show();
    }
    bool WasClickUsed() const { return m_clickUsed; }
};

class Commands : public LocationBench {
protected:
    void WriteTestScenes() override
    {
        // Three clickable quads side by side; a plays the motion clips
        // "spin" (one second) and "swing" (looped).
        WriteExtra("bench.resource",
                   "<resources><resource name=\"bench\" type=\"scene_resource\">"
                   "<geometry name=\"a\" model=\"quad\" motion=\"fade\" tooltip=\"true\" local=\"1 0 0 0 1 0 0 0 1 0 0 50\">"
                   "<add_motion name=\"spin\" first=\"0\" last=\"1\" length=\"1\"/>"
                   "<add_motion name=\"swing\" first=\"0\" last=\"1\" length=\"1\" loop=\"true\"/></geometry>"
                   "<geometry name=\"b\" model=\"quad\" tooltip=\"true\" local=\"1 0 0 0 1 0 0 0 1 300 0 50\"/>"
                   "<geometry name=\"c\" model=\"quad\" tooltip=\"true\" local=\"1 0 0 0 1 0 0 0 1 600 0 50\"/>"
                   "</resource></resources>");
    }

    // The bench shown and working with this state "s".
    Bench* Start(const std::string& state, const std::string& others = "")
    {
        if (bench) {
            scene->DeleteLater(bench);
            Frame(0.0f);
        }
        bench = new Bench;
        bench->SetParent(scene->GetRoot(), false);
        // Shown before its scenario is given: only the frames step it (the
        // showing would take a step of its own).
        bench->Show();
        bench->Load(state, others);
        Frame(0.0f);
        a = bench->FindObject("a");
        b = bench->FindObject("b");
        c = bench->FindObject("c");
        return bench;
    }
    void Click(cObject* o)
    {
        float x, y;
        Centre(o, x, y);
        ClickAt(x, y);
    }

    Bench* bench = nullptr;
    cObject* a = nullptr;
    cObject* b = nullptr;
    cObject* c = nullptr;
};

inline std::string Items(std::initializer_list<const char*> names)
{
    std::string items;
    for (const char* n : names)
        items += std::string("<item name=\"") + n + "\"/>";
    return items;
}

}
