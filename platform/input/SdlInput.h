#pragma once
// Platform-internal: the window's event pump feeding the input devices.

namespace platform {

class KeyboardDevice;
class MouseDevice;

// Lets every SDL event the pump takes reach the device as its own On...
// calls, until StopSdlInput with the returned id.
int StartSdlInput(KeyboardDevice& keyboard);
int StartSdlInput(MouseDevice& mouse);
void StopSdlInput(int id);

}
