#include "game/cGame.h"

#include "engine/input/cInputManager.h"
#include "engine/render/cGraphics.h"
#include "engine/scene/cSceneManager.h"

cGame::cGame()
{
    // Frame-rate overlay (1024, 768, 1, 2000, text at the origin, switched off)
    //   -> with the frame-rate overlay.
    // LoadGameConfig(): texts, fonts, cursors of "game_config" -> with resources.
    // Menu music "track00menu" -> with the sound manager.
    // Wide title from the text "game_title" when not empty -> with the text manager.
}

cGame::~cGame() = default;

bool cGame::CheckDevice()
{
    return cGraphics::IsDeviceReady();
}

bool cGame::Update(float dt)
{
    ++m_frames;
    // In this order, as the services arrive: frame-rate overlay,
    cInputManager::GetInstance()->Update(dt);
    // cheat keys (F1 toggles the overlay),
    cSceneManager* scene = cSceneManager::GetInstance();
    scene->ProcessInput();
    scene->Update(dt);
    // then cursor manager, sound manager, sound player.
    return true;
}

void cGame::Render()
{
    cGraphics* graphics = cGraphics::GetInstance();
    graphics->BeginFrame();
    cSceneManager::GetInstance()->Render();
    // Cursor, overlay when switched on -> with those services.
    graphics->EndFrame();
}
