// A LightWave object read from an LWO2 file (big-endian IFF chunks) into memory: the tag
// strings, one LwoLayer per LAYR chunk (models/lwo/LwoLayer.h) and the triangle list of layer 0.
//
// Only part of LWO2 is understood: TAGS, LAYR, PNTS, BBOX (skipped), POLS, PTAG, VMAP, SURF,
// CLIP and ENVL (skipped). Reading stops quietly at the first other top-level chunk and keeps
// everything read before it. Surfaces, clips and vertex maps are collected as they come and
// handed to the current layer when the next LAYR starts and when reading ends, so a layer's
// vertex maps land in it and the clips and surfaces written after the last layer land in the
// last layer.
//
// Reading never leaves the FORM: every chunk ends where its length says or where its parent
// ends, whichever comes first, and a file shorter than its FORM size keeps the chunks that were
// complete. Counts in the file never size an allocation beyond the bytes that hold them.
#pragma once

#include "models/lwo/LwoLayer.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class LwoObject {
public:
    // Empty: no tags, no layers, no triangles.
    LwoObject() = default;
    LwoObject(const LwoObject&) = delete;
    LwoObject& operator=(const LwoObject&) = delete;

    // Reads the whole file (fopen "rb") and then its bytes as loadBytes does. False, with the
    // object left without layers and failureReason() set, when the file cannot be opened or
    // read, or loadBytes refuses it. Replaces whatever the object held.
    bool load(const char* fileName);
    // Reads an object from bytes in memory. False, with the object left without layers, when
    // the bytes do not start with "FORM", the FORM size is 0 or 2^31 or more, the form type is
    // not LWO2, a TAGS chunk starts where the data has ended, a PNTS, POLS, PTAG or BBOX chunk
    // comes before the first LAYR, or there is no LAYR at all. Problems inside chunks never
    // fail the load: they end the reading, and the object keeps what was complete.
    bool loadBytes(const uint8_t* data, size_t size);

    // Draws every layer, last first, from its points and normals with the triangle list, which
    // was built from layer 0 (the layers are frames of one shape): glBlendFunc(GL_ONE, GL_ONE),
    // front faces culled, vertex and normal arrays enabled and each draw between
    // glLockArraysEXT and glUnlockArraysEXT. The texture-coordinate and colour arrays are
    // switched off (whoever drew with arrays before may have left them on). A layer with fewer
    // points than layer 0 or without normals is not drawn. Does not enable blending. Leaves the
    // colour white, face culling off and the vertex and normal arrays enabled.
    void drawLayers() const;

    // Why the last load failed ("is not an LWO2 object", ...); empty after a successful one.
    const std::string& failureReason() const { return failureReason_; }
    // The identifier of the top-level chunk the reading stopped at because it is not
    // understood, or 0 when it did not stop at one.
    uint32_t stoppedAtChunk() const { return stoppedAtChunk_; }
    // Whether the reading ran out of data (a chunk longer than the bytes left, a short file).
    bool ranOutOfData() const { return ranOutOfData_; }

    int32_t tagCount() const { return static_cast<int32_t>(tags.size()); }
    uint32_t layerCount() const { return static_cast<uint32_t>(layers.size()); }
    int32_t triangleIndexCount() const { return static_cast<int32_t>(triangleIndices.size()); }

    // The TAGS strings in file order.
    std::vector<std::string> tags;
    std::vector<LwoLayer> layers;
    // The SURF chunks whose reading succeeded.
    int32_t surfaceTotal = 0;
    // Layer 0's triangleList().
    std::vector<int32_t> triangleIndices;

private:
    void clear();
    bool refuse(const char* reason);

    std::string failureReason_;
    uint32_t stoppedAtChunk_ = 0;
    bool ranOutOfData_ = false;

    friend class LwoParser;
};
