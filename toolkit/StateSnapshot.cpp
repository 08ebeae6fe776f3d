/*
 * Packs the kept values end to end into one byte buffer and copies them back in the order they
 * were kept.
 */
#include "toolkit/StateSnapshot.h"

#include <cstring>
#include <utility>

void StateSnapshot::afterRestore(std::function<void()> step) {
    steps_.push_back(std::move(step));
}

void StateSnapshot::restore() {
    for (const Span& span : spans_) {
        std::memcpy(span.address, data_.data() + span.offset, span.size);
    }
    for (const std::function<void()>& step : steps_) {
        step();
    }
    spans_.clear();
    data_.clear();
    data_.shrink_to_fit();
    steps_.clear();
}

void StateSnapshot::keepBytes(void* address, std::size_t size) {
    // Offsets stay valid when the buffer reallocates: keeping 12 bytes and then 4 gives offsets 0
    // and 12.
    const std::size_t offset = data_.size();
    const unsigned char* bytes = static_cast<const unsigned char*>(address);
    data_.insert(data_.end(), bytes, bytes + size);
    spans_.push_back({address, size, offset});
}
