#include "platform/system/CNumbers.h"

#include <locale.h>
#include <stdlib.h>

namespace platform {

namespace {
locale_t CLocale()
{
    // Made once and kept for the process's life (never freed: threads may
    // still convert while static objects are destroyed).
    static const locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
    return c;
}
}

double CStrtod(const char* text, char** end)
{
    return strtod_l(text, end, CLocale());
}

float CStrtof(const char* text, char** end)
{
    return strtof_l(text, end, CLocale());
}

long CStrtol(const char* text, char** end, int base)
{
    return strtol_l(text, end, base, CLocale());
}

}
