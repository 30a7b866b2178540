/*
 * Keeps a locked table of named compression methods and runs whole streams through them. Compress
 * reports the name of the method it used, and Uncompress needs that same name to find the method
 * again. What a method produces goes into a scratch stream first and is appended to the output
 * only after success.
 */
#include "engine/archiver/cArchiver.h"

#include <utility>

#include "engine/archiver/cZlibArchiver.h"
#include "engine/core/cLog.h"
#include "engine/core/cStream.h"

namespace {

// Appends the whole of from to out at out's position. An empty out simply
// takes the buffer over, which saves a copy of every decompressed resource.
void AppendStream(cMemoryStream& from, cMemoryStream& out)
{
    if (out.GetSize() == 0) {
        out = std::move(from);
        // Leaves the position at the end, so that a further append follows these bytes.
        out.Seek(0, 2);
        return;
    }
    out.CopyFrom(from, 0xFFFFFFFFu);
}

} // namespace

cArchiver::cArchiver()
{
    RegisterMethod(new cZlibArchiver());
}

cArchiver::~cArchiver() = default;

bool cArchiver::RegisterMethod(cArchiverMethod* method)
{
    if (!method)
        return true;
    std::lock_guard<std::mutex> guard(m_lock);
    const std::string name = method->GetName();
    // Tested before the insertion below, after which the table is no longer empty.
    if (m_methods.empty())
        m_defaultMethod = name;
    // A replaced method survives until calls already running on a copied handle let go of it.
    m_methods[name] = cSharedPtr<cArchiverMethod>(method);
    return true;
}

void cArchiver::GetMethodNames(std::vector<std::string>& names)
{
    std::lock_guard<std::mutex> guard(m_lock);
    names.emplace_back();
    for (const auto& entry : m_methods)
        names.push_back(entry.first);
}

cSharedPtr<cArchiverMethod> cArchiver::FindMethod(const std::string& name)
{
    std::lock_guard<std::mutex> guard(m_lock);
    auto it = m_methods.find(name);
    return it == m_methods.end() ? cSharedPtr<cArchiverMethod>() : it->second;
}

bool cArchiver::Compress(cStream& in, cMemoryStream& out, int mode, std::string& usedMethod)
{
    usedMethod.clear();
    if (mode == 0) {
        std::string name;
        {
            // The inner scope frees m_lock before FindMethod takes it again; a std::mutex locked
            // twice by one thread would deadlock.
            std::lock_guard<std::mutex> guard(m_lock);
            name = m_defaultMethod;
        }
        cSharedPtr<cArchiverMethod> method = FindMethod(name);
        if (method) {
            cMemoryStream packed;
            if (method->Compress(in, packed)) {
                usedMethod = name;
                AppendStream(packed, out);
                return true;
            }
        }
        out.CopyFrom(in, 0xFFFFFFFFu);
        return true;
    }
    if (mode == 1) {
        std::vector<std::pair<std::string, cSharedPtr<cArchiverMethod>>> methods;
        {
            std::lock_guard<std::mutex> guard(m_lock);
            methods.assign(m_methods.begin(), m_methods.end());
        }
        // Starts as the stored form, with usedMethod empty. For 100 bytes in and candidates of
        // 100, 90 and 90, the first fails the strict comparison, the second wins and the third
        // leaves it in place.
        cMemoryStream best(in);
        for (auto& [name, method] : methods) {
            cMemoryStream candidate;
            if (method->Compress(in, candidate) && candidate.GetSize() < best.GetSize()) {
                best = std::move(candidate);
                usedMethod = name;
            }
        }
        AppendStream(best, out);
        return true;
    }
    out.CopyFrom(in, 0xFFFFFFFFu);
    return true;
}

bool cArchiver::Uncompress(cStream& in, cMemoryStream& out, const std::string& method)
{
    if (method.empty()) {
        out.CopyFrom(in, 0xFFFFFFFFu);
        return true;
    }
    cSharedPtr<cArchiverMethod> found = FindMethod(method);
    if (!found) {
        cLog::GetInstance()->Print(cLog::Error, "cArchiver", 70, "%s", "archiver method not found ");
        return false;
    }
    // Partial bytes of a failed method stay in this scratch stream.
    cMemoryStream plain;
    if (!found->Uncompress(in, plain))
        return false;
    AppendStream(plain, out);
    return true;
}
