/*
 * Paints, encodes and checks the content of two packs and hands it to the pack writers entry by
 * entry. build renders the music on its own thread while encodeAll turns picture recipes into JPEG
 * data on two threads, then adds the entries in a set order. pictures runs the same encoding and
 * decodes the result for viewing, while picturesInPacks reads finished pack files instead.
 * Failures are reported as std::runtime_error, also from the worker threads, whose exceptions come
 * out of get on their futures.
 */
#include "tools/assetgen/AssetGenerator.h"

#include "resources/PackIndex.h"

#include "tools/assetgen/BeatCheck.h"
#include "tools/assetgen/JpegCodec.h"
#include "tools/assetgen/MusicScore.h"
#include "tools/assetgen/OggVorbisWriter.h"
#include "tools/assetgen/PictureCatalog.h"
#include "tools/assetgen/models/ModelEntries.h"

#include <cmath>
#include <fstream>
#include <future>
#include <iterator>
#include <stdexcept>
#include <utility>

namespace {

constexpr const char* kTitleFont = "DejaVuSans-Bold.ttf";
constexpr float kBeatThreshold = 0.2f;
constexpr double kCheckStep = 0.01;
// Entry ids in data2.zpk that no picture recipe may use, since the picture ranges in build leave
// them out.
constexpr uint16_t kMusicId = 1;
constexpr uint16_t kFragmentProgramId = 32;
constexpr uint16_t kVertexProgramId = 33;

struct EncodedPicture {
    uint16_t id;
    std::vector<uint8_t> jpeg;
};

// Paints and encodes the pictures of one list, spread over two threads. FreeType faces must
// not be shared between threads, so each thread opens the font itself.
std::vector<EncodedPicture> encodeAll(const std::vector<PictureRecipe>& recipes,
                                      const std::string& fontPath, const TitleTexts& texts) {
    // Sized up front: each thread writes only its own elements, so no lock is needed and the
    // results keep the order of the recipes.
    std::vector<EncodedPicture> out(recipes.size());
    auto work = [&](size_t first, size_t stride) {
        const TextPainter sans(fontPath);
        const PictureContext context{sans, texts};
        // With five recipes and a stride of 2, one thread takes 0, 2 and 4 and the other 1 and 3.
        for (size_t i = first; i < recipes.size(); i += stride) {
            const Image image = recipes[i].paint(context);
            out[i] = {recipes[i].id,
                      encodeJpeg(image, recipes[i].greyscale, AssetGenerator::kJpegQuality)};
            if (out[i].jpeg.empty()) {
                throw std::runtime_error(std::string("JPEG encoding failed for ") +
                                         recipes[i].caption);
            }
        }
    };
    // The lambda refers to locals by reference. Should work(0, 2) throw, the future's destructor
    // still waits for the helper before out goes away.
    auto other = std::async(std::launch::async, work, 1, 2);
    work(0, 2);
    // get rethrows what the helper threw; without it a failed picture would go unnoticed.
    other.get();
    return out;
}

// Turns a refusal by the pack writer into an exception that names the entry and the pack, so that
// no entry is dropped silently.
void addEntry(PackWriter& pack, uint16_t id, std::vector<uint8_t> bytes, const char* packName) {
    if (!pack.add(id, std::move(bytes))) {
        throw std::runtime_error(std::string("cannot add entry ") + std::to_string(id) + " to " +
                                 packName);
    }
}

// Adds the pictures with ids in [from, to) in list order.
void addPictures(PackWriter& pack, const std::vector<EncodedPicture>& pictures, int from, int to,
                 const char* packName) {
    for (const EncodedPicture& p : pictures) {
        if (p.id >= from && p.id < to) {
            addEntry(pack, p.id, p.jpeg, packName);
        }
    }
}

} // namespace

AssetGenerator::AssetGenerator(GeneratorPaths paths) : paths_(std::move(paths)) {}

std::vector<uint8_t> AssetGenerator::readAsset(const std::string& relative) const {
    const std::string path = paths_.assets + "/" + relative;
    std::ifstream in(path, std::ios::binary);
    // Only a failed open throws; an empty file comes back as an empty vector.
    if (!in) {
        throw std::runtime_error("cannot read " + path);
    }
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in),
                                std::istreambuf_iterator<char>());
}

std::vector<uint8_t> AssetGenerator::music() const {
    const StereoBuffer score = MusicScore::render();
    // The check works on the average of both channels, while the encoder below gets the stereo
    // score.
    std::vector<float> mono(score.frames());
    for (size_t i = 0; i < mono.size(); ++i) {
        mono[i] = 0.5f * (score.left(i) + score.right(i));
    }
    // The show may play at 44100 or 22050 Hz, and the spectrum is taken from what plays, so
    // both rates are checked (the lower one from pairs of samples averaged).
    std::vector<float> halfRate(mono.size() / 2);
    for (size_t i = 0; i < halfRate.size(); ++i) {
        halfRate[i] = 0.5f * (mono[2 * i] + mono[2 * i + 1]);
    }
    const int beats = static_cast<int>(MusicScore::loudHits().size());
    for (const auto& [samples, rate] :
         {std::pair<const std::vector<float>*, int>{&mono, kMusicRate},
          {&halfRate, kMusicRate / 2}}) {
        const auto trace =
            binOneTrace(*samples, rate, MusicScore::kLoudStart, MusicScore::kLoudEnd, kCheckStep);
        // Samples lie 0.01 s apart, so a flash that covers 16 of them in a row lasts 0.16 s and
        // fails the 0.15 s limit.
        const BeatReport loud = summarise(trace, kCheckStep, kBeatThreshold);
        // Every beat must flash once, and only briefly.
        if (loud.crossings != beats || loud.longestAbove > 0.15) {
            throw std::runtime_error("music beat check failed at " + std::to_string(rate) +
                                     " Hz: " + std::to_string(loud.crossings) + " flashes for " +
                                     std::to_string(beats) + " beats, longest " +
                                     std::to_string(loud.longestAbove) + " s");
        }
    }
    std::vector<uint8_t> ogg = encodeOggVorbis(score, kVorbisQuality);
    if (ogg.empty()) {
        throw std::runtime_error("Ogg Vorbis encoding failed");
    }
    return ogg;
}

void AssetGenerator::build(PackWriter& data2, PackWriter& data) const {
    // Started first so that it runs while the pictures are painted. If something below throws, the
    // future's destructor waits for the job, which uses this object.
    auto musicJob = std::async(std::launch::async, [this] { return music(); });

    const std::string font = paths_.fonts + "/" + kTitleFont;
    const TitleTexts texts = TitleTexts::load(paths_.assets + "/texts/titles.txt");
    const std::vector<EncodedPicture> second = encodeAll(data2Pictures(), font, texts);
    const std::vector<EncodedPicture> first = encodeAll(dataPictures(), font, texts);
    const std::vector<uint8_t> vertexProgram = readAsset("shaders/reflection_vertex.cg");
    const std::vector<uint8_t> fragmentProgram = readAsset("shaders/reflection_fragment.cg");

    // The picture ranges are half open and leave gaps for other entries: here picture 0, then the
    // ids 2 to 31, then 34 and up. A recipe with id 1, 32 or 33 would be encoded but not stored.
    addPictures(data2, second, 0, 1, "data2.zpk");
    // A failed beat check surfaces here, when picture 0 is already in data2, so the packs may be
    // partly filled when build throws.
    addEntry(data2, kMusicId, musicJob.get(), "data2.zpk");
    AddData2ModelEntries(data2);
    addPictures(data2, second, 2, kFragmentProgramId, "data2.zpk");
    addEntry(data2, kFragmentProgramId, fragmentProgram, "data2.zpk");
    addEntry(data2, kVertexProgramId, vertexProgram, "data2.zpk");
    addPictures(data2, second, kVertexProgramId + 1, 0xFFFF, "data2.zpk");

    addPictures(data, first, 0, 32, "data.zpk");
    AddDataModelEntries(data);
    addPictures(data, first, 33, 0xFFFF, "data.zpk");
}

std::vector<LabelledPicture> AssetGenerator::pictures() const {
    const std::string font = paths_.fonts + "/" + kTitleFont;
    const TitleTexts texts = TitleTexts::load(paths_.assets + "/texts/titles.txt");
    std::vector<LabelledPicture> out;
    const std::pair<const char*, std::vector<PictureRecipe>> packs[] = {{"data2", data2Pictures()},
                                                                        {"data", dataPictures()}};
    for (const auto& [name, recipes] : packs) {
        const std::vector<EncodedPicture> encoded = encodeAll(recipes, font, texts);
        for (size_t i = 0; i < recipes.size(); ++i) {
            std::optional<Image> decoded = decodeJpeg(encoded[i].jpeg);
            if (!decoded) {
                throw std::runtime_error(std::string("cannot decode ") + recipes[i].caption);
            }
            // A label reads "data2 7 scene 8 panorama"; writeContactSheet splits it at the second
            // space.
            out.push_back(
                {std::string(name) + " " + std::to_string(recipes[i].id) + " " + recipes[i].caption,
                 std::move(*decoded)});
        }
    }
    return out;
}

std::vector<LabelledPicture> AssetGenerator::picturesInPacks(const std::string& folder) const {
    std::vector<LabelledPicture> out;
    const std::pair<const char*, std::vector<PictureRecipe>> packs[] = {{"data2", data2Pictures()},
                                                                        {"data", dataPictures()}};
    for (const auto& [name, recipes] : packs) {
        const std::string path = folder + "/" + name + ".zpk";
        std::ifstream in(path, std::ios::binary);
        const std::vector<uint8_t> image((std::istreambuf_iterator<char>(in)),
                                         std::istreambuf_iterator<char>());
        const PackIndex index = indexPack(image.data(), image.size());
        // The iterators read the stream's buffer and leave its state flags alone, so a good stream
        // is the normal case here, and a file that did not open ends in the exception.
        if (!in.good() && !in.eof()) {
            throw std::runtime_error("cannot read " + path);
        }
        if (!index.magicOk || index.damaged) {
            throw std::runtime_error(path + " is not a whole data pack");
        }
        for (const PackEntryInfo& entry : index.entries) {
            // Entry offsets count from byte 12 of the file.
            const uint8_t* data = image.data() + 12 + entry.offset;
            // A JPEG starts with the bytes FF D8 FF. Entries without them, such as the music and
            // the Cg programs, are skipped; the size test comes first so that short entries are
            // not read past their end.
            if (entry.size < 3 || data[0] != 0xFF || data[1] != 0xD8 || data[2] != 0xFF) {
                continue;
            }
            std::optional<Image> decoded =
                decodeJpeg(std::vector<uint8_t>(data, data + entry.size));
            if (!decoded) {
                throw std::runtime_error(path + " entry " + std::to_string(entry.id) +
                                         " does not decode");
            }
            std::string caption = "(unlisted)";
            for (const PictureRecipe& recipe : recipes) {
                if (recipe.id == entry.id) {
                    caption = recipe.caption;
                }
            }
            out.push_back({std::string(name) + " " + std::to_string(entry.id) + " " + caption,
                           std::move(*decoded)});
        }
    }
    return out;
}
