#pragma once
// The whole of a stream as one contiguous block, without a copy when the
// stream already is one in memory.

#include <cstdint>
#include <memory>

class cStream;

class cWholeStreamBytes {
public:
    // Reads in from its start. A stream that delivers fewer bytes than its
    // size announced gives only the bytes it delivered.
    explicit cWholeStreamBytes(cStream& in);

    const uint8_t* data() const { return m_data; }
    uint32_t size() const { return m_size; }

private:
    std::unique_ptr<uint8_t[]> m_owned;
    const uint8_t* m_data = nullptr;
    uint32_t m_size = 0;
};
