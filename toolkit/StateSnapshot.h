// Copies of plain values taken where they live and written back there later: what frames
// drawn outside the show (the start-up warm-up) change in the scenes and their effects is put
// back as it was. Each owner lists its changing values with keep (arrays whose storage stays
// where it is until restore), and may add a step that runs after the values are back (to
// upload a texture again, for instance).
//
// keep and restore are CPU work; only the owners' after-restore steps may touch GL.
#pragma once

#include <cstddef>
#include <functional>
#include <type_traits>
#include <vector>

class StateSnapshot {
public:
    StateSnapshot() = default;
    StateSnapshot(const StateSnapshot&) = delete;
    StateSnapshot& operator=(const StateSnapshot&) = delete;

    // Copies count values from values (nothing for count 0 or a null pointer).
    template <typename T> void keep(T* values, std::size_t count) {
        static_assert(std::is_trivially_copyable_v<T>, "kept values are copied as bytes");
        if (values != nullptr && count > 0) {
            keepBytes(values, count * sizeof(T));
        }
    }
    template <typename T> void keep(T& value) { keep(&value, 1); }
    // A step run by restore once every value is back, in the order they were added.
    void afterRestore(std::function<void()> step);

    // Writes every kept copy back to where it was taken, runs the after-restore steps, and
    // empties the snapshot.
    void restore();
    // The bytes kept.
    std::size_t size() const { return data_.size(); }

private:
    struct Span {
        void* address;
        std::size_t size;
        std::size_t offset;
    };

    void keepBytes(void* address, std::size_t size);

    std::vector<Span> spans_;
    std::vector<unsigned char> data_;
    std::vector<std::function<void()>> steps_;
};
