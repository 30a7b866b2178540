#pragma once
// A path split into its parts. Both "/" and "\" separate folders.

#include <string>

class cFilePath {
public:
    cFilePath() = default;
    explicit cFilePath(const std::string& path);

    // The path as given.
    std::string full;
    // After the last "." of the file name, letters A-Z lowered; empty without a ".".
    std::string extension;
    // Before the last separator; empty when there is none.
    std::string directory;
    // The file name without directory and extension.
    std::string name;
    // directory + "/" + name; just name when there is no directory.
    std::string stem;
};
