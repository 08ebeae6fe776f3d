#include "resources/TempFile.h"

#include "resources/DataPack.h"
#include "resources/LoadFailureText.h"
#include "resources/PackFormat.h"

#include <cerrno>
#include <cstdio>
#include <random>
#include <unistd.h>

namespace {

constexpr char kPrefix[] = "VLR";
// Names are VLR, 16 random hex digits and .tmp, so a shared temporary folder never runs out
// of them; a name already taken is skipped, up to this many tries.
constexpr int kNameAttempts = 256;

unsigned long long nextNameNumber() {
    static std::mt19937_64 numbers((static_cast<unsigned long long>(std::random_device{}()) << 32) ^
                                   std::random_device{}() ^
                                   static_cast<unsigned long long>(getpid()));
    return numbers();
}

} // namespace

TempFile::TempFile() = default;

TempFile::~TempFile() {
    removeCurrent();
}

void TempFile::removeCurrent() {
    if (handle_ != nullptr) {
        CloseHandle(handle_);
        handle_ = nullptr;
    }
    if (path_[0] != '\0') {
        DeleteFileA(path_);
        path_[0] = '\0';
    }
}

void TempFile::Remove() {
    removeCurrent();
}

bool TempFile::createFile() {
    const DWORD length = GetTempPathA(kPathSize, directory_);
    if (length == 0 || length >= kPathSize) {
        directory_[0] = '\0';
        return false;
    }
    // CREATE_NEW fails alike for a missing, unwritable or full folder; the system's reason
    // tells them apart.
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        const int written = std::snprintf(path_, kPathSize, "%s%s%016llX.tmp", directory_, kPrefix,
                                          nextNameNumber());
        if (written < 0 || static_cast<DWORD>(written) >= kPathSize) {
            break;
        }
        // CREATE_NEW refuses an existing name (and a link planted under it), so the file
        // written below is the one created here.
        HANDLE handle = CreateFileA(path_, GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                    FILE_ATTRIBUTE_TEMPORARY, nullptr);
        if (handle != INVALID_HANDLE_VALUE && handle != nullptr) {
            handle_ = handle;
            return true;
        }
    }
    path_[0] = '\0';
    return false;
}

const char* TempFile::Extract(uint16_t id) {
    removeCurrent();
    uint32_t size = 0;
    const uint8_t* data = PackEntryData(id, size);
    if (data == nullptr) {
        NoteFailedExtraction(PackFileName(), id, nullptr, 0);
        return nullptr;
    }
    size_ = size;
    written_ = 0;
    if (!createFile()) {
        NoteFailedExtraction(PackFileName(), id, directory_, GetLastError());
        return nullptr;
    }
    const BOOL wrote = WriteFile(handle_, data, size_, &written_, nullptr);
    DWORD reason = wrote ? 0 : GetLastError();
    const BOOL closed = CloseHandle(handle_);
    if (!closed && reason == 0) {
        reason = GetLastError(); // a full disk may show only when the file is closed
    }
    handle_ = nullptr;
    if (!wrote || !closed || written_ != size_) {
        DeleteFileA(path_);
        path_[0] = '\0';
        NoteFailedExtraction(PackFileName(), id, directory_, reason != 0 ? reason : EIO);
        return nullptr;
    }
    NoteExtractedEntry(path_, PackFileName(), id);
    return path_;
}
