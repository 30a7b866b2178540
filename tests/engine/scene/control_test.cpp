// The animation and motion controls over a subtree: one tree with a visible
// child, a hidden child and a visible child under the hidden one, and a table
// of every query with its answer, so each operation's rule (visible children
// only or all, the first true or every child, maxima) is checked side by
// side; then the commands, which reach hidden subtrees too.
#include <gtest/gtest.h>

#include <functional>

#include "engine/scene/cMotionPlayer.h"
#include "engine/scene/cObject.h"
#include "engine/scene/cVisual.h"
#include "motion_test_support.h"

namespace {

using namespace motiontest;

// A visual whose animation state is set by the test; it counts the
// questions it is asked and notes the commands it gets.
class ScriptVisual : public cVisual {
public:
    explicit ScriptVisual(cObject* owner) : cVisual(owner) {}

    // This text answers every name question. SetLoop and Play below leave it alone, so the state
    // given by the test holds until the test changes it.
    std::string current;
    bool playing = false;
    bool looping = false;
    float length = 0;
    float time = 0;
    // No test sets a position of -1, so a visual that still reads -1 was not reached by any
    // position command.
    float position = -1;
    // Only IsPlayingNamed raises this count, and it never goes back to 0, so expected values add
    // up across the queries of one test.
    int askedNamed = 0;
    std::vector<std::string> commands;

    float GetLength() override { return length; }
    float GetTime() override { return time; }
    // Notes the command without touching current or playing. After Play("appear") the tree still
    // has "walk" and "idle" as current names, and the later steps that filter by name depend on
    // that.
    void Play(const std::string& name) override { commands.push_back("play " + name); }
    void SetLoop(const std::string& name, bool loop) override
    {
        commands.push_back("loop " + name + (loop ? " on" : " off"));
    }
    void SetTime(float t) override { time = t; }
    void SetPosition(float fraction) override { position = fraction; }
    void Stop() override
    {
        // Clears the flag as well as noting the command, so a playing query asked after a stop
        // sees the change.
        playing = false;
        commands.push_back("stop");
    }
    bool IsPlaying() override { return playing; }
    bool IsPlayingNamed(const std::string& name) override
    {
        ++askedNamed;
        // Needs both the flag and the name. The stopped visual of deep, with "walk" current,
        // answers false here but true from IsCurrent.
        return playing && current == name;
    }
    bool IsCurrent(const std::string& name) override { return current == name; }
    const std::string& GetCurrentName() override { return current; }
    bool IsLooping() override { return looping; }
    void Draw() override {}
    void Update(float) override {}
    void UpdateBounds() override {}
    void SetModel(const std::string&) override {}
    void AddAnimation(const std::string&, float) override {}
    void SetTextureOffset(float, float) override {}
};

// root
//  +- shown   visible: plays "walk" (length 1.5, at 0.4), not looping
//  +- hidden  hidden:  plays "idle" (length 2, at 0.9), looping
//      +- deep  visible: current "walk" (length 2, at 1.2), stopped
struct Tree {
    // Root is a plain member and the rest come from new, because a parent deletes its children
    // when it is destroyed. The member order matters: each object is built after the parent it
    // names.
    cObject root{"root", nullptr};
    cObject* shown = new cObject("shown", &root);
    cObject* hidden = new cObject("hidden", &root);
    cObject* deep = new cObject("deep", hidden);
};

struct AnimationTree : Tree {
    // Hands the new visual to the object and returns the pointer only so that the test can script
    // it and look at it. The test does not delete it.
    ScriptVisual* Visual(cObject* o)
    {
        auto* v = new ScriptVisual(o);
        o->SetVisual(v);
        return v;
    }
    // These initialisers run after the Tree base is built and before the constructor body, so the
    // three objects exist here and the body can already fill in the visuals.
    ScriptVisual* vs = Visual(shown);
    ScriptVisual* vh = Visual(hidden);
    ScriptVisual* vd = Visual(deep);
    AnimationTree()
    {
        Set(vs, "walk", true, false, 1.5f, 0.4f);
        Set(vh, "idle", true, true, 2.0f, 0.9f);
        Set(vd, "walk", false, false, 2.0f, 1.2f);
        // Only the flag of hidden changes. Deep keeps its own visible flag and is out of reach for
        // visible-only queries purely because its parent is skipped.
        hidden->SetVisible(false);
    }
    // Static, so that a test with its own small tree can script visuals with it too.
    static ScriptVisual& Set(ScriptVisual* v, const char* name, bool playing, bool looping, float length, float time)
    {
        v->current = name;
        v->playing = playing;
        v->looping = looping;
        v->length = length;
        v->time = time;
        return *v;
    }
};

// One row of a query table. Answers of type bool are turned into 0 or 1, so yes/no questions,
// lengths and times share one float column.
struct Query {
    const char* what;
    std::function<float(cObject&)> ask;
    float expected;
};

TEST(AnimationControl, QueryTable)
{
    using A = cAnimationControl;
    // Turns a question to a control into a question to an object. The control is fetched when the
    // row is asked, not when the table is built, which is why the table can stand before the tree
    // it is used on.
    auto q = [](auto f) { return [f](cObject& o) { return float(f(o.GetAnimationControl())); }; };
    // The two playing queries take maxima over playing visuals, hidden or not: the length is
    // max(1.5, 2.0) = 2.0 and the time is max(0.4, 0.9) = 0.9. Deep's time of 1.2 is left out
    // because it is stopped.
    const Query table[] = {
        {"IsAnyPlaying: the visible child plays", q([](A& c) { return c.IsAnyPlaying(); }), 1},
        {"IsPlaying(walk): the visible child", q([](A& c) { return c.IsPlaying("walk"); }), 1},
        {"IsPlaying(idle): only the hidden child", q([](A& c) { return c.IsPlaying("idle"); }), 0},
        {"IsLooping(idle): only the hidden child", q([](A& c) { return c.IsLooping("idle"); }), 0},
        {"IsLooping(walk): plays but does not loop", q([](A& c) { return c.IsLooping("walk"); }), 0},
        {"GetPlayingLength: the hidden child's counts", q([](A& c) { return c.GetPlayingLength(); }), 2.0f},
        {"GetPlayingTime: the hidden child's counts", q([](A& c) { return c.GetPlayingTime(); }), 0.9f},
        {"GetLength(walk): 1.5 and 2.0 (stopped, under hidden) give 2.0",
         q([](A& c) { return c.GetLength("walk"); }), 2.0f},
        {"GetLength(idle)", q([](A& c) { return c.GetLength("idle"); }), 2.0f},
        {"GetLength(none)", q([](A& c) { return c.GetLength("none"); }), 0.0f},
    };
    AnimationTree t;
    for (const Query& row : table)
        EXPECT_FLOAT_EQ(row.ask(t.root), row.expected) << row.what;

    // With the visible child stopped only the hidden one plays: not "any
    // playing", yet its length is the playing length.
    t.vs->playing = false;
    // Root has no visual of its own, shown is stopped, and the walk does not enter hidden, so
    // nothing is left that could answer true.
    EXPECT_FALSE(t.root.GetAnimationControl().IsAnyPlaying());
    EXPECT_FALSE(t.root.IsAnimating());
    EXPECT_FLOAT_EQ(t.root.GetAnimationControl().GetPlayingLength(), 2.0f);
    // The visited object's own visual counts whatever its own flag.
    EXPECT_TRUE(t.hidden->GetAnimationControl().IsAnyPlaying());
    // The same question put to root gave false in the table. Here hidden is the starting object,
    // so its flag is not tested.
    EXPECT_TRUE(t.hidden->GetAnimationControl().IsLooping("idle"));
}

TEST(AnimationControl, IsPlayingStopsAtTheFirstTrueIsLoopingAsksEveryChild)
{
    // Both children are visible and play a looping "walk", so each could answer true alone. The
    // counters then tell how far each query went.
    cObject root("root", nullptr);
    ScriptVisual* v[2];
    for (int i = 0; i < 2; ++i) {
        cObject* child = new cObject("c" + std::to_string(i), &root);
        v[i] = new ScriptVisual(child);
        child->SetVisual(v[i]);
        AnimationTree::Set(v[i], "walk", true, true, 1, 0);
    }
    EXPECT_TRUE(root.GetAnimationControl().IsPlaying("walk"));
    // The first child answers true and the second is never asked: counts 1 and 0.
    EXPECT_EQ(v[0]->askedNamed, 1);
    EXPECT_EQ(v[1]->askedNamed, 0);
    EXPECT_TRUE(root.GetAnimationControl().IsLooping("walk"));
    // The counts carry on from the query before. IsLooping asks each child once more although the
    // first already answers true: 1 + 1 = 2 and 0 + 1 = 1.
    EXPECT_EQ(v[0]->askedNamed, 2);
    EXPECT_EQ(v[1]->askedNamed, 1);
}

TEST(AnimationControl, CommandsReachHiddenDescendants)
{
    AnimationTree t;
    // Deep is two levels down and under a hidden parent, so finding the command there shows that
    // neither depth nor visibility limits it.
    t.root.GetAnimationControl().Play("appear");
    for (ScriptVisual* v : {t.vs, t.vh, t.vd})
        EXPECT_EQ(v->commands, (std::vector<std::string>{"play appear"}));

    t.root.GetAnimationControl().SetLoop("idle", false);
    // Deep has "walk" current and still gets the loop command for "idle": SetLoop is passed on
    // whatever is current, unlike Stop(name) below.
    EXPECT_EQ(t.vd->commands.back(), "loop idle off");

    // Stop(name) stops the visuals whose current animation has that name.
    t.vd->playing = true;
    // Deep was set playing just before, otherwise its flag would be false with or without this
    // command.
    t.root.GetAnimationControl().Stop("walk");
    EXPECT_FALSE(t.vs->playing);
    EXPECT_FALSE(t.vd->playing);
    EXPECT_TRUE(t.vh->playing) << "another animation plays on";

    // Filtered by the current name: only hidden has "idle", so shown keeps its initial -1.
    // SetPosition below has no filter and reaches all three.
    t.root.GetAnimationControl().SetPositionOf("idle", 0.5f);
    EXPECT_FLOAT_EQ(t.vh->position, 0.5f);
    EXPECT_FLOAT_EQ(t.vs->position, -1.0f);
    t.root.GetAnimationControl().SetPosition(0.25f);
    for (ScriptVisual* v : {t.vs, t.vh, t.vd})
        EXPECT_FLOAT_EQ(v->position, 0.25f);

    t.root.GetAnimationControl().StopAll();
    EXPECT_FALSE(t.vh->playing);
    // With nothing playing the maximum is taken over no visuals and comes out as 0.
    EXPECT_FLOAT_EQ(t.root.GetAnimationControl().GetPlayingLength(), 0.0f);
}

// The same tree with motion players of one motion (keys 0, 1, 2).
class MotionControlTest : public MotionTest {
protected:
    void SetUp() override
    {
        // The motion has to be registered before SetMotion looks it up by name, or the players
        // would have no keys to move along.
        Add("m", Slide(3));
        t = std::make_unique<Tree>();
        for (cObject* o : {t->shown, t->hidden, t->deep}) {
            o->GetMotionControl().SetMotion("m");
            o->GetMotionControl().GetPlayer()->AddClips(
                {{"walk", 0, 2, 1.5f, "", false}, {"idle", 0, 2, 2.0f, "", true}});
        }
        Player(t->deep)->SetLoop("walk", false);
        // Adding a clip under a name the player already has replaces it. Deep's "walk" becomes 2.0
        // long while shown and hidden keep 1.5, which gives the length query two different values
        // to choose from.
        Player(t->deep)->AddClip("walk", {0, 2, 2.0f, false});
        Player(t->shown)->Play("walk");
        // The times reached here and below, 0.4, 0.9 and 1.2, are the ones AnimationTree uses, so
        // the two query tables can be compared row by row.
        Player(t->shown)->Update(0.4f);
        Player(t->hidden)->Play("idle");
        Player(t->hidden)->Update(0.9f);
        Player(t->deep)->Play("walk");
        Player(t->deep)->Stop();
        // Comes after Play, which starts the clip at 0, and after Stop. SetTime moves the time
        // without setting the player going again.
        Player(t->deep)->SetTime(1.2f);
        t->hidden->SetVisible(false);
    }
    void TearDown() override
    {
        // The objects and their players go first, while the motion and the singletons still exist.
        // The base TearDown removes those.
        t.reset();
        MotionTest::TearDown();
    }
    static cMotionPlayer* Player(cObject* o) { return o->GetMotionControl().GetPlayer(); }

    // Held by pointer so that TearDown can destroy the tree at a chosen moment instead of leaving
    // it to the fixture's destructor.
    std::unique_ptr<Tree> t;
};

TEST_F(MotionControlTest, QueryTable)
{
    using M = cMotionControl;
    auto q = [](auto f) { return [f](cObject& o) { return float(f(o.GetMotionControl())); }; };
    // GetTime(name) counts stopped players too: max(0.4, 1.2) = 1.2 for "walk". GetPlayingTime
    // leaves deep out and gives max(0.4, 0.9) = 0.9.
    const Query table[] = {
        {"IsAnyPlaying: the visible child plays", q([](M& c) { return c.IsAnyPlaying(); }), 1},
        {"IsPlaying(walk)", q([](M& c) { return c.IsPlaying("walk"); }), 1},
        {"IsPlaying(idle): only the hidden child", q([](M& c) { return c.IsPlaying("idle"); }), 0},
        {"IsLooping(idle): only the hidden child", q([](M& c) { return c.IsLooping("idle"); }), 0},
        {"IsLooping(walk): not looping", q([](M& c) { return c.IsLooping("walk"); }), 0},
        {"IsCurrent(idle): every child counts", q([](M& c) { return c.IsCurrent("idle"); }), 1},
        {"IsCurrent(none)", q([](M& c) { return c.IsCurrent("none"); }), 0},
        {"GetPlayingLength: the hidden child's counts", q([](M& c) { return c.GetPlayingLength(); }), 2.0f},
        {"GetPlayingTime: the hidden child's counts", q([](M& c) { return c.GetPlayingTime(); }), 0.9f},
        {"GetLength(walk): clips of 1.5 and 2.0 give 2.0", q([](M& c) { return c.GetLength("walk"); }), 2.0f},
        {"GetLength(none)", q([](M& c) { return c.GetLength("none"); }), 0.0f},
        {"GetTime(walk): the stopped deep player's 1.2 beats 0.4", q([](M& c) { return c.GetTime("walk"); }), 1.2f},
        {"GetTime(idle)", q([](M& c) { return c.GetTime("idle"); }), 0.9f},
    };
    for (const Query& row : table)
        EXPECT_NEAR(row.ask(t->root), row.expected, 1e-5) << row.what;

    // Stop(name) leaves players of other clips playing.
    t->root.GetMotionControl().Stop("walk");
    EXPECT_FALSE(Player(t->shown)->IsPlaying());
    EXPECT_TRUE(Player(t->hidden)->IsPlaying());
    EXPECT_FALSE(t->root.GetMotionControl().IsAnyPlaying()) << "only the hidden child plays";
    EXPECT_FALSE(t->root.IsAnimating());
    EXPECT_FLOAT_EQ(t->root.GetMotionControl().GetPlayingLength(), 2.0f);
    // Asked of hidden itself, as the name comes from the object's own player.
    EXPECT_EQ(t->hidden->GetMotionControl().GetCurrentClipName(), "idle");
}

TEST_F(MotionControlTest, CommandsReachHiddenDescendants)
{
    cMotionControl& c = t->root.GetMotionControl();
    c.StopAll();
    for (cObject* o : {t->shown, t->hidden, t->deep})
        EXPECT_FALSE(Player(o)->IsPlaying()) << o->GetName();

    // StopAll keeps each player's current clip, so a resume by name can still pick out hidden,
    // which has "idle", and pass over shown, which has "walk".
    c.Resume("idle");
    EXPECT_TRUE(Player(t->hidden)->IsPlaying());
    EXPECT_FALSE(Player(t->shown)->IsPlaying());

    // Every player has a "walk" clip, so hidden changes over from "idle". From here on "walk" is
    // current everywhere, and the filtered commands below rely on it.
    c.Play("walk");
    for (cObject* o : {t->shown, t->hidden, t->deep}) {
        EXPECT_TRUE(Player(o)->IsPlaying()) << o->GetName();
        EXPECT_EQ(Player(o)->GetCurrentName(), "walk") << o->GetName();
    }
    c.SetTime("walk", 1.0f);
    EXPECT_FLOAT_EQ(Player(t->deep)->GetTime(), 1.0f);
    c.SetForward("walk", false);
    EXPECT_FALSE(Player(t->deep)->IsForward());
    // If the name were ignored, this call would turn deep forward again.
    c.SetForward("idle", true);
    EXPECT_FALSE(Player(t->deep)->IsForward()) << "not the current clip";

    c.SetLoop("walk", true);
    EXPECT_TRUE(c.IsLooping("walk"));
    // The query above looks only at visible children, so the clip of deep is read directly to show
    // that the flag arrived there as well.
    EXPECT_TRUE(Player(t->deep)->GetCurrentClip()->loop);

    // Rebase takes every object's current local matrix.
    t->deep->GetTransform().GetLocalMatrix().m[0][0] = 3;
    c.Rebase();
    // The base scale is the length of a matrix row. The first row is now (3, 0, 0), so x gives 3.
    EXPECT_NEAR(Player(t->deep)->GetBaseScale().x, 3.0f, 1e-5);
}

}  // namespace
