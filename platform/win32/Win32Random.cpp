// The C run-time's random numbers: the classic linear congruential generator, 15 bits out.
#include <atomic>

#include "common/SystemServices.h"

namespace {
std::atomic<unsigned int> randState{1};
} // namespace

int CrtRand() {
    unsigned int next = randState.load(std::memory_order_relaxed) * 214013u + 2531011u;
    randState.store(next, std::memory_order_relaxed);
    return static_cast<int>((next >> 16) & 0x7FFFu);
}

void CrtSrand(unsigned int seed) {
    randState.store(seed, std::memory_order_relaxed);
}

unsigned int CrtRandState() {
    return randState.load(std::memory_order_relaxed);
}
