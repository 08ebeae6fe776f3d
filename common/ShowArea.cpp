/*
 * Cross-multiplies the sides to compare the frame with 4 : 3, then shrinks and centres only the
 * side in excess.
 */
#include "common/ShowArea.h"

#include <cstdint>

ShowArea CentredShowArea(int width, int height, bool stretched) {
    ShowArea area{0, 0, width, height};
    if (stretched || width <= 0 || height <= 0) {
        return area;
    }
    // 64 bits keep the products from overflowing.
    const int64_t wide = int64_t{width} * 3;
    const int64_t tall = int64_t{height} * 4;
    if (wide > tall) {
        // 1920 x 1080 gives 5760 > 4320, so width 1440 and x 240.
        area.width = static_cast<int>(tall / 3);
        area.x = (width - area.width) / 2;
    } else if (wide < tall) {
        area.height = static_cast<int>(wide / 4);
        area.y = (height - area.height) / 2;
    }
    return area;
}
