/*
 * Wraps the platform layer's folder and file calls for the engine: listing by pattern, a stack of
 * working folders, and creating, removing and renaming. Both ListDirectory overloads and
 * cDirectoryListing run through one template, which splits the pattern, reads the folder, filters
 * names with MatchesWildcard and sorts them. PushDirectory and PopDirectory share one locked stack
 * and must pair up, last in, first out. The working folder belongs to the process, so a push on
 * one thread also moves the relative paths of the others.
 */
#include "engine/files/cDirectory.h"

#include <algorithm>
#include <cerrno>
#include <mutex>

#include "engine/core/cLog.h"
#include "platform/system/Directory.h"
#include "platform/system/File.h"
#include "platform/system/SystemError.h"
#include "platform/system/SystemFolders.h"

namespace {

// The directory stack belongs to the process.
std::mutex& StackLock()
{
    // Built on first use, as is the stack below, so both work even when called during static
    // initialisation.
    static std::mutex lock;
    return lock;
}

std::vector<std::string>& DirectoryStack()
{
    static std::vector<std::string> stack;
    return stack;
}

char LowerAscii(char c)
{
    return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}

// Name order: ASCII case ignored, then plain bytes so that the order is total.
bool NameLess(const std::string& a, const std::string& b)
{
    const size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        // Compared as unsigned bytes, so non-ASCII names sort after ASCII ones whether or not char
        // is signed.
        const unsigned char x = (unsigned char)LowerAscii(a[i]);
        const unsigned char y = (unsigned char)LowerAscii(b[i]);
        if (x != y)
            return x < y;
    }
    // Equal up to the shorter length: "ab" comes before "ABC". Names that differ only in case,
    // such as "File" and "file", reach the byte comparison below, which puts "File" first.
    if (a.size() != b.size())
        return a.size() < b.size();
    return a < b;
}

bool MatchPlain(const std::string& name, const std::string& pattern)
{
    size_t n = 0, p = 0;
    // Only the latest star is remembered: starP is its place, starN the first name byte after what
    // it has taken. On a mismatch the star takes one byte more and matching resumes behind it.
    // "aab" against "*ab" fails at the second "a", restarts with starN = 1 and then matches.
    size_t starP = std::string::npos, starN = 0;
    while (n < name.size()) {
        if (p < pattern.size() && pattern[p] == '*') {
            starP = p++;
            starN = n;
        } else if (p < pattern.size() && (pattern[p] == '?' || LowerAscii(pattern[p]) == LowerAscii(name[n]))) {
            // A "?" takes one byte, so a letter of two UTF-8 bytes needs two of them.
            ++p;
            ++n;
        } else if (starP != std::string::npos) {
            p = starP + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    // The name is used up; what is left of the pattern may only be stars, which can match nothing.
    while (p < pattern.size() && pattern[p] == '*')
        ++p;
    return p == pattern.size();
}

template <class Names, class Files>
void ListInto(Names& directories, Files& files, const std::string& patternIn)
{
    std::string pattern = patternIn;
    std::replace(pattern.begin(), pattern.end(), '\\', '/');
    // "data/" is looked up as "data". The size test keeps a lone "/", which then has an empty name
    // part and finds nothing.
    while (pattern.size() > 1 && pattern.back() == '/')
        pattern.pop_back();
    if (pattern.empty())
        return;

    const size_t slash = pattern.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string() : pattern.substr(0, slash == 0 ? 1 : slash);
    const std::string namePattern = slash == std::string::npos ? pattern : pattern.substr(slash + 1);

    std::vector<std::string> dirNames;
    std::vector<std::string> fileNames;
    if (namePattern.find_first_of("*?") != std::string::npos) {
        std::vector<platform::FolderEntry> entries;
        if (!platform::ReadFolder(folder.empty() ? "." : folder, entries))
            return;
        for (const platform::FolderEntry& e : entries) {
            if (!MatchesWildcard(e.name, namePattern))
                continue;
            (e.isFolder ? dirNames : fileNames).push_back(e.name);
        }
    } else {
        if (namePattern.empty() || namePattern == "." || namePattern == "..")
            return;
        const platform::PathKind kind = platform::GetPathKind(pattern);
        if (kind == platform::PathKind::Folder)
            dirNames.push_back(namePattern);
        else if (kind == platform::PathKind::File)
            fileNames.push_back(namePattern);
    }
    // Sorted before they are appended, so entries the caller's lists already hold stay in front,
    // in their old order.
    std::sort(dirNames.begin(), dirNames.end(), NameLess);
    std::sort(fileNames.begin(), fileNames.end(), NameLess);
    for (std::string& d : dirNames)
        directories.push_back(std::move(d));
    for (const std::string& f : fileNames)
        files.push_back(cFilePath(f));
}

} // namespace

bool MatchesWildcard(const std::string& name, const std::string& pattern)
{
    if (MatchPlain(name, pattern))
        return true;
    // As on the original system, "x.*" also finds "x" (and "*.*" every name).
    if (pattern.size() >= 2 && pattern.compare(pattern.size() - 2, 2, ".*") == 0 && name.find('.') == std::string::npos)
        return MatchPlain(name, pattern.substr(0, pattern.size() - 2));
    return false;
}

std::string GetUserDirectory()
{
    const std::string folder = platform::GetUserDataFolder();
    if (!folder.empty())
        CreateDirectoryRecursive(folder);
    return folder;
}

std::string GetExeDirectory()
{
    return platform::GetExecutableFolder();
}

const std::string& GetCurrentDirectory()
{
    static std::string current;
    current = platform::GetWorkingFolder();
    return current;
}

bool PushDirectory(const std::string& path)
{
    std::lock_guard<std::mutex> guard(StackLock());
    // Read and changed under one lock, so no other push or pop comes between. Pushing before the
    // result is known lets a caller pop once for each push without checking it.
    DirectoryStack().push_back(platform::GetWorkingFolder());
    return platform::SetWorkingFolder(path);
}

void PopDirectory()
{
    std::string folder;
    {
        std::lock_guard<std::mutex> guard(StackLock());
        if (DirectoryStack().empty()) {
            LOG_ERROR("PopDirectory without a matching PushDirectory");
            return;
        }
        folder = std::move(DirectoryStack().back());
        // Dropped before the change is tried, so a folder that no longer exists cannot block the
        // entries beneath it.
        DirectoryStack().pop_back();
        if (!platform::SetWorkingFolder(folder)) {
            // Turned into text before LOG_ERROR runs, since logging may itself change errno.
            const std::string reason = platform::ErrorText(errno);
            LOG_ERROR("Could not return to directory: %s: %s", folder.c_str(), reason.c_str());
        }
    }
}

void ListDirectory(std::vector<std::string>& directories, std::vector<cFilePath>& files, const std::string& pattern)
{
    ListInto(directories, files, pattern);
}

void ListDirectory(std::list<std::string>& directories, std::list<cFilePath>& files, const std::string& pattern)
{
    ListInto(directories, files, pattern);
}

cDirectoryListing::cDirectoryListing(const std::string& pattern_)
    : pattern(pattern_)
{
    // Taken once, at construction; later changes in the folder do not show in the lists.
    ListDirectory(directories, files, pattern);
}

void CreateDirectoryRecursive(const std::string& path)
{
    if (path.empty())
        return;
    std::string native = path;
    std::replace(native.begin(), native.end(), '\\', '/');
    if (platform::GetPathKind(native) == platform::PathKind::Folder)
        return;
    // For "a/b/c" with only "a" present, the call for "a/b" creates that folder first, then "c" is
    // made here. A relative name without a separator has an empty directory part, which ends the
    // recursion.
    const cFilePath split(native);
    // The directory part is always shorter than path, so this ends.
    if (!split.directory.empty() && platform::GetPathKind(split.directory) != platform::PathKind::Folder)
        CreateDirectoryRecursive(split.directory);
    platform::CreateFolder(native);
}

bool DeleteFile(const std::string& path, int* error)
{
    int failure = 0;
    const bool removed = platform::RemoveFile(path, failure);
    if (error)
        *error = failure;
    return removed;
}

int RenameFile(const std::string& from, const std::string& to, int* error)
{
    int failure = 0;
    const int result = platform::RenamePath(from, to, failure);
    if (error)
        *error = failure;
    return result;
}
