/*
 * Runs PCM through libvorbis and collects the finished Ogg pages in a byte vector. Samples go in
 * by chunks, come out as analysed blocks, become packets, and are gathered into pages by the Ogg
 * stream. The three header packets must precede the audio, and a zero-length write ends the
 * stream.
 */
#include "tools/oggenc/OggEncoder.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>

namespace oggenc {

namespace {

void AppendPage(std::vector<uint8_t>& out, const ogg_page& page)
{
    // The page only points into the stream's own buffers, which later calls reuse, so its bytes
    // are copied at once.
    out.insert(out.end(), page.header, page.header + page.header_len);
    out.insert(out.end(), page.body, page.body + page.body_len);
}

}

std::vector<uint8_t> EncodeOgg(int channels, long rate, const std::vector<int16_t>& pcm, float quality,
                               const std::string& title)
{
    std::vector<uint8_t> out;
    vorbis_info info;
    vorbis_info_init(&info);
    if (vorbis_encode_init_vbr(&info, channels, rate, quality) != 0) {
        // Only info has been set up at this point, so it alone is cleared.
        vorbis_info_clear(&info);
        return out;
    }
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    if (!title.empty())
        vorbis_comment_add_tag(&comment, "TITLE", title.c_str());
    vorbis_dsp_state dsp;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block block;
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    // The serial number is fixed, so it brings no difference between runs.
    ogg_stream_init(&stream, 0x5151);

    ogg_packet header, commentHeader, codeHeader;
    vorbis_analysis_headerout(&dsp, &comment, &header, &commentHeader, &codeHeader);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &commentHeader);
    ogg_stream_packetin(&stream, &codeHeader);
    ogg_page page;
    // Flushing forces out a partly filled page, so that audio starts on a fresh one as Vorbis
    // requires.
    while (ogg_stream_flush(&stream, &page))
        AppendPage(out, page);

    // An incomplete last frame is dropped: 5 samples in 2 channels make 2 frames.
    const size_t frames = pcm.size() / static_cast<size_t>(channels);
    size_t done = 0;
    for (;;) {
        // 10000 frames go in as 4096, 4096 and 1808, then a pass with n = 0 marks the end.
        const size_t n = std::min<size_t>(4096, frames - done);
        if (n == 0) {
            vorbis_analysis_wrote(&dsp, 0);
        } else {
            float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(n));
            for (size_t i = 0; i < n; ++i)
                for (int c = 0; c < channels; ++c)
                    buffer[c][i] = pcm[(done + i) * static_cast<size_t>(channels) + static_cast<size_t>(c)] / 32768.0f;
            vorbis_analysis_wrote(&dsp, static_cast<int>(n));
            done += n;
        }
        // One chunk may complete no block or several, so the encoder is drained before more input.
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&dsp, &packet)) {
                ogg_stream_packetin(&stream, &packet);
                while (ogg_stream_pageout(&stream, &page))
                    AppendPage(out, page);
            }
        }
        if (n == 0)
            break;
    }
    while (ogg_stream_flush(&stream, &page))
        AppendPage(out, page);

    // Cleared in reverse order of setup, since the block refers to dsp and dsp to info.
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return out;
}

}
