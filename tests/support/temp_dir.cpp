/*
 * Makes a test's folder under a unique name, clears it away, and moves whole files in and out of
 * memory. An empty m_path means no folder was made, and the destructor then does nothing. Both
 * Write members and WriteText end in WriteBytes, so parent folders and write failures are handled
 * in one place.
 */
#include "support/temp_dir.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

namespace fs = std::filesystem;

namespace kit {

TempDir::TempDir(const std::string& prefix)
{
    std::error_code ec;
    fs::path base = fs::temp_directory_path(ec);
    if (ec)
        base = "/tmp";
    std::string pattern = (base / (prefix + "-XXXXXX")).string();
    // mkdtemp replaces the six X's in place, so it needs the string's own writable buffer; m_path
    // is set only once the folder exists.
    if (mkdtemp(pattern.data()))
        m_path = pattern;
    else
        ADD_FAILURE() << "no temporary folder from " << pattern;
}

TempDir::~TempDir()
{
    if (m_path.empty())
        return;
    std::error_code ignored;
    fs::permissions(m_path, fs::perms::owner_all, fs::perm_options::add, ignored);
    // Each entry gets its rights before increment steps into it, so a subfolder stripped of read
    // or search permission can still be listed.
    for (auto it = fs::recursive_directory_iterator(m_path, ignored); it != fs::recursive_directory_iterator();
         it.increment(ignored)) {
        // fs::permissions follows links, so a link here could change a file outside the folder.
        if (it->is_symlink(ignored))
            continue;
        fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ignored);
    }
    fs::remove_all(m_path, ignored);
}

std::string TempDir::Write(const std::string& relative, const std::string& text) const
{
    const std::string path = *this / relative;
    WriteText(path, text);
    return path;
}

std::string TempDir::Write(const std::string& relative, const Bytes& bytes) const
{
    const std::string path = *this / relative;
    WriteBytes(path, bytes);
    return path;
}

std::string ReadText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

Bytes ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteText(const std::string& path, const std::string& text)
{
    WriteBytes(path, Bytes(text.begin(), text.end()));
}

void WriteBytes(const std::string& path, const Bytes& bytes)
{
    std::error_code ignored;
    const fs::path parent = fs::path(path).parent_path();
    if (!parent.empty())
        fs::create_directories(parent, ignored);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    if (!out)
        ADD_FAILURE() << "could not write " << path;
}

bool Exists(const std::string& path)
{
    std::error_code ignored;
    return fs::exists(path, ignored);
}

std::map<std::string, std::string> ReadTree(const std::string& folder)
{
    std::map<std::string, std::string> files;
    // This form of the iterator throws when the folder cannot be opened; the keys begin with
    // folder as passed.
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        if (entry.is_regular_file())
            files[entry.path().string()] = ReadText(entry.path().string());
    return files;
}

std::vector<std::string> SplitLines(const std::string& text)
{
    std::vector<std::string> lines;
    std::string line;
    std::istringstream in(text);
    // The text "a\n\nb\n" gives a, an empty line and b: the last line end adds no further entry.
    while (std::getline(in, line))
        lines.push_back(line);
    return lines;
}

}
