#include "platform/system/Process.h"

namespace platform {

void SetMainThreadAffinity()
{
}

bool BeginTimerPeriod(unsigned)
{
    return true;
}

}
