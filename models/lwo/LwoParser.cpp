/*
 * Walks the chunks of one LWO2 FORM and fills an LwoObject and its layers. parse checks the
 * header, then picks a handler by top-level identifier until the budget is empty or a handler sets
 * reason_. Positions are kept as budgets, the bytes left in the FORM, so a chunk's end is a
 * smaller number than its start and loops run while budget_ > end. Points, polygons and polygon
 * tags go straight into the last layer, while surfaces, clips and vertex maps wait in the parser
 * until handOver. Running out of data empties budget_, which ends the reading but does not by
 * itself refuse the object.
 */
#include "models/lwo/LwoParser.h"

#include "models/lwo/LwoObject.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace {

constexpr uint32_t kForm = lwoId("FORM");
constexpr uint32_t kLwo2 = lwoId("LWO2");
constexpr int64_t kLargestForm = 0x7FFFFFFF;

uint32_t bigEndian32(const uint8_t* p) {
    return (static_cast<uint32_t>(p[0]) << 24) | (static_cast<uint32_t>(p[1]) << 16) |
           (static_cast<uint32_t>(p[2]) << 8) | static_cast<uint32_t>(p[3]);
}

float floatOf(const uint8_t* p) {
    const uint32_t bits = bigEndian32(p);
    float f;
    std::memcpy(&f, &bits, sizeof f);
    return f;
}

// Rounds up to the padded size: 5 becomes 6, and 6 stays 6.
int64_t even(int64_t n) {
    return n + (n & 1);
}

// Readers over the bytes of one chunk, for the long runs of indices: false, with nothing
// taken, when the value does not fit before limit.
inline bool takeVx(const uint8_t*& p, const uint8_t* limit, uint32_t& value) {
    if (limit - p < 2) {
        return false;
    }
    // A first byte other than 0xFF means a 2-byte index; after 0xFF the other three bytes hold it.
    // 00 05 gives 5, and FF 01 00 00 gives 65536.
    if (p[0] != 0xFF) {
        value = (static_cast<uint32_t>(p[0]) << 8) | p[1];
        p += 2;
        return true;
    }
    if (limit - p < 4) {
        return false;
    }
    value = (static_cast<uint32_t>(p[1]) << 16) | (static_cast<uint32_t>(p[2]) << 8) | p[3];
    p += 4;
    return true;
}

inline bool takeU2(const uint8_t*& p, const uint8_t* limit, uint32_t& value) {
    if (limit - p < 2) {
        return false;
    }
    value = (static_cast<uint32_t>(p[0]) << 8) | p[1];
    p += 2;
    return true;
}

template <typename T> void appendAll(std::vector<T>& to, std::vector<T>& from) {
    if (from.empty()) {
        return;
    }
    if (to.empty()) {
        to = std::move(from);
    } else {
        for (T& item : from) {
            to.push_back(std::move(item));
        }
    }
    // After the move above, from is valid but its contents are unspecified; clearing it gives the
    // next collection a known empty start.
    from.clear();
}

} // namespace

LwoParser::LwoParser(const uint8_t* data, size_t size, LwoObject& object)
    : data_(data), size_(size), object_(object) {}

// --- Primitive readers --------------------------------------------------------------------

const uint8_t* LwoParser::take(int64_t n) {
    // On failure the cursor stays where it is and the budget drops to 0. Chunk ends are never
    // below 0, so each loop that waits for budget_ > end then stops. ranOut_ is never reset, so
    // handlers can test it once after several reads.
    if (n > budget_) {
        budget_ = 0;
        ranOut_ = true;
        return nullptr;
    }
    const uint8_t* p = data_ + pos_;
    pos_ += static_cast<size_t>(n);
    budget_ -= n;
    return p;
}

uint8_t LwoParser::u1() {
    const uint8_t* p = take(1);
    return p != nullptr ? p[0] : 0;
}

uint16_t LwoParser::u2() {
    const uint8_t* p = take(2);
    return p != nullptr ? static_cast<uint16_t>((p[0] << 8) | p[1]) : 0;
}

uint32_t LwoParser::u4() {
    const uint8_t* p = take(4);
    return p != nullptr ? bigEndian32(p) : 0;
}

float LwoParser::f4() {
    const uint8_t* p = take(4);
    return p != nullptr ? floatOf(p) : 0.0f;
}

uint32_t LwoParser::vx() {
    const uint8_t* p = take(2);
    if (p == nullptr) {
        return 0;
    }
    if (p[0] != 0xFF) {
        return (static_cast<uint32_t>(p[0]) << 8) | p[1];
    }
    // Same encoding as takeVx, but read through the budget: if the second half is missing, the
    // first two bytes are already spent and the reading ends.
    const uint8_t* q = take(2);
    if (q == nullptr) {
        return 0;
    }
    return (static_cast<uint32_t>(p[1]) << 16) | (static_cast<uint32_t>(q[0]) << 8) | q[1];
}

Vec3 LwoParser::vec12() {
    const uint8_t* p = take(12);
    if (p == nullptr) {
        return Vec3(0.0f, 0.0f, 0.0f);
    }
    return Vec3(floatOf(p), floatOf(p + 4), floatOf(p + 8));
}

std::string LwoParser::s0(int64_t& size) {
    size = 0;
    if (budget_ <= 0) {
        return std::string();
    }
    const auto* start = reinterpret_cast<const char*>(data_ + pos_);
    const void* nul = std::memchr(start, 0, static_cast<size_t>(budget_));
    if (nul == nullptr) {
        // No terminator before the data ends. Asking for one byte more than is left makes take
        // fail on purpose, which empties the budget and sets ranOut_.
        take(budget_ + 1);
        return std::string();
    }
    const int64_t length = static_cast<const char*>(nul) - start;
    // "ab" needs 3 bytes with its NUL and is padded to 4, so one more byte is taken below; "abc"
    // fills 4 exactly and has no pad.
    size = even(length + 1);
    take(length + 1);
    if (size > length + 1) {
        take(1);
    }
    // start points into data_, which take never changes, so it is still valid after the cursor has
    // moved.
    return std::string(start, static_cast<size_t>(length));
}

std::string LwoParser::s0() {
    int64_t unused = 0;
    return s0(unused);
}

bool LwoParser::skip(int64_t n) {
    // Nothing moves for zero or a negative count; zero succeeds even when the budget is empty.
    if (n <= 0) {
        return budget_ > 0 || n == 0;
    }
    return take(n) != nullptr;
}

void LwoParser::moveTo(int64_t end) {
    // A read may already have gone past end. The cursor then stays where it is, as it never moves
    // backwards.
    if (budget_ > end) {
        skip(budget_ - end);
    }
}

int64_t LwoParser::chunkLength(int64_t& end) {
    const int64_t length = u4();
    // The four length bytes are already out of the budget here. With 100 bytes left after them and
    // a length of 30, end is 70.
    end = endOf(length, 0);
    return length;
}

int64_t LwoParser::endOf(int64_t length, int64_t parent) {
    // A sub-chunk also gets parent 0 when its chunk runs to the end of the data, so its overrun is
    // marked too. With 20 bytes left and a length of 50, the end is clamped to 0.
    if (parent == 0 && length > budget_) {
        cutShort_ = true;
    }
    return std::max(parent, budget_ - length);
}

void LwoParser::padAt(int64_t length, int64_t end) {
    // The pad is taken only when reading stopped exactly at the end. With end at 0 there is no
    // byte left, and trying to take one would mark the data as run out.
    if ((length & 1) != 0 && budget_ == end && end > 0) {
        take(1);
    }
}

// --- The chunk loop -----------------------------------------------------------------------

const char* LwoParser::parse() {
    // The size is tested first because these header reads go to data_ directly, outside the
    // budget.
    if (size_ < 8 || bigEndian32(data_) != kForm) {
        return "is not an IFF FORM file";
    }
    const int64_t formSize = bigEndian32(data_ + 4);
    if (formSize == 0) {
        return "has a FORM size of 0";
    }
    if (formSize > kLargestForm) {
        return "has a FORM size of 2 GiB or more";
    }
    pos_ = 8;
    // The budget is the smaller of the stated size and the bytes present: a FORM size of 1000 in a
    // 508-byte buffer gives 500. The form type read next is part of it.
    budget_ = std::min<int64_t>(formSize, static_cast<int64_t>(size_ - 8));
    if (u4() != kLwo2) {
        return "is not an LWO2 object";
    }
    while (budget_ > 0 && reason_ == nullptr) {
        const uint32_t id = u4();
        // One to three leftover bytes cannot hold an identifier. u4 then returns 0, which must not
        // be reported as an unknown chunk.
        if (ranOut_) {
            break;
        }
        switch (id) {
        case lwoId("TAGS"):
            readTags();
            break;
        case lwoId("LAYR"):
            readLayer();
            break;
        case lwoId("PNTS"):
            readPoints();
            break;
        case lwoId("BBOX"):
            readBoundingBox();
            break;
        case lwoId("POLS"):
            readPolygons();
            break;
        case lwoId("PTAG"):
            readPolygonTags();
            break;
        case lwoId("VMAP"):
            readVertexMap();
            break;
        case lwoId("SURF"):
            readSurface();
            break;
        case lwoId("CLIP"):
            readClip();
            break;
        case lwoId("ENVL"):
            readEnvelope();
            break;
        default:
            object_.stoppedAtChunk_ = id;
            // Set directly instead of through a failing take, so that stopping here does not count
            // as running out of data.
            budget_ = 0;
            break;
        }
    }
    if (reason_ != nullptr) {
        return reason_;
    }
    // No LAYR follows the last layer to trigger this, so whatever was collected since its start is
    // handed over here.
    handOver();
    if (object_.layers.empty()) {
        return "has no LAYR chunk";
    }
    object_.triangleIndices = object_.layers[0].triangleList();
    object_.ranOutOfData_ = ranOut_ || cutShort_;
    return nullptr;
}

// Ask again after adding a layer: emplace_back may move the elements, and an older pointer would
// dangle.
LwoLayer* LwoParser::currentLayer() {
    return object_.layers.empty() ? nullptr : &object_.layers.back();
}

bool LwoParser::needLayer(const char* reason) {
    if (currentLayer() == nullptr) {
        reason_ = reason;
        return false;
    }
    return true;
}

void LwoParser::handOver() {
    LwoLayer* layer = currentLayer();
    // The lists are kept when there is no layer yet, so surfaces, clips and vertex maps read
    // before the first LAYR end up in the first layer.
    if (layer == nullptr) {
        return;
    }
    appendAll(layer->surfaces, surfaces_);
    appendAll(layer->clips, clips_);
    appendAll(layer->vertexMaps, vertexMaps_);
}

// --- Top-level chunks ---------------------------------------------------------------------

bool LwoParser::readTags() {
    if (budget_ <= 0) {
        reason_ = "has a TAGS chunk where its data ends";
        return false;
    }
    int64_t end = 0;
    const int64_t length = chunkLength(end);
    while (budget_ > end) {
        std::string tag = s0();
        // A tag cut off by the end of the data is dropped, while an empty string really present is
        // kept, so the tags after it keep their positions.
        if (ranOut_) {
            break;
        }
        object_.tags.push_back(std::move(tag));
    }
    padAt(length, end);
    return true;
}

void LwoParser::readLayer() {
    // Must run before emplace_back, or the lists would go to the new layer instead of the one they
    // followed.
    handOver();
    object_.layers.emplace_back();
    LwoLayer& layer = object_.layers.back();
    const int64_t length = u4();
    layer.number = u2();
    u2(); // flags
    const Vec3 pivot = vec12();
    // x and z change places, as they do in readPoints, so the pivot and the points use the same
    // axis order.
    layer.pivot = Vec3(pivot.z, pivot.y, pivot.x);
    int64_t nameSize = 0;
    layer.name = s0(nameSize);
    // The 16 bytes are number and flags at 2 each and the pivot at 12. An empty name takes 2 more,
    // so a length of 20 leaves room for a parent and a length of 18 does not.
    if (nameSize + 16 < length) {
        layer.parent = u2();
        // u2 returns 0 when the data runs out, which looks like a stored parent of 0; the flag
        // tells them apart.
        layer.hasParent = !ranOut_;
    }
    if ((length & 1) != 0) {
        u1();
    }
}

bool LwoParser::readPoints() {
    if (!needLayer("has a PNTS chunk before its first LAYR")) {
        return false;
    }
    LwoLayer& layer = *currentLayer();
    const int64_t claimed = u4();
    // endOf limits the length to the bytes left, so the take below cannot fail and the resize
    // follows real data. A claimed 36 with 30 bytes left gives a length of 30 and 2 points.
    const int64_t length = budget_ - endOf(claimed, 0);
    const int64_t count = length / 12;
    const uint8_t* p = take(count * 12);
    layer.points.resize(static_cast<size_t>(count));
    for (int64_t i = 0; i < count && p != nullptr; ++i, p += 12) {
        layer.points[static_cast<size_t>(i)] = Vec3(floatOf(p + 8), floatOf(p + 4), floatOf(p));
    }
    // Normals made for the earlier points (by a POLS, even one whose polygons were all cut off)
    // are made again, so there is still one per point.
    if (!layer.polygons.empty() || !layer.normals.empty()) {
        layer.rebuildNormals();
    }
    return true;
}

bool LwoParser::readBoundingBox() {
    if (!needLayer("has a BBOX chunk before its first LAYR")) {
        return false;
    }
    u4();
    skip(24);
    return true;
}

const uint8_t* LwoParser::chunkBytes(int64_t end, const uint8_t*& limit) const {
    const uint8_t* start = data_ + pos_;
    // When the chunk's leading fields already used up its bytes, limit equals start and the
    // caller's loop does not run.
    limit = start + (budget_ > end ? budget_ - end : 0);
    return start;
}

void LwoParser::consumed(const uint8_t* start, const uint8_t* p) {
    const int64_t n = p - start;
    // Both must move by the same amount, because chunk ends are budget values while bytes are
    // found through pos_.
    pos_ += static_cast<size_t>(n);
    budget_ -= n;
}

bool LwoParser::readPolygons() {
    if (!needLayer("has a POLS chunk before its first LAYR")) {
        return false;
    }
    LwoLayer& layer = *currentLayer();
    int64_t end = 0;
    const int64_t length = chunkLength(end);
    layer.polygonType = u4();
    // A later POLS in the same layer replaces the earlier polygons instead of adding to them.
    layer.polygons.clear();
    layer.polygonCorners.clear();
    const uint8_t* limit = nullptr;
    const uint8_t* start = chunkBytes(end, limit);
    const uint8_t* p = start;
    // Written in place into arrays sized for what the chunk can hold (every polygon takes at
    // least 2 bytes, every corner 2), then cut to what was read.
    const size_t room = static_cast<size_t>(limit - p) / 2;
    std::vector<LwoPolygon>& polygons = layer.polygons;
    std::vector<int32_t>& corners = layer.polygonCorners;
    polygons.resize(room);
    corners.resize(room);
    size_t polygonsRead = 0;
    size_t cornersRead = 0;
    while (p < limit) {
        uint32_t count = 0;
        if (!takeU2(p, limit, count)) {
            // A single leftover byte counts as used, so the budget lands on end and padAt can
            // still find the pad byte.
            p = limit;
            break;
        }
        // The low ten bits are the corner count: 0x0403 gives 3.
        count &= 0x3FF;
        const size_t first = cornersRead;
        uint32_t index = 0;
        uint32_t taken = 0;
        while (taken < count && takeVx(p, limit, index)) {
            corners[cornersRead++] = static_cast<int32_t>(index);
            ++taken;
        }
        if (taken < count) {
            // Cut off by the chunk's end: not a polygon.
            cornersRead = first;
            p = limit;
            break;
        }
        // Each polygon stores its corner count and its offset into the shared corner array. A quad
        // followed by a triangle gives {4, 0} and {3, 4}.
        polygons[polygonsRead++] = {static_cast<int32_t>(taken), static_cast<int32_t>(first)};
    }
    polygons.resize(polygonsRead);
    corners.resize(cornersRead);
    consumed(start, p);
    padAt(length, end);
    // Runs after both arrays are cut to size, so the unused slots at their ends are not taken for
    // polygons.
    layer.rebuildNormals();
    return true;
}

bool LwoParser::readPolygonTags() {
    if (!needLayer("has a PTAG chunk before its first LAYR")) {
        return false;
    }
    LwoLayer& layer = *currentLayer();
    int64_t end = 0;
    const int64_t length = chunkLength(end);
    layer.tagType = u4();
    layer.polygonTags.clear();
    const uint8_t* limit = nullptr;
    const uint8_t* start = chunkBytes(end, limit);
    const uint8_t* p = start;
    std::vector<LwoPolygonTag>& tags = layer.polygonTags;
    // An entry takes at least 4 bytes, a 2-byte polygon index and a 2-byte tag, so this is room
    // enough for the whole chunk.
    tags.resize(static_cast<size_t>(limit - p) / 4);
    size_t tagsRead = 0;
    const uint32_t polygons = static_cast<uint32_t>(layer.polygonCount());
    while (p < limit) {
        uint32_t polygon = 0;
        uint32_t tag = 0;
        if (!takeVx(p, limit, polygon) || !takeU2(p, limit, tag)) {
            p = limit;
            break;
        }
        // Entries for polygons the layer does not have are dropped. A PTAG read before its layer's
        // POLS therefore keeps none.
        if (polygon < polygons) {
            tags[tagsRead++] = {static_cast<int32_t>(polygon), static_cast<int32_t>(tag)};
        }
    }
    tags.resize(tagsRead);
    consumed(start, p);
    padAt(length, end);
    return true;
}

void LwoParser::readVertexMap() {
    vertexMaps_.emplace_back();
    LwoVertexMap& map = vertexMaps_.back();
    const LwoLayer* layer = currentLayer();
    // Before the first LAYR the count is 0, so every entry is dropped although the map with its
    // type and name is kept.
    const uint32_t points = layer != nullptr ? static_cast<uint32_t>(layer->pointCount()) : 0;
    int64_t end = 0;
    const int64_t length = chunkLength(end);
    map.mapType = u4();
    map.dimension = u2();
    map.name = s0();
    const uint8_t* limit = nullptr;
    const uint8_t* start = chunkBytes(end, limit);
    const uint8_t* p = start;
    const ptrdiff_t valueBytes = 4 * static_cast<ptrdiff_t>(map.dimension);
    // An upper bound from the shortest entry, a 2-byte index plus the values. With dimension 2
    // that is 10 bytes, so 100 bytes reserve 10 points and 20 floats. With dimension 0 the divisor
    // is still 2.
    const size_t room = static_cast<size_t>(limit - p) / static_cast<size_t>(2 + valueBytes);
    map.points.reserve(room);
    map.values.reserve(room * map.dimension);
    while (p < limit) {
        uint32_t point = 0;
        // An entry whose values do not all fit is dropped whole, which keeps values at exactly
        // dimension floats per kept point.
        if (!takeVx(p, limit, point) || limit - p < valueBytes) {
            p = limit;
            break;
        }
        if (point < points) {
            map.points.push_back(static_cast<int32_t>(point));
            for (int d = 0; d < map.dimension; ++d) {
                map.values.push_back(floatOf(p + 4 * d));
            }
        }
        // Dropped points are stepped over as well, otherwise their values would be read as the
        // next index.
        p += valueBytes;
    }
    consumed(start, p);
    padAt(length, end);
}

void LwoParser::readEnvelope() {
    const int64_t length = u4();
    skip(even(length));
}

// --- Surfaces -----------------------------------------------------------------------------

void LwoParser::readSurface() {
    // Added before it is read, so a surface that fails halfway is still handed to a layer but is
    // not counted in surfaceTotal.
    surfaces_.emplace_back();
    if (readSurfaceBody(surfaces_.back())) {
        ++object_.surfaceTotal;
    } else {
        // Ends the whole reading without setting reason_, so a bad surface does not refuse the
        // object.
        budget_ = 0;
    }
}

bool LwoParser::readSurfaceBody(LwoSurface& surface) {
    int64_t end = 0;
    chunkLength(end);
    surface.name = s0();
    surface.source = s0();
    while (budget_ > end) {
        const uint32_t id = u4();
        const int64_t subLength = u2();
        if (ranOut_) {
            return false;
        }
        // Sub-chunks are padded, so a length of 5 ends 6 bytes on. The moveTo after the switch
        // skips unlisted identifiers and any bytes a case leaves unread.
        const int64_t subEnd = endOf(even(subLength), end);
        switch (id) {
        case lwoId("COLR"):
            surface.colour = vec12();
            vx();
            break;
        case lwoId("REFL"):
            surface.reflection = f4();
            vx();
            break;
        case lwoId("RFOP"):
            surface.reflectionOptions = u2();
            break;
        case lwoId("RIMG"):
            surface.reflectionImage = vx();
            break;
        case lwoId("SIDE"):
            surface.sidedness = u2();
            break;
        case lwoId("TRAN"):
            surface.transparency = f4();
            vx();
            break;
        case lwoId("VCOL"):
            surface.vertexColourIntensity = f4();
            vx();
            surface.vertexColourMapType = u4();
            surface.vertexColourMapName = s0();
            break;
        case lwoId("BLOK"):
            surface.blocks.emplace_back();
            // The block gets its unpadded length; the moveTo below then steps over the pad byte.
            if (!readBlock(surface.blocks.back(), subLength, end)) {
                return false;
            }
            break;
        default:
            break;
        }
        moveTo(subEnd);
    }
    return !ranOut_;
}

bool LwoParser::readBlock(LwoBlock& block, int64_t length, int64_t parent) {
    const int64_t end = endOf(length, parent);
    block.blockType = u4();
    // u2 runs before endOf looks at the budget, so the header is measured from after its own
    // length field.
    const int64_t headerEnd = endOf(u2(), end);
    s0(); // ordinal
    while (budget_ > headerEnd) {
        u4();
        const int64_t skipLength = even(u2());
        moveTo(endOf(skipLength, headerEnd));
    }
    const bool image = block.blockType == lwoId("IMAP");
    const bool gradient = block.blockType == lwoId("GRAD");
    while (budget_ > end) {
        const uint32_t id = u4();
        const int64_t subLength = u2();
        if (ranOut_) {
            return false;
        }
        const int64_t subEnd = endOf(even(subLength), end);
        // NEGA and TMAP are accepted in every block type, so they are tested before the lists that
        // depend on the type.
        if (id == lwoId("NEGA")) {
            u2();
        } else if (id == lwoId("TMAP")) {
            while (budget_ > subEnd) {
                u4();
                const int64_t nested = even(u2());
                moveTo(endOf(nested, subEnd));
            }
        } else if (image) {
            switch (id) {
            case lwoId("PROJ"):
            case lwoId("AXIS"):
            case lwoId("PIXB"):
                u2();
                break;
            case lwoId("IMAG"):
                vx();
                break;
            case lwoId("WRAP"):
                u2();
                u2();
                break;
            case lwoId("WRPW"):
            case lwoId("WRPH"):
                f4();
                vx();
                break;
            case lwoId("AAST"):
                u2();
                f4();
                break;
            case lwoId("VMAP"):
                block.uvMapName = s0();
                break;
            default:
                // An unlisted identifier in an image map fails the block, then its surface, and
                // readSurface ends the reading. Gradients do the same, while other block types let
                // moveTo skip what they do not know.
                return false;
            }
        } else if (gradient) {
            switch (id) {
            case lwoId("GRST"):
            case lwoId("GREN"):
                f4();
                break;
            case lwoId("GRPT"):
                u2();
                break;
            case lwoId("FKEY"):
            case lwoId("IKEY"):
                break;
            case lwoId("INAM"):
            case lwoId("PNAM"):
                s0();
                break;
            default:
                return false;
            }
        }
        moveTo(subEnd);
    }
    return !ranOut_;
}

// --- Clips --------------------------------------------------------------------------------

void LwoParser::readClip() {
    clips_.emplace_back();
    LwoClip& clip = clips_.back();
    int64_t end = 0;
    const int64_t length = chunkLength(end);
    clip.index = u4();
    clip.clipType = u4();
    const int64_t subLength = u2();
    // The clip type just read is also the identifier of the clip's first sub-chunk, and this is
    // where that sub-chunk ends.
    const int64_t subEnd = endOf(even(subLength), end);
    switch (clip.clipType) {
    case lwoId("ISEQ"):
    case lwoId("ANIM"):
    case lwoId("XREF"):
        clip.extra = u4();
        clip.fileName = s0();
        break;
    case lwoId("STIL"):
        clip.fileName = s0();
        break;
    // Other clip types keep their index and type, and moveTo skips their contents.
    default:
        break;
    }
    moveTo(subEnd);
    while (budget_ > end) {
        u4();
        const int64_t skipLength = even(u2());
        moveTo(endOf(skipLength, end));
    }
    padAt(length, end);
}
