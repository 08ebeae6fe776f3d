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
// Exit status 0 on success, 1 on any failure (one line on standard error, with the system's
// reason for a file), 2 for a wrong command line (what was wrong and a pointer to --help);
// --help prints the usage on standard output. Values are given as --option value or
// --option=value (getopt_long).
#include "tools/assetgen/AssetGenerator.h"
#include "tools/assetgen/ContactSheet.h"
#include "tools/assetgen/models/ModelViews.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <getopt.h>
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

int usageError(const std::string& what) {
    std::fprintf(stderr, "assetgen: %s\nTry 'assetgen --help'.\n", what.c_str());
    return kUsageExitCode;
}

} // namespace

int main(int argc, char** argv) {
    GeneratorPaths paths{VELORIN_ASSETS_DIR, "/usr/share/fonts/truetype/dejavu"};
    std::string outDir;
    std::string sheetPath;
    std::string packsDir;
    enum { kOut = 256, kSheet, kPacks, kAssets, kFonts, kVersion };
    const struct option options[] = {
        {"out", required_argument, nullptr, kOut},
        {"contact-sheet", required_argument, nullptr, kSheet},
        {"packs", required_argument, nullptr, kPacks},
        {"assets", required_argument, nullptr, kAssets},
        {"fonts", required_argument, nullptr, kFonts},
        {"help", no_argument, nullptr, 'h'},
        {"version", no_argument, nullptr, kVersion},
        {nullptr, 0, nullptr, 0},
    };
    opterr = 0;
    int id = 0;
    while ((id = getopt_long(argc, argv, "h", options, nullptr)) != -1) {
        switch (id) {
        case 'h':
            std::fputs(kUsage, stdout);
            return 0;
        case kVersion:
            std::printf("assetgen %s\n", VELORIN_VERSION);
            return 0;
        case kOut:
            outDir = optarg;
            break;
        case kSheet:
            sheetPath = optarg;
            break;
        case kPacks:
            packsDir = optarg;
            break;
        case kAssets:
            paths.assets = optarg;
            break;
        case kFonts:
            paths.fonts = optarg;
            break;
        default: {
            const std::string word = argv[optind - 1];
            const std::string name = word.substr(0, word.find('='));
            if (optopt != 0 && word.rfind("--", 0) == 0) {
                return usageError("missing value for " + name);
            }
            return usageError("unknown option '" +
                              (word.rfind("--", 0) == 0
                                   ? word
                                   : "-" + std::string(1, static_cast<char>(optopt))) +
                              "'");
        }
        }
    }
    if (optind < argc) {
        return usageError(std::string("unexpected argument '") + argv[optind] + "'");
    }
    if (outDir.empty() == sheetPath.empty()) {
        return usageError("give one of --out DIR or --contact-sheet FILE.png");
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
            errno = 0;
            if (!writeContactSheet(pictures, captions, sheetPath)) {
                std::fprintf(stderr, "assetgen: cannot write %s: %s\n", sheetPath.c_str(),
                             errno != 0 ? std::strerror(errno) : "write error");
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
            std::string reason;
            if (!writer->writeFile(path, reason)) {
                std::fprintf(stderr, "assetgen: cannot write %s: %s\n", path.c_str(),
                             reason.c_str());
                return 1;
            }
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "assetgen: %s\n", e.what());
        return 1;
    }
    return 0;
}
