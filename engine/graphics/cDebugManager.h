#pragma once
// The frame-rate overlay: one line in the top left corner of the logical
// screen with the frames per second, measured over periods of at least one
// second, and the triangles drawn so far in the current frame.
//
// Only drawn frames count: while the overlay is not drawn the next
// measurement gives 0. The time comes from the game's frame steps (Update),
// so the measurement is exactly as steady as the steps handed to it.

class cCamera;

class cDebugManager {
public:
    // An orthographic camera over 0..width x 0..height (near, far) placed at
    // (0, 0, -1000); the text is drawn translated by textPosition.
    cDebugManager(float width, float height, float zNear, float zFar, const float textPosition[3]);
    ~cDebugManager();
    cDebugManager(const cDebugManager&) = delete;
    cDebugManager& operator=(const cDebugManager&) = delete;

    // Adds the step; once a second or more has passed, frames per second =
    // frames drawn / seconds passed, and both start again from 0.
    void Update(float dt);
    // Counts the frame and draws "FPS=..., tri: ..." in font id 0 with the
    // depth test off (restored afterwards). Without font 0 nothing is drawn,
    // but the frame still counts.
    void Draw();

    float GetFramesPerSecond() const { return m_framesPerSecond; }
    int GetFrames() const { return m_frames; }
    float GetElapsed() const { return m_elapsed; }
    cCamera* GetCamera() const { return m_camera; }

private:
    cCamera* m_camera = nullptr;
    float m_textPosition[3] = {0.0f, 0.0f, 0.0f};
    int m_frames = 0;
    float m_elapsed = 0.0f;
    float m_framesPerSecond = 0.0f;
};
