// assetgen: writes the show's data packs, or a contact sheet of their pictures.
//
//   assetgen --out DIR [--assets DIR] [--fonts DIR]
//       writes DIR/data2.zpk and DIR/data.zpk
//   assetgen --contact-sheet FILE.png [--packs DIR] [--assets DIR] [--fonts DIR]
//       writes every picture of both packs, labelled with pack and id, onto one PNG: the
//       pictures read from DIR/data2.zpk and DIR/data.zpk, or without --packs the pictures
//       the generator makes (encoded and decoded, as they would be stored); then a few
//       software-rendered views of the models
//
// Exit status 0 on success, 1 on any failure (with a message on standard error), 2 for a
// wrong command line (the usage on standard error); --help prints it on standard output.
#include "tools/assetgen/AssetGenerator.h"
#include "tools/assetgen/ContactSheet.h"
#include "tools/assetgen/models/ModelViews.h"

#include <cstdio>
#include <cstring>
#include <exception>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr int kUsageExitCode = 2;

constexpr const char* kUsage =
    "usage: assetgen --out DIR [--assets DIR] [--fonts DIR]\n"
    "       assetgen --contact-sheet FILE.png [--packs DIR] [--assets DIR] [--fonts DIR]\n"
    "       assetgen --help | --version\n"
    "\n"
    "  --out DIR             write DIR/data2.zpk and DIR/data.zpk\n"
    "  --contact-sheet FILE  write every picture of both packs and views of the models\n"
    "                        onto one PNG file\n"
    "  --packs DIR           take the contact sheet's pictures from the packs in DIR\n"
    "  --assets DIR          the texts the packs are made from (default: the source's\n"
    "                        assets folder)\n"
    "  --fonts DIR           the DejaVu fonts (default /usr/share/fonts/truetype/dejavu)\n"
    "\n"
    "Exit status: 0 success, 1 failure, 2 wrong usage.\n";

int usage() {
    std::fputs(kUsage, stderr);
    return kUsageExitCode;
}

} // namespace

int main(int argc, char** argv) {
    GeneratorPaths paths{VELORIN_ASSETS_DIR, "/usr/share/fonts/truetype/dejavu"};
    std::string outDir;
    std::string sheetPath;
    std::string packsDir;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            std::fputs(kUsage, stdout);
            return 0;
        }
        if (std::strcmp(argv[i], "--version") == 0) {
            std::printf("assetgen %s\n", VELORIN_VERSION);
            return 0;
        }
    }
    for (int i = 1; i < argc; ++i) {
        const bool hasValue = i + 1 < argc;
        if (std::strcmp(argv[i], "--out") == 0 && hasValue) {
            outDir = argv[++i];
        } else if (std::strcmp(argv[i], "--contact-sheet") == 0 && hasValue) {
            sheetPath = argv[++i];
        } else if (std::strcmp(argv[i], "--packs") == 0 && hasValue) {
            packsDir = argv[++i];
        } else if (std::strcmp(argv[i], "--assets") == 0 && hasValue) {
            paths.assets = argv[++i];
        } else if (std::strcmp(argv[i], "--fonts") == 0 && hasValue) {
            paths.fonts = argv[++i];
        } else {
            return usage();
        }
    }
    if (outDir.empty() == sheetPath.empty()) {
        return usage();
    }
    try {
        const AssetGenerator generator(paths);
        if (!sheetPath.empty()) {
            const TextPainter captions(paths.fonts + "/DejaVuSans.ttf");
            std::vector<LabelledPicture> pictures =
                packsDir.empty() ? generator.pictures() : generator.picturesInPacks(packsDir);
            for (LabelledPicture& view : modelViews()) {
                pictures.push_back(std::move(view));
            }
            if (!writeContactSheet(pictures, captions, sheetPath)) {
                std::fprintf(stderr, "assetgen: cannot write %s\n", sheetPath.c_str());
                return 1;
            }
            return 0;
        }
        PackWriter data2;
        PackWriter data;
        generator.build(data2, data);
        for (const auto& [writer, name] :
             {std::pair<PackWriter*, const char*>{&data2, "data2.zpk"}, {&data, "data.zpk"}}) {
            const std::string path = outDir + "/" + name;
            if (!writer->writeFile(path)) {
                std::fprintf(stderr, "assetgen: cannot write %s\n", path.c_str());
                return 1;
            }
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "assetgen: %s\n", e.what());
        return 1;
    }
    return 0;
}
