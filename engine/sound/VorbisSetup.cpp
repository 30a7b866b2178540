/*
 * Walks an Ogg stream page by page, sorts the pages by serial number into logical streams, and
 * inspects the third packet of those that are Vorbis. The packet check reads the codebooks bit by
 * bit in packed order, since where a field starts depends on the ones before it. A read past the
 * end gives -1, and such a packet passes. The reason is written only when the result is false.
 */
#include "engine/sound/VorbisSetup.h"

#include <ogg/ogg.h>

#include <cstring>
#include <map>
#include <memory>

#include "engine/core/cStream.h"

namespace {

// The bits needed to hold v: 0 needs 0, 4 needs 3.
int BitsFor(uint64_t v)
{
    int bits = 0;
    while (v) {
        ++bits;
        v >>= 1;
    }
    return bits;
}

// The largest r with r^dim <= entries (dim >= 1): the values a lookup table
// of type 1 holds.
uint64_t Lookup1Values(uint64_t entries, uint64_t dim)
{
    // With 81 entries and dimension 4 the result is 3, as 3^4 = 81 and 4^4 = 256. Dimension 0
    // would keep power at 1 and never end the loop, so the caller refuses it first.
    uint64_t r = 0;
    for (;;) {
        const uint64_t next = r + 1;
        uint64_t power = 1;
        for (uint64_t i = 0; i < dim; ++i) {
            power *= next;
            if (power > entries)
                return r;
        }
        r = next;
    }
}

long BitsLeft(oggpack_buffer& b, long bytes)
{
    return bytes * 8 - oggpack_bits(&b);
}

} // namespace

bool CheckVorbisSetupPacket(const uint8_t* packet, long bytes, std::string& why)
{
    if (!packet || bytes < 8 || packet[0] != 5 || std::memcmp(packet + 1, "vorbis", 6) != 0)
        return true;
    oggpack_buffer b;
    oggpack_readinit(&b, const_cast<uint8_t*>(packet), bytes);
    oggpack_adv(&b, 7 * 8);
    // The count is stored less one, so 1 to 256 books follow.
    const long count = oggpack_read(&b, 8) + 1;
    for (long book = 0; book < count; ++book) {
        if (oggpack_read(&b, 24) != 0x564342)
            return true;
        const long dim = oggpack_read(&b, 16);
        const long entries = oggpack_read(&b, 24);
        if (dim < 0 || entries < 0)
            return true;
        if (dim == 0) {
            why = "codebook " + std::to_string(book) + " of the setup header has dimension 0";
            return false;
        }
        const long ordered = oggpack_read(&b, 1);
        if (ordered < 0)
            return true;
        // Kraft sum of the codeword lengths, in units of 2^-32: a complete
        // prefix code sums to exactly 2^32.
        uint64_t kraft = 0;
        long used = 0;
        auto addLength = [&](long length) {
            ++used;
            // The test keeps the shift within 0 to 31, as ordered lengths can grow past 32.
            // Lengths 1, 2 and 2 add 2^31 + 2^30 + 2^30 = 2^32, a complete code.
            if (length >= 1 && length <= 32)
                kraft += uint64_t(1) << (32 - length);
        };
        if (!ordered) {
            const long sparse = oggpack_read(&b, 1);
            if (sparse < 0)
                return true;
            for (long i = 0; i < entries; ++i) {
                if (sparse) {
                    const long present = oggpack_read(&b, 1);
                    if (present < 0)
                        return true;
                    if (!present)
                        continue;
                }
                const long length = oggpack_read(&b, 5);
                if (length < 0)
                    return true;
                addLength(length + 1);
            }
        } else {
            long length = oggpack_read(&b, 5);
            if (length < 0)
                return true;
            ++length;
            long current = 0;
            while (current < entries) {
                // The field narrows as entries are assigned: 8 left take 4 bits, 3 left take 2. A
                // count of 0 only moves on to the next length, and a run of them ends when the
                // packet does.
                const long number = oggpack_read(&b, BitsFor(uint64_t(entries - current)));
                if (number < 0)
                    return true;
                for (long i = 0; i < number && current + i < entries; ++i)
                    addLength(length);
                current += number;
                ++length;
            }
        }
        if (used > 1 && kraft != (uint64_t(1) << 32)) {
            why = "codebook " + std::to_string(book) + " of the setup header is not a complete code";
            return false;
        }
        const long lookup = oggpack_read(&b, 4);
        if (lookup == 1 || lookup == 2) {
            oggpack_adv(&b, 64);
            const long valueBits = oggpack_read(&b, 4) + 1;
            // The stored width is less one, so a failed read shows up as 0 here. Getting past this
            // test also means the bits left are not negative, which the unsigned comparison below
            // relies on.
            if (valueBits <= 0 || oggpack_read(&b, 1) < 0)
                return true;
            // For 81 entries of dimension 4, type 1 stores 3 values and type 2 stores 324. Entries
            // have 24 bits and dimensions 16, so 64 bits hold the product.
            const uint64_t values =
                lookup == 1 ? Lookup1Values(uint64_t(entries), uint64_t(dim)) : uint64_t(entries) * uint64_t(dim);
            const uint64_t skip = values * uint64_t(valueBits);
            if (skip > uint64_t(BitsLeft(b, bytes)))
                return true;
            oggpack_adv(&b, long(skip));
        } else if (lookup != 0) {
            return true;
        }
    }
    return true;
}

bool CheckVorbisSetupHeaders(cStream& stream, std::string& why)
{
    struct Logical {
        // Owns the libogg state of one logical stream, freed in the destructor; the map holds it
        // by pointer so that it is never copied and cleared twice.
        ogg_stream_state state;
        int packets = 0;
        bool done = false;
        bool ended = false;
        long nextPage = 0;
        explicit Logical(int serial) { ogg_stream_init(&state, serial); }
        ~Logical() { ogg_stream_clear(&state); }
    };
    const uint32_t start = stream.Seek(0, 1);
    ogg_sync_state sync;
    ogg_sync_init(&sync);
    std::map<int, std::unique_ptr<Logical>> streams;
    bool ok = true;
    bool end = false;
    while (ok && !end) {
        ogg_page page;
        const int got = ogg_sync_pageout(&sync, &page);
        if (got < 0) {
            why = "a damaged page, or bytes that belong to no page";
            ok = false;
            break;
        }
        // No whole page is buffered yet: feed more bytes and try again. A read of 0 bytes ends the
        // loop with ok still true.
        if (got == 0) {
            char* buffer = ogg_sync_buffer(&sync, 65536);
            const uint32_t n = buffer ? stream.Read(buffer, 65536) : 0;
            if (n == 0)
                end = true;
            else
                ogg_sync_wrote(&sync, long(n));
            continue;
        }
        const int serial = ogg_page_serialno(&page);
        // An unknown serial creates an empty slot, which only a beginning page may fill. A serial
        // that has ended may begin again, and the new state replaces the old.
        auto& logical = streams[serial];
        if (ogg_page_bos(&page)) {
            if (logical && !logical->ended) {
                why = "a logical stream begins again before it ended";
                ok = false;
                break;
            }
            logical = std::make_unique<Logical>(serial);
            // Numbering is followed from whatever number the first page carries.
            logical->nextPage = ogg_page_pageno(&page);
        } else if (!logical) {
            why = "a page of a logical stream that never began";
            ok = false;
            break;
        }
        if (ogg_page_pageno(&page) != logical->nextPage) {
            why = "pages missing or out of order";
            ok = false;
            break;
        }
        ++logical->nextPage;
        if (ogg_page_eos(&page))
            logical->ended = true;
        // Comes after the page checks, so a stream whose headers are settled still has its page
        // order verified to the end.
        if (logical->done)
            continue;
        ogg_stream_pagein(&logical->state, &page);
        ogg_packet packet;
        while (!logical->done && ogg_stream_packetout(&logical->state, &packet) == 1) {
            ++logical->packets;
            if (logical->packets == 1 && (packet.bytes < 7 || packet.packet[0] != 1 ||
                                          std::memcmp(packet.packet + 1, "vorbis", 6) != 0))
                logical->done = true; // not Vorbis: libvorbisfile skips it
            // Vorbis puts its identification, comment and setup headers first, in that order, so
            // the third packet is the setup header.
            if (logical->packets == 3) {
                logical->done = true;
                ok = CheckVorbisSetupPacket(packet.packet, packet.bytes, why);
            }
        }
    }
    // Every way out of the loop leads here, so the buffers are freed and the stream position
    // restored on refusal too.
    ogg_sync_clear(&sync);
    stream.Seek(int32_t(start), 0);
    return ok;
}
