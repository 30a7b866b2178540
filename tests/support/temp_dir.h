#pragma once
// A folder of a test's own under the system's temporary folder, removed with
// everything in it when the test is done; whole files read and written.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace kit {

using Bytes = std::vector<uint8_t>;

class TempDir {
public:
    // prefix: the start of the folder's name, to tell whose folder a leftover is.
    explicit TempDir(const std::string& prefix = "rqx-test");
    // Gives back write permission (tests take it away) and removes the folder.
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& Path() const { return m_path; }
    std::string operator/(const std::string& relative) const { return m_path + "/" + relative; }

    // Writes a file below the folder, making its parent folders; the file's full path.
    std::string Write(const std::string& relative, const std::string& text) const;
    std::string Write(const std::string& relative, const Bytes& bytes) const;

private:
    std::string m_path;
};

// A whole file; empty when it cannot be read.
std::string ReadText(const std::string& path);
Bytes ReadBytes(const std::string& path);
// Writes (replaces) a whole file, making its parent folders first.
void WriteText(const std::string& path, const std::string& text);
void WriteBytes(const std::string& path, const Bytes& bytes);
bool Exists(const std::string& path);
// The text's lines without their line ends.
std::vector<std::string> SplitLines(const std::string& text);
// Every regular file below a folder, by full path, with its bytes.
std::map<std::string, std::string> ReadTree(const std::string& folder);

}
