#pragma once
// The scene manager: owns the object tree and runs its three passes once per
// frame (input, update, render), the type factory of scene objects, the
// deferred queues through which objects are deleted or attached outside a
// pass, the input-capture list, the pick ray and the render list.
//
// Locking: the three passes, the queues and the capture list are guarded by
// one re-entrant lock, so code running inside a pass may call DeleteLater,
// ReparentLater and SetCapture freely. Other threads build objects detached
// and hand them over only through ReparentLater or DeleteLater, or by taking
// the lock themselves (GetLock).
//
// Objects leave every list and queue of the manager when they are deleted,
// so a deleted object is never captured, deleted again or attached.

#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "engine/core/Singletone.h"
#include "engine/core/cFactory.h"
#include "engine/math/cBoundingBox.h"
#include "engine/scene/cObject.h"

class cSceneManager : public Singletone<cSceneManager> {
public:
    using ObjectFactory = cFactory<cObject, const std::string&, cObject*>;
    using ObjectCreator = ObjectFactory::Creator;

    // An attachment waiting for the next update.
    struct ReparentRecord {
        cObject* object = nullptr;
        cObject* newParent = nullptr;
        cObjectHandler callback;
    };

    cSceneManager();
    // Deletes the whole tree. Objects waiting in the re-parent queue are
    // neither attached nor deleted: they belong to whoever queued them.
    ~cSceneManager() override;

    // The input pass: the root's input walk, starting blocked while an object
    // holds the capture.
    void ProcessInput();
    // Runs the work queued with RunLater, deletes the objects of the
    // delete-later list, executes the re-parent queue (AttachQueued),
    // updates the tree and refreshes its transforms.
    void Update(float dt);
    // Collects the visible objects with their cameras, sorts them by layer
    // (lower first), then by world z (farther first), and draws them,
    // applying a camera only when it differs from the previous one.
    void Render();

    // Queues an object for deletion at the start of the next update (once,
    // however often it is queued). Any thread.
    void DeleteLater(cObject* object);
    // Queues the attachment of object under newParent (null detaches it) for
    // the next update; the callback (may be empty) is called with the object
    // once it is attached. Records queued by a callback run in the same
    // update. Any thread.
    void ReparentLater(cObject* object, cObject* newParent, const cObjectHandler& callback);
    // Executes the re-parent queue now: each object attached, then its
    // callback called. At the program's end, what was built for the tree and
    // never reached it joins the tree and goes with it.
    void AttachQueued();

    // Queues work for the main thread: it runs at the start of the next
    // update, under the lock, after the work queued before it. Work queued
    // while the queue runs waits for the update after. Any thread.
    void RunLater(std::function<void()> work);

    // Removes the object's first entry in the capture list and, when on,
    // appends it: the last entry is the active capture.
    void SetCapture(cObject* object, bool on);
    // The active capture object (the last entry of the list), or null.
    cObject* GetCapture() const;
    // The same without creating the manager (null when there is none).
    static cObject* GetActiveCapture();

    // The class of an engine type (numbers 1 to 11: "geometry" to
    // "menu_item") in place of its plain-object stand-in, for this manager
    // (when it exists) and every one made later; the number stays. False for
    // a name that is not an engine type.
    static bool SetEngineTypeCreator(const std::string& name, ObjectCreator creator);

    // Drops every entry of the capture list held by the object or one of its
    // descendants (a subtree going out of sight gives up the input).
    void ReleaseCapturesIn(cObject* subtree);

    // The first registration of a name wins; its index is the type number.
    void RegisterObjectType(const std::string& name, ObjectCreator creator);
    ObjectFactory& GetObjectFactory() { return m_factory; }
    // An object of a registered type, or null for an unknown type.
    cObject* CreateObject(const std::string& type, const std::string& name, cObject* parent);

    cObject* GetRoot() { return m_root.get(); }

    // The mouse ray in world space: origin, then direction.
    const Ray& GetPickRay() const { return m_pickRay; }
    void SetPickRay(const Ray& ray) { m_pickRay = ray; }

    // The render list of the last Render (sorted).
    const cRenderList& GetRenderList() const { return m_renderList; }

    // The lock of the passes and queues, for code that changes the tree from
    // another thread.
    std::recursive_mutex& GetLock() { return m_lock; }

    // How the render pass applies a camera. The default is cCamera::Apply (to
    // the graphics device); tests may record the calls instead. Null applies
    // nothing.
    using CameraApplier = void (*)(const cCamera* camera);
    void SetCameraApplier(CameraApplier applier) { m_cameraApplier = applier; }
    CameraApplier GetCameraApplier() const { return m_cameraApplier; }

    // Inspection (tests, diagnostics).
    size_t GetDeleteLaterCount() const;
    size_t GetReparentCount() const;
    size_t GetRunLaterCount() const;
    size_t GetCaptureCount() const;

    // The render order: a before b when a's draw layer (its layer with the
    // lifts of the forms it lies in) is lower, or on the same draw layer
    // when a's world z is greater (farther from the viewer). A z that is not
    // a number counts as the farthest, so the order stays strict.
    static bool DrawsBefore(const cObject* a, const cObject* b);

    // Draws a sorted render list: each entry's camera applied when it
    // changes (through the applier, when there is one), then the object.
    // Between layers the depth buffer is cleared, so a higher layer is drawn
    // whole in front of every lower one whatever their depths; depth orders
    // only the objects of one layer.
    static void DrawRenderList(const cRenderList& list, CameraApplier applier);

    // Called by cObject's destructor: drops every entry naming the object.
    static void ForgetObject(cObject* object);

private:
    using Guard = std::lock_guard<std::recursive_mutex>;

    void Forget(cObject* object);
    static void AddRef(cObject* object);
    static void Release(cObject* object);

    mutable std::recursive_mutex m_lock;
    ObjectFactory m_factory;
    std::vector<ReparentRecord> m_reparentQueue;
    std::vector<std::function<void()>> m_runLater;
    std::unique_ptr<cObject> m_root;
    Ray m_pickRay{};
    std::vector<cObject*> m_captureList;
    std::vector<cObject*> m_deleteLater;
    cRenderList m_renderList;
    CameraApplier m_cameraApplier = nullptr;
};
