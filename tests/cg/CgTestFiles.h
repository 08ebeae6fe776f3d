// Program texts written to temporary files for the run-time tests, which compile from files
// as the effect does.
#pragma once

#include <string>

// Writes text to a fresh file under the test temporary folder and returns its path.
std::string writeCgTestFile(const std::string& stem, const std::string& text);
// The path of one of the show's program texts in assets/shaders/.
std::string cgAssetPath(const char* name);
