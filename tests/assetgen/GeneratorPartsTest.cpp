// The generator's building blocks: the Ogg Vorbis music file, tileable noise, JPEG round trips,
// the title texts file and the beat summary.
#include "tools/assetgen/BeatCheck.h"
#include "tools/assetgen/Image.h"
#include "tools/assetgen/JpegCodec.h"
#include "tools/assetgen/Noise.h"
#include "tools/assetgen/OggVorbisWriter.h"
#include "tests/support/ScratchDir.h"
#include "tools/assetgen/TitleTexts.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <stdexcept>

#include <ogg/ogg.h>
#include <sndfile.h>

namespace {

// Calls the generator's building blocks directly on small inputs made in memory and checks what
// comes back. The Ogg tests encode a one-second buffer, mostly the tone built here, and inspect
// the result as raw pages, as decoded samples or by its size. The JPEG, image, noise and beat
// tests need no files, while the sound library and the titles reader get theirs from a scratch
// folder. The tests share no state, so they can run alone or in any order.
StereoBuffer shortTone() {
    StereoBuffer music(1.0);
    for (size_t i = 0; i < music.frames(); ++i) {
        const float s = 0.3f * std::sin(static_cast<float>(i) * 0.05f);
        // The right channel is the left one negated, so swapped channels or a mono mix would show
        // up as a large error after decoding.
        music.set(i, s, -s);
    }
    return music;
}

// The stream's pages as libogg reads them back (a page with a wrong checksum is skipped, a
// gap counted); the bytes must be pages and nothing else.
struct OggPages {
    // Each page only points into the memory of the ogg_sync_state it was read from, so the pages
    // are usable until that state is cleared or given more data.
    std::vector<ogg_page> pages;
    int gaps = 0;
};

// The caller initialises sync and clears it after its last use of the pages. All bytes go in at
// once, so the buffer does not move while pages are being taken out.
OggPages readPages(const std::vector<uint8_t>& ogg, ogg_sync_state& sync) {
    OggPages read;
    char* buffer = ogg_sync_buffer(&sync, static_cast<long>(ogg.size()));
    std::memcpy(buffer, ogg.data(), ogg.size());
    ogg_sync_wrote(&sync, static_cast<long>(ogg.size()));
    ogg_page page;
    // A positive result is a page, a negative one means bytes were skipped to find the next page,
    // and 0 means no complete page is left. A cut-off last page therefore ends the loop without
    // counting as a gap.
    for (int result; (result = ogg_sync_pageout(&sync, &page)) != 0;) {
        if (result < 0) {
            ++read.gaps;
        } else {
            read.pages.push_back(page);
        }
    }
    return read;
}

// The whole file must repeat byte for byte, which a random serial number or a time stamp in the
// stream would prevent.
TEST(AssetGeneratorOgg, SameSamplesGiveTheSameFileWithAFixedSerial) {
    const StereoBuffer music = shortTone();
    const std::vector<uint8_t> first = encodeOggVorbis(music, 0.4);
    const std::vector<uint8_t> second = encodeOggVorbis(music, 0.4);
    ASSERT_GT(first.size(), 100u);
    EXPECT_TRUE(first == second);

    ogg_sync_state sync;
    ogg_sync_init(&sync);
    const OggPages read = readPages(first, sync);
    EXPECT_EQ(read.gaps, 0);
    ASSERT_GE(read.pages.size(), 3u); // identification header, the other two, audio
    size_t length = 0;
    for (size_t i = 0; i < read.pages.size(); ++i) {
        const ogg_page& page = read.pages[i];
        EXPECT_EQ(static_cast<uint32_t>(ogg_page_serialno(&page)), kOggSerial) << "page " << i;
        EXPECT_EQ(ogg_page_pageno(&page), static_cast<long>(i));
        // Only the first page may open the stream and only the last may end it, so the file holds
        // a single logical stream.
        EXPECT_EQ(ogg_page_bos(&page) != 0, i == 0) << "page " << i;
        EXPECT_EQ(ogg_page_eos(&page) != 0, i + 1 == read.pages.size()) << "page " << i;
        length += static_cast<size_t>(page.header_len + page.body_len);
    }
    // The page sizes must add up to the file size. This catches an incomplete tail, which
    // readPages does not report as a gap.
    EXPECT_EQ(length, first.size()) << "nothing but pages";
    // In Vorbis the last page's granule position is the total number of frames, here one second's
    // worth.
    EXPECT_EQ(ogg_page_granulepos(&read.pages.back()), kMusicRate);
    ogg_sync_clear(&sync);
}

TEST(AssetGeneratorOgg, MusicDecodesWithTheSoundLibraryToTheSamples) {
    const StereoBuffer music = shortTone();
    const std::vector<uint8_t> ogg = encodeOggVorbis(music, 0.4);
    const ScratchDir folder("assetgen_ogg");
    const std::string path = folder.write("tone.ogg", ogg).string();
    SF_INFO info{};
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    ASSERT_NE(file, nullptr) << sf_strerror(nullptr);
    EXPECT_EQ(info.format, SF_FORMAT_OGG | SF_FORMAT_VORBIS);
    EXPECT_EQ(info.samplerate, kMusicRate);
    ASSERT_EQ(info.channels, 2);
    // Fatal on a mismatch, because the comparison below indexes the decoded samples by the
    // source's frame count and two channels.
    ASSERT_EQ(info.frames, static_cast<sf_count_t>(music.frames()));
    std::vector<float> samples(static_cast<size_t>(info.frames) * 2);
    EXPECT_EQ(sf_readf_float(file, samples.data(), info.frames), info.frames);
    sf_close(file);
    // Lossy, but close: the error is a small share of the tone's power in either channel.
    double signal = 0.0;
    // Both channels are measured against the left one's power, which equals the right one's
    // because the samples differ only in sign. The limit of 0.01 allows an RMS error of a tenth of
    // the tone's.
    double error[2] = {0.0, 0.0};
    for (size_t i = 0; i < music.frames(); ++i) {
        signal += music.left(i) * music.left(i);
        error[0] += std::pow(samples[2 * i] - music.left(i), 2.0);
        error[1] += std::pow(samples[2 * i + 1] - music.right(i), 2.0);
    }
    EXPECT_LT(error[0], 0.01 * signal);
    EXPECT_LT(error[1], 0.01 * signal);
}

// Noise spreads over the whole spectrum, so the quality setting has much to keep or drop; a pure
// tone would need few bytes either way.
TEST(AssetGeneratorOgg, HigherQualityGivesMoreBytes) {
    StereoBuffer noise(1.0);
    uint32_t state = 1;
    for (size_t i = 0; i < noise.frames(); ++i) {
        state = state * 1664525u + 1013904223u;
        // The upper 24 bits fit a float exactly and give a value from -0.1 to just under 0.1. The
        // first state, 1015568748, becomes 3967065 after the shift and about -0.0527 here.
        const float s = 0.2f * (static_cast<float>(state >> 8) / 16777216.0f - 0.5f);
        noise.set(i, s, 0.5f * s);
    }
    const size_t low = encodeOggVorbis(noise, 0.1).size();
    const size_t high = encodeOggVorbis(noise, 0.8).size();
    ASSERT_GT(low, 0u);
    EXPECT_GT(high, low + low / 2);
}

TEST(AssetGeneratorNoise, PeriodicNoiseWrapsExactly) {
    const Noise noise(7);
    // The step of 1/16 is exact in binary, so t takes 16 values from 0 to 0.9375. At each one,
    // opposite edges of the unit square must agree.
    for (float t = 0.0f; t < 1.0f; t += 0.0625f) {
        EXPECT_NEAR(noise.fbm2(0.0f, t, 4, 2, 5), noise.fbm2(1.0f, t, 4, 2, 5), 1e-5f);
        EXPECT_NEAR(noise.fbm2(t, 0.0f, 4, 2, 5), noise.fbm2(t, 1.0f, 4, 2, 5), 1e-5f);
    }
    EXPECT_NE(noise.fbm2(0.3f, 0.3f, 4, 4, 3), Noise(8).fbm2(0.3f, 0.3f, 4, 4, 3));
}

TEST(AssetGeneratorJpeg, RoundTripKeepsSizeAndColour) {
    // The sides differ, so exchanged width and height would be noticed.
    Image image(64, 32, Rgb{0.8f, 0.2f, 0.1f});
    const std::vector<uint8_t> colour = encodeJpeg(image, false, 90);
    const std::vector<uint8_t> grey = encodeJpeg(image, true, 90);
    const auto back = decodeJpeg(colour);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->width(), 64);
    EXPECT_EQ(back->height(), 32);
    EXPECT_NEAR(back->at(10, 10).r, 0.8f, 0.03f);
    EXPECT_NEAR(back->at(10, 10).b, 0.1f, 0.03f);
    const auto greyBack = decodeJpeg(grey);
    ASSERT_TRUE(greyBack.has_value());
    EXPECT_NEAR(greyBack->at(5, 5).r, greyBack->at(5, 5).b, 0.01f);
    EXPECT_TRUE(encodeJpeg(image, false, 90) == colour);
}

// Three kinds of bad input must give an empty result instead of an exception or a crash: no bytes,
// a valid file cut after 20 bytes, and bytes without a JPEG start marker.
TEST(AssetGeneratorJpeg, DamagedBytesDoNotDecode) {
    const std::vector<uint8_t> good = encodeJpeg(Image(16, 16, grey(0.5f)), false, 90);
    EXPECT_FALSE(decodeJpeg({}).has_value());
    EXPECT_FALSE(decodeJpeg(std::vector<uint8_t>(good.begin(), good.begin() + 20)).has_value());
    EXPECT_FALSE(decodeJpeg(std::vector<uint8_t>(100, 0x42)).has_value());
}

TEST(AssetGeneratorImage, FlipKeepsTheMiddleRowOfAnOddHeight) {
    Image image(2, 3);
    for (int y = 0; y < 3; ++y) {
        image.at(0, y) = grey(static_cast<float>(y));
    }
    image.flipVertical();
    EXPECT_EQ(image.at(0, 0).r, 2.0f);
    EXPECT_EQ(image.at(0, 1).r, 1.0f);
    EXPECT_EQ(image.at(0, 2).r, 0.0f);
    // Shrinking a flat picture must leave its value unchanged, here read at the last pixel of the
    // 4 x 2 result.
    const Image half = Image(8, 8, grey(0.25f)).resized(4, 2);
    EXPECT_EQ(half.width(), 4);
    EXPECT_NEAR(half.at(3, 1).g, 0.25f, 1e-6f);
}

TEST(AssetGeneratorTitles, ReadsKeyedLinesAndRefusesMissingKeys) {
    const ScratchDir folder("assetgen_titles");
    const std::string path = folder.file("titles.txt");
    {
        // The inner block closes the stream, so the text is on disk before load opens the file.
        std::ofstream out(path);
        // The sample holds a comment, a blank line, a CR LF ending that must not reach the text,
        // and a double space that must survive.
        out << "# comment\n\ndata.4 VELORIN\r\ndata.18 TWO  WORDS\n";
    }
    const TitleTexts texts = TitleTexts::load(path);
    EXPECT_EQ(texts.text("data.4"), "VELORIN");
    EXPECT_EQ(texts.text("data.18"), "TWO  WORDS");
    EXPECT_THROW(texts.text("data.5"), std::runtime_error);
    EXPECT_THROW(TitleTexts::load(path + ".missing"), std::runtime_error);
}

TEST(AssetGeneratorBeats, SummaryCountsRunsAboveTheThreshold) {
    // The runs above 0.2 are {0.3, 0.4}, {0.25} and {0.3, 0.3, 0.3}. That makes three crossings, a
    // longest run of 3 x 0.01 s and a lowest run peak of 0.25. The last run reaches the end of the
    // trace and must still count.
    const std::vector<float> trace = {0.1f, 0.3f, 0.4f, 0.1f, 0.25f, 0.1f, 0.3f, 0.3f, 0.3f};
    const BeatReport report = summarise(trace, 0.01, 0.2f);
    EXPECT_EQ(report.crossings, 3);
    EXPECT_NEAR(report.longestAbove, 0.03, 1e-9);
    EXPECT_FLOAT_EQ(report.peak, 0.4f);
    EXPECT_FLOAT_EQ(report.lowestPeak, 0.25f);
}

TEST(AssetGeneratorBeats, SineAtBinOneReadsItsAmplitude) {
    std::vector<float> mono(kMusicRate);
    // One cycle per 1024 samples, which is exactly bin 1 of a 1024-point transform, so its
    // magnitude should be the sine's amplitude.
    const double hz = kMusicRate / 1024.0;
    for (size_t i = 0; i < mono.size(); ++i) {
        mono[i] =
            0.5f * static_cast<float>(std::sin(2.0 * 3.141592653589793 * hz * i / kMusicRate));
    }
    const std::vector<float> trace = binOneTrace(mono, kMusicRate, 0.5, 0.6, 0.01);
    // The end time is excluded: 0.50 to 0.59 s in steps of 0.01 gives ten values, not eleven.
    ASSERT_EQ(trace.size(), 10u);
    for (float v : trace) {
        EXPECT_NEAR(v, 0.5f, 0.01f);
    }
}

} // namespace
