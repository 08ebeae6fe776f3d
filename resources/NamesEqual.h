// The name comparison of the 3D Studio scene and its texture table: object nodes find their
// objects, material groups their materials and texture-map names their pack entries with it.
#pragma once

#include <cstdint>
#include <cstring>

// 1 when the two NUL-terminated texts have the same length and the same characters
// (case-sensitive), else 0. A null text equals nothing, not even another null.
inline uint8_t NamesEqual(const char* a, const char* b) {
    if (a == nullptr || b == nullptr) {
        return 0;
    }
    return std::strcmp(a, b) == 0 ? 1 : 0;
}
