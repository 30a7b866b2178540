/*
 * Sets up the board and lets the player carry tubes between their homes and the sockets. One press
 * picks a tube up, the tube then follows the pointer, and the next press drops it into a free
 * socket or sends it home. m_placement records which tube sits in which socket, and a socket's
 * enabled flag mirrors it: a filled socket is disabled. Picking up, dropping, showing the game and
 * reloading the configuration each end in TraceAllLasers, which reads the placement and may start
 * the victory.
 */
#include "game/minigames/skull/cSkullGame.h"

#include <cstdlib>
#include <string>

#include "engine/core/cLog.h"
#include "engine/graphics/cTextureResource.h"
#include "engine/gui/cVertexBufferObject.h"
#include "engine/input/cInputManager.h"
#include "engine/math/cBoundingBox.h"
#include "engine/resources/cResourceHandle.h"
#include "engine/resources/cXmlResource.h"
#include "engine/scene/cCameraObject.h"
#include "engine/scene/cSceneManager.h"
#include "game/minigames/cMiniGameFactory.h"
#include "platform/input/KeyCodes.h"

namespace {

// The name tables here share one colour index, so their entries must stay in the same order. The
// names are looked up exactly as spelled, and the yellow ones differ between tables.
constexpr const char* kLaserNames[cSkullGame::kColours] = {"laser_blue", "laser_red", "laser_green", "laser_yello"};
constexpr const char* kReflectorNames[cSkullGame::kColours] = {"reflector_blue_2", "reflector_red_2",
                                                               "reflector_green_2", "reflector_yello_2"};
constexpr const char* kBeamNames[cSkullGame::kColours] = {"blue", "red", "green", "yellow"};
constexpr const char* kBeamTextures[cSkullGame::kColours] = {"laser_blue", "laser_red", "laser_green",
                                                             "laser_yellow"};
// Position and one texture coordinate pair.
constexpr uint32_t kBeamFvf = 0x102;
// A carried or placed tube is drawn this far in front of the board.
constexpr float kLift = 500.0f;

cMiniGame* Create(const std::string&, cObject* owner)
{
    return new cSkullGame(owner);
}

// A missing attribute or one that is not a number counts as 0, so a record without "min" and "max"
// holds only the angle 0.
float Attribute(const cXmlNode* node, const char* name)
{
    const cXmlNode* attribute = node->FindAttribute(name);
    return attribute ? float(std::strtod(attribute->value.c_str(), nullptr)) : 0.0f;
}

matrix Translation(float x, float y, float z)
{
    matrix m;
    m.m[3][0] = x;
    m.m[3][1] = y;
    m.m[3][2] = z;
    return m;
}

} // namespace

cSkullGame::cSkullGame(cObject* owner) : cMiniGame("skull", owner)
{
    m_background = FindChild("background");
    if (m_background) {
        CopyBox(m_clipBox, m_background->GetBoundingBox());
        BoxTransform(m_clipBox, m_background->GetTransform().GetWorld());
    }
    // Only the background's x and y extent limits the drawing; the depth range is fixed at 0 to 1.
    m_clipBox[2] = 0;
    m_clipBox[5] = 1;
    for (int c = 0; c < kColours; ++c) {
        m_reflectors[size_t(c)] = FindChild(kReflectorNames[c]);
        // Made even when the laser or reflector is missing, so m_beams holds no null once the
        // constructor is done.
        auto* beam = new cVertexBufferObject(kBeamNames[c], this);
        beam->SetTexture(cResourceHandle<cTextureResource>(kBeamTextures[c]));
        beam->GetVertexBuffer().SetFVF(kBeamFvf);
        beam->GetTransform().SetLocal(Translation(0, 0, -7));
        m_beams[size_t(c)] = beam;
        m_lasers[size_t(c)] = FindChild(kLaserNames[c]);
        if (!m_lasers[size_t(c)] || !m_reflectors[size_t(c)])
            LOG_ERROR("skull: \"%s\" or \"%s\" is missing; that beam cannot be won", kLaserNames[c],
                      kReflectorNames[c]);
    }
    SetOwnLayer(1);
    SetCollectFlag(true);
    m_tubes = CollectNumbered("tube_", 1);
    m_sockets = CollectNumbered("point_", 1);
    // Missing objects stay in the list as null, and TraceStep skips them.
    m_endObjects = {FindChild("skill"), m_reflectors[2], m_reflectors[3], m_reflectors[1], m_reflectors[0]};
    // m_homes and m_deflections run parallel to m_tubes, and IndexOfTube gives the index into all
    // three. The homes are taken before a tube can be moved.
    for (cObject* tube : m_tubes)
        m_homes.push_back(tube->GetTransform().GetLocal());
    // Must come before LoadConfig, which appends to the entry of each tube and does not create it.
    m_deflections.assign(m_tubes.size(), {});
    LoadConfig();
    if (cCameraObject* camera = GetGameCamera())
        camera->GetCamera().SetClipRect(true, m_clipBox);
    GetSoundHandle("insert").Assign("connect");
    GetSoundHandle("remove").Assign("connect");
}

void cSkullGame::LoadConfig()
{
    // Appended behind the windows held: a reload keeps the old values where
    // an old window already holds the angle (the first that holds it counts).
    cResourceHandle<cXmlResource> config("skull_config");
    cMemoryStream bytes;
    if (!config.Get() || !config->WriteData(bytes)) {
        LOG_ERROR("skull: \"skull_config\" is missing; no tube turns a beam");
        return;
    }
    // One element per tube at the top of the file, or one element around
    // them all. The XML reader folds several top-level elements into one,
    // so the file's text is read again inside an element of its own, where
    // each of them stands apart.
    const std::string text(reinterpret_cast<const char*>(bytes.GetBuffer()), bytes.GetSize());
    cXmlDocument document;
    if (!document.ParseText("<skull_config>" + text + "</skull_config>")) {
        LOG_ERROR("skull: \"skull_config\" cannot be read (%s); no tube turns a beam",
                  document.GetParseError().c_str());
        return;
    }
    // Returns false without storing anything when the element's name is no tube. The loop below
    // uses that answer to decide whether to look one level deeper.
    auto readTube = [this](const cXmlNode* element) {
        const int index = IndexOfTube(FindChild(element->name));
        if (index < 0)
            return false;
        // Each child is taken as one window whatever its name, in file order, which matters
        // because TraceStep uses the first window that fits.
        for (const cXmlNode* record = element->GetFirstChild(); record; record = record->GetNext())
            m_deflections[size_t(index)].push_back(
                {Attribute(record, "min"), Attribute(record, "max"), Attribute(record, "dest"),
                 Attribute(record, "angle")});
        return true;
    };
    // With a "tube_1" element at the top its records are read at once. With one element around the
    // tubes, the first call fails and the tubes are found among its children.
    for (const cXmlNode* element = document.root.GetFirstChild(); element; element = element->GetNext()) {
        if (readTube(element))
            continue;
        // Not a tube: the element around the tubes, whose children are read.
        for (const cXmlNode* inner = element->GetFirstChild(); inner; inner = inner->GetNext())
            if (!readTube(inner))
                LOG_WARNING("skull: \"skull_config\" names \"%s\", which is no tube; skipped", inner->name.c_str());
    }
}

void cSkullGame::Show()
{
    cMiniGame::Show();
    for (size_t i = 0; i < m_tubes.size(); ++i)
        m_tubes[i]->GetTransform().SetLocal(m_homes[i]);
    for (cObject* socket : m_sockets)
        socket->SetEnabled(true);
    // Forgets a tube still in the hand as well, so a carry cut short does not go on after the game
    // is shown again.
    m_placement.clear();
    m_held = nullptr;
    // The homes are local matrices but the trace reads world ones, so the refresh has to come
    // between them.
    RefreshTransforms();
    TraceAllLasers();
}

bool cSkullGame::ProcessInput()
{
    if (IsVictory())
        return false;
    // F5 reads the configuration again, cheat mode or not.
    cInputManager* input = cInputManager::GetInstance();
    if (input->IsPressed(cInputManager::kKeyboardSlot, platform::key::F5)) {
        LoadConfig();
        TraceAllLasers();
    }
    // Without a press the call only moves the carried tube; the beams are not traced again, as a
    // carried tube does not affect them.
    if (!IsLeftPressed()) {
        if (m_held) {
            const vector3& pick = cSceneManager::GetInstance()->GetPickRay().origin;
            float centre[3];
            BoxCenter(m_held->GetBoundingBox(), centre);
            matrix world = m_heldMatrix;
            // Subtracting the centre of the tube's own box puts its middle under the pointer
            // instead of its pivot: with a centre of (20, 10) and the pointer at (300, 200), the
            // pivot goes to (280, 190).
            world.m[3][0] = pick.x - centre[0];
            world.m[3][1] = pick.y - centre[1];
            world.m[3][2] = m_heldDepth - kLift;
            m_held->GetTransform().SetWorldMatrix(world);
        }
        return false;
    }
    if (m_held) {
        cObject* target = nullptr;
        const int index = IndexOfTube(m_held);
        // The tube goes home before a socket is looked for, because Drop leaves it where it is
        // when there is no target.
        m_held->GetTransform().SetLocal(m_homes[size_t(index)]);
        m_held->RefreshTransforms();
        for (cObject* socket : m_sockets) {
            float ray[6];
            socket->GetLocalPickRay(ray);
            // A filled socket is disabled and so is no target: a tube dropped on it goes home.
            if (socket->IsEnabled() && socket->HitTestVisual(ray)) {
                target = socket;
                break;
            }
        }
        Drop(target);
        return false;
    }
    for (cObject* tube : m_tubes) {
        float box[6], segment[6];
        CopyBox(box, tube->GetBoundingBox());
        // Both corners move by the same 5 units, so the area that can be hit is shifted and not
        // enlarged: a side from 0 to 40 is hit from 5 to 45.
        box[0] += 5;
        box[1] += 5;
        box[3] += 5;
        box[4] += 5;
        tube->GetLocalPickRay(segment);
        if (!SegmentIntersectsBox(box, segment))
            continue;
        m_held = tube;
        // The socket must be looked up before the tube is erased from m_placement, or it would
        // stay disabled and take no tube again.
        if (cObject* socket = GetSocketOf(tube)) {
            socket->SetEnabled(true);
            PlaySound("remove", false, true);
        }
        m_placement.erase(tube);
        m_heldMatrix = tube->GetTransform().GetWorld();
        // The board's depth, not the tube's: a tube taken from a socket is already lifted, and
        // lifting it from there would add up with each carry.
        m_heldDepth = GetTransform().GetWorld().m[3][2];
        break;
    }
    TraceAllLasers();
    return false;
}

// Ends a carry. The caller must have put the tube at its home and set m_heldDepth, since a null
// socket moves nothing and a filled one uses that depth.
void cSkullGame::Drop(cObject* socket)
{
    cObject* tube = m_held;
    m_held = nullptr;
    if (socket) {
        // Recorded before the trace, which ignores tubes without a socket.
        m_placement[tube] = socket;
        socket->SetEnabled(false);
        const matrix& at = socket->GetTransform().GetWorld();
        // A pure translation: the tube takes the socket's x and y and gives up the rotation and
        // scale it was carried with.
        tube->GetTransform().SetWorldMatrix(Translation(at.m[3][0], at.m[3][1], m_heldDepth - kLift));
        tube->RefreshTransforms();
        PlaySound("insert", false, true);
    }
    TraceAllLasers();
}

void cSkullGame::Place(cObject* tube, cObject* socket)
{
    const int index = IndexOfTube(tube);
    if (index < 0)
        return;
    // The old socket is freed before the target is tested, so a tube can be placed again into the
    // socket it already sits in.
    if (cObject* old = GetSocketOf(tube))
        old->SetEnabled(true);
    m_placement.erase(tube);
    tube->GetTransform().SetLocal(m_homes[size_t(index)]);
    tube->RefreshTransforms();
    m_held = tube;
    m_heldDepth = GetTransform().GetWorld().m[3][2];
    // A socket filled by another tube is treated like null, and the tube stays at home.
    Drop(socket && socket->IsEnabled() ? socket : nullptr);
}

cObject* cSkullGame::GetSocketOf(cObject* tube) const
{
    const auto it = m_placement.find(tube);
    return it == m_placement.end() ? nullptr : it->second;
}

// Null gives -1 as well, which LoadConfig relies on when an element's name matches no child.
int cSkullGame::IndexOfTube(const cObject* tube) const
{
    for (size_t i = 0; tube && i < m_tubes.size(); ++i)
        if (m_tubes[i] == tube)
            return int(i);
    return -1;
}

void RegisterSkullGame()
{
    cMiniGameFactory::Provide("skull", &Create);
}
