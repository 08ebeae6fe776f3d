// A holder of one temporary file with the bytes of a pack entry, for the libraries that only
// take a file name (the music stream, the JPEG loader of the object-style code, the LightWave
// reader, the shader compiler). Each Extract replaces the holder's previous file; destroying
// the holder removes the last one. Files live in the system's temporary directory and are
// named VLR, 16 random hex digits, .tmp (VLR0123456789ABCDEF.tmp).
#pragma once

#include "common/SystemServices.h"

#include <cstdint>

class TempFile {
public:
    static constexpr DWORD kPathSize = 512;

    // An empty holder: no file, empty path.
    TempFile();
    // Deletes the current file, if any.
    ~TempFile();
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;

    // Deletes the current file, then writes the data of the current pack's entry id to a new
    // temporary file and returns its full path, valid (and the file on disk) until the next
    // Extract or the holder's destruction. The file is created exclusively (mode 0600) and
    // written through the handle that created it. Returns null, and leaves no file behind,
    // when the entry is not in the current pack or the file cannot be created or completely
    // written; EntryFailureText (LoadFailureText.h) then says which, with the folder and the
    // system's reason. A file extracted is noted there with its pack and entry.
    const char* Extract(uint16_t id);

    // Deletes the current file now, when a consumer holds its bytes (or has it open) and no
    // longer needs it on disk; the path is empty afterwards.
    void Remove();

    // The current file's path, empty when there is none.
    const char* path() const { return path_; }
    // The size of the entry last extracted.
    DWORD size() const { return size_; }
    // The bytes written by the last write.
    DWORD written() const { return written_; }

private:
    void removeCurrent();
    bool createFile();

    HANDLE handle_ = nullptr;
    DWORD size_ = 0;
    DWORD written_ = 0;
    char path_[kPathSize] = {};
    char directory_[kPathSize] = {};
};
