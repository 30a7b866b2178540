/*
 * Mixes rings of PCM into 16-bit stereo. Each buffer has a cursor in source frames, 32 bits whole
 * and 32 bits fraction, which advances by a fixed step per output frame. Mixer::Mix lets the
 * registered buffers add their samples to a 32-bit accumulator chunk by chunk and saturates only
 * the sum. One lock, the mixer's, guards the cursors, flags and rings of its buffers, so MixInto
 * and AdvanceSilently expect it to be held. A buffer shares ownership of its mixer, while the
 * mixer keeps plain pointers that the buffer's destructor removes.
 */
#include "platform/audio/Mixer.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <type_traits>

#include <sys/mman.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace platform {

float VolumeToGain(int32_t hundredthsOfDecibel)
{
    if (hundredthsOfDecibel <= kVolumeMin)
        return 0.0f;
    if (hundredthsOfDecibel >= kVolumeMax)
        return 1.0f;
    // For example -2000 gives 10^-1 = 0.1 and -600 gives about 0.501.
    return static_cast<float>(std::pow(10.0, hundredthsOfDecibel / 2000.0));
}

namespace {

// A step of exactly one source frame per output frame, the case where no interpolation is needed.
constexpr uint64_t kUnitStep = uint64_t(1) << 32;
constexpr int32_t kUnityGain = 65536;
// Unlock frees a staging copy larger than this and keeps a smaller one, so frequent small locks do
// not allocate each time.
constexpr size_t kStagingKeepBytes = 64 * 1024;

int32_t GainToFixed(int32_t volume)
{
    // A volume of -600 becomes 32846. Just above the minimum, -9999 still rounds to 1, so only
    // -10000 yields 0 and takes the silent path; likewise only 0 yields kUnityGain.
    return static_cast<int32_t>(std::lround(VolumeToGain(volume) * 65536.0f));
}

// A sample times a 16.16 gain (at most 1), rounded to nearest.
inline int32_t Scale(int32_t sample, int32_t gain)
{
    // The sum just fits 32 bits: -32768 * 65536 is exactly -2^31, and 32767 * 65536 + 32768 is
    // 2147450880. A gain above 1 or a sample beyond 16 bits would overflow.
    return (sample * gain + 32768) >> 16;
}

// One source frame as a pair of 16-bit-range samples; mono goes to both sides.
template <int Channels, int Bits>
inline void ReadFrame(const uint8_t* p, int32_t& left, int32_t& right)
{
    if constexpr (Bits == 8) {
        // The middle value 128 becomes 0, 0 becomes -32768 and 255 becomes 32512.
        left = (static_cast<int32_t>(p[0]) - 128) * 256;
        right = Channels == 2 ? (static_cast<int32_t>(p[1]) - 128) * 256 : left;
    } else {
        int16_t a;
        // Copying the bytes avoids alignment and aliasing trouble. They are taken in the host's
        // byte order, so the little-endian samples need a little-endian host.
        std::memcpy(&a, p, 2);
        left = a;
        if constexpr (Channels == 2) {
            int16_t b;
            std::memcpy(&b, p + 2, 2);
            right = b;
        } else {
            right = left;
        }
    }
}

// A 16.16 gain below 1 keeps the scaling of a 16-bit sample in 16-bit
// multiplies: from one half up the gain's low half read as a signed value is
// g - 65536, and (s * (g - 65536) + 32768) >> 16 + s == (s * g + 32768) >> 16
// exactly, so such gains add the sample back (AddBack).
inline int16_t LowHalf(int32_t gain)
{
    // A gain of 49152 becomes -16384, while 32767 and below stay as they are. Unity becomes 0,
    // which does no harm because the Unity variant never uses this value.
    return static_cast<int16_t>(static_cast<uint16_t>(gain));
}

// Four frames (eight output samples) at a time: the same results as the
// scalar loops, lane by lane. With SSE2 the samples are widened to eight
// 16-bit lanes and scaled with 16-bit multiplies (written out, since
// compilers differ in what they make of the plain loop); elsewhere as
// straight-line code over small arrays for the compiler's block vectoriser.
enum class Gain { Unity, Low, AddBack };

// Reads exactly four source frames (4, 8 or 16 bytes) and adds to eight accumulator entries. The
// loads are sized to this, so a run ending at the ring's last frame does not read past the
// mapping.
template <int Channels, int Bits, Gain G>
inline void AddFourFrames(const uint8_t* src, int32_t* acc, int16_t low)
{
#if defined(__SSE2__)
    __m128i v;
    if constexpr (Bits == 16 && Channels == 2) {
        v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src));
    } else if constexpr (Bits == 16) {
        const __m128i s = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(src));
        // Pairing the lanes with themselves turns mono s0, s1, ... into s0, s0, s1, s1, ..., the
        // left and right of each frame.
        v = _mm_unpacklo_epi16(s, s);
    } else {
        // An unsigned byte b as a 16-bit sample: (b - 128) * 256, i.e. b in
        // the high byte with the sign bit flipped.
        __m128i s;
        if constexpr (Channels == 2) {
            s = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(src));
        } else {
            int32_t four;
            std::memcpy(&four, src, 4);
            s = _mm_cvtsi32_si128(four);
            s = _mm_unpacklo_epi8(s, s);
        }
        v = _mm_xor_si128(_mm_unpacklo_epi8(_mm_setzero_si128(), s), _mm_set1_epi16(int16_t(0x8000)));
    }
    __m128i lo, hi;
    if constexpr (G == Gain::Unity) {
        // Each sample lands in the upper half of a 32-bit lane, and the arithmetic shift brings it
        // down with its sign.
        lo = _mm_srai_epi32(_mm_unpacklo_epi16(v, v), 16);
        hi = _mm_srai_epi32(_mm_unpackhi_epi16(v, v), 16);
    } else {
        const __m128i g = _mm_set1_epi16(low);
        // The low and high halves of the products are computed apart and interleaved into full
        // 32-bit products. For a sample of 1000 and a gain of 49152, the low half is -16384, the
        // rounded shift gives -250, and adding the sample back gives 750, the same as Scale.
        const __m128i pl = _mm_mullo_epi16(v, g);
        const __m128i ph = _mm_mulhi_epi16(v, g);
        const __m128i half = _mm_set1_epi32(32768);
        lo = _mm_srai_epi32(_mm_add_epi32(_mm_unpacklo_epi16(pl, ph), half), 16);
        hi = _mm_srai_epi32(_mm_add_epi32(_mm_unpackhi_epi16(pl, ph), half), 16);
        if constexpr (G == Gain::AddBack) {
            lo = _mm_add_epi32(lo, _mm_srai_epi32(_mm_unpacklo_epi16(v, v), 16));
            hi = _mm_add_epi32(hi, _mm_srai_epi32(_mm_unpackhi_epi16(v, v), 16));
        }
    }
    __m128i* out = reinterpret_cast<__m128i*>(acc);
    _mm_storeu_si128(out, _mm_add_epi32(_mm_loadu_si128(out), lo));
    _mm_storeu_si128(out + 1, _mm_add_epi32(_mm_loadu_si128(out + 1), hi));
#else
    using Sample = std::conditional_t<Bits == 16, int16_t, uint8_t>;
    Sample in[4 * Channels];
    std::memcpy(in, src, sizeof in);
    int16_t v[8];
    for (int j = 0; j < 8; ++j) {
        // For mono, j / 2 reads each sample twice, once per side.
        const int32_t s = in[Channels == 2 ? j : j / 2];
        v[j] = static_cast<int16_t>(Bits == 8 ? (s - 128) * 256 : s);
    }
    for (int j = 0; j < 8; ++j) {
        const int32_t s = v[j];
        if constexpr (G == Gain::Unity)
            acc[j] += s;
        else if constexpr (G == Gain::Low)
            acc[j] += (s * low + 32768) >> 16;
        else
            acc[j] += ((s * low + 32768) >> 16) + s;
    }
#endif
}

// Frames at the output rate, straight from the ring.
template <int Channels, int Bits, Gain G>
void MixRunAt(const uint8_t* src, uint32_t frames, int32_t* acc, int32_t gain)
{
    constexpr uint32_t frameBytes = Channels * Bits / 8;
    // Whole groups of four go through the vector path and the remaining 0 to 3 frames through the
    // scalar loop: 1023 frames split into 1020 and 3. Both pointers have moved past the groups by
    // then, so the scalar index starts again at 0.
    const uint32_t vectorFrames = frames & ~3u;
    const int16_t low = LowHalf(gain);
    for (uint32_t i = 0; i < vectorFrames; i += 4, src += 4 * frameBytes, acc += 8)
        AddFourFrames<Channels, Bits, G>(src, acc, low);
    int32_t l, r;
    for (uint32_t i = 0; i < frames - vectorFrames; ++i, src += frameBytes) {
        ReadFrame<Channels, Bits>(src, l, r);
        acc[2 * i] += G == Gain::Unity ? l : Scale(l, gain);
        acc[2 * i + 1] += G == Gain::Unity ? r : Scale(r, gain);
    }
}

template <int Channels, int Bits>
void MixRun(const uint8_t* src, uint32_t frames, int32_t* acc, int32_t gain)
{
    // A gain below 32768 fits a signed 16-bit factor as it is. From 32768 to 65535 it would read
    // as negative and needs the sample added back; 32846, for instance, multiplies as -32690.
    if (gain == kUnityGain)
        MixRunAt<Channels, Bits, Gain::Unity>(src, frames, acc, gain);
    else if (gain < 32768)
        MixRunAt<Channels, Bits, Gain::Low>(src, frames, acc, gain);
    else
        MixRunAt<Channels, Bits, Gain::AddBack>(src, frames, acc, gain);
}

// The sums saturated to 16 bits; eight at a time by the processor's
// saturating pack where it has one.
void Saturate(const int32_t* acc, int16_t* out, uint32_t samples)
{
    uint32_t i = 0;
#if defined(__SSE2__)
    for (; i + 8 <= samples; i += 8) {
        const __m128i low = _mm_loadu_si128(reinterpret_cast<const __m128i*>(acc + i));
        const __m128i high = _mm_loadu_si128(reinterpret_cast<const __m128i*>(acc + i + 4));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_packs_epi32(low, high));
    }
#endif
    // Takes the last samples, or all of them without SSE2, with the same limits as the pack: a sum
    // of 40000 becomes 32767.
    for (; i < samples; ++i)
        out[i] = static_cast<int16_t>(std::clamp(acc[i], -32768, 32767));
}

bool ValidFormat(const BufferDesc& desc, std::string& why)
{
    const WaveFormat& f = desc.format;
    if (f.formatTag != kWaveFormatPcm) {
        why = "format tag " + std::to_string(f.formatTag) + " is not PCM";
        return false;
    }
    if (f.channels < 1 || f.channels > 2) {
        why = std::to_string(f.channels) + " channels";
        return false;
    }
    if (f.bitsPerSample != 8 && f.bitsPerSample != 16) {
        why = std::to_string(f.bitsPerSample) + " bits per sample";
        return false;
    }
    // Channels and bits are already checked, so a matching block align is between 1 and 4. Later
    // code divides by it without testing for zero.
    if (f.blockAlign != f.channels * f.bitsPerSample / 8) {
        why = "block align " + std::to_string(f.blockAlign) + " does not match channels and bits";
        return false;
    }
    if (f.samplesPerSec < kMinRate || f.samplesPerSec > kMaxRate) {
        why = "rate " + std::to_string(f.samplesPerSec) + " out of range";
        return false;
    }
    // The lower limit guarantees at least one whole frame. The upper one keeps the frame count
    // below 2^28, so a ring length shifted left by 32 bits still fits 64 bits.
    if (desc.bytes < kMinBufferBytes || desc.bytes > kMaxBufferBytes || desc.bytes < f.blockAlign) {
        why = "buffer size " + std::to_string(desc.bytes) + " out of range";
        return false;
    }
    return true;
}

}

// ---------------------------------------------------------------------------
// SoundBuffer

namespace {

// Zeroed pages of the system's, touched only when written; null on failure.
uint8_t* MapZeroed(size_t bytes)
{
    // Fresh anonymous pages read as zero, which is silence for 16-bit samples, so such a ring
    // needs no filling.
    void* p = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    return p == MAP_FAILED ? nullptr : static_cast<uint8_t*>(p);
}

}

// The step is the source rate over the output rate, scaled by 2^32 and rounded: 22050 Hz gives
// 2^31, half a frame per output frame, and 44100 Hz gives exactly kUnitStep. The ring may come out
// null, which the creator has to test before using the buffer.
SoundBuffer::SoundBuffer(std::shared_ptr<Mixer> mixer, const BufferDesc& desc, uint32_t bytes)
    : m_mixer(std::move(mixer))
    , m_format(desc.format)
    , m_flags(desc.flags)
    , m_bytes(bytes)
    , m_frames(bytes / desc.format.blockAlign)
    , m_step(static_cast<uint64_t>(std::llround(std::ldexp(static_cast<double>(desc.format.samplesPerSec) / kOutputRate, 32))))
    , m_ring(MapZeroed(std::max<uint32_t>(bytes, 1)), FreeBytes{std::max<uint32_t>(bytes, 1)})
{
    if (m_ring && desc.format.bitsPerSample == 8)
        std::memset(m_ring.get(), 0x80, bytes);  // 8-bit silence is the middle value
}

void SoundBuffer::FreeBytes::operator()(uint8_t* p) const
{
    if (p)
        munmap(p, size);
}

SoundBuffer::~SoundBuffer()
{
    // Waits for a mix under way, after which the mixer can no longer reach this buffer. The
    // members, ring included, are released only after this body, and the lock must not already be
    // held by the calling thread.
    std::lock_guard<std::mutex> guard(m_mixer->m_lock);
    auto& list = m_mixer->m_buffers;
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

bool SoundBuffer::Play(uint32_t flags)
{
    std::lock_guard<std::mutex> guard(m_mixer->m_lock);
    // The cursor is left alone, so Play continues where Stop left off. A one-shot that ran out was
    // put back to frame 0 and starts over. Calling it on a playing buffer only changes the
    // looping.
    m_playing = true;
    m_looping = (flags & kPlayLooping) != 0;
    return true;
}

bool SoundBuffer::Stop()
{
    std::lock_guard<std::mutex> guard(m_mixer->m_lock);
    m_playing = false;
    return true;
}

uint32_t SoundBuffer::GetStatus() const
{
    std::lock_guard<std::mutex> guard(m_mixer->m_lock);
    if (!m_playing)
        return 0;
    return kStatusPlaying | (m_looping ? kStatusLooping : 0);
}

bool SoundBuffer::GetCurrentPosition(uint32_t* play, uint32_t* write) const
{
    std::lock_guard<std::mutex> guard(m_mixer->m_lock);
    // Only the whole frames count: the cursor at frame 100 of 16-bit stereo reports byte 400,
    // whatever its fraction.
    const uint32_t playByte = static_cast<uint32_t>(m_phase >> 32) * m_format.blockAlign;
    if (play)
        *play = playByte;
    if (write) {
        // Interpolation has already looked at the frame after the cursor.
        *write = m_step == kUnitStep ? playByte : (playByte + m_format.blockAlign) % m_bytes;
    }
    return true;
}

bool SoundBuffer::SetCurrentPosition(uint32_t offset)
{
    if (offset >= m_bytes)
        return false;
    std::lock_guard<std::mutex> guard(m_mixer->m_lock);
    // An offset inside a frame is rounded down, so 7 with a block align of 4 means frame 1.
    // Clearing the fraction also keeps a 44100 Hz buffer on the path without interpolation.
    m_phase = static_cast<uint64_t>(offset / m_format.blockAlign) << 32;
    return true;
}

bool SoundBuffer::Lock(uint32_t offset, uint32_t bytes, void** part1, uint32_t* bytes1, void** part2, uint32_t* bytes2)
{
    if (!part1 || !bytes1 || offset >= m_bytes || bytes == 0 || bytes > m_bytes)
        return false;
    // A region past the ring's end continues at its start: 300 bytes from offset 900 of a
    // 1000-byte ring give parts of 100 and 200 bytes. The caller must then accept a second part.
    const uint32_t first = std::min(bytes, m_bytes - offset);
    const uint32_t second = bytes - first;
    if (second && (!part2 || !bytes2))
        return false;

    std::lock_guard<std::mutex> guard(m_mixer->m_lock);
    if (m_locked)
        return false;
    // The caller gets a copy of the region, not the ring, so the mixer can go on playing the old
    // bytes without waiting for Unlock. The copy starts with the current contents, and only one
    // region can be locked at a time.
    m_staging.resize(bytes);
    std::memcpy(m_staging.data(), m_ring.get() + offset, first);
    if (second)
        std::memcpy(m_staging.data() + first, m_ring.get(), second);
    m_locked = true;
    m_lockOffset = offset;
    m_lockBytes1 = first;
    m_lockBytes2 = second;

    *part1 = m_staging.data();
    *bytes1 = first;
    if (part2)
        *part2 = second ? m_staging.data() + first : nullptr;
    if (bytes2)
        *bytes2 = second;
    return true;
}

bool SoundBuffer::Unlock(void* part1, uint32_t written1, void* part2, uint32_t written2)
{
    std::lock_guard<std::mutex> guard(m_mixer->m_lock);
    // A refused call changes nothing and leaves the region locked, so it can be repeated with the
    // right pointers and counts.
    if (!m_locked || part1 != m_staging.data() || written1 > m_lockBytes1 || written2 > m_lockBytes2)
        return false;
    if (written2 && part2 != m_staging.data() + m_lockBytes1)
        return false;

    // Only the first written bytes of each part go back to the ring; anything the caller changed
    // beyond them is lost.
    std::memcpy(m_ring.get() + m_lockOffset, m_staging.data(), written1);
    if (written2)
        std::memcpy(m_ring.get(), m_staging.data() + m_lockBytes1, written2);
    // Any bytes written count as sound, even if they are all silence; only Clear sets the flag
    // again.
    if (written1 + written2 > 0)
        m_silent = false;
    m_locked = false;
    // Swapping with an empty vector really gives the memory back, which clear() would not do.
    if (m_staging.capacity() > kStagingKeepBytes)
        std::vector<uint8_t>().swap(m_staging);
    return true;
}

bool SoundBuffer::Clear()
{
    std::lock_guard<std::mutex> guard(m_mixer->m_lock);
    // Refused while a region is locked. On success the cursor and the playing state stay as they
    // were, so a playing buffer goes on through silence.
    if (m_locked || !m_ring)
        return false;
    if (m_format.bitsPerSample == 8) {
        // Zero bytes would be the lowest sample value in 8-bit sound, so these pages have to be
        // written rather than given back.
        std::memset(m_ring.get(), 0x80, m_bytes);
    } else if (madvise(m_ring.get(), m_bytes, MADV_DONTNEED) != 0) {
        // A private mapping's pages given back read as zero bytes from then
        // on; where they cannot be, they are written.
        std::memset(m_ring.get(), 0, m_bytes);
    }
    m_silent = true;
    return true;
}

bool SoundBuffer::IsSilent() const
{
    std::lock_guard<std::mutex> guard(m_mixer->m_lock);
    return m_silent;
}

bool SoundBuffer::SetVolume(int32_t hundredthsOfDecibel)
{
    // A volume out of range is refused, not clamped, and so is any change on a buffer created
    // without volume control.
    if (!(m_flags & kBufferCtrlVolume) || hundredthsOfDecibel < kVolumeMin || hundredthsOfDecibel > kVolumeMax)
        return false;
    // The power function runs before the lock is taken, so the audio thread does not wait for it.
    const int32_t gain = GainToFixed(hundredthsOfDecibel);
    std::lock_guard<std::mutex> guard(m_mixer->m_lock);
    m_volume = hundredthsOfDecibel;
    m_gain = gain;
    return true;
}

int32_t SoundBuffer::GetVolume() const
{
    std::lock_guard<std::mutex> guard(m_mixer->m_lock);
    return m_volume;
}

// Moves the cursor as mixing would, so an unheard sound still ends or loops on time. A looping
// 1000-frame ring at frame 900, advanced by 256 unit steps, lands on frame 156; a one-shot there
// stops and goes back to 0.
void SoundBuffer::AdvanceSilently(uint32_t frames)
{
    const uint64_t ring = static_cast<uint64_t>(m_frames) << 32;
    uint64_t phase = m_phase + static_cast<uint64_t>(frames) * m_step;
    if (phase >= ring) {
        if (!m_looping) {
            m_playing = false;
            m_phase = 0;
            return;
        }
        phase %= ring;
    }
    m_phase = phase;
}

namespace {

// The mixing loops of one buffer format; the buffer's state is passed in and
// written back so the template sees plain locals.
struct BufferState {
    const uint8_t* ring;
    uint32_t frames;
    uint64_t step;
    int32_t gain;
    bool looping;
    bool playing;
    uint64_t phase;
};

// Output frames interpolated between source frames none of which is the
// ring's last: no wrapping, and the next frame is always the following one
// (at a fraction of 0 it adds nothing, so it is read without a test).
template <int Channels, int Bits, bool Unity>
void InterpolateRun(const uint8_t* ring, uint64_t phase, uint64_t step, int32_t gain, int32_t* acc, uint32_t frames)
{
    constexpr uint32_t frameBytes = Channels * Bits / 8;
    for (uint32_t i = 0; i < frames; ++i, phase += step) {
        const uint8_t* p = ring + static_cast<size_t>(phase >> 32) * frameBytes;
        // The low 32 bits are the fraction of the way to the next frame. At one half, samples 100
        // and 200 give 150. The product needs 64 bits, and the result stays between the two
        // samples, hence in the range Scale needs.
        const int64_t frac = static_cast<uint32_t>(phase);
        int32_t l0, r0, l1, r1;
        ReadFrame<Channels, Bits>(p, l0, r0);
        ReadFrame<Channels, Bits>(p + frameBytes, l1, r1);
        l0 += static_cast<int32_t>((static_cast<int64_t>(l1 - l0) * frac) >> 32);
        r0 += static_cast<int32_t>((static_cast<int64_t>(r1 - r0) * frac) >> 32);
        acc[2 * i] += Unity ? l0 : Scale(l0, gain);
        acc[2 * i + 1] += Unity ? r0 : Scale(r0, gain);
    }
}

template <int Channels, int Bits>
void MixFormat(BufferState& s, int32_t* acc, uint32_t frames)
{
    constexpr uint32_t frameBytes = Channels * Bits / 8;
    const uint64_t ring = static_cast<uint64_t>(s.frames) << 32;

    // With a unit step and no fraction, each output frame is one source frame, so the ring can be
    // added in contiguous runs without interpolation.
    if (s.step == kUnitStep && (s.phase & 0xFFFFFFFFu) == 0) {
        uint32_t pos = static_cast<uint32_t>(s.phase >> 32);
        uint32_t done = 0;
        while (done < frames) {
            // A run stops at the ring's end: 1024 frames from position 900 of a looping 1000-frame
            // ring go as 100 and then 924.
            const uint32_t run = std::min(frames - done, s.frames - pos);
            MixRun<Channels, Bits>(s.ring + static_cast<size_t>(pos) * frameBytes, run, acc + 2 * done, s.gain);
            done += run;
            pos += run;
            if (pos >= s.frames) {
                // A one-shot that ends leaves the rest of the accumulator untouched, which is
                // silence from this buffer.
                if (!s.looping) {
                    s.playing = false;
                    s.phase = 0;
                    return;
                }
                pos = 0;
            }
        }
        s.phase = static_cast<uint64_t>(pos) << 32;
        return;
    }

    // Rate conversion: linear interpolation between the frame at the cursor
    // and the next one (the last frame of a one-shot ring is held).
    uint32_t i = 0;
    while (i < frames) {
        // While the cursor stays before the ring's last frame, the next frame
        // is always the following one and the cursor cannot wrap.
        const uint64_t before = static_cast<uint64_t>(s.frames - 1) << 32;
        // A ring of a single frame never enters here, as its last frame is also its first.
        if (s.phase < before) {
            // The division rounds up to count the outputs that start before the last frame. With
            // 10 frames and a step of 2, the distance 9 gives 5 outputs, at 0, 2, 4, 6 and 8, and
            // the cursor then stands at 10, past the ring.
            const uint32_t run = static_cast<uint32_t>(
                std::min<uint64_t>(frames - i, (before - s.phase + s.step - 1) / s.step));
            if (s.gain == kUnityGain)
                InterpolateRun<Channels, Bits, true>(s.ring, s.phase, s.step, kUnityGain, acc + 2 * i, run);
            else
                InterpolateRun<Channels, Bits, false>(s.ring, s.phase, s.step, s.gain, acc + 2 * i, run);
            s.phase += static_cast<uint64_t>(run) * s.step;
            i += run;
            if (s.phase < ring)
                continue;
            // A step longer than what was left of the ring.
            if (!s.looping) {
                s.playing = false;
                s.phase = 0;
                return;
            }
            s.phase %= ring;
            continue;
        }
        int32_t l0, r0, l1, r1;
        // Here the cursor is within the last frame, so the following one is frame 0 for a looping
        // ring. Without a fraction no neighbour is read at all.
        const uint32_t index = static_cast<uint32_t>(s.phase >> 32);
        const uint32_t frac = static_cast<uint32_t>(s.phase);
        ReadFrame<Channels, Bits>(s.ring + static_cast<size_t>(index) * frameBytes, l0, r0);
        if (frac) {
            uint32_t next = index + 1;
            if (next == s.frames)
                next = s.looping ? 0 : index;
            ReadFrame<Channels, Bits>(s.ring + static_cast<size_t>(next) * frameBytes, l1, r1);
            l0 += static_cast<int32_t>((static_cast<int64_t>(l1 - l0) * frac) >> 32);
            r0 += static_cast<int32_t>((static_cast<int64_t>(r1 - r0) * frac) >> 32);
        }
        acc[2 * i] += Scale(l0, s.gain);
        acc[2 * i + 1] += Scale(r0, s.gain);
        ++i;
        s.phase += s.step;
        if (s.phase >= ring) {
            if (!s.looping) {
                s.playing = false;
                s.phase = 0;
                return;
            }
            // The remainder keeps the fraction, so looping does not drift. It also copes with a
            // step longer than the whole ring.
            s.phase %= ring;
        }
    }
}

}

void SoundBuffer::MixInto(int32_t* acc, uint32_t frames, bool audible)
{
    if (!m_playing)
        return;
    // Silent buffers skip the sample work but must still advance, or a sound would stand still
    // while the application has no focus.
    if (!audible || m_gain == 0) {
        AdvanceSilently(frames);
        return;
    }
    BufferState s{m_ring.get(), m_frames, m_step, m_gain, m_looping, true, m_phase};
    // ValidFormat admits only 8 or 16 bits and one or two channels, so the else branches mean 8
    // bits and mono.
    if (m_format.bitsPerSample == 16)
        m_format.channels == 2 ? MixFormat<2, 16>(s, acc, frames) : MixFormat<1, 16>(s, acc, frames);
    else
        m_format.channels == 2 ? MixFormat<2, 8>(s, acc, frames) : MixFormat<1, 8>(s, acc, frames);
    m_playing = s.playing;
    m_phase = s.phase;
}

// ---------------------------------------------------------------------------
// Mixer

std::shared_ptr<Mixer> Mixer::Create()
{
    // Shared ownership is required from the start, because CreateBuffer calls shared_from_this.
    return std::shared_ptr<Mixer>(new Mixer());
}

Mixer::~Mixer() = default;

std::unique_ptr<SoundBuffer> Mixer::CreateBuffer(const BufferDesc& desc, std::string* why)
{
    std::string reason;
    if (!ValidFormat(desc, reason)) {
        if (why)
            *why = reason;
        return nullptr;
    }
    // The ring holds whole frames only: 1001 bytes with a block align of 4 become 1000.
    const uint32_t bytes = desc.bytes - desc.bytes % desc.format.blockAlign;
    std::unique_ptr<SoundBuffer> buffer(new SoundBuffer(shared_from_this(), desc, bytes));
    // The failed buffer is destroyed on return and its destructor takes the mixer's lock, so this
    // test has to come before the lock below.
    if (!buffer->m_ring) {
        if (why)
            *why = "out of memory";
        return nullptr;
    }
    std::lock_guard<std::mutex> guard(m_lock);
    // The list does not own the buffer; the caller does, and destroying it takes it off the list.
    m_buffers.push_back(buffer.get());
    return buffer;
}

void Mixer::Mix(int16_t* out, uint32_t frames)
{
    std::lock_guard<std::mutex> guard(m_lock);
    while (frames > 0) {
        // The accumulator holds one chunk, so longer requests are mixed in several passes, each
        // continuing from the cursors the last one left.
        const uint32_t n = std::min(frames, kChunkFrames);
        std::fill(m_acc, m_acc + 2 * n, 0);
        for (SoundBuffer* buffer : m_buffers)
            buffer->MixInto(m_acc, n, m_focused || (buffer->m_flags & kBufferGlobalFocus));
        // Clipping only the final sum keeps loud passages right: 30000 + 10000 - 15000 gives
        // 25000, where clipping after the second buffer would give 17767.
        Saturate(m_acc, out, 2 * n);
        out += 2 * n;
        frames -= n;
    }
}

void Mixer::SetFocus(bool focused)
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_focused = focused;
}

size_t Mixer::BufferCount() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_buffers.size();
}

}
