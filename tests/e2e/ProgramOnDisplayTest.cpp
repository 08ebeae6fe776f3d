/*
 * Sets up a private display, window access and scratch folder for each test, launches the program
 * into them on request, and takes them down in an order that respects who depends on whom.
 */
#include "ProgramOnDisplayTest.h"

#include <algorithm>

#include <utility>

namespace fs = std::filesystem;

ProgramOnDisplayTest::ProgramOnDisplayTest(std::string tempPrefix, std::string screen)
    : tempPrefix_(std::move(tempPrefix)), screen_(std::move(screen)) {}

void ProgramOnDisplayTest::SetUp() {
    display_ = std::make_unique<PrivateDisplay>(screen_);
    if (!display_->ok()) {
        // GTEST_SKIP returns here, so x_ and scratch_ stay null; TearDown still runs and its
        // resets accept that.
        GTEST_SKIP() << "needs Xvfb";
    }
    x_ = std::make_unique<XWindows>();
    ASSERT_TRUE(x_->ok()) << "cannot open the X display";
    ASSERT_TRUE(fs::exists(fs::path(VELORIN_BIN_DIR) / "velorin"));
    const char* name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    scratch_ = std::make_unique<ScratchDir>(tempPrefix_ + name);
    tempDir_ = scratch_->path() / "tmp";
    fs::create_directories(tempDir_);
}

void ProgramOnDisplayTest::TearDown() {
    // The program ends first, while its display and TMPDIR still exist; x_ goes before the server
    // it is connected to.
    program_.kill();
    x_.reset();
    display_.reset();
    scratch_.reset();
}

void ProgramOnDisplayTest::start(const ProgramProcess::Environment& environment,
                                 const std::string& directory, const std::string& program,
                                 const std::vector<std::string>& arguments) {
    ProgramProcess::Environment merged = {{"TMPDIR", tempDir_.string()},
                                          {"LIBGL_ALWAYS_SOFTWARE", "1"},
                                          {"SDL_AUDIODRIVER", "dummy"}};
    // Each name stays unique: passing SDL_AUDIODRIVER overwrites the third entry, a new name is
    // appended, and a name given twice keeps its last value.
    for (const auto& variable : environment) {
        auto same = std::find_if(merged.begin(), merged.end(), [&variable](const auto& own) {
            return own.first == variable.first;
        });
        if (same != merged.end()) {
            same->second = variable.second;
        } else {
            merged.push_back(variable);
        }
    }
    // A failed assertion leaves only start(), so the calling test's body runs on.
    ASSERT_TRUE(program_.start(directory, program, merged, outputFile().string(), arguments));
}
