// One display mode as the renderer host keeps it: four unsigned values, in this order.
#pragma once

#include <cstdint>

struct DisplayMode {
    uint32_t width = 0;
    uint32_t height = 0;
    uint32_t refreshRate = 0;
    uint32_t bitsPerPixel = 0;
};
