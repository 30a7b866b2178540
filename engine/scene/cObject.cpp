/*
 * Takes a scene object from building out of scene data, through the input, update, drawing and
 * picking walks, to its destruction. A walk does the object's own work, then goes on to the
 * children; where flags matter the parent tests the child's, so the object a walk starts at is not
 * tested. Update and ProcessInputTree call code that may change the child list, so they hold a
 * stamp of it and stop once that is no longer valid. Destruction cuts off watches first, then
 * scene manager entries, the parent, the parts and the children.
 */
#include "engine/scene/cObject.h"

#include <mutex>
#include <string_view>

#include "engine/core/cLog.h"
#include "engine/scene/cSceneManager.h"
#include "engine/scene/cSceneNode.h"
#include "engine/scene/cVisual.h"

namespace {
// Objects whose combined alpha is not above this are left out of the render
// pass with their subtrees.
constexpr float kAlphaCutOff = 0.0001f;
constexpr std::string_view kOnDelete = "on_delete";
} // namespace

cObject* CreateObject(const std::string& name, cObject* parent)
{
    return new cObject(name, parent);
}

cObject::cObject(const std::string& name, cObject* parent)
    : m_hierarchy(std::in_place, this),
      m_name(name),
      m_properties(this),
      m_animationControl(std::in_place, this),
      m_motionControl(std::in_place, this)
{
    m_hierarchy->SetParent(parent, false);
    RefreshTransforms();
}

namespace {
// Makes the test of m_destroying and the making of m_life one step against the destructor. Without
// it a watch could attach a fresh record just after the destructor looked for one, and that record
// would never be cleared.
std::mutex g_lifeLock;
}

std::shared_ptr<cObjectLife> GetObjectLife(cObject* object)
{
    std::lock_guard<std::mutex> guard(g_lifeLock);
    if (!object->m_life && !object->m_destroying.load(std::memory_order_acquire)) {
        object->m_life = std::make_shared<cObjectLife>();
        object->m_life->object.store(object, std::memory_order_release);
    }
    // An object already going gives a record that reads null.
    return object->m_life ? object->m_life : std::make_shared<cObjectLife>();
}

cObject::~cObject()
{
    {
        // Given back before the delete event is raised: a handler that makes a watch on this
        // object comes through GetObjectLife to this same non-recursive mutex.
        std::lock_guard<std::mutex> guard(g_lifeLock);
        m_destroying.store(true, std::memory_order_release);
        if (m_life)
            m_life->object.store(nullptr, std::memory_order_release);
    }
    RaiseEvent(m_onDelete);
    // Whatever the handler queued for this object is dropped here too.
    if (m_sceneRefs.load(std::memory_order_acquire) != 0)
        cSceneManager::ForgetObject(this);
    m_hierarchy->SetParent(nullptr, false);
    m_motionControl.reset();
    m_animationControl.reset();
    m_visual.reset();
    // The children go while this object's own members are still whole, so a
    // child's delete handler may still read its parent's name.
    m_hierarchy->DeleteChildren();
}

void cObject::SetModel(const std::string& name)
{
    if (m_visual)
        m_visual->SetModel(name);
}

void cObject::DrawSelf()
{
    if (m_visual)
        m_visual->Draw();
}

void cObject::CollectRenderList(cRenderList& list, const cCamera** camera)
{
    // The negated test also cuts off an alpha that is not a number. Exactly 0.0001 is cut off,
    // 0.001 passes.
    if (!(m_transform.GetCombinedColor().a > kAlphaCutOff))
        return;
    // The holder is one variable shared by the whole walk: a camera stored in it applies to
    // everything collected afterwards, later siblings included, until another is stored.
    if (m_visual || m_collect)
        list.emplace_back(this, camera ? *camera : nullptr);
    // Indexed and bounds-checked: an override may change the list it is part of.
    for (size_t i = 0; i < m_hierarchy->GetChildCount(); ++i) {
        cObject* child = m_hierarchy->GetChild(i);
        if (child->IsVisible() && !child->IsJustShown())
            child->CollectRenderList(list, camera);
    }
}

void cObject::Update(float dt)
{
    // Cleared before anything else runs, so an object hidden and shown again during its own update
    // counts as just shown once more.
    m_properties.ClearJustShown();
    if (m_visual)
        m_visual->Update(dt);
    if (cMotionPlayer* player = m_motionControl ? m_motionControl->GetPlayer() : nullptr)
        player->Update(dt);
    const uint64_t stamp = m_hierarchy->BeginWalk();
    for (size_t i = 0; i < m_hierarchy->GetChildCount(); ++i) {
        cObject* child = m_hierarchy->GetChild(i);
        if (child->IsVisible())
            child->Update(dt);
        // The child is not touched after its Update, which may have removed it. Once the stamp is
        // invalid, the remaining children wait for the next update.
        if (!m_hierarchy->WalkStillValid(stamp))
            break;
    }
}

void cObject::DrawTree()
{
    if (m_visual)
        m_visual->Draw();
    for (size_t i = 0; i < m_hierarchy->GetChildCount(); ++i) {
        cObject* child = m_hierarchy->GetChild(i);
        if (child->IsVisible() && !child->IsJustShown())
            child->DrawTree();
    }
}

void cObject::ProcessInputTree(bool blocked)
{
    UpdatePickRay();
    // The result replaces blocked for the capture object too: the walk reaches it with true, and
    // if its ProcessInput returns false, its children get input normally.
    if (!blocked || cSceneManager::GetActiveCapture() == this)
        blocked = ProcessInput();
    const uint64_t stamp = m_hierarchy->BeginWalk();
    for (size_t i = 0; i < m_hierarchy->GetChildCount(); ++i) {
        cObject* child = m_hierarchy->GetChild(i);
        if (child->IsVisible() && child->IsEnabled())
            child->ProcessInputTree(blocked);
        if (!m_hierarchy->WalkStillValid(stamp))
            break;
    }
}

void cObject::RefreshTransforms()
{
    m_transform.Refresh();
    for (cObject* child : m_hierarchy->GetChildren())
        child->RefreshTransforms();
}

void cObject::MoveInParent(bool toFront)
{
    if (cObject* parent = GetParent())
        parent->m_hierarchy->MoveChild(this, toFront);
}

void cObject::SetEventHandler(const std::string& event, const cObjectHandler& handler)
{
    EventSlot(event) = handler;
}

cObjectHandler cObject::GetEventHandler(const std::string& event) const
{
    if (event == kOnDelete)
        return m_onDelete;
    // Looked up with find, so asking for an unknown event adds no entry.
    auto it = m_events.find(event);
    return it == m_events.end() ? cObjectHandler() : it->second;
}

cObjectHandler& cObject::CreateEvent(const std::string& event)
{
    return EventSlot(event);
}

cObjectHandler& cObject::EventSlot(const std::string& event)
{
    return event == kOnDelete ? m_onDelete : m_events[event];
}

void cObject::RaiseEvent(const cObjectHandler& entry)
{
    cObjectHandler handler = entry;
    if (handler)
        handler->Invoke(this);
}

void cObject::SetLayer(int layer)
{
    m_layer = layer;
    for (cObject* child : m_hierarchy->GetChildren())
        child->SetLayer(layer);
}

int cObject::GetDrawLayer() const
{
    // Only the object's own layer counts, while lifts add up along the ancestors. Layer 3 under a
    // form lifted by 100 gives 103, a sibling of layer 5 gives 105, and both come after an
    // unlifted object of layer 50.
    int layer = m_layer;
    for (const cObject* o = this; o; o = o->GetParent())
        layer += o->m_layerLift;
    return layer;
}

void cObject::SetVisual(cVisual* visual)
{
    // Resetting a unique_ptr to the pointer it already holds would delete the visual and keep the
    // dead pointer.
    if (visual != m_visual.get())
        m_visual.reset(visual);
}

bool cObject::IsAnimating() const
{
    return m_animationControl->IsAnyPlaying() || m_motionControl->IsAnyPlaying();
}

void cObject::GetLocalPickRay(float out[6])
{
    Ray ray = cSceneManager::GetInstance()->GetPickRay();
    const matrix& inverse = m_transform.GetInverseWorld();
    // Both ends are taken to local space and subtracted, so the object's offset drops out of the
    // delta but its scale stays in. For an object at x = 10 scaled by 2, origin 0 and direction 20
    // along x give local ends -5 and 5, a delta of 10.
    vector3 end = ray.origin + ray.direction;
    vector3 localOrigin, localEnd;
    Vec3TransformNoDivide(localOrigin, ray.origin, inverse);
    Vec3TransformNoDivide(localEnd, end, inverse);
    const vector3 delta = localEnd - localOrigin;
    out[0] = localOrigin.x;
    out[1] = localOrigin.y;
    out[2] = localOrigin.z;
    out[3] = delta.x;
    out[4] = delta.y;
    out[5] = delta.z;
}

bool cObject::IsPicked()
{
    if (m_visual) {
        float ray[6];
        GetLocalPickRay(ray);
        if (m_visual->HitTest(ray))
            return true;
    }
    // Children are tried even when the ray misses this visual, each with the ray in its own space.
    for (size_t i = 0; i < m_hierarchy->GetChildCount(); ++i) {
        cObject* child = m_hierarchy->GetChild(i);
        if (child->IsVisible() && child->IsEnabled() && child->IsPicked())
            return true;
    }
    return false;
}

bool cObject::IsPickedInBounds()
{
    if (!m_visual)
        return false;
    float ray[6];
    GetLocalPickRay(ray);
    return SegmentIntersectsBox(m_visual->GetBoundingBox(), ray);
}

bool cObject::HitTestVisual(const float ray[6])
{
    return m_visual ? m_visual->HitTest(ray) : false;
}

const float* cObject::GetBoundingBox() const
{
    static const cBoundingBox empty;
    return m_visual ? static_cast<const float*>(m_visual->GetBoundingBox()) : static_cast<const float*>(empty);
}

void cObject::SetCapture(bool on)
{
    cSceneManager::GetInstance()->SetCapture(this, on);
}

void cObject::BuildFromNode(const cSceneNode& node)
{
    BuildFromNode(node, 0);
}

void cObject::BuildFromNode(const cSceneNode& node, int depth)
{
    if (!node.model.empty())
        SetModel(node.model);
    if (m_visual)
        for (const cSceneNode::Animation& animation : node.animations)
            m_visual->AddAnimation(animation.name, animation.speed);
    m_transform.SetLocal(node.local);
    // Needed before the children are made: each child's constructor computes its world transform
    // under this one.
    m_transform.Refresh();
    if (!node.motion.empty())
        m_motionControl->SetMotion(node.motion);
    if (cMotionPlayer* player = m_motionControl->GetPlayer())
        player->AddClips(node.clips);
    for (const cSceneNode::Property& property : node.properties)
        SetProperty(property.name, property.value);

    // Limits the recursion. The object first passed in has depth 0, so objects down to depth
    // kMaxSceneDepth are built and deeper ones left out; OnLoaded still runs at the limit.
    if (!node.children.empty() && depth >= kMaxSceneDepth) {
        LOG_ERROR("Scene objects below \"%s\" nest deeper than %d levels; they are not built", m_name.c_str(),
                  kMaxSceneDepth);
    } else if (!node.children.empty()) {
        const cSceneManager::ObjectFactory& factory = cSceneManager::GetInstance()->GetObjectFactory();
        for (const cSceneNode& childNode : node.children) {
            cObject* child = nullptr;
            if (auto creator = factory.GetCreator(childNode.type))
                child = creator(childNode.name, this);
            if (!child) {
                LOG_WARNING("Scene object \"%s\" under \"%s\" has the type number %d, which no object type has; "
                            "it is built as a plain object",
                            childNode.name.c_str(), m_name.c_str(), int(childNode.type));
                child = ::CreateObject(childNode.name, this);
            }
            // Set before the child is built, so its OnLoaded already sees both flags.
            child->SetEnabled(childNode.enabled);
            child->SetVisible(childNode.visible);
            child->BuildFromNode(childNode, depth + 1);
        }
    }
    OnLoaded();
}
