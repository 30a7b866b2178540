#pragma once
// The game object that the main loop drives, frame by frame.

class cGameInterface {
public:
    // True when the graphics device can draw now (it may restore itself first).
    virtual bool CheckDevice() = 0;
    virtual ~cGameInterface() = default;
    // One update of the whole game by dt seconds; false asks the loop to end.
    virtual bool Update(float dt) = 0;
    // Draws one frame.
    virtual void Render() = 0;
};
