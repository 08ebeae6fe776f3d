// The colour-run schedule of the ring-segment lists, read from kRingColourRuns.
#include "toolkit/BuiltinGeometry.h"

namespace {

// The run that triangle j falls in, and whether it is the run's first triangle.
bool findRun(std::size_t j, std::size_t& run, bool& first) {
    std::size_t start = 0;
    for (std::size_t r = 0; r < kRingColourRunCount; ++r) {
        const std::size_t count = static_cast<std::size_t>(kRingColourRuns[r].count);
        if (j < start + count) {
            run = r;
            first = (j == start);
            return true;
        }
        start += count;
    }
    return false;
}

} // namespace

bool ringRunStartsAt(std::size_t j) {
    std::size_t run = 0;
    bool first = false;
    return findRun(j, run, first) && first;
}

int ringColourOf(std::size_t j) {
    std::size_t run = 0;
    bool first = false;
    return findRun(j, run, first) ? kRingColourRuns[run].colour : -1;
}
