// The one file a fuzz target writes its input to, for readers that take a file name: made once
// per process in the temporary folder the environment names (TMPDIR, else /tmp) and removed
// when the process exits.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// The file's path; aborts when it cannot be made.
const std::string& FuzzScratchPath();

// Replaces the file's contents with the bytes; false when that fails.
bool WriteFuzzScratch(const uint8_t* data, size_t size);
