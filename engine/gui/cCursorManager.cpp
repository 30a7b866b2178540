/*
 * Keeps two sets of cursors under shared names, window cursors and drawn models, and shows one set
 * at a time. Select remembers the name and acts on the current mode's set; a mode switch replays
 * that name against the other set. System cursor calls go through a replaceable layer object,
 * while software cursors need Update and Draw called for them. Construction already reads the
 * screen size, so the graphics object must exist first.
 */
#include "engine/gui/cCursorManager.h"

#include "engine/app/cWin32Application.h"
#include "engine/core/cLog.h"
#include "engine/graphics/cResourceObjectRef.h"
#include "engine/gui/CursorResources.h"
#include "engine/input/cInputManager.h"
#include "engine/render/cGraphics.h"
#include "platform/window/Window.h"

cCursorManager::CursorHandle cCursorManager::SystemCursors::Load(int resourceId)
{
    CursorResource picture;
    // An unknown number ends here, before any window call is made.
    if (!GetCursorResource(resourceId, picture))
        return nullptr;
    return platform::CreateImageCursor(picture.pixels.data(), CursorResource::kSize, CursorResource::kSize,
                                       picture.hotX, picture.hotY);
}

void cCursorManager::SystemCursors::Set(CursorHandle cursor)
{
    cWin32Application::GetInstance()->SetCursor(cursor);
}

void cCursorManager::SystemCursors::Show(bool visible)
{
    cWin32Application::GetInstance()->ShowCursor(visible);
}

void cCursorManager::SystemCursors::Destroy(CursorHandle cursor)
{
    if (!cursor)
        return;
    // The window must not go on answering with a freed cursor.
    if (cWin32Application::HasInstance())
        cWin32Application::GetInstance()->ForgetCursor(cursor);
    platform::FreeCursor(cursor);
}

cCursorManager::cCursorManager() : m_layer(std::make_unique<SystemCursors>())
{
    SetupCamera();
}

cCursorManager::~cCursorManager()
{
    // The layer is still alive here, because members are destroyed only after this body has run.
    // Names stored with an empty handle are skipped.
    for (auto& [name, cursor] : m_systemCursors)
        if (cursor)
            m_layer->Destroy(cursor);
    m_systemCursors.clear();
    m_currentModel = nullptr;
}

void cCursorManager::SetSystemCursors(std::unique_ptr<SystemCursors> layer)
{
    m_layer = layer ? std::move(layer) : std::make_unique<SystemCursors>();
}

void cCursorManager::LoadSystemCursor(const std::string& name, int resourceId)
{
    // A name whose load failed is in the map too, so it is neither retried nor reported again.
    if (m_systemCursors.count(name))
        return;
    CursorHandle cursor = m_layer->Load(resourceId);
    if (!cursor)
        LOG_WARNING("Cursor %s: no system cursor of number %d", name.c_str(), resourceId);
    m_systemCursors[name] = cursor;
}

void cCursorManager::AddCursor(const std::string& name, const std::string& modelName)
{
    // Map nodes never move, so the current-model pointer stays valid.
    cModelController& cursor = m_softwareCursors[name];
    cursor.SetModel(cModelRef(modelName));
}

void cCursorManager::SetHotSpot(const std::string& name, const float offset[3])
{
    m_hotSpots[name] = {offset[0], offset[1], offset[2]};
}

cCursorManager::CursorHandle cCursorManager::GetSystemCursor(const std::string& name) const
{
    auto it = m_systemCursors.find(name);
    return it == m_systemCursors.end() ? nullptr : it->second;
}

void cCursorManager::Select(const std::string& name)
{
    // Stored even when the current mode lacks the name, so that a later switch can still find it
    // in the other mode.
    m_currentName = name;
    if (m_systemMode) {
        auto it = m_systemCursors.find(name);
        if (it != m_systemCursors.end() && it->second)
            m_layer->Set(it->second);
        return;
    }
    auto it = m_softwareCursors.find(name);
    if (it == m_softwareCursors.end())
        return;
    // The pointer leads into the map, so entries of m_softwareCursors must not be erased while it
    // is in use.
    m_currentModel = &it->second;
    auto hot = m_hotSpots.find(name);
    if (hot != m_hotSpots.end())
        m_currentHotSpot = hot->second;
}

void cCursorManager::SetSystemMode(bool system)
{
    if (system == m_systemMode)
        return;
    // Has to change before Select, which chooses the cursor set by this flag.
    m_systemMode = system;
    Select(m_currentName);
    // The pointer's visibility is a flag: whatever happened before, this
    // leaves it exactly as the mode asks.
    m_layer->Show(system && m_visible);
}

void cCursorManager::Show(bool visible)
{
    m_visible = visible;
    // In software mode the system pointer stays hidden whatever is asked; Draw reads m_visible
    // instead.
    m_layer->Show(m_systemMode && visible);
}

void cCursorManager::Update(float dt)
{
    if (!m_systemMode && m_currentModel)
        m_currentModel->Update(dt);
}

void cCursorManager::Draw()
{
    if (m_systemMode || !m_visible || !m_currentModel)
        return;
    const float* mouse = cInputManager::GetInstance()->GetCursorPosition();
    float ray[6];
    // The first two numbers of the ray serve as the mouse point in the cursor camera's world
    // units.
    m_camera.ScreenToRay(ray, vector3(mouse[0], mouse[1], 0.0f), nullptr);
    m_camera.Apply();
    matrix world;
    // Only x and y of the hot spot count; its third number is ignored and the model is placed at z
    // = 0.
    const float place[3] = {ray[0] + m_currentHotSpot[0], ray[1] + m_currentHotSpot[1], 0.0f};
    MatrixTranslation(world, place);
    cGraphics::SetWorldMatrix(world);
    cGraphics* graphics = cGraphics::GetInstance();
    // With the depth test off, scene geometry drawn earlier cannot hide the cursor. It is switched
    // on again below for whatever is drawn next.
    graphics->SetDepthTest(false);
    const float white[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    m_currentModel->Draw(white);
    graphics->SetDepthTest(true);
}

void cCursorManager::GetPictureRect(float rect[4]) const
{
    const float* mouse = cInputManager::GetInstance()->GetCursorPosition();
    float ray[6];
    m_camera.ScreenToRay(ray, vector3(mouse[0], mouse[1], 0.0f), nullptr);
    // Fallback square: a mouse point of (100, 200) gives 100, 152, 148, 200, since y grows
    // upwards.
    rect[0] = ray[0];
    rect[1] = ray[1] - kPictureSize;
    rect[2] = ray[0] + kPictureSize;
    rect[3] = ray[1];
    // Looked up by name rather than through m_currentModel, which Select leaves untouched in
    // system mode and which may therefore belong to another cursor.
    auto drawn = m_softwareCursors.find(m_currentName);
    const cModel* model = drawn == m_softwareCursors.end() ? nullptr : drawn->second.GetModel();
    if (!model)
        return;
    auto hot = m_hotSpots.find(m_currentName);
    // A name without a hot spot borrows the current one, as Select does.
    const std::array<float, 3> offset = hot == m_hotSpots.end() ? m_currentHotSpot : hot->second;
    // The box holds its minimum corner first and its maximum from index 3. With the mouse at (100,
    // 200), offset (4, -6) and a box from (0, -32) to (32, 0), the result is 104, 162, 136, 194.
    const float* box = model->GetBoundingBox();
    rect[0] = ray[0] + offset[0] + box[0];
    rect[1] = ray[1] + offset[1] + box[1];
    rect[2] = ray[0] + offset[0] + box[3];
    rect[3] = ray[1] + offset[1] + box[4];
}

void cCursorManager::SetupCamera()
{
    // The rectangle is left, top, right, bottom, so the sizes are differences. The camera keeps
    // this size until the next call, so a changed screen needs another one.
    const int* screen = cGraphics::GetInstance()->GetScreenRect();
    float width = float(screen[2] - screen[0]), height = float(screen[3] - screen[1]);
    if (width <= 0.0f || height <= 0.0f) {
        // No logical screen yet: the game's own.
        width = 1024.0f;
        height = 768.0f;
    }
    m_camera.SetScreenView(width, height, -1000.0f);
}
