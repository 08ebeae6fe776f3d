// The data pack held in memory: one whole pack file (layout in PackFormat.h) read into one
// buffer, its entries found by a linear walk over their headers. At most one pack is current
// at a time. The program loads "data2.zpk" while setting up graphics, frees it after the
// object-style load steps, then loads "data.zpk" for the function-style ones and frees it.
#pragma once

#include <cstddef>
#include <cstdint>

// Reads the whole file into memory and makes it the current pack, dropping the previous one.
// False, and then no pack is current (every lookup fails), when the file cannot be opened or
// read completely, is not a regular file (a FIFO, a device or a folder is refused before
// anything is read, and opening it never waits), is shorter than the 6-byte magic, does not
// start with "pienia", or is 4 GiB or larger. PackFailureText() then says which.
bool LoadPack(const char* fileName);

// LoadPack, and a pack whose entries do not fill it to its end (a header cut short, an entry
// whose size runs past the end) is refused as well: for the program's own packs, which are
// whole or damaged. False with PackFailureText() set.
bool LoadShowPack(const char* fileName);

// Why the last LoadPack or LoadShowPack failed, naming the file: "data.zpk: the pack cannot
// be read: No such file or directory", "data.zpk: the pack is not a regular file (a FIFO)",
// "data.zpk: the pack is damaged: ...", "data.zpk: entry 32 is damaged: ...". Empty after a
// success.
const char* PackFailureText();

// The file name the current pack was loaded from, or null when no pack is loaded.
const char* PackFileName();

// Releases the current pack image. Harmless when none is loaded.
void FreePack();

// Finds the first entry with this id in the current pack. Only entries whose header and data
// lie wholly inside the pack are seen; the walk stops at the first header or data that runs
// past the end. On success stores the data size and the entry's offset (counted from the first
// entry, so the data starts at PackImage() + 12 + offset) and returns true; otherwise returns
// false and leaves size and offset untouched.
bool FindPackEntry(uint16_t id, uint32_t& size, uint32_t& offset);

// The current pack file's bytes (magic first), or null when no pack is loaded.
const uint8_t* PackImage();
// The number of bytes after the magic; 0 when no pack is loaded.
size_t PackEntryAreaSize();

// The data of the first entry with this id and its size, or null (size untouched) when the
// entry is not in the current pack. Valid until the pack is freed or replaced.
const uint8_t* PackEntryData(uint16_t id, uint32_t& size);
