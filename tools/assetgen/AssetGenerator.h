// Builds the two data packs of the show from procedural content and the texts under assets/:
// "data2.zpk" (loading screen, music, LightWave objects, the object-style pictures, the two
// Cg programs) and "data.zpk" (the function-style pictures and the 3D Studio scene).
#pragma once

#include "resources/PackWriter.h"
#include "tools/assetgen/Image.h"

#include <functional>
#include <string>
#include <vector>

struct GeneratorPaths {
    std::string assets; // the assets/ folder of the source tree
    std::string fonts;  // folder with DejaVuSans-Bold.ttf and DejaVuSans.ttf
};

struct LabelledPicture {
    std::string label;
    Image picture;
};

class AssetGenerator {
public:
    explicit AssetGenerator(GeneratorPaths paths);

    // Builds both packs. Throws std::runtime_error with a description when an input is
    // missing, an encoder fails or the music misses its beat check.
    void build(PackWriter& data2, PackWriter& data) const;

    // Every picture of both packs as stored (encoded and decoded again), labelled with its
    // pack and id, in pack order.
    std::vector<LabelledPicture> pictures() const;

    // Every JPEG entry of the pack files data2.zpk and data.zpk in the folder, decoded and
    // labelled the same way (captions from the picture lists where the id is known).
    // Throws std::runtime_error when a pack cannot be read or an entry does not decode.
    std::vector<LabelledPicture> picturesInPacks(const std::string& folder) const;

    // Encoded music entry (Ogg Vorbis), after its beat check.
    std::vector<uint8_t> music() const;

    // Quality settings: fixed, so that the packs are the same on every run.
    static constexpr int kJpegQuality = 90;
    static constexpr double kVorbisQuality = 0.4;

private:
    std::vector<uint8_t> readAsset(const std::string& relative) const;

    GeneratorPaths paths_;
};
