// The layout of a data pack file, shared by the reader, the writer and the pack tool.
//
//   offset 0: magic, the six ASCII bytes "pienia"
//   offset 6: entries back to back to the end of the file, each
//             u16 id (little-endian), u32 size (little-endian), then size bytes of data.
//
// There is no directory, count, checksum or padding. An entry's offset is counted from the
// first entry (file offset 6), so the data of the entry at offset o starts at file offset o + 12.
#pragma once

#include <cstddef>
#include <cstdint>

constexpr char kPackMagic[6] = {'p', 'i', 'e', 'n', 'i', 'a'};
constexpr size_t kPackMagicSize = 6;
constexpr size_t kPackEntryHeaderSize = 6;
// Offset from the pack image to the data of the entry at entry offset 0.
constexpr size_t kPackDataBase = kPackMagicSize + kPackEntryHeaderSize;
// No entry may carry this id: it is the "no such texture" answer of the material name table.
constexpr uint16_t kPackNoEntry = 0xFFFF;
