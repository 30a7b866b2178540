/*
 * Borrows a memory stream's own buffer, which must then stay alive and unresized while the block
 * is used, and copies any other stream into an owned buffer.
 */
#include "engine/archiver/ArchiverBytes.h"

#include "engine/core/cStream.h"

cWholeStreamBytes::cWholeStreamBytes(cStream& in)
{
    if (auto* memory = dynamic_cast<cMemoryStream*>(&in)) {
        m_data = memory->GetBuffer();
        m_size = memory->GetSize();
        return;
    }
    const uint32_t n = in.GetSize();
    if (n == 0)
        return;
    m_owned.reset(new uint8_t[n]);
    in.Seek(0, 0);
    uint32_t done = 0;
    // Read may deliver less than asked; zero ends the loop.
    while (done < n) {
        const uint32_t got = in.Read(m_owned.get() + done, n - done);
        if (got == 0)
            break;
        done += got;
    }
    m_data = m_owned.get();
    m_size = done;
}
