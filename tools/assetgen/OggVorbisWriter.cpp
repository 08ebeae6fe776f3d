/*
 * Runs stereo float samples through libvorbis and wraps the resulting packets in Ogg pages,
 * collected in one byte vector. The three header packets go out first, then the samples in blocks,
 * then an empty write that ends the stream. After each write the encoder is drained, so finished
 * pages move to the output as the music is fed in. A single success flag guards each later step,
 * and a failure gives an empty result.
 */
#include "tools/assetgen/OggVorbisWriter.h"

#include <algorithm>

#include <ogg/ogg.h>
#include <vorbis/vorbisenc.h>

namespace {

// Copies at once, because a page only points into memory of the stream, which later calls on it
// may reuse.
void appendPage(const ogg_page& page, std::vector<uint8_t>& out) {
    out.insert(out.end(), page.header, page.header + page.header_len);
    out.insert(out.end(), page.body, page.body + page.body_len);
}

// Takes every block the analysis has ready through the encoder into the stream, and every full
// page out of it. False when the encoder fails.
bool drain(vorbis_dsp_state& dsp, vorbis_block& block, ogg_stream_state& stream,
           std::vector<uint8_t>& out) {
    while (vorbis_analysis_blockout(&dsp, &block) == 1) {
        // No packet is taken here: the block goes to the bitrate engine, which hands out its
        // packets in the loop below.
        if (vorbis_analysis(&block, nullptr) != 0 || vorbis_bitrate_addblock(&block) != 0) {
            return false;
        }
        ogg_packet packet;
        while (vorbis_bitrate_flushpacket(&dsp, &packet) == 1) {
            if (ogg_stream_packetin(&stream, &packet) != 0) {
                return false;
            }
            ogg_page page;
            while (ogg_stream_pageout(&stream, &page) != 0) {
                appendPage(page, out);
            }
        }
    }
    return true;
}

} // namespace

std::vector<uint8_t> encodeOggVorbis(const StereoBuffer& music, double quality) {
    vorbis_info info;
    vorbis_info_init(&info);
    if (vorbis_encode_init_vbr(&info, 2, kMusicRate, static_cast<float>(quality)) != 0) {
        vorbis_info_clear(&info);
        return {};
    }
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    // Zeroed so that the clear calls at the end can also run on a state whose init was skipped.
    vorbis_dsp_state dsp{};
    vorbis_block block{};
    ogg_stream_state stream{};
    bool ok = vorbis_analysis_init(&dsp, &info) == 0;
    ok = ok && vorbis_block_init(&dsp, &block) == 0;
    ok = ok && ogg_stream_init(&stream, static_cast<int>(kOggSerial)) == 0;

    std::vector<uint8_t> out;
    if (ok) {
        // The three header packets, flushed so that the audio starts on a page of its own.
        ogg_packet identification;
        ogg_packet comments;
        ogg_packet codebooks;
        ok = vorbis_analysis_headerout(&dsp, &comment, &identification, &comments, &codebooks) ==
                 0 &&
             ogg_stream_packetin(&stream, &identification) == 0 &&
             ogg_stream_packetin(&stream, &comments) == 0 &&
             ogg_stream_packetin(&stream, &codebooks) == 0;
        ogg_page page;
        while (ok && ogg_stream_flush(&stream, &page) != 0) {
            appendPage(page, out);
        }
    }
    constexpr size_t kBlock = 4096;
    for (size_t start = 0; ok && start < music.frames(); start += kBlock) {
        // The last block may be shorter: 10000 frames go in as 4096, 4096 and 1808.
        const size_t n = std::min(kBlock, music.frames() - start);
        float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(n));
        for (size_t i = 0; i < n; ++i) {
            buffer[0][i] = music.left(start + i);
            buffer[1][i] = music.right(start + i);
        }
        ok =
            vorbis_analysis_wrote(&dsp, static_cast<int>(n)) == 0 && drain(dsp, block, stream, out);
    }
    // No more samples: the encoder ends the stream (its last page is marked end of stream).
    ok = ok && vorbis_analysis_wrote(&dsp, 0) == 0 && drain(dsp, block, stream, out);
    ogg_page page;
    while (ok && ogg_stream_flush(&stream, &page) != 0) {
        appendPage(page, out);
    }

    // Teardown reverses the setup, since the block refers to the analysis state and that to the
    // info.
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    if (!ok) {
        return {};
    }
    return out;
}
