// A test fixture that runs build/bin/velorin on an X display of its own (a private Xvfb
// server), from build/bin with a fresh TMPDIR, software GL and SDL's dummy audio. The program
// is killed whenever a test ends before it does; the temporary directory and the program's
// output are kept after a failure, for diagnosis.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "PrivateDisplay.h"
#include "tests/support/ProgramProcess.h"
#include "XWindows.h"

class ProgramOnDisplayTest : public ::testing::Test {
protected:
    // tempPrefix names the test's temporary directory ("<prefix><test name>_<pid>"); screen
    // is the private display's size.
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
    // What the program writes, kept beside the temporary directory after a failure.
    std::filesystem::path outputFile() const { return tempDir_.string() + ".out"; }

    std::unique_ptr<PrivateDisplay> display_;
    std::unique_ptr<XWindows> x_;
    ProgramProcess program_;
    std::filesystem::path tempDir_;

private:
    std::string tempPrefix_;
    std::string screen_;
};
