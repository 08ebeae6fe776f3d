/*
 * Encodes samples into a byte vector that stands in for a file, then patches the finished stream.
 * encodeOggVorbis hands libsndfile five callbacks whose user pointer is a MemoryFile, feeds it
 * interleaved blocks and closes it. Only then does setOggSerial walk the pages and give each one
 * the fixed serial and a matching checksum.
 */
#include "tools/assetgen/OggVorbisWriter.h"

#include <algorithm>
#include <cstring>

#include <sndfile.h>

namespace {

constexpr uint32_t kSerial = 0x564c5231; // fixed stream serial number
// The fixed part of a page header; its last byte, 26, counts the entries of the segment table that
// follows.
constexpr size_t kPageHeader = 27;

struct MemoryFile {
    std::vector<uint8_t> bytes;
    sf_count_t position = 0;
};

sf_count_t fileLength(void* user) {
    return static_cast<sf_count_t>(static_cast<MemoryFile*>(user)->bytes.size());
}

sf_count_t fileSeek(sf_count_t offset, int whence, void* user) {
    auto* file = static_cast<MemoryFile*>(user);
    sf_count_t base = 0;
    if (whence == SEEK_CUR) {
        base = file->position;
    } else if (whence == SEEK_END) {
        base = static_cast<sf_count_t>(file->bytes.size());
    }
    // A target before the start becomes 0; one past the end is kept, and fileWrite fills the gap
    // with zeros when it grows the vector.
    file->position = std::max<sf_count_t>(0, base + offset);
    return file->position;
}

sf_count_t fileRead(void* data, sf_count_t count, void* user) {
    auto* file = static_cast<MemoryFile*>(user);
    const sf_count_t size = static_cast<sf_count_t>(file->bytes.size());
    // With the position past the end the difference is negative, and the maximum turns it into a
    // read of 0 bytes.
    const sf_count_t n = std::max<sf_count_t>(0, std::min(count, size - file->position));
    if (n > 0) {
        std::memcpy(data, file->bytes.data() + file->position, static_cast<size_t>(n));
    }
    file->position += n;
    return n;
}

sf_count_t fileWrite(const void* data, sf_count_t count, void* user) {
    auto* file = static_cast<MemoryFile*>(user);
    const size_t end = static_cast<size_t>(file->position + count);
    if (end > file->bytes.size()) {
        file->bytes.resize(end);
    }
    std::memcpy(file->bytes.data() + file->position, data, static_cast<size_t>(count));
    file->position += count;
    return count;
}

sf_count_t fileTell(void* user) {
    return static_cast<MemoryFile*>(user)->position;
}

// Ogg's checksum starts at 0 and takes the highest bit first, with no final inversion, so a
// zlib-style CRC-32 would not match.
uint32_t oggCrc(const uint8_t* data, size_t size) {
    uint32_t crc = 0;
    for (size_t i = 0; i < size; ++i) {
        crc ^= static_cast<uint32_t>(data[i]) << 24;
        for (int bit = 0; bit < 8; ++bit) {
            crc = (crc & 0x80000000U) ? (crc << 1) ^ 0x04c11db7U : crc << 1;
        }
    }
    return crc;
}

void putLittle32(uint8_t* at, uint32_t value) {
    for (int i = 0; i < 4; ++i) {
        at[i] = static_cast<uint8_t>(value >> (8 * i));
    }
}

} // namespace

bool setOggSerial(std::vector<uint8_t>& ogg, uint32_t serial) {
    // First check that the whole stream is made of pages, then rewrite.
    std::vector<std::pair<size_t, size_t>> pages;
    size_t at = 0;
    while (at < ogg.size()) {
        if (ogg.size() - at < kPageHeader || std::memcmp(&ogg[at], "OggS", 4) != 0) {
            return false;
        }
        const size_t segments = ogg[at + 26];
        if (ogg.size() - at < kPageHeader + segments) {
            return false;
        }
        // The table entries add up to the body size: entries of 255 and 10 give 265, so the page
        // is 27 + 2 + 265 = 294 bytes.
        size_t body = 0;
        for (size_t s = 0; s < segments; ++s) {
            body += ogg[at + kPageHeader + s];
        }
        const size_t length = kPageHeader + segments + body;
        if (ogg.size() - at < length) {
            return false;
        }
        pages.emplace_back(at, length);
        at += length;
    }
    if (pages.empty()) {
        return false;
    }
    for (const auto& [start, length] : pages) {
        uint8_t* page = &ogg[start];
        putLittle32(page + 14, serial);
        // The checksum covers the whole page with its own field taken as zero, so that field is
        // cleared first, and the new serial must already be in place.
        putLittle32(page + 22, 0);
        putLittle32(page + 22, oggCrc(page, length));
    }
    return true;
}

std::vector<uint8_t> encodeOggVorbis(const StereoBuffer& music, double quality) {
    MemoryFile file;
    SF_VIRTUAL_IO io{fileLength, fileSeek, fileRead, fileWrite, fileTell};
    SF_INFO info{};
    info.samplerate = kMusicRate;
    info.channels = 2;
    info.format = SF_FORMAT_OGG | SF_FORMAT_VORBIS;
    SNDFILE* sound = sf_open_virtual(&io, SFM_WRITE, &info, &file);
    if (sound == nullptr) {
        return {};
    }
    // Has to come before the first write, when the encoder is set up.
    sf_command(sound, SFC_SET_VBR_ENCODING_QUALITY, &quality, sizeof quality);
    constexpr size_t kBlock = 4096;
    std::vector<float> block(kBlock * 2);
    bool ok = true;
    for (size_t start = 0; start < music.frames() && ok; start += kBlock) {
        const size_t n = std::min(kBlock, music.frames() - start);
        for (size_t i = 0; i < n; ++i) {
            block[2 * i] = music.left(start + i);
            block[2 * i + 1] = music.right(start + i);
        }
        ok = sf_writef_float(sound, block.data(), static_cast<sf_count_t>(n)) ==
             static_cast<sf_count_t>(n);
    }
    // sf_close stands first so that the handle is released even after a failed write, and because
    // it flushes the last pages into file.bytes, which setOggSerial needs complete.
    if (sf_close(sound) != 0 || !ok || !setOggSerial(file.bytes, kSerial)) {
        return {};
    }
    return file.bytes;
}
