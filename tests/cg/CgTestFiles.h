// Program texts written to files for the run-time tests, which compile from files as the
// effect does.
#pragma once

#include "tests/support/ScratchDir.h"

#include <string>

// Writes text to a fresh file in the test's scratch folder and returns its path.
std::string writeCgTestFile(const ScratchDir& folder, const std::string& stem,
                            const std::string& text);
// The path of one of the show's program texts in assets/shaders/.
std::string cgAssetPath(const char* name);
