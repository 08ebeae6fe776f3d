// A record array of the 3D Studio scene with room for at most N records that holds only the
// records written so far: writing slot i makes slots 0 .. i exist, reading a slot never written
// gives an empty (default) record, as a fixed array of default records would. A scene thereby
// costs what its file holds, not its capacities. Records stay where they are while later ones
// are added, so pointers into them (the texture-map name table) stay valid.
#pragma once

#include <cstddef>
#include <deque>

template <typename T, std::size_t N> class SceneSlots {
public:
    static constexpr std::size_t kCapacity = N;

    // Slot i (i < N), made with the slots before it when not written yet.
    T& operator[](std::size_t i) {
        if (i >= items_.size()) {
            items_.resize(i + 1);
        }
        return items_[i];
    }
    // Slot i, or an empty record when it was never written.
    const T& operator[](std::size_t i) const { return i < items_.size() ? items_[i] : empty(); }

    // The slots written (and those before them).
    std::size_t size() const { return items_.size(); }
    typename std::deque<T>::const_iterator begin() const { return items_.begin(); }
    typename std::deque<T>::const_iterator end() const { return items_.end(); }

private:
    static const T& empty() {
        static const T record{};
        return record;
    }

    std::deque<T> items_;
};
