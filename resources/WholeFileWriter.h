// Writing a file whole or not at all: the contents go to a fresh temporary file beside the
// target (made exclusively), which is renamed over the target once everything was written and
// the file closed, so a reader sees the old file or the whole new one, and a full disk or a
// stopped run leaves no partial file (the temporary one is removed on every failure). Only a
// regular file is replaced; a symbolic link is followed (the file it points to is written, in
// that file's folder, and the link stays) and a link to nothing is refused. What happens to a
// folder, a device or a FIFO at the path is the caller's choice. The new file gets mode 0644.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>

class WholeFileWriter {
public:
    // Writes the file's contents to the stream; false when it could not, with a reason (left
    // empty: the system's reason for the last failed call is used).
    using Contents = std::function<bool(std::FILE* file, std::string& reason)>;

    enum class OtherFiles {
        Refused,        // "a folder, not replaced", "a device, not replaced", ...
        WrittenInPlace, // a device or FIFO is written directly; a folder is "Is a directory"
    };

    // False with a one-line reason: the system's ("No space left on device"), or "cannot
    // create a file beside it: ...", "cannot replace it: ...", or the refusal of another kind
    // of file. durable: the data is flushed to the disk before the rename.
    static bool write(const std::string& path, OtherFiles others, bool durable,
                      const Contents& contents, std::string& reason);
    static bool writeBytes(const std::string& path, OtherFiles others, bool durable,
                           const uint8_t* data, size_t size, std::string& reason);
};
