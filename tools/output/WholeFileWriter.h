// Writing a file whole or not at all: the bytes go to a fresh temporary name in the target's
// folder (".NAME.XXXXXX", made exclusively), which replaces the target by a rename once
// everything was written and the file closed. On any failure the temporary file is removed and
// the target is left as it was, so a full disk or a stopped run leaves no partial file. A
// target that exists and is not a regular file (a device such as /dev/stdout, a FIFO) is
// written directly. The finished file gets the mode a newly created file would (0666 less
// the umask).
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>

class WholeFileWriter {
public:
    // Writes the file's contents to the open stream; false with a reason when it could not.
    using Contents = std::function<bool(std::FILE* file, std::string& reason)>;

    // False with the reason (the system's, or the one contents gave) when the file could not
    // be written whole.
    static bool write(const std::string& path, const Contents& contents, std::string& reason);
    static bool writeBytes(const std::string& path, const uint8_t* data, size_t size,
                           std::string& reason);
};
