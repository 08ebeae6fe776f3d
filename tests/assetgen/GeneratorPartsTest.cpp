// The generator's building blocks: Ogg serial rewriting, tileable noise, JPEG round trips,
// the title texts file and the beat summary.
#include "tools/assetgen/BeatCheck.h"
#include "tools/assetgen/Image.h"
#include "tools/assetgen/JpegCodec.h"
#include "tools/assetgen/Noise.h"
#include "tools/assetgen/OggVorbisWriter.h"
#include "tools/assetgen/TitleTexts.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <stdexcept>

#include <sndfile.h>

namespace {

// One second of a quiet sine, with the right channel the negative of the left so that the two
// differ.
StereoBuffer shortTone() {
    StereoBuffer music(1.0);
    for (size_t i = 0; i < music.frames(); ++i) {
        const float s = 0.3f * std::sin(static_cast<float>(i) * 0.05f);
        music.set(i, s, -s);
    }
    return music;
}

// Reads the serial of the Ogg page starting at this offset: bytes 14 to 17 of its header, lowest
// first, so 0x12345678 is stored as 78 56 34 12. The top byte is widened before the shift, because
// 0x80 or more shifted by 24 does not fit a signed int. At least 18 bytes must follow the offset.
uint32_t serialOfPage(const std::vector<uint8_t>& ogg, size_t at) {
    return ogg[at + 14] | (ogg[at + 15] << 8) | (ogg[at + 16] << 16) |
           (static_cast<uint32_t>(ogg[at + 17]) << 24);
}

TEST(AssetGeneratorOgg, SameSamplesGiveTheSameFileWithAFixedSerial) {
    const StereoBuffer music = shortTone();
    const std::vector<uint8_t> first = encodeOggVorbis(music, 0.4);
    const std::vector<uint8_t> second = encodeOggVorbis(music, 0.4);
    // Rules out two empty results comparing equal, and makes sure the header bytes read below
    // exist.
    ASSERT_GT(first.size(), 100u);
    EXPECT_TRUE(first == second);
    EXPECT_EQ(serialOfPage(first, 0), 0x564c5231u);
}

TEST(AssetGeneratorOgg, RewrittenPagesStillDecode) {
    std::vector<uint8_t> ogg = encodeOggVorbis(shortTone(), 0.4);
    // An Ogg page's checksum covers its serial as well, so a new serial needs a new checksum on
    // each page; decoding the file afterwards proves that.
    ASSERT_TRUE(setOggSerial(ogg, 0x12345678u));
    EXPECT_EQ(serialOfPage(ogg, 0), 0x12345678u);
    const std::string path = testing::TempDir() + "assetgen_serial.ogg";
    {
        // The inner block closes the stream, so all bytes are on disk before sf_open reads the
        // file.
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(ogg.data()),
                  static_cast<std::streamsize>(ogg.size()));
    }
    SF_INFO info{};
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    ASSERT_NE(file, nullptr) << sf_strerror(nullptr);
    std::vector<float> samples(static_cast<size_t>(info.frames) * info.channels);
    EXPECT_EQ(sf_readf_float(file, samples.data(), info.frames), info.frames);
    EXPECT_EQ(info.frames, kMusicRate); // a page with a bad checksum would be dropped
    sf_close(file);
    std::remove(path.c_str());
}

TEST(AssetGeneratorOgg, MalformedStreamsAreLeftAlone) {
    const std::vector<uint8_t> ogg = encodeOggVorbis(shortTone(), 0.4);
    // In order: no bytes, less than a page header, a cut inside the first page, and a last page
    // one byte short. In the last case the earlier pages are whole, so setOggSerial has to check
    // the entire stream before it changes anything, or the comparison with the copy fails.
    std::vector<std::vector<uint8_t>> broken = {
        {},
        {'O', 'g', 'g'},
        std::vector<uint8_t>(ogg.begin(), ogg.begin() + 40),
        std::vector<uint8_t>(ogg.begin(), ogg.end() - 1),
    };
    std::vector<uint8_t> badMagic = ogg;
    badMagic[0] = 'X';
    broken.push_back(badMagic);
    for (std::vector<uint8_t>& bytes : broken) {
        const std::vector<uint8_t> before = bytes;
        EXPECT_FALSE(setOggSerial(bytes, 1u)) << "size " << bytes.size();
        EXPECT_TRUE(bytes == before);
    }
}

TEST(AssetGeneratorNoise, PeriodicNoiseWrapsExactly) {
    const Noise noise(7);
    // Steps of one sixteenth are exact in binary, so t takes 16 values from 0 to 0.9375. At each,
    // opposite edges of the unit square must agree, along both axes, or a tiled texture would show
    // a seam.
    for (float t = 0.0f; t < 1.0f; t += 0.0625f) {
        EXPECT_NEAR(noise.fbm2(0.0f, t, 4, 2, 5), noise.fbm2(1.0f, t, 4, 2, 5), 1e-5f);
        EXPECT_NEAR(noise.fbm2(t, 0.0f, 4, 2, 5), noise.fbm2(t, 1.0f, 4, 2, 5), 1e-5f);
    }
    // Noise built from another number must differ, which a constant result would not.
    EXPECT_NE(noise.fbm2(0.3f, 0.3f, 4, 4, 3), Noise(8).fbm2(0.3f, 0.3f, 4, 4, 3));
}

TEST(AssetGeneratorJpeg, RoundTripKeepsSizeAndColour) {
    Image image(64, 32, Rgb{0.8f, 0.2f, 0.1f});
    const std::vector<uint8_t> colour = encodeJpeg(image, false, 90);
    const std::vector<uint8_t> grey = encodeJpeg(image, true, 90);
    const auto back = decodeJpeg(colour);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->width(), 64);
    EXPECT_EQ(back->height(), 32);
    // JPEG is lossy, so colours are compared with a tolerance; the picture is one flat colour, so
    // the choice of pixel does not matter.
    EXPECT_NEAR(back->at(10, 10).r, 0.8f, 0.03f);
    EXPECT_NEAR(back->at(10, 10).b, 0.1f, 0.03f);
    const auto greyBack = decodeJpeg(grey);
    ASSERT_TRUE(greyBack.has_value());
    // A grey file decodes to equal channels even though the source was reddish.
    EXPECT_NEAR(greyBack->at(5, 5).r, greyBack->at(5, 5).b, 0.01f);
    // Encoding the same picture again must give the same bytes, as repeatable packs need.
    EXPECT_TRUE(encodeJpeg(image, false, 90) == colour);
}

TEST(AssetGeneratorJpeg, DamagedBytesDoNotDecode) {
    const std::vector<uint8_t> good = encodeJpeg(Image(16, 16, grey(0.5f)), false, 90);
    // Nothing at all, a file cut off before its picture data, and bytes without a JPEG start
    // marker: each must come back as an empty result.
    EXPECT_FALSE(decodeJpeg({}).has_value());
    EXPECT_FALSE(decodeJpeg(std::vector<uint8_t>(good.begin(), good.begin() + 20)).has_value());
    EXPECT_FALSE(decodeJpeg(std::vector<uint8_t>(100, 0x42)).has_value());
}

TEST(AssetGeneratorImage, FlipKeepsTheMiddleRowOfAnOddHeight) {
    Image image(2, 3);
    for (int y = 0; y < 3; ++y) {
        // Each row holds its own number, so the rows 0, 1, 2 must read 2, 1, 0 after the flip,
        // with the middle one in place.
        image.at(0, y) = grey(static_cast<float>(y));
    }
    image.flipVertical();
    EXPECT_EQ(image.at(0, 0).r, 2.0f);
    EXPECT_EQ(image.at(0, 1).r, 1.0f);
    EXPECT_EQ(image.at(0, 2).r, 0.0f);
    // The sides shrink by different factors, 2 and 4; a flat picture must keep its value right up
    // to the last pixel, (3, 1).
    const Image half = Image(8, 8, grey(0.25f)).resized(4, 2);
    EXPECT_EQ(half.width(), 4);
    EXPECT_NEAR(half.at(3, 1).g, 0.25f, 1e-6f);
}

TEST(AssetGeneratorTitles, ReadsKeyedLinesAndRefusesMissingKeys) {
    const std::string path = testing::TempDir() + "assetgen_titles.txt";
    {
        std::ofstream out(path);
        // Covers a comment, an empty line, a Windows line ending and a double blank inside a text.
        // The carriage return must be dropped, while both blanks after TWO must stay.
        out << "# comment\n\ndata.4 VELORIN\r\ndata.18 TWO  WORDS\n";
    }
    const TitleTexts texts = TitleTexts::load(path);
    EXPECT_EQ(texts.text("data.4"), "VELORIN");
    EXPECT_EQ(texts.text("data.18"), "TWO  WORDS");
    EXPECT_THROW(texts.text("data.5"), std::runtime_error);
    EXPECT_THROW(TitleTexts::load(path + ".missing"), std::runtime_error);
    std::remove(path.c_str());
}

TEST(AssetGeneratorBeats, SummaryCountsRunsAboveTheThreshold) {
    // Above 0.2 there are three runs: (0.3, 0.4), (0.25) and (0.3, 0.3, 0.3). The longest has 3
    // steps of 0.01, so 0.03; the run peaks are 0.4, 0.25 and 0.3, so the lowest is 0.25. The last
    // run reaches the end of the trace and must still be counted.
    const std::vector<float> trace = {0.1f, 0.3f, 0.4f, 0.1f, 0.25f, 0.1f, 0.3f, 0.3f, 0.3f};
    const BeatReport report = summarise(trace, 0.01, 0.2f);
    EXPECT_EQ(report.crossings, 3);
    EXPECT_NEAR(report.longestAbove, 0.03, 1e-9);
    EXPECT_FLOAT_EQ(report.peak, 0.4f);
    EXPECT_FLOAT_EQ(report.lowestPeak, 0.25f);
}

TEST(AssetGeneratorBeats, SineAtBinOneReadsItsAmplitude) {
    std::vector<float> mono(kMusicRate);
    // One full cycle in 1024 samples, which is the frequency of bin 1 in a transform of that
    // length.
    const double hz = kMusicRate / 1024.0;
    for (size_t i = 0; i < mono.size(); ++i) {
        mono[i] =
            0.5f * static_cast<float>(std::sin(2.0 * 3.141592653589793 * hz * i / kMusicRate));
    }
    const std::vector<float> trace = binOneTrace(mono, kMusicRate, 0.5, 0.6, 0.01);
    // From 0.5 to 0.6 in steps of 0.01 makes ten readings. Each starts at another phase of the
    // sine, yet must give its amplitude of 0.5.
    ASSERT_EQ(trace.size(), 10u);
    for (float v : trace) {
        EXPECT_NEAR(v, 0.5f, 0.01f);
    }
}

} // namespace
