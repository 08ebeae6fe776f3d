// cmake --install into a temporary prefix gives a working show: the installed capture tool
// renders a frame from the installed packs, and the installed launcher starts the program on
// a private X display from a folder of its own, where it presents frames and ends on Escape.
// The installed binaries look for the layer library in their own folder only.

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "ProgramOnDisplayTest.h"
#include "tests/support/ProgramRun.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// The start limit only bounds the wait: the loop that uses it also stops as soon as the program is
// no longer running, so an early exit fails without waiting out the minute.
constexpr auto kStartTimeout = std::chrono::seconds(60);
constexpr auto kExitTimeout = std::chrono::seconds(20);
constexpr auto kPoll = std::chrono::milliseconds(100);

// Each test gets an installation of its own: SetUp installs the build afresh, and the test bodies
// look only at the result below prefix_.
class VelorinInstallTest : public ProgramOnDisplayTest {
protected:
    VelorinInstallTest() : ProgramOnDisplayTest("velorin_install_") {}

    void SetUp() override {
        ProgramOnDisplayTest::SetUp();
        // A skip or fatal failure in the base SetUp returns from that function only, so it has to
        // be asked for here; otherwise the install would run without the display the base
        // prepares.
        if (IsSkipped() || HasFatalFailure()) {
            return;
        }
        prefix_ = tempDir_ / "prefix";
        ASSERT_EQ(runProgram(VELORIN_CMAKE_COMMAND,
                             {"--install", VELORIN_BUILD_DIR, "--prefix", prefix_.string()},
                             nullptr, ProgramOutput::Discarded),
                  0);
    }

    fs::path prefix_;
};

// The RUNPATH entries of an ELF file, as readelf prints them.
std::string RunPathOf(const fs::path& file) {
    // The process id in the name keeps test processes running at the same time from overwriting
    // each other's listing.
    const fs::path listing =
        fs::path(::testing::TempDir()) / ("velorin_runpath_" + std::to_string(getpid()) + ".txt");
    const std::string command = "readelf -d '" + file.string() + "' > '" + listing.string() + "'";
    // A failed readelf gives an empty string, which cannot equal the expected run path, so the
    // caller's check fails.
    if (std::system(command.c_str()) != 0) {
        fs::remove(listing);
        return "";
    }
    std::ifstream in(listing);
    std::string line;
    std::string found;
    while (std::getline(in, line)) {
        // Both names are searched because "RPATH" is not a part of "RUNPATH". If several lines
        // match, the last one wins.
        if (line.find("RUNPATH") != std::string::npos || line.find("RPATH") != std::string::npos) {
            // Keeps the text from the bracket on: a line ending in "Library runpath: [$ORIGIN]"
            // gives "[$ORIGIN]".
            found = line.substr(line.find('['));
        }
    }
    fs::remove(listing);
    return found;
}

TEST_F(VelorinInstallTest, InstalledLayoutAndRunPaths) {
    const fs::path folder = prefix_ / "lib" / "velorin";
    for (const char* name : {"velorin", "GLPort.dll", "AudioPort.dll", "libcorvane_win32.so",
                             "velorin-capture", "zpk", "velorin-model"}) {
        EXPECT_TRUE(fs::is_regular_file(folder / name)) << name;
    }
    // The packs do not depend on the machine: they go under the data folder.
    for (const char* name : {"data2.zpk", "data.zpk"}) {
        EXPECT_TRUE(fs::is_regular_file(prefix_ / "share" / "velorin" / name)) << name;
        EXPECT_FALSE(fs::exists(folder / name)) << name;
    }
    for (const char* name : {"velorin", "velorin-capture", "zpk", "velorin-model"}) {
        // fs::exists follows symbolic links, so a link in bin/ whose target is not installed fails
        // here.
        EXPECT_TRUE(fs::exists(prefix_ / "bin" / name)) << name;
    }
    const fs::path share = prefix_ / "share";
    for (const fs::path& file :
         {share / "applications" / "velorin.desktop",
          share / "icons" / "hicolor" / "scalable" / "apps" / "velorin.svg",
          share / "metainfo" / "io.velorin.Velorin.metainfo.xml",
          share / "man" / "man6" / "velorin.6.gz", share / "man" / "man1" / "velorin-capture.1.gz",
          share / "man" / "man1" / "zpk.1.gz", share / "man" / "man1" / "velorin-model.1.gz",
          share / "doc" / "velorin" / "copyright", share / "doc" / "velorin" / "changelog.gz"}) {
        EXPECT_TRUE(fs::is_regular_file(file)) << file;
    }
    for (const char* name : {"velorin", "GLPort.dll", "AudioPort.dll", "velorin-capture"}) {
        // The whole bracketed list is compared, so an extra entry, such as a leftover build
        // folder, fails as well. The loader replaces $ORIGIN with the folder of the file itself.
        EXPECT_EQ(RunPathOf(folder / name), "[$ORIGIN]") << name;
    }
}

// Uninstalling from the manifest leaves nothing: it lists the links in bin/ as well.
TEST_F(VelorinInstallTest, ManifestListsEveryInstalledFile) {
    // CMake rewrites this manifest in the build folder on each install, so it describes the one
    // SetUp just made. Another install from the same build folder in between would change it.
    std::ifstream manifest(fs::path(VELORIN_BUILD_DIR) / "install_manifest.txt");
    ASSERT_TRUE(manifest.is_open());
    std::vector<fs::path> listed;
    std::string line;
    while (std::getline(manifest, line)) {
        listed.emplace_back(line);
    }
    std::vector<fs::path> installed;
    for (const auto& entry : fs::recursive_directory_iterator(prefix_)) {
        // is_directory follows links, so the second condition keeps a link to a directory in the
        // list. Plain directories are left out because the manifest names only files and links.
        if (!entry.is_directory() || entry.is_symlink()) {
            installed.push_back(entry.path());
        }
    }
    // The manifest and the directory walk have different orders; sorting makes the comparison
    // depend on content alone, and binary_search below needs it too.
    std::sort(listed.begin(), listed.end());
    std::sort(installed.begin(), installed.end());
    EXPECT_EQ(listed, installed);
    // Equality would also hold if the link were missing from both lists, so one link is asked for
    // by name.
    EXPECT_TRUE(std::binary_search(listed.begin(), listed.end(), prefix_ / "bin" / "zpk"));
}

TEST_F(VelorinInstallTest, InstalledCaptureToolRendersAFrame) {
    const fs::path frames = tempDir_ / "frames";
    ASSERT_EQ(runProgram((prefix_ / "bin" / "velorin-capture").string(),
                         {"--size", "160x120", "--at", "5", "--out", frames.string()}, nullptr,
                         ProgramOutput::Discarded),
              0);
    // file_size throws when the frame does not exist, which also fails the test; the lower bound
    // rules out an empty or cut-off picture.
    EXPECT_GT(fs::file_size(frames / "t005.000.png"), 1000u);
}

TEST_F(VelorinInstallTest, InstalledLauncherStartsTheShow) {
    // Starting in an empty, unrelated folder shows that the launcher does not rely on the current
    // folder to find the program and its packs.
    const fs::path elsewhere = tempDir_ / "elsewhere";
    fs::create_directories(elsewhere);
    ASSERT_TRUE(program_.start(elsewhere.string(), (prefix_ / "bin" / "velorin").string(),
                               {{"TMPDIR", tempDir_.string()},
                                {"LIBGL_ALWAYS_SOFTWARE", "1"},
                                {"SDL_AUDIODRIVER", "dummy"}},
                               outputFile().string(), {"--window", "320x240", "--no-sound"}));
    const auto deadline = Clock::now() + kStartTimeout;
    unsigned long window = 0;
    std::vector<uint32_t> first;
    int width = 0;
    int height = 0;
    // window stays 0 until the picture has changed, so a window that appears but never presents a
    // second, different picture fails the assertion below.
    while (window == 0 && Clock::now() < deadline && program_.running()) {
        if (const unsigned long found = x_->findViewable("Velorin")) {
            const std::vector<uint32_t> now = x_->pixels(found, &width, &height);
            if (first.empty()) {
                // An empty reading leaves first empty, so the next round tries again and the
                // reference is the first picture actually read.
                first = now;
            } else if (!now.empty() && now != first) {
                window = found;
            }
        }
        std::this_thread::sleep_for(kPoll);
    }
    ASSERT_NE(window, 0u) << program_.output();
    EXPECT_EQ(width, 320);
    EXPECT_EQ(height, 240);
    ASSERT_TRUE(XWindows::pressKey(window, "Escape"));
    EXPECT_EQ(program_.waitForExit(kExitTimeout), 0) << program_.output();
}

} // namespace
