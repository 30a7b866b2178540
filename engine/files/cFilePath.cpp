/*
 * Cuts a path at its last separator and its file name at the last dot.
 */
#include "engine/files/cFilePath.h"

#include "engine/core/StringFunctions.h"

cFilePath::cFilePath(const std::string& path)
    : full(path)
{
    const size_t slash = path.find_last_of("/\\");
    std::string fileName;
    if (slash == std::string::npos) {
        fileName = path;
    } else {
        directory = path.substr(0, slash);
        fileName = path.substr(slash + 1);
    }
    // Searched in the file name only, so dots in folders do not count: "v1.2/a.tar.GZ" gives the
    // name "a.tar" and the extension "gz".
    const size_t dot = fileName.rfind('.');
    if (dot == std::string::npos) {
        name = fileName;
    } else {
        name = fileName.substr(0, dot);
        extension = LowerAscii(fileName.substr(dot + 1));
    }
    stem = directory.empty() ? name : directory + "/" + name;
}
