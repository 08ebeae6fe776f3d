// Temporary files and plain file handles over POSIX descriptors. Files the layer creates
// are private to the user (mode 0600); temporary names are taken exclusively, so a name
// that already exists is never reused or followed.
#include "platform/win32/Win32State.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

constexpr DWORD kOpenAlways = 4;
constexpr DWORD kTruncateExisting = 5;
constexpr mode_t kPrivateMode = 0600;
constexpr size_t kPrefixLength = 3;
// Temporary names carry four hexadecimal digits, which gives 0x10000 numbers.
constexpr UINT kUniqueRange = 0x10000;
constexpr uintptr_t kFileHandleBase = 0x1000;

// The errno of the thread's last failed file call.
thread_local DWORD lastError = 0;

// Keeps errno as the thread's last error and passes the failure result on.
template <typename Result> Result failWithErrno(Result result) {
    // Must run directly after the failed call, before another one can change errno.
    lastError = static_cast<DWORD>(errno);
    return result;
}

// The offset keeps descriptor 0 from becoming a null handle; descriptor 5 becomes 0x1005.
HANDLE HandleForDescriptor(int fd) {
    return reinterpret_cast<HANDLE>(kFileHandleBase + static_cast<uintptr_t>(fd));
}

// The descriptor behind a handle CreateFileA gave out and nobody closed, else -1.
int DescriptorForHandleLocked(const Win32State& state, HANDLE handle) {
    // The caller must hold state.mutex. The range test keeps the cast to int from overflowing and
    // also turns away INVALID_HANDLE_VALUE, whose bits are all set.
    uintptr_t value = reinterpret_cast<uintptr_t>(handle);
    if (value < kFileHandleBase || value - kFileHandleBase > 0x7FFFFFFF) {
        return -1;
    }
    int fd = static_cast<int>(value - kFileHandleBase);
    return state.files.count(fd) != 0 ? fd : -1;
}

// The mutex covers only the lookup, so a slow read or write does not hold up other calls. A handle
// must therefore not be closed while another thread is still using it.
int DescriptorFor(HANDLE handle) {
    Win32State& state = Win32GlobalState();
    std::lock_guard<std::mutex> lock(state.mutex);
    return DescriptorForHandleLocked(state, handle);
}

// Directory "/tmp", prefix "abc" and number 0x1F give "/tmp/abc001F.tmp". The mask keeps the
// number to four digits, which fit the buffer with their terminating zero.
std::string TempNameFor(const std::string& directory, const std::string& prefix, UINT number) {
    char digits[8];
    std::snprintf(digits, sizeof(digits), "%04X", number & 0xFFFFu);
    std::string name = directory;
    if (!name.empty() && name.back() != '/') {
        name += '/';
    }
    return name + prefix + digits + ".tmp";
}

// Where the search for a free number starts: differs between processes and calls.
UINT FirstCandidate() {
    Win32State& state = Win32GlobalState();
    std::lock_guard<std::mutex> lock(state.mutex);
    UINT calls = ++state.tempNameCalls;
    // Unsigned arithmetic may wrap here without harm. The call count moves the start even for two
    // calls within the same tick; numbers that still collide are sorted out by the exclusive open
    // in GetTempFileNameA().
    UINT seed =
        static_cast<UINT>(getpid()) * 2654435761u + Win32TickCountLocked(state) + 7919u * calls;
    return seed % kUniqueRange;
}

} // namespace

extern "C" {

DWORD GetTempPathA(DWORD bufferLength, LPSTR buffer) {
    const char* fromEnvironment = std::getenv("TMPDIR");
    std::string directory =
        fromEnvironment != nullptr && fromEnvironment[0] != '\0' ? fromEnvironment : "/tmp";
    if (directory.back() != '/') {
        directory += '/';
    }
    DWORD length = static_cast<DWORD>(directory.size());
    // Success returns the length without the terminating zero, a short buffer the size needed with
    // it. For "/tmp/" a buffer of 6 is filled and 5 returned, while a buffer of 5 stays untouched
    // and 6 is returned.
    if (buffer == nullptr || bufferLength <= length) {
        return length + 1;
    }
    std::memcpy(buffer, directory.c_str(), directory.size() + 1);
    return length;
}

// The name buffer must hold MAX_PATH characters. A non-zero number only builds the name and
// creates nothing; zero searches for a free number and leaves an empty file under that name.
UINT GetTempFileNameA(LPCSTR directory, LPCSTR prefix, UINT unique, LPSTR name) {
    if (name == nullptr) {
        return 0;
    }
    name[0] = '\0';
    if (directory == nullptr || directory[0] == '\0') {
        return 0;
    }
    std::string shortPrefix = prefix == nullptr ? "" : std::string(prefix).substr(0, kPrefixLength);
    if (shortPrefix.find('/') != std::string::npos) {
        return 0; // the prefix names a file, never a sub-directory
    }
    if (unique != 0) {
        std::string path = TempNameFor(directory, shortPrefix, unique);
        if (path.size() >= MAX_PATH) {
            return 0;
        }
        std::memcpy(name, path.c_str(), path.size() + 1);
        // Returns the number as it appears in the name: 0x12345 gives the digits 2345 and the
        // result 0x2345.
        return unique & 0xFFFFu;
    }
    UINT start = FirstCandidate();
    for (UINT step = 0; step < kUniqueRange; ++step) {
        // Wraps around so that each number comes up once: a start of 0xFFFF goes on with 0 and
        // then 1.
        UINT number = (start + step) % kUniqueRange;
        // Zero is the failure result, so it cannot serve as a number.
        if (number == 0) {
            continue;
        }
        std::string path = TempNameFor(directory, shortPrefix, number);
        if (path.size() >= MAX_PATH) {
            return 0;
        }
        // O_EXCL makes the test for an existing name and the creation one step, so two processes
        // cannot both get the same name. Only a name already taken leads to another try; any other
        // error ends the search.
        int fd =
            open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, kPrivateMode);
        if (fd < 0) {
            if (errno == EEXIST) {
                continue;
            }
            return failWithErrno(0u);
        }
        // The process's umask can remove bits from the mode given to open(), so the mode is set
        // again exactly.
        bool ok = fchmod(fd, kPrivateMode) == 0;
        // close() stands left of && so that it also runs when fchmod() has failed.
        ok = close(fd) == 0 && ok;
        if (!ok) {
            // Saved before unlink() can overwrite errno.
            lastError = static_cast<DWORD>(errno);
            unlink(path.c_str());
            return 0;
        }
        std::memcpy(name, path.c_str(), path.size() + 1);
        return number;
    }
    return 0;
}

// Share mode, security, flags and template file have no effect. Failures return
// INVALID_HANDLE_VALUE, not null.
HANDLE CreateFileA(LPCSTR name, DWORD access, DWORD shareMode, void* security, DWORD creation,
                   DWORD flags, HANDLE templateFile) {
    (void)shareMode;
    (void)security;
    (void)flags;
    (void)templateFile;
    if (name == nullptr || name[0] == '\0') {
        return INVALID_HANDLE_VALUE;
    }
    int openFlags = O_CLOEXEC;
    bool reads = (access & GENERIC_READ) != 0;
    bool writes = (access & GENERIC_WRITE) != 0;
    if (reads && writes) {
        openFlags |= O_RDWR;
    } else if (writes) {
        openFlags |= O_WRONLY;
    } else {
        // A call that asks for neither read nor write access also ends up here.
        openFlags |= O_RDONLY;
    }
    switch (creation) {
    case CREATE_NEW:
        openFlags |= O_CREAT | O_EXCL;
        break;
    case CREATE_ALWAYS:
        openFlags |= O_CREAT | O_TRUNC;
        break;
    case OPEN_EXISTING:
        break;
    case kOpenAlways:
        openFlags |= O_CREAT;
        break;
    case kTruncateExisting:
        // Truncating needs write access, since POSIX leaves O_TRUNC on a read-only open undefined.
        if (!writes) {
            return INVALID_HANDLE_VALUE;
        }
        openFlags |= O_TRUNC;
        break;
    default:
        return INVALID_HANDLE_VALUE;
    }
    // Opened without waiting (a FIFO would wait for its other end), then made blocking again
    // for the reads and writes.
    int fd = open(name, openFlags | O_NONBLOCK, kPrivateMode);
    if (fd < 0) {
        return failWithErrno(INVALID_HANDLE_VALUE);
    }
    struct stat info {};
    // POSIX lets a directory be opened for reading, so it is turned away here.
    if (fstat(fd, &info) != 0 || S_ISDIR(info.st_mode) ||
        fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0) {
        // Taken before close() can change errno. If fstat() failed, info is still zeroed, so the
        // directory test is false and errno is used.
        const int reason = S_ISDIR(info.st_mode) ? EISDIR : errno;
        close(fd);
        lastError = static_cast<DWORD>(reason);
        return INVALID_HANDLE_VALUE;
    }
    Win32State& state = Win32GlobalState();
    std::lock_guard<std::mutex> lock(state.mutex);
    // Lookups accept the handle only once its descriptor is in this set.
    state.files.insert(fd);
    return HandleForDescriptor(fd);
}

BOOL WriteFile(HANDLE file, const void* data, DWORD size, DWORD* written, void* overlapped) {
    (void)overlapped;
    if (written != nullptr) {
        *written = 0;
    }
    int fd = DescriptorFor(file);
    if (fd < 0 || (data == nullptr && size != 0)) {
        return FALSE;
    }
    const char* bytes = static_cast<const char*>(data);
    DWORD done = 0;
    // write() may take less than asked, so the loop goes on with the rest. If 4 of 10 bytes go out
    // and the next call fails, the result is FALSE with 4 in written.
    while (done < size) {
        ssize_t count = write(fd, bytes + done, size - done);
        if (count < 0 && errno == EINTR) {
            continue;
        }
        // A count of zero with bytes left is treated as an I/O error, so the loop cannot spin
        // without progress.
        if (count <= 0) {
            lastError = count < 0 ? static_cast<DWORD>(errno) : static_cast<DWORD>(EIO);
            break;
        }
        done += static_cast<DWORD>(count);
        if (written != nullptr) {
            *written = done;
        }
    }
    return done == size ? TRUE : FALSE;
}

BOOL ReadFile(HANDLE file, void* data, DWORD size, DWORD* read, void* overlapped) {
    (void)overlapped;
    if (read != nullptr) {
        *read = 0;
    }
    int fd = DescriptorFor(file);
    if (fd < 0 || (data == nullptr && size != 0)) {
        return FALSE;
    }
    char* bytes = static_cast<char*>(data);
    DWORD done = 0;
    while (done < size) {
        // The parameter named read hides the POSIX function, hence the leading colons. The loop
        // asks again until size bytes have arrived, so reading from a pipe can wait for the full
        // amount or for the writer to close.
        ssize_t count = ::read(fd, bytes + done, size - done);
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count < 0) {
            // Bytes read before the error stay in the buffer and are counted in the read
            // parameter.
            return failWithErrno(FALSE);
        }
        if (count == 0) {
            break; // end of file: success with fewer bytes
        }
        done += static_cast<DWORD>(count);
        if (read != nullptr) {
            *read = done;
        }
    }
    return TRUE;
}

BOOL CloseHandle(HANDLE handle) {
    Win32State& state = Win32GlobalState();
    int fd = -1;
    {
        std::lock_guard<std::mutex> lock(state.mutex);
        fd = DescriptorForHandleLocked(state, handle);
        if (fd < 0) {
            return FALSE;
        }
        // Has to happen before close(): once the descriptor is closed, another thread's open can
        // get the same number and register it, and a late erase would remove that new entry.
        state.files.erase(fd);
    }
    // The handle is gone even if close() reports an error, so it must not be closed again.
    return close(fd) == 0 ? TRUE : failWithErrno(FALSE);
}

BOOL DeleteFileA(LPCSTR name) {
    if (name == nullptr || name[0] == '\0') {
        return FALSE;
    }
    return unlink(name) == 0 ? TRUE : failWithErrno(FALSE);
}

BOOL MoveFileExA(LPCSTR existing, LPCSTR newName, DWORD flags) {
    if (existing == nullptr || newName == nullptr) {
        return FALSE;
    }
    if ((flags & MOVEFILE_REPLACE_EXISTING) == 0) {
        // Refuses an existing new name: link, then drop the old name.
        if (link(existing, newName) != 0) {
            return failWithErrno(FALSE);
        }
        // Between the two calls the file has both names. If removing the old one fails, both
        // remain and the result is FALSE.
        return unlink(existing) == 0 ? TRUE : failWithErrno(FALSE);
    }
    // rename() replaces an existing target in one step, so the new name is never missing in
    // between.
    return rename(existing, newName) == 0 ? TRUE : failWithErrno(FALSE);
}

DWORD GetFileType(HANDLE file) {
    const int fd = DescriptorFor(file);
    struct stat info {};
    if (fd < 0 || fstat(fd, &info) != 0) {
        return FILE_TYPE_UNKNOWN;
    }
    if (S_ISREG(info.st_mode)) {
        return FILE_TYPE_DISK;
    }
    if (S_ISCHR(info.st_mode) || S_ISBLK(info.st_mode)) {
        return FILE_TYPE_CHAR;
    }
    if (S_ISFIFO(info.st_mode) || S_ISSOCK(info.st_mode)) {
        return FILE_TYPE_PIPE;
    }
    return FILE_TYPE_UNKNOWN;
}

DWORD GetFileSize(HANDLE file, DWORD* high) {
    if (high != nullptr) {
        *high = 0;
    }
    const int fd = DescriptorFor(file);
    struct stat info {};
    if (fd < 0 || fstat(fd, &info) != 0 || info.st_size < 0) {
        return INVALID_FILE_SIZE;
    }
    const uint64_t size = static_cast<uint64_t>(info.st_size);
    if (high != nullptr) {
        *high = static_cast<DWORD>(size >> 32);
    }
    // The size is split into two 32-bit halves: 5 GiB, 0x140000000, gives 1 in high and returns
    // 0x40000000.
    return static_cast<DWORD>(size & 0xFFFFFFFFu);
}

// The value is an errno code, not a Win32 error code. Success does not reset it, so it means
// something only right after a failed file call on the same thread.
DWORD GetLastError() {
    return lastError;
}

const char* SystemErrorText(DWORD code) {
    // The text may be overwritten by a later strerror() call, so a caller that wants to keep it
    // must copy it.
    return std::strerror(static_cast<int>(code));
}

} // extern "C"
