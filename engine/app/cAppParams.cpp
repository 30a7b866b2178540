/*
 * Joins the arguments after argv[0] into one space-separated string and searches such a string for
 * a plain substring, so "-win" also matches "-window".
 */
#include "engine/app/cAppParams.h"

#include <cstring>

std::string JoinCommandLine(int argc, const char* const* argv)
{
    std::string line;
    for (int i = 1; i < argc && argv; ++i) {
        if (!argv[i])
            break;
        if (i > 1)
            line += ' ';
        line += argv[i];
    }
    return line;
}

bool CommandLineContains(const char* commandLine, const char* text)
{
    if (!commandLine || !text || !*text)
        return false;
    return std::strstr(commandLine, text) != nullptr;
}
