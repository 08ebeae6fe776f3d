// A test fixture that runs build/bin/velorin on an X display of its own (a private Xvfb
// server), from build/bin with a fresh TMPDIR, software GL and SDL's dummy audio. The program
// is killed whenever a test ends before it does. The test's files (the program's TMPDIR, its
// output, whatever a test puts beside them) live in one scratch folder of the test's own,
// removed when the test ends, passed or failed; failure messages carry the program's output.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "PrivateDisplay.h"
#include "tests/support/ProgramProcess.h"
#include "tests/support/ScratchDir.h"
#include "XWindows.h"

class ProgramOnDisplayTest : public ::testing::Test {
protected:
    // tempPrefix names the test's scratch folder ("<prefix><test name>-XXXXXX"); screen is
    // the private display's size.
    explicit ProgramOnDisplayTest(std::string tempPrefix, std::string screen = "1024x768");

    // Skips the test when no Xvfb can be started.
    void SetUp() override;
    void TearDown() override;

    // Starts the program; fails the test when it cannot. The variables replace the fixture's
    // own of the same name; directory is the folder it is started in, program the path it is
    // started by (the program in build/bin by default), arguments its command line.
    void start(const ProgramProcess::Environment& environment = {},
               const std::string& directory = VELORIN_BIN_DIR,
               const std::string& program = "./velorin",
               const std::vector<std::string>& arguments = {});
    // What the program writes, beside the temporary directory.
    std::filesystem::path outputFile() const { return tempDir_.string() + ".out"; }

    std::unique_ptr<PrivateDisplay> display_;
    std::unique_ptr<XWindows> x_;
    ProgramProcess program_;
    // The program's TMPDIR, "tmp" in the scratch folder: names made by appending to it
    // (".out", ".no-packs") stay in the scratch folder too.
    std::filesystem::path tempDir_;

private:
    std::string tempPrefix_;
    std::string screen_;
    std::unique_ptr<ScratchDir> scratch_;
};
