#include "platform/system/SystemError.h"

#include <string.h>

namespace platform {

namespace {

// strerror_r comes in two forms: the GNU one returns the text (which may not
// be in the buffer), the POSIX one fills the buffer and returns 0.
const char* TextOf(const char* text, const char*)
{
    return text;
}

[[maybe_unused]] const char* TextOf(int result, const char* buffer)
{
    return result == 0 ? buffer : nullptr;
}

} // namespace

std::string ErrorText(int error)
{
    char buffer[256] = {};
    const char* text = TextOf(strerror_r(error, buffer, sizeof buffer), buffer);
    if (!text || !*text)
        return "error " + std::to_string(error);
    return text;
}

}
