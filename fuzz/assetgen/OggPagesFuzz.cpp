// Fuzz target of the generator's Ogg page walk (setOggSerial). Odd first bytes feed the rest
// as a stream as it is; even ones first build well-formed pages from it (so the walk reaches
// deep pages) and then damage one byte. The walk must never read or write outside the bytes,
// and a refused stream must come back unchanged.
#include "tools/assetgen/OggVorbisWriter.h"

#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

std::vector<uint8_t> buildPages(const uint8_t* data, size_t size) {
    std::vector<uint8_t> out;
    size_t at = 0;
    while (at < size) {
        const size_t body = std::min<size_t>(data[at] % 200, size - at - 1);
        ++at;
        const uint8_t header[27] = {'O', 'g', 'g', 'S', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                    0,   0,   0,   0,   0, 0, 0, 0, 0, 0, 0, 0, 1};
        out.insert(out.end(), header, header + 27);
        out.push_back(static_cast<uint8_t>(body));
        out.insert(out.end(), data + at, data + at + body);
        at += body;
    }
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) {
        return 0;
    }
    std::vector<uint8_t> stream;
    if (data[0] % 2 == 1) {
        stream.assign(data + 1, data + size);
    } else {
        stream = buildPages(data + 1, size - 1);
        if (!stream.empty() && size > 2) {
            stream[data[1] % stream.size()] ^= data[size - 1];
        }
    }
    const std::vector<uint8_t> before = stream;
    if (!setOggSerial(stream, 0x01020304u)) {
        if (stream != before) {
            std::abort();
        }
    } else if (stream.size() != before.size()) {
        std::abort();
    }
    return 0;
}
