#pragma once
// The registered compression methods, by name. The empty name means "stored":
// bytes copied as they are.

#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "engine/archiver/cArchiverMethod.h"
#include "engine/core/Singletone.h"
#include "engine/core/cSharedPtr.h"

class cStream;
class cMemoryStream;

class cArchiver : public Singletone<cArchiver> {
public:
    // Registers the "Zlib" method, which becomes the default.
    cArchiver();
    ~cArchiver() override;

    // Takes the method over. The first method registered becomes the default;
    // a later one of the same name replaces (and releases) the earlier one
    // without changing the default. Always true.
    bool RegisterMethod(cArchiverMethod* method);

    // Appends the empty name, then every method's name in ascending byte
    // order: index 0 always means stored.
    void GetMethodNames(std::vector<std::string>& names);

    const std::string& GetDefaultMethod() const { return m_defaultMethod; }

    // The whole of in, appended to out at its position, in the form the mode
    // picks; usedMethod receives the method's name (empty: stored as is).
    //  mode 0: the default method, kept even when larger; stored when it fails;
    //  mode 1: the smallest of stored and every method (a tie keeps the
    //          earlier candidate, so stored wins over a method that saves nothing);
    //  other:  stored.
    // Always true: there is always the stored form to fall back on.
    bool Compress(cStream& in, cMemoryStream& out, int mode, std::string& usedMethod);

    // Empty method: in is copied whole into out. Otherwise the named method
    // inflates in; on success the bytes are appended to out, on failure (or an
    // unknown method, which is logged) false and out is left as it was.
    bool Uncompress(cStream& in, cMemoryStream& out, const std::string& method);

private:
    cSharedPtr<cArchiverMethod> FindMethod(const std::string& name);

    // Guards the table: a lookup copies the method's handle and runs the
    // method outside the lock, so loader and sound threads never wait on
    // each other's decompression.
    std::mutex m_lock;
    std::map<std::string, cSharedPtr<cArchiverMethod>> m_methods;
    std::string m_defaultMethod;
};
