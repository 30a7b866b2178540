#pragma once
// A screen or window of the game: a scene object with a life of five states,
// hidden (0), appear (1), working (2), disappear (3) and closing (4). States
// 1 to 3 start the animation and then the motion of the state's name on the
// whole subtree, and end when what they started has stopped: appear and
// working wait for every animation and motion of the visible subtree,
// disappear only for those named "disappear". With nothing of the state's
// name playing, appear and disappear last one update and working lasts
// until Hide. One transition at most per update. Content therefore decides
// how long a screen takes to appear or disappear, and whether it closes by
// itself (a "working" that does not loop ends it).
//
// A new form is invisible. Show plays the show sound and enters appear; Hide
// plays the hide sound and enters disappear; neither looks at the state.
// A form that goes out of sight (closing or hidden) gives up every input
// capture held inside it, so a slider that held the hover capture never
// locks the input of the whole game.
//
// Building a form, on any thread: made detached, filled from its scene
// (LoadScene), its children's events bound (BindChild), and handed to the
// tree last of all (AttachLater), so the main thread never reaches a form
// that is still being built.

#include <initializer_list>
#include <string>

#include "engine/gui/WidgetSupport.h"
#include "engine/scene/cObject.h"

class cForm : public cObject {
public:
    enum State { Hidden = 0, Appear = 1, Working = 2, Disappear = 3, Closing = 4 };

    // Under parent; with no parent and attachToRoot, under the scene
    // manager's root; otherwise detached. No sounds, state 0, invisible.
    cForm(const std::string& name, cObject* parent, bool attachToRoot);
    // Releases both sounds; the object part deletes the subtree.
    ~cForm() override;

    // The object's update, then at most one state transition.
    void Update(float dt) override;

    virtual bool IsAppearFinished(float dt);
    virtual bool IsWorkingFinished(float dt);
    virtual bool IsDisappearFinished(float dt);
    // Called on entering state 4.
    virtual void OnHidden() {}
    // Stores the state number only.
    virtual void SetStateValue(int state) { m_state = state; }
    // The entry actions of a state (a value outside 0 to 4 is only stored).
    virtual void SetState(int state);
    virtual void Show();
    virtual void Hide();

    // The sound of that name (none for an empty or unknown name).
    void SetShowSound(const std::string& soundName) { AssignSound(m_showSound, soundName); }
    void SetHideSound(const std::string& soundName) { AssignSound(m_hideSound, soundName); }
    // Binds the handler to the event of the descendant at the "/"-separated
    // path; nothing (and nothing reported) when the path leads nowhere.
    void SetChildEventHandler(const std::string& path, const std::string& event, const cObjectHandler& handler);

    int GetState() const { return m_state; }
    bool IsStateAnimationPlaying() const { return m_stateAnimationPlaying; }

    // Queues the attachment of each object (null ones skipped) under parent,
    // the scene root when null, for the next scene update: all of them in
    // one hold of the scene lock, so that update attaches them together.
    static void AttachLater(std::initializer_list<cObject*> objects, cObject* parent = nullptr);
    void AttachLater(cObject* parent = nullptr) { AttachLater({this}, parent); }

protected:
    // The children and clips of the scene of that name (a missing scene is
    // logged and builds nothing); with loopWorking its "working" loops, so
    // the form stays open until it is hidden.
    void LoadScene(const std::string& sceneName, bool loopWorking);
    // Binds a handler made from f to the event of the descendant at path
    // (as SetChildEventHandler).
    void BindChild(const std::string& path, const std::string& event, std::function<void(cObject*)> f);

    int m_state = Hidden;
    bool m_stateAnimationPlaying = false;

private:
    cSoundHandle m_showSound;
    cSoundHandle m_hideSound;
};
