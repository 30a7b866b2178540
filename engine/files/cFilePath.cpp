#include "engine/files/cFilePath.h"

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
    const size_t dot = fileName.rfind('.');
    if (dot == std::string::npos) {
        name = fileName;
    } else {
        name = fileName.substr(0, dot);
        extension = fileName.substr(dot + 1);
        for (char& c : extension)
            if (c >= 'A' && c <= 'Z')
                c = char(c - 'A' + 'a');
    }
    stem = directory.empty() ? name : directory + "/" + name;
}
