// The chunk reader behind LwoObject::loadBytes: a cursor over the bytes of one FORM with the
// byte budget of what is left of it. Every primitive read takes its bytes from the budget; a
// read that needs more than is left empties the budget, returns 0 or an empty string, and
// marks the data as run out. An empty budget ends every loop and the whole reading.
#pragma once

#include "models/lwo/LwoLayer.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class LwoObject;

class LwoParser {
public:
    // The object is filled by parse; it must be empty.
    LwoParser(const uint8_t* data, size_t size, LwoObject& object);
    LwoParser(const LwoParser&) = delete;
    LwoParser& operator=(const LwoParser&) = delete;

    // Reads the header and every chunk. Returns null when the object holds what was read, or
    // the reason the file is refused (the caller then empties the object).
    const char* parse();

private:
    // Primitive readers.
    const uint8_t* take(int64_t n);
    uint8_t u1();
    uint16_t u2();
    uint32_t u4();
    float f4();
    uint32_t vx();
    Vec3 vec12();
    // A NUL-terminated string padded to an even size; size receives the padded size.
    std::string s0(int64_t& size);
    std::string s0();
    bool skip(int64_t n);
    // Skips forward to where the budget equals end (nothing when it is already there or below).
    void moveTo(int64_t end);
    // Where a chunk of length bytes starting now ends, as a budget value, never before parent
    // (a top-level chunk longer than the bytes left is marked as cut short).
    int64_t endOf(int64_t length, int64_t parent);
    // Reads a top-level chunk's 32-bit length; end receives where the chunk ends.
    int64_t chunkLength(int64_t& end);
    // The bytes from the cursor up to the chunk end (as a budget value), for reading runs of
    // values directly; consumed then moves the cursor and the budget past what was used.
    const uint8_t* chunkBytes(int64_t end, const uint8_t*& limit) const;
    void consumed(const uint8_t* start, const uint8_t* p);
    // After a chunk of odd length read up to its end: the pad byte.
    void padAt(int64_t length, int64_t end);

    // Top-level chunk handlers. False ends the reading with a refusal (reason_ set).
    bool readTags();
    void readLayer();
    bool readPoints();
    bool readBoundingBox();
    bool readPolygons();
    bool readPolygonTags();
    void readVertexMap();
    void readSurface();
    bool readSurfaceBody(LwoSurface& surface);
    bool readBlock(LwoBlock& block, int64_t length, int64_t parent);
    void readClip();
    void readEnvelope();

    LwoLayer* currentLayer();
    bool needLayer(const char* reason);
    // Moves the collected surfaces, clips and vertex maps into the current layer.
    void handOver();

    const uint8_t* data_;
    size_t size_;
    size_t pos_ = 0;
    int64_t budget_ = 0;
    bool ranOut_ = false;
    bool cutShort_ = false;
    const char* reason_ = nullptr;
    LwoObject& object_;
    std::vector<LwoVertexMap> vertexMaps_;
    std::vector<LwoClip> clips_;
    std::vector<LwoSurface> surfaces_;
};
