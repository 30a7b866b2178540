#pragma once
// A node of the scene tree: plain objects from scene files, widgets, forms,
// locations and panels all derive from cObject.
//
// An object has a name, an owned child list (cHierarchy), named events, a
// table of text properties with the enabled, visible and just-shown flags, a
// transform with a combined colour, a draw layer, an optional visual and the
// two controls that reach the animations and motions of its subtree. The
// scene manager runs the input pass, the update and the render pass over the
// tree; this class says what each object does in them.
//
// Visibility: invisible objects and their subtrees are not updated, drawn or
// given input; disabled ones get no input. An object that turns visible is
// left out of the render pass until its next update, so it is never drawn
// before it has been updated once while visible.

#include <atomic>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/cDelegate.h"
#include "engine/core/cSharedPtr.h"
#include "engine/math/cBoundingBox.h"
#include "engine/scene/cAnimationControl.h"
#include "engine/scene/cHierarchy.h"
#include "engine/scene/cMotionControl.h"
#include "engine/scene/cObjectWatch.h"
#include "engine/scene/cPropertyTable.h"
#include "engine/scene/cTransform.h"

class cObject;
class cVisual;
class cCamera;
class cSceneManager;
struct cSceneNode;

// Event handlers and re-parent callbacks: one argument, the object.
using cObjectHandler = cSharedPtr<cDelegate<cObject*>>;

// The render pass's list: each object with the camera it is drawn with.
using cRenderList = std::vector<std::pair<cObject*, const cCamera*>>;

class cObject : public NoCopy {
public:
    // Attaches to parent (null leaves the object detached: the caller then
    // attaches it or hands it to the scene manager's re-parent queue), and
    // computes the world transforms of the object and its children.
    cObject(const std::string& name, cObject* parent);

    // Called once when scene data has been applied and the children built.
    virtual void OnLoaded() {}
    // The camera object computes the scene manager's pick ray here.
    virtual void UpdatePickRay() {}
    // True when the object consumed the input: its descendants then see the
    // input as blocked (later siblings do not).
    virtual bool ProcessInput() { return false; }
    // Called whenever the enabled flag is set.
    virtual void ResetInput() {}
    // Forwards the name to the visual; nothing without one.
    virtual void SetModel(const std::string& name);
    virtual const char* GetTypeName() const { return "object"; }
    // Raises "on_delete" with the object (by then only the cObject part is
    // left: handlers may use the pointer as an identity and read the name,
    // but must not call into the derived class), leaves the scene manager's
    // lists and queues, detaches from the parent, deletes the controls and the
    // visual, and deletes the children from the last to the first.
    ~cObject() override;
    // Draws the visual; nothing without one.
    virtual void DrawSelf();
    // Adds this object (when it has a visual or the collect flag) and its
    // visible, not just shown descendants to list, each with the camera the
    // holder holds at that moment. An object whose combined alpha is not above
    // 0.0001 is skipped with its whole subtree. Objects that carry their own
    // camera override this and store their camera in the holder first.
    virtual void CollectRenderList(cRenderList& list, const cCamera** camera);
    // Clears the just-shown flag, updates the visual and the motion player,
    // then the visible children in list order.
    virtual void Update(float dt);
    // Immediate drawing without sorting or the alpha cut-off: the visual, then
    // the visible, not just shown children.
    virtual void DrawTree();

    // The input walk: UpdatePickRay always; ProcessInput when not blocked or
    // when this is the active capture object (its result blocks the
    // children); then the visible and enabled children in list order.
    void ProcessInputTree(bool blocked);
    // Refreshes this transform, then the children's, depth first.
    void RefreshTransforms();

    // ---- Tree ----
    const std::string& GetName() const { return m_name; }
    void SetName(const std::string& name) { m_name = name; }
    cHierarchy& GetHierarchy() { return *m_hierarchy; }
    const cHierarchy& GetHierarchy() const { return *m_hierarchy; }
    cObject* GetParent() const { return m_hierarchy->GetParent(); }
    bool SetParent(cObject* parent, bool keepWorld) { return m_hierarchy->SetParent(parent, keepWorld); }
    cObject* FindChild(const std::string& name) const { return m_hierarchy->FindChild(name); }
    cObject* FindByPath(const std::string& path) const { return m_hierarchy->FindByPath(path); }
    // Moves the object to the front or the back of its parent's list;
    // nothing without a parent.
    void MoveInParent(bool toFront);

    // ---- Events ----
    // Stores the handler under the event name, replacing an earlier one.
    void SetEventHandler(const std::string& event, const cObjectHandler& handler);
    // The handler of an event (empty when none is set).
    cObjectHandler GetEventHandler(const std::string& event) const;
    // Creates the entry of an event this object raises and returns it; the
    // reference stays valid for the object's life.
    cObjectHandler& CreateEvent(const std::string& event);
    // Calls the handler with this object when one is set. The handler is held
    // for the call, so it may replace itself.
    void RaiseEvent(const cObjectHandler& entry);

    // ---- Properties and flags ----
    cPropertyTable& GetProperties() { return m_properties; }
    const std::string& GetProperty(const std::string& name) { return m_properties.GetProperty(name); }
    void SetProperty(const std::string& name, const std::string& text) { m_properties.SetProperty(name, text); }
    bool IsVisible() const { return m_properties.IsVisible(); }
    void SetVisible(bool visible) { m_properties.SetVisible(visible); }
    bool IsEnabled() const { return m_properties.IsEnabled(); }
    void SetEnabled(bool enabled) { m_properties.SetEnabled(enabled); }
    bool IsJustShown() const { return m_properties.IsJustShown(); }

    // ---- Transform, colour, layer ----
    cTransform& GetTransform() { return m_transform; }
    const cTransform& GetTransform() const { return m_transform; }
    int GetLayer() const { return m_layer; }
    // Sets the layer of this object and of all its descendants.
    void SetLayer(int layer);
    // Sets the layer of this object alone; its descendants keep theirs.
    void SetOwnLayer(int layer) { m_layer = layer; }
    // Lifts this object and its whole subtree above other layers when drawn,
    // whatever layers they set for themselves: a form shown in front of
    // others (a puzzle over the game panel) covers what lies behind it while
    // its own parts keep their order among themselves. 0 by default.
    void SetLayerLift(int lift) { m_layerLift = lift; }
    int GetLayerLift() const { return m_layerLift; }
    // The render order's first key: the layer plus the lifts of the object
    // and its ancestors.
    int GetDrawLayer() const;
    bool GetCollectFlag() const { return m_collect; }
    void SetCollectFlag(bool collect) { m_collect = collect; }

    // ---- Visual and controls ----
    cVisual* GetVisual() const { return m_visual.get(); }
    // Takes ownership; the previous visual is deleted.
    void SetVisual(cVisual* visual);
    cAnimationControl& GetAnimationControl() { return *m_animationControl; }
    const cAnimationControl& GetAnimationControl() const { return *m_animationControl; }
    cMotionControl& GetMotionControl() { return *m_motionControl; }
    const cMotionControl& GetMotionControl() const { return *m_motionControl; }
    // True while a visual animation or a motion plays in the visible subtree.
    bool IsAnimating() const;

    // ---- Picking (the scene manager's pick ray) ----
    // The pick ray in local space: origin and the delta to origin + direction.
    void GetLocalPickRay(float out[6]);
    // The visual hits the local pick ray, or a visible and enabled child is picked.
    bool IsPicked();
    // The local pick ray, as a segment, crosses the visual's bounding box.
    bool IsPickedInBounds();
    bool HitTestVisual(const float ray[6]);
    // The visual's bounding box, or an empty box without a visual.
    const float* GetBoundingBox() const;

    // Takes or gives up the scene manager's input capture.
    void SetCapture(bool on);

    // ---- Scene data ----
    // Applies a scene node to this object, in this order: the model, the
    // visual's animations, the local matrix (replacing the object's placement;
    // the transform is refreshed), the motion, its clips, the properties; then
    // each child node becomes a new last child made through the scene
    // manager's factory by its type number (a number the factory does not
    // know makes a plain "object", with a warning), is enabled and shown or
    // hidden as the node says, and is built from its node; last OnLoaded,
    // once the whole subtree stands. The node's own name, type and flags are
    // not applied to this object.
    void BuildFromNode(const cSceneNode& node);

private:
    friend class cSceneManager;
    friend std::shared_ptr<cObjectLife> GetObjectLife(cObject* object);

    void BuildFromNode(const cSceneNode& node, int depth);
    // The handler entry of an event, made when missing.
    cObjectHandler& EventSlot(const std::string& event);

    // Declared in the order the destructor takes them apart after its body.
    // The hierarchy and the controls live inside the object (optional only so
    // the destructor can end the controls early): building a scene makes
    // thousands of objects, and each separate block is an allocation and a
    // free.
    std::optional<cHierarchy> m_hierarchy;
    std::string m_name;
    // The other events' handlers; every object has "on_delete", kept apart
    // from the map so making an object allocates no entry for it.
    std::map<std::string, cObjectHandler> m_events;
    cObjectHandler m_onDelete;
    cPropertyTable m_properties;
    cTransform m_transform;
    int m_layer = 0;
    int m_layerLift = 0;
    bool m_collect = false;
    std::unique_ptr<cVisual> m_visual;
    std::optional<cAnimationControl> m_animationControl;
    std::optional<cMotionControl> m_motionControl;

    // Set as the destructor starts: the scene manager queues nothing for an
    // object that is going.
    std::atomic<bool> m_destroying{false};
    // How many entries of the scene manager's lists and queues name this
    // object (kept under the manager's lock); the destructor looks there only
    // when it is not 0.
    std::atomic<int> m_sceneRefs{0};
    // Shared with the watches of this object (made by the first watch,
    // under a process-wide lock, and cleared first thing by the destructor).
    std::shared_ptr<cObjectLife> m_life;
};

// The creator of plain objects for the scene manager's type factory.
cObject* CreateObject(const std::string& name, cObject* parent);
