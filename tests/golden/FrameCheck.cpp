/*
 * Runs the capture tool into a temporary folder and settles each frame it wrote against a
 * reference picture on disk. The constructor makes the folder, capture() fills it, and then
 * check() compares a frame or update() renews its reference; both delete a frame once it is
 * settled. They share failed_, which nothing clears once it is set and which tells the destructor
 * to leave the folder in place.
 */
#include "tests/golden/FrameCheck.h"

#include "tests/golden/FrameMatch.h"
#include "tests/support/ProgramRun.h"
#include "tools/capture/PngFile.h"

#include <gtest/gtest.h>

#include <dirent.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace {

// Both pictures must have the same size, because reference is indexed by the length of rgb;
// check() compares the dimensions before it calls this.
void writeDifference(const std::string& path, int width, int height,
                     const std::vector<uint8_t>& rgb, const std::vector<uint8_t>& reference) {
    std::vector<uint8_t> picture(rgb.size(), 0);
    for (std::size_t i = 0; i + 2 < rgb.size(); i += 3) {
        int largest = 0;
        for (std::size_t c = 0; c < 3; ++c) {
            largest = std::max(largest, std::abs(static_cast<int>(rgb[i + c]) -
                                                 static_cast<int>(reference[i + c])));
        }
        // Starting at 128 keeps a small miss visible against the black: a difference of 3 gives
        // 129, 100 gives 178 and 255 gives 255, which still fits a byte.
        const uint8_t grey = largest <= kGoldenTolerance
                                 ? 0
                                 : static_cast<uint8_t>(std::min(255, 128 + largest / 2));
        picture[i] = picture[i + 1] = picture[i + 2] = grey;
    }
    writePngFile(path, width, height, picture.data());
}

} // namespace

// mkdtemp() overwrites the six X's in place, so the name is built in a modifiable string. When it
// fails, path_ stays empty, which capture() and the destructor take as having no folder.
CaptureFolder::CaptureFolder(const std::string& name) {
    std::string folder = ::testing::TempDir() + "golden-" + name + "-XXXXXX";
    if (mkdtemp(folder.data()) != nullptr) {
        path_ = folder;
    }
}

CaptureFolder::~CaptureFolder() {
    if (path_.empty() || failed_) {
        return;
    }
    // rmdir() removes only an empty folder, so the entries have to go first.
    if (DIR* dir = opendir(path_.c_str())) {
        while (const dirent* entry = readdir(dir)) {
            const std::string name = entry->d_name;
            if (name != "." && name != "..") {
                std::remove((path_ + "/" + name).c_str());
            }
        }
        closedir(dir);
    }
    rmdir(path_.c_str());
}

bool CaptureFolder::capture(std::vector<std::string> args) const {
    if (path_.empty()) {
        return false;
    }
    args.insert(args.end(), {"--out", path_});
    return runProgram(std::string(VELORIN_BIN_DIR) + "/velorin-capture", args, nullptr,
                      ProgramOutput::Discarded) == 0;
}

std::string CaptureFolder::check(const std::string& name, const std::string& referencePath) {
    const std::string framePath = path_ + "/" + name;
    int width = 0, height = 0, referenceWidth = 0, referenceHeight = 0;
    std::vector<uint8_t> rgb, reference;
    std::ostringstream failure;
    if (!readPngFile(framePath, width, height, rgb)) {
        failure << name << ": no frame rendered at " << framePath;
    } else if (!readPngFile(referencePath, referenceWidth, referenceHeight, reference)) {
        failure << name << ": no reference picture " << referencePath;
    } else if (width != referenceWidth || height != referenceHeight) {
        failure << name << ": " << width << "x" << height << " against the reference's "
                << referenceWidth << "x" << referenceHeight;
    } else {
        const FrameMatch match = matchFrames(rgb, reference, kGoldenTolerance);
        if (keepsGoldenRule(match)) {
            std::remove(framePath.c_str());
            return "";
        }
        // Drops the four characters of ".png", so t002.000.png becomes t002.000-difference.png.
        const std::string differencePath =
            framePath.substr(0, framePath.size() - 4) + "-difference.png";
        writeDifference(differencePath, width, height, rgb, reference);
        failure << name << ": " << match.shareWithin * 100.0 << " % of the pixels within "
                << kGoldenTolerance << " of " << referencePath << ", largest difference "
                << match.largestDifference << "; the frame is " << framePath << ", the difference "
                << differencePath;
    }
    // Every branch but a pass arrives here; one bad frame keeps the whole folder, with any frames
    // not yet checked.
    failed_ = true;
    return failure.str();
}

bool CaptureFolder::update(const std::string& name, const std::string& referencePath,
                           std::string& said) {
    said.clear();
    const std::string framePath = path_ + "/" + name;
    int width = 0, height = 0, referenceWidth = 0, referenceHeight = 0;
    std::vector<uint8_t> rgb, reference;
    if (!readPngFile(framePath, width, height, rgb)) {
        failed_ = true;
        return false;
    }
    // Evaluation stops at the first false operand, so pixels are compared only when the reference
    // was read and has the frame's size. A frame that keeps the rule leaves the reference file
    // untouched.
    const bool same = readPngFile(referencePath, referenceWidth, referenceHeight, reference) &&
                      width == referenceWidth && height == referenceHeight &&
                      keepsGoldenRule(matchFrames(rgb, reference, kGoldenTolerance));
    if (!same) {
        // Copies the file's bytes instead of encoding the pixels again, so the reference becomes
        // exactly the picture that was captured.
        std::ifstream in(framePath, std::ios::binary);
        std::ofstream out(referencePath, std::ios::binary | std::ios::trunc);
        out << in.rdbuf();
        if (!in || !out) {
            failed_ = true;
            return false;
        }
        said = "rewrote " + referencePath;
    }
    std::remove(framePath.c_str());
    return true;
}
