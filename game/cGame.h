#pragma once
// The game object that the main loop drives.

#include <cstdint>

#include "engine/app/cGameInterface.h"

class cGame : public cGameInterface {
public:
    cGame();
    ~cGame() override;

    bool CheckDevice() override;
    bool Update(float dt) override;
    void Render() override;

    // Frames updated so far.
    uint64_t GetFrameCount() const { return m_frames; }

private:
    uint64_t m_frames = 0;
};
