/*
 * Checks the plain error object and the log on the null backend, where message boxes are recorded:
 * Show() must box the same text whatever the code, and a Log must be the current one for as long
 * as it lives without its calls writing to disk.
 */
#include "common/EngineError.h"

#include <filesystem>

#include "NullBackendTest.h"
#include "common/Log.h"

namespace {

class EngineErrorLogTest : public NullBackendTest {};

TEST_F(EngineErrorLogTest, BaseShowsTheUnknownTextEvenWithoutAFailure) {
    EngineError error;
    EXPECT_EQ(error.getCode(), 0x1000000u);
    error.Show();
    error.setCode(0x2010001);
    EXPECT_EQ(error.getCode(), 0x2010001u);
    error.Show();
    ASSERT_EQ(boxes_.size(), 2u);
    for (const auto& box : boxes_) {
        EXPECT_EQ(box.first, "Unknown error has occured.");
        EXPECT_EQ(box.second, "ERROR");
    }
}

TEST_F(EngineErrorLogTest, LogRegistersItselfAndNeverCreatesItsFile) {
    const ScratchDir scratch("silent_log");
    const std::filesystem::path& directory = scratch.path();
    const std::filesystem::path previous = std::filesystem::current_path();
    // The log's name is relative, so the empty scratch directory becomes the working directory: a
    // file the log created would land there and fail the is_empty check.
    std::filesystem::current_path(directory);
    {
        Log log("CVDebug.log");
        EXPECT_EQ(Log::current(), &log);
        EXPECT_EQ(log.fileName(), "CVDebug.log");
        LogStep("Loading module: ");
        LogAppend("%s", "GLPort.dll");
        LogSucceeded();
        LogNote("Error Message:\n \"%s\"", "text");
        LogFailed();
        LogSkipped();
    }
    EXPECT_EQ(Log::current(), nullptr);
    // Without a current log the calls do nothing.
    LogStep("Closing %s Renderer", "OpenGL");
    LogSucceeded();
    EXPECT_TRUE(std::filesystem::is_empty(directory));
    std::filesystem::current_path(previous);
}

} // namespace
