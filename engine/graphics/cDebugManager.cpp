/*
 * Two calls share a frame counter and a time sum: drawing raises the counter, and updating adds
 * the step and, once a second has gathered, turns both into a rate and clears them. Drawing prints
 * the last finished rate, so the text shows 0.00 until the first period ends.
 */
#include "engine/graphics/cDebugManager.h"

#include "engine/math/Math.h"
#include "engine/render/cCamera.h"
#include "engine/render/cGraphics.h"
#include "engine/graphics/cGraphicsText.h"

namespace {
// Top of the layout rectangle, left.
constexpr uint32_t kOverlayFlags = kTextAlignTop;
}

cDebugManager::cDebugManager(float width, float height, float zNear, float zFar, const float textPosition[3])
    : m_camera(new cCamera)
{
    m_camera->SetOrtho(0.0f, 0.0f, width, height, zNear, zFar);
    matrix eye;
    const float position[3] = {0.0f, 0.0f, -1000.0f};
    MatrixTranslation(eye, position);
    m_camera->SetView(eye);
    // A null position leaves the member's zeros, so the text is not moved.
    if (textPosition)
        for (int i = 0; i < 3; ++i)
            m_textPosition[i] = textPosition[i];
}

cDebugManager::~cDebugManager()
{
    delete m_camera;
}

void cDebugManager::Update(float dt)
{
    m_elapsed += dt;
    if (m_elapsed >= 1.0f) {
        // The divisor is at least 1 here; 30 frames over 1.25 seconds give 24.
        m_framesPerSecond = float(m_frames) / m_elapsed;
        m_frames = 0;
        m_elapsed = 0.0f;
    }
}

void cDebugManager::Draw()
{
    // Counted ahead of the return below, so frames without a graphics instance count too.
    ++m_frames;
    if (!cGraphics::HasInstance())
        return;
    m_camera->Apply();
    cGraphicsText* text = cGraphicsText::GetInstance();
    text->SelectFont(0);
    matrix world;
    MatrixTranslation(world, m_textPosition);
    cGraphics::SetWorldMatrix(world);
    cGraphics* graphics = cGraphics::GetInstance();
    const bool depth = graphics->GetDepthTest();
    graphics->SetDepthTest(false);
    static const float kWhite[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    text->Printf(kOverlayFlags, kWhite, "FPS=%3.2f, tri: %i", double(m_framesPerSecond),
                 int(cGraphics::GetTriangleCount()));
    graphics->SetDepthTest(depth);
}
