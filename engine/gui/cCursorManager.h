#pragma once
// The mouse cursor, shown one of two ways under the same names: as a system
// cursor made from the program's own cursor pictures (system mode), or as a
// small model drawn over the scene at the mouse point plus a hot-spot offset,
// through a camera of its own (software mode). Remembers the selected name,
// so a mode switch shows the same cursor in the other mode.
//
// Main thread only.

#include <array>
#include <map>
#include <memory>
#include <string>

#include "engine/core/Singletone.h"
#include "engine/graphics/cModelController.h"
#include "engine/render/cCamera.h"

class cCursorManager : public Singletone<cCursorManager> {
public:
    using CursorHandle = void*;

    // The window layer's cursor calls. The default one goes to the
    // application window; tests put a recording one in its place.
    class SystemCursors {
    public:
        virtual ~SystemCursors() = default;
        // The program's cursor picture of that number as a system cursor;
        // null when there is none.
        virtual CursorHandle Load(int resourceId);
        // Makes the cursor the window's cursor.
        virtual void Set(CursorHandle cursor);
        // Shows or hides the pointer (a flag, never a counter).
        virtual void Show(bool visible);
        virtual void Destroy(CursorHandle cursor);
    };

    cCursorManager();
    // Destroys every loaded system cursor.
    ~cCursorManager() override;

    // Loads the program's cursor resource of that number under the name,
    // unless the name is loaded already. A number without a picture stores an
    // empty handle (the name then selects nothing in system mode).
    void LoadSystemCursor(const std::string& name, int resourceId);
    // Creates the software cursor of that name, or gives an existing one the
    // new model ("model" resource; an unknown name leaves it without a model).
    void AddCursor(const std::string& name, const std::string& modelName);
    // The offset of the drawn model from the mouse point for that name.
    void SetHotSpot(const std::string& name, const float offset[3]);
    // Selects a cursor by name in the current mode; a name that mode has no
    // cursor of changes nothing there (a software cursor without a hot spot
    // keeps the previous hot spot).
    void Select(const std::string& name);
    // Switches the mode (nothing when it is the current one) and selects the
    // current name again in the new mode.
    void SetSystemMode(bool system);
    void Show(bool visible);
    // Software mode: advances the current model's animation.
    void Update(float dt);
    // Software mode, visible, with a current model: draws it at the mouse
    // point plus the hot spot, depth test off, opaque white.
    void Draw();
    // The cursor camera over the logical screen, its eye at (0, 0, -1000).
    void SetupCamera();
    // Where the current cursor's picture lies on the logical screen (world
    // units, y upwards: x0, y0, x1, y1): the drawn model's box at the mouse
    // point plus the hot spot, also in system mode, which shows the same
    // picture; a cursor without a drawn model takes kPictureSize to the
    // lower right of the mouse point.
    void GetPictureRect(float rect[4]) const;
    static constexpr float kPictureSize = 48.0f;

    // Replaces the window layer (null restores the default one). Cursors
    // loaded so far stay with the layer that made them only in tests.
    void SetSystemCursors(std::unique_ptr<SystemCursors> layer);

    // State, for the game and tests.
    bool IsSystemMode() const { return m_systemMode; }
    bool IsVisible() const { return m_visible; }
    const std::string& GetCurrentName() const { return m_currentName; }
    cModelController* GetCurrentModel() const { return m_currentModel; }
    const std::array<float, 3>& GetCurrentHotSpot() const { return m_currentHotSpot; }
    bool HasSystemCursor(const std::string& name) const { return m_systemCursors.count(name) != 0; }
    CursorHandle GetSystemCursor(const std::string& name) const;
    bool HasSoftwareCursor(const std::string& name) const { return m_softwareCursors.count(name) != 0; }
    const cCamera& GetCamera() const { return m_camera; }

private:
    std::map<std::string, cModelController> m_softwareCursors;
    std::map<std::string, std::array<float, 3>> m_hotSpots;
    std::map<std::string, CursorHandle> m_systemCursors;
    cModelController* m_currentModel = nullptr;
    std::array<float, 3> m_currentHotSpot{0.0f, 0.0f, 0.0f};
    cCamera m_camera;
    std::string m_currentName;
    bool m_visible = false;
    bool m_systemMode = false;
    std::unique_ptr<SystemCursors> m_layer;
};
