// Any driver extension string: the whole-token match must never read past its end.
#include <cstddef>
#include <cstdint>
#include <string>

#include "toolkit/ExtensionTable.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    ExtensionTable table;
    table.markPresent(text.c_str());
    volatile bool present = table.has("GL_NV_vertex_array_range") || table.has(text.c_str());
    (void)present;
    return 0;
}
