#include "engine/resources/cResourceSource.h"

#include "engine/archiver/cArchiver.h"
#include "engine/core/cFileStream.h"
#include "engine/core/cStream.h"

cResourceSource::cResourceSource(cStream* stream, const std::string& method)
    : m_stream(stream)
    , m_method(method)
{
}

cResourceSource::cResourceSource(const cSharedPtr<cStream>& stream, const std::string& method)
    : m_stream(stream)
    , m_method(method)
{
}

cResourceSource::cResourceSource(const std::string& path)
    : m_path(path)
{
}

bool cResourceSource::ReadAll(cMemoryStream& out) const
{
    if (!m_path.empty()) {
        // A fresh handle even when GetStream opened one: that stream's
        // position belongs to whoever streams from it.
        out.SetSize(0);
        cFileStream file(m_path, FILE_OPEN_EXISTING, FILE_ACCESS_READ, FILE_SHARE_READ_BIT);
        if (!file.IsOpen())
            return false;
        out.LoadFrom(file);
        return true;
    }
    if (m_stream.IsEmpty())
        return false;
    out.SetSize(0);
    if (!m_damage.empty())
        return false;
    // Read through a view of our own: positional reads leave the shared
    // stream's position to a reader that streams from it meanwhile.
    cMemoryViewStream whole(m_stream.get(), 0, m_stream->GetSize());
    bool ok = true;
    if (m_method.empty()) {
        out.CopyFrom(whole, 0xFFFFFFFFu);
        ok = out.GetSize() == whole.GetSize();
    } else {
        ok = cArchiver::GetInstance()->Uncompress(whole, out, m_method);
    }
    if (!ok)
        out.SetSize(0);
    out.Seek(0, 0);
    return ok;
}

uint32_t cResourceSource::GetSize() const
{
    if (!m_stream.IsEmpty())
        return m_stream->GetSize();
    if (m_path.empty())
        return 0;
    cFileStream file(m_path, FILE_OPEN_EXISTING, FILE_ACCESS_READ, FILE_SHARE_READ_BIT);
    return file.GetSize();
}

cStream* cResourceSource::GetStream()
{
    if (m_stream.IsEmpty() && !m_path.empty()) {
        auto* file = new cFileStream(m_path, FILE_OPEN_EXISTING, FILE_ACCESS_READ, FILE_SHARE_READ_BIT);
        m_stream.Reset(file);
    }
    return m_stream.get();
}
