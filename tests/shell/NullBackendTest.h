// A fixture on the Win32 layer's null backend: message boxes are recorded instead of shown,
// no failure is injected, the call record is fresh, and the program directory is restored
// after the test.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/win32/Win32Testing.h"
#include "tests/support/ScratchDir.h"

class NullBackendTest : public ::testing::Test {
protected:
    void SetUp() override {
        Win32SelectBackend(Win32Backend::Null);
        Win32ClearFailures();
        Win32ResetCalls();
        Win32SetMessageBoxRecorder([this](const std::string& text, const std::string& caption) {
            boxes_.emplace_back(text, caption);
        });
        programDirectory_ = Win32ProgramDirectory();
    }

    void TearDown() override {
        Win32SetMessageBoxRecorder({});
        Win32ClearFailures();
        Win32SetProgramDirectory(programDirectory_);
    }

    // Makes the stand-in modules of one case (tests/modules/<caseName>) the ones found
    // beside the program.
    static void useTestModules(const std::string& caseName) {
        Win32SetProgramDirectory(std::string(VELORIN_TEST_MODULE_DIR) + "/" + caseName);
    }

    // A fresh directory of the test's own (removed with the fixture) holding a file of that
    // name that is not a library, made the program directory.
    void useDamagedModule(const std::string& fileName) {
        damaged_ = std::make_unique<ScratchDir>("damaged_" + fileName);
        FILE* file = std::fopen(damaged_->file(fileName).c_str(), "wb");
        ASSERT_NE(file, nullptr);
        std::fputs("\x7f"
                   "ELF damaged",
                   file);
        std::fclose(file);
        Win32SetProgramDirectory(damaged_->path().string());
    }

    // The texts of the message boxes shown so far, in order.
    std::vector<std::string> boxTexts() const {
        std::vector<std::string> texts;
        for (const auto& box : boxes_) {
            texts.push_back(box.first);
        }
        return texts;
    }

    std::vector<std::pair<std::string, std::string>> boxes_;

private:
    std::string programDirectory_;
    std::unique_ptr<ScratchDir> damaged_;
};
