// Every picture of both packs decodes with the program's own loaders, is a plain baseline
// JFIF picture, has the size its loader needs and suits the way it is drawn (black where
// additive pictures must vanish, white where multiplied ones must, seamless where tiled).
#include "tests/assetgen/ShowPacks.h"
#include "tests/support/ScratchDir.h"

#include "resources/JpegDecoder.h"
#include "resources/JpegTexture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <csetjmp>
#include <cstdio>
#include <fstream>
#include <functional>

#include <jpeglib.h>

namespace {

// Decodes the pictures of both packs and checks their headers, sizes and pixels against the way
// they are drawn. Tests that cover every picture walk the list from pictureEntries, while the
// others name a pack and an id. The pixels come through decoded, which turns an entry into a
// Picture, and the header facts come from libjpeg directly, so the program's decoders are compared
// with an independent reading. An entry that is missing or does not decode records a failure and
// yields an empty Picture of size 0. Pixel limits leave some room because JPEG is lossy.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgb;
    // Rows follow each other without padding, three bytes per pixel: with a width of 4, at(2, 1,
    // 0) reads byte (1 * 4 + 2) * 3 = 18. Nothing checks the range, so x and y must lie inside the
    // picture and an empty one must not be read.
    int at(int x, int y, int c) const { return rgb[(static_cast<size_t>(y) * width + x) * 3 + c]; }
    // The strongest channel decides, because a single channel above zero is enough to make an
    // additive picture visible.
    int brightest(int x, int y) const { return std::max({at(x, y, 0), at(x, y, 1), at(x, y, 2)}); }
};

// Decoded with the function-style loaders' decoder (from memory, rows as stored).
Picture decoded(const char* pack, uint16_t id) {
    Picture p;
    const auto& entries = showPack(pack).entries;
    const auto found = entries.find(id);
    if (found == entries.end()) {
        // Recorded without ending the test, since GoogleTest's fatal assertions cannot be used in
        // a function that returns a value.
        ADD_FAILURE() << pack << " id " << id << " missing";
        return p;
    }
    JpegPicture picture;
    if (!decodeJpegMemory(found->second.data(), found->second.size(), picture)) {
        ADD_FAILURE() << pack << " id " << id << " does not decode";
        return p;
    }
    p.width = picture.width;
    p.height = picture.height;
    // Copied so that the result does not depend on the local JpegPicture. The size assumes three
    // bytes per pixel, also for pictures stored with one component.
    p.rgb.assign(picture.pixels.get(),
                 picture.pixels.get() + static_cast<size_t>(p.width) * p.height * 3);
    return p;
}

// The result points into the list behind expectedEntries(), so that list must outlive every use of
// the pointers.
std::vector<const ExpectedEntry*> pictureEntries() {
    std::vector<const ExpectedEntry*> out;
    for (const ExpectedEntry& e : expectedEntries()) {
        if (e.kind == EntryKind::Jpeg) {
            out.push_back(&e);
        }
    }
    return out;
}

bool powerOfTwo(int v) {
    // v & (v - 1) clears the lowest set bit, so only a power of two leaves 0: 128 & 127 is 0, but
    // 96 & 95 is 64. The first test rejects 0, which would otherwise pass.
    return v > 0 && (v & (v - 1)) == 0;
}

// The defaults are the values the tests reject, so a field that was not filled in cannot pass for
// a good header.
struct HeaderFacts {
    bool ok = false;
    int width = 0;
    int height = 0;
    int components = 0;
    bool progressive = true;
    bool arithmetic = true;
    int precision = 0;
    bool jfif = false;
};

struct ErrorJump {
    // Must stay the first member: libjpeg hands back a pointer to this part, and jumpOnError casts
    // it to the whole struct.
    jpeg_error_mgr base;
    std::jmp_buf jump;
};

// libjpeg requires that error_exit does not return, and its default handler ends the process.
// Jumping back to the setjmp in readHeader turns a bad picture into an ordinary false instead.
void jumpOnError(j_common_ptr info) {
    std::longjmp(reinterpret_cast<ErrorJump*>(info->err)->jump, 1);
}

// Returns false when libjpeg reports an error. Keep objects with destructors out of this function,
// because longjmp would skip them.
bool readHeader(const std::vector<uint8_t>* bytes, HeaderFacts* facts) {
    jpeg_decompress_struct info{};
    ErrorJump errors{};
    info.err = jpeg_std_error(&errors.base);
    // Replaced after jpeg_std_error, which fills in all handlers and would overwrite it.
    errors.base.error_exit = jumpOnError;
    // Set before the first libjpeg call that can fail, creation included. Because info starts
    // zeroed, destroying it is valid even if creation did not finish.
    if (setjmp(errors.jump) != 0) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    // libjpeg reads straight from the vector, so the bytes must stay unchanged until the
    // decompressor is destroyed.
    jpeg_mem_src(&info, bytes->data(), static_cast<unsigned long>(bytes->size()));
    // TRUE makes a file with tables but no picture an error. Only the header is read; no pixels
    // are decoded.
    jpeg_read_header(&info, TRUE);
    facts->width = static_cast<int>(info.image_width);
    facts->height = static_cast<int>(info.image_height);
    facts->components = info.num_components;
    facts->progressive = info.progressive_mode != 0;
    facts->arithmetic = info.arith_code != 0;
    facts->precision = info.data_precision;
    facts->jfif = info.saw_JFIF_marker != 0;
    facts->ok = true;
    jpeg_destroy_decompress(&info);
    return true;
}

TEST(ShowPictures, AreBaselineJfifWithOneOrThreeComponents) {
    for (const ExpectedEntry* e : pictureEntries()) {
        const auto& bytes = showPack(e->pack).entries.at(e->id);
        HeaderFacts facts;
        ASSERT_TRUE(readHeader(&bytes, &facts)) << e->pack << " id " << e->id;
        EXPECT_TRUE(facts.components == 1 || facts.components == 3) << e->pack << " id " << e->id;
        EXPECT_FALSE(facts.progressive) << e->pack << " id " << e->id;
        EXPECT_FALSE(facts.arithmetic) << e->pack << " id " << e->id;
        EXPECT_EQ(facts.precision, 8) << e->pack << " id " << e->id;
        EXPECT_TRUE(facts.jfif) << e->pack << " id " << e->id;
        // Baseline sequential frame marker.
        bool sof0 = false;
        // Looks for the marker FF C0. The progressive flag alone is not enough, since it is also
        // false for extended sequential pictures, which start their frame with FF C1. Writing the
        // bound as i + 1 keeps it valid for an empty entry, where size() - 1 would wrap.
        for (size_t i = 0; i + 1 < bytes.size() && !sof0; ++i) {
            sof0 = bytes[i] == 0xFF && bytes[i + 1] == 0xC0;
        }
        EXPECT_TRUE(sof0) << e->pack << " id " << e->id;
    }
}

// The object-style pictures go through a temporary file and loadJpeg; the function-style ones
// are decoded from memory. Both must give the size the header states.
TEST(ShowPictures, DecodeWithTheProgramsLoaders) {
    const ScratchDir folder("assetgen_picture");
    // One file name serves all pictures; opening it for writing truncates it, so nothing of a
    // longer predecessor remains.
    const std::string path = folder.file("picture.jpg");
    for (const ExpectedEntry* e : pictureEntries()) {
        const auto& bytes = showPack(e->pack).entries.at(e->id);
        HeaderFacts facts;
        ASSERT_TRUE(readHeader(&bytes, &facts));
        if (std::string(e->pack) == "data2.zpk") {
            {
                // The inner block closes the stream, so all bytes are written before loadJpeg
                // opens the file.
                std::ofstream out(path, std::ios::binary);
                out.write(reinterpret_cast<const char*>(bytes.data()),
                          static_cast<std::streamsize>(bytes.size()));
            }
            int width = 0;
            int height = 0;
            int channels = 0;
            std::unique_ptr<uint8_t[]> pixels;
            ASSERT_TRUE(loadJpeg(path.c_str(), width, height, channels, pixels))
                << "data2 id " << e->id;
            EXPECT_EQ(width, facts.width);
            EXPECT_EQ(height, facts.height);
            EXPECT_EQ(channels, 3);
        } else {
            const Picture p = decoded(e->pack, e->id);
            EXPECT_EQ(p.width, facts.width) << "data id " << e->id;
            EXPECT_EQ(p.height, facts.height) << "data id " << e->id;
        }
    }
}

TEST(ShowPictures, SizesSuitTheirLoaders) {
    for (const ExpectedEntry* e : pictureEntries()) {
        const Picture p = decoded(e->pack, e->id);
        EXPECT_LE(std::max(p.width, p.height), 2048) << e->pack << " id " << e->id;
        // Compared as std::string because pack is a character pointer, and == on two pointers
        // would compare addresses.
        if (std::string(e->pack) == "data.zpk") {
            // Plain glTexImage2D: power-of-two sides.
            EXPECT_TRUE(powerOfTwo(p.width) && powerOfTwo(p.height)) << "data id " << e->id;
        }
    }
    struct Size {
        const char* pack;
        uint16_t id;
        int width;
        int height;
    };
    const Size fixed[] = {{"data.zpk", 4, 512, 128},
                          {"data.zpk", 5, 512, 128},
                          {"data.zpk", 6, 512, 128},
                          {"data.zpk", 7, 512, 128},
                          {"data.zpk", 33, 128, 64}};
    for (const Size& s : fixed) {
        const Picture p = decoded(s.pack, s.id);
        EXPECT_EQ(p.width, s.width) << s.pack << " id " << s.id;
        EXPECT_EQ(p.height, s.height) << s.pack << " id " << s.id;
    }
    // The reveal pair: power of two and the same size.
    const Picture image = decoded("data2.zpk", 20);
    const Picture timers = decoded("data2.zpk", 21);
    EXPECT_TRUE(powerOfTwo(image.width) && powerOfTwo(image.height));
    // The reveal test further down reads both pictures at the same x and y, so their sizes have to
    // match.
    EXPECT_EQ(image.width, timers.width);
    EXPECT_EQ(image.height, timers.height);
    // Panoramas and puzzle faces.
    const Picture environment = decoded("data2.zpk", 35);
    EXPECT_EQ(environment.width, 2 * environment.height);
    const Picture strip = decoded("data2.zpk", 7);
    // Room for six squares side by side. Together with the 2048 limit above, the strip can be at
    // most 341 rows high.
    EXPECT_GE(strip.width, 6 * strip.height);
    for (uint16_t id : {11, 12, 13, 14, 15, 18}) {
        const Picture face = decoded("data2.zpk", id);
        EXPECT_EQ(face.width, face.height) << "data2 id " << id;
    }
}

// Additive pictures: where they must vanish, every channel is close to black.
TEST(ShowPictures, AdditivePicturesAreBlackWhereTheyVanish) {
    struct Case {
        const char* pack;
        uint16_t id;
        const char* where;
        // A std::function, so that lambdas of different types, some with a captured radius, fit in
        // one table.
        std::function<bool(float u, float v)> region; // u, v in 0..1 from the top-left
    };
    // Returns a test for one radius, which is captured by value because the parameter is gone by
    // the time the test runs. In these coordinates the inscribed circle has radius 0.5, so 0.49
    // starts just inside it; a corner lies at about 0.71.
    auto outsideCircle = [](float radius) {
        return [radius](float u, float v) { return std::hypot(u - 0.5f, v - 0.5f) > radius; };
    };
    auto edgeRows = [](float u, float v) {
        (void)u;
        // In a picture 128 rows high this takes three rows at either end: row 2 has its centre at
        // 2.5 / 128 = 0.0195, row 3 at 0.027.
        return v < 0.02f || v > 0.98f;
    };
    auto edgeColumns = [](float u, float v) {
        (void)v;
        return u < 0.02f || u > 0.98f;
    };
    const Case cases[] = {
        {"data2.zpk", 17, "at and beyond the inscribed circle", outsideCircle(0.49f)},
        {"data2.zpk", 25, "beyond the inscribed circle", outsideCircle(0.49f)},
        {"data2.zpk", 31, "bottom row", [](float, float v) { return v > 0.985f; }},
        {"data.zpk", 3, "beyond the inscribed circle", outsideCircle(0.49f)},
        {"data.zpk", 14, "beyond the inscribed circle", outsideCircle(0.49f)},
        {"data.zpk", 4, "top and bottom rows", edgeRows},
        {"data.zpk", 5, "top and bottom rows", edgeRows},
        {"data.zpk", 6, "top and bottom rows", edgeRows},
        {"data.zpk", 7, "top and bottom rows", edgeRows},
        {"data.zpk", 15, "top and bottom rows", edgeRows},
        {"data.zpk", 19, "top 2 % (trimmed away)", [](float, float v) { return v < 0.03f; }},
        {"data.zpk", 21, "top 2 % (trimmed away)", [](float, float v) { return v < 0.03f; }},
        {"data.zpk", 33, "left and right edges", edgeColumns},
        {"data.zpk", 46, "left and right edges", edgeColumns},
    };
    for (const Case& c : cases) {
        const Picture p = decoded(c.pack, c.id);
        int worst = 0;
        for (int y = 0; y < p.height; ++y) {
            for (int x = 0; x < p.width; ++x) {
                // The half moves the sample to the pixel's centre, so both ends are treated alike:
                // 128 columns run from 0.0039 to 0.9961.
                if (c.region((x + 0.5f) / p.width, (y + 0.5f) / p.height)) {
                    worst = std::max(worst, p.brightest(x, y));
                }
            }
        }
        // The single brightest pixel of the region decides, with 12 of 255 left for compression
        // noise. An empty picture leaves worst at 0, but decoded has already recorded the failure.
        EXPECT_LE(worst, 12) << c.pack << " id " << c.id << ", " << c.where;
    }
}

TEST(ShowPictures, GlowsAreBrightWhereTheyShine) {
    const Picture fin = decoded("data2.zpk", 31);
    int top = 0;
    for (int x = 0; x < fin.width; ++x) {
        // The counterpart of the additive test, which wants this picture's bottom rows black: it
        // has to fade from a bright top edge to nothing.
        top = std::max(top, fin.brightest(x, 0));
    }
    EXPECT_GE(top, 200) << "spark.jpg: the bolt's centre line is the top row";
    const Picture strip = decoded("data.zpk", 15);
    EXPECT_GE(strip.brightest(strip.width / 2, strip.height / 2), 200) << "bolt strip centre row";
    const Picture bar = decoded("data.zpk", 46);
    EXPECT_GE(bar.brightest(bar.width / 2, bar.height / 2), 200) << "light bar centre";
    for (int y = 0; y < bar.height; y += 16) {
        // Compares each column of the left half with its mirror image, for example column 0 with
        // 127 at a width of 128. Every sixteenth row is sampled.
        for (int x = 0; x < bar.width / 2; ++x) {
            EXPECT_NEAR(bar.brightest(x, y), bar.brightest(bar.width - 1 - x, y), 14)
                << "light bar symmetric, row " << y << " column " << x;
        }
    }
}

TEST(ShowPictures, LoadingScreenIsAColourTitleOnBlack) {
    const Picture p = decoded("data2.zpk", 0);
    // Fatal, because the corner reads below would go outside an empty picture.
    ASSERT_GT(p.width, 0);
    for (const auto& [x, y] : {std::pair<int, int>{0, 0},
                               {p.width - 1, 0},
                               {0, p.height - 1},
                               {p.width - 1, p.height - 1}}) {
        EXPECT_LE(p.brightest(x, y), 30) << "corner " << x << "," << y;
    }
    int bright = 0;
    int coloured = 0;
    // Only the middle half of the height is searched for the title, for example rows 128 to 383 of
    // 512.
    for (int y = p.height / 4; y < p.height * 3 / 4; ++y) {
        for (int x = 0; x < p.width; ++x) {
            const int hi = p.brightest(x, y);
            // The gap between the strongest and the weakest channel is 0 for any grey. White
            // letters therefore count as bright but not as coloured, while (200, 120, 90) has a
            // gap of 110 and counts as coloured.
            const int lo = std::min({p.at(x, y, 0), p.at(x, y, 1), p.at(x, y, 2)});
            bright += hi > 200 ? 1 : 0;
            coloured += hi - lo > 60 ? 1 : 0;
        }
    }
    EXPECT_GT(bright, 1000) << "the title's letters";
    EXPECT_GT(coloured, 1000) << "a colour picture";
}

// Multiplied pictures: white where nothing changes, dark under their additive partners.
TEST(ShowPictures, MultipliedBarsLineUpWithTheirPartners) {
    // Each pair names the additive picture first and the multiplied one that darkens the
    // background under it second.
    const std::pair<uint16_t, uint16_t> pairs[] = {{18, 22}, {19, 23}, {20, 24}, {21, 25}};
    for (const auto& [bright, shade] : pairs) {
        const Picture add = decoded("data.zpk", bright);
        const Picture mul = decoded("data.zpk", shade);
        // The loop below uses the same x and y for both pictures, so unequal sizes must end the
        // test here.
        ASSERT_EQ(add.width, mul.width);
        ASSERT_EQ(add.height, mul.height);
        // Multiplying by 240 / 255 keeps about 94 % of the background, so the picture's edge stays
        // practically invisible.
        EXPECT_GE(mul.at(0, 0, 0), 240) << "data id " << shade << " corner";
        EXPECT_GE(mul.at(mul.width - 1, mul.height - 1, 0), 240)
            << "data id " << shade << " corner";
        int lit = 0;
        int covered = 0;
        for (int y = 0; y < add.height; ++y) {
            for (int x = 0; x < add.width; ++x) {
                if (add.brightest(x, y) > 100) {
                    ++lit;
                    // A lit pixel counts as covered when its partner reduces the background to
                    // less than 160 / 255, about 63 %.
                    covered += mul.at(x, y, 0) < 160 ? 1 : 0;
                }
            }
        }
        // Guards the next check, which would hold trivially with no lit pixels at all.
        EXPECT_GT(lit, 500) << "data id " << bright << " shows text";
        EXPECT_GE(covered, lit * 9 / 10) << "data ids " << bright << " and " << shade;
    }
    const Picture panelShade = decoded("data.zpk", 31);
    EXPECT_GE(panelShade.at(0, 0, 0), 240);
    EXPECT_LE(panelShade.at(panelShade.width / 2, panelShade.height / 2, 0), 160);
}

// A texel of the decal shows once its timer runs out and its blue is below 77; only the
// circle of radius 0.4 around the centre is ever drawn.
TEST(ShowPictures, RevealPairShowsABurnInsideTheDecalCircleOnly) {
    const Picture image = decoded("data2.zpk", 20);
    const Picture timers = decoded("data2.zpk", 21);
    int inner = 0;
    int innerVisible = 0;
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            // Distance from the centre in units of the picture's sides, so the middle of an edge
            // is at 0.5 and the drawn circle ends at 0.4.
            const float r =
                std::hypot((x + 0.5f) / image.width - 0.5f, (y + 0.5f) / image.height - 0.5f);
            const bool visible = timers.at(x, y, 0) > 0 && image.at(x, y, 2) < 77;
            // Outside 0.4 no texel may show, and inside 0.2 nearly all must. The ring between is
            // left unchecked, so the burn may have a ragged edge there.
            if (r > 0.4f) {
                EXPECT_FALSE(visible) << "texel " << x << "," << y;
            } else if (r < 0.2f) {
                ++inner;
                innerVisible += visible ? 1 : 0;
            }
        }
    }
    // Multiplied before dividing, because the integer division would otherwise drop up to 99
    // texels before scaling.
    EXPECT_GE(innerVisible, inner * 95 / 100);
    EXPECT_GE(timers.at(timers.width / 2, timers.height / 2, 0), 200) << "centre burns first";
}

TEST(ShowPictures, NormalMapEncodesUnitNormalsFacingOutwards) {
    const Picture map = decoded("data2.zpk", 9);
    double minZ = 1.0;
    double worstLength = 0.0;
    for (int y = 0; y < map.height; ++y) {
        for (int x = 0; x < map.width; ++x) {
            // Maps a byte from 0..255 to -1..1. The flat normal (128, 128, 255) becomes about
            // (0.004, 0.004, 1), whose length is practically 1.
            const double nx = map.at(x, y, 0) / 255.0 * 2.0 - 1.0;
            const double ny = map.at(x, y, 1) / 255.0 * 2.0 - 1.0;
            const double nz = map.at(x, y, 2) / 255.0 * 2.0 - 1.0;
            minZ = std::min(minZ, nz);
            worstLength =
                std::max(worstLength, std::fabs(std::sqrt(nx * nx + ny * ny + nz * nz) - 1.0));
        }
    }
    // A z of 0.65 corresponds to a tilt of about 49 degrees from the surface's normal direction,
    // the steepest slope accepted.
    EXPECT_GE(minZ, 0.65);
    // The allowance of 0.08 covers rounding to bytes and JPEG loss, which both pull the vectors
    // away from unit length.
    EXPECT_LE(worstLength, 0.08);
}

// Mean step across the seam against the mean step between neighbouring interior columns.
double seamRatio(const Picture& p, bool horizontal) {
    // Mean absolute difference per channel between columns a and b when horizontal is set,
    // otherwise between rows a and b.
    auto diff = [&](int a, int b) {
        double sum = 0.0;
        const int n = horizontal ? p.height : p.width;
        for (int i = 0; i < n; ++i) {
            for (int c = 0; c < 3; ++c) {
                sum += horizontal ? std::abs(p.at(a, i, c) - p.at(b, i, c))
                                  : std::abs(p.at(i, a, c) - p.at(i, b, c));
            }
        }
        return sum / (n * 3);
    };
    const int length = horizontal ? p.width : p.height;
    double interior = 0.0;
    // Adds up the length - 1 steps between neighbours, so the picture needs at least two columns
    // or rows for the mean.
    for (int i = 1; i < length; ++i) {
        interior += diff(i - 1, i);
    }
    interior /= (length - 1);
    // The added 1 avoids a division by zero in flat pictures and keeps a tiny seam from scoring
    // high there: a seam step of 2 over an interior of 0 gives 2, and 8 over 3 also gives 2.
    return diff(length - 1, 0) / (interior + 1.0);
}

TEST(ShowPictures, TiledPicturesAreSeamless) {
    struct Case {
        const char* pack;
        uint16_t id;
        bool across;
        bool down;
    };
    // The directions are separate because some pictures repeat only one way. Picture 31 of
    // data2.zpk, for example, must join left to right but runs from bright to black downwards.
    const Case cases[] = {
        {"data2.zpk", 9, true, true},   {"data2.zpk", 26, true, true},
        {"data2.zpk", 22, true, false}, {"data2.zpk", 35, true, false},
        {"data2.zpk", 31, true, false}, {"data.zpk", 1, true, true},
        {"data.zpk", 11, false, true},  {"data.zpk", 13, true, true},
        {"data.zpk", 17, true, true},   {"data.zpk", 9, true, false},
    };
    for (const Case& c : cases) {
        const Picture p = decoded(c.pack, c.id);
        if (c.across) {
            // With a mean interior step of 3, a seam step of up to (3 + 1) * 2.5 = 10 passes.
            EXPECT_LE(seamRatio(p, true), 2.5) << c.pack << " id " << c.id << " left-right";
        }
        if (c.down) {
            EXPECT_LE(seamRatio(p, false), 2.5) << c.pack << " id " << c.id << " top-bottom";
        }
    }
}

} // namespace
