/*
 * Turns a loaded LwoObject into text, summing points and polygons as it writes the layer lines,
 * then adding totals and notes on an early stop. The printing function loads first, so a refused
 * file gives only a reason on standard error and no partial report.
 */
#include "tools/model/LightWaveReport.h"

#include "models/lwo/LwoObject.h"

#include <cstdio>

std::string LightWaveReport(const LwoObject& object) {
    std::string text;
    long points = 0;
    long polygons = 0;
    for (const LwoLayer& layer : object.layers) {
        text += "layer " + std::to_string(layer.number) + " \"" + layer.name + "\" points " +
                std::to_string(layer.pointCount()) + " polygons " +
                std::to_string(layer.polygonCount()) + " vertex maps " +
                std::to_string(layer.vertexMapCount()) + " surfaces " +
                std::to_string(layer.surfaceCount()) + "\n";
        points += layer.pointCount();
        polygons += layer.polygonCount();
    }
    // Surfaces are not summed in the loop like points and polygons: this total is the object's own
    // surfaceTotal.
    text += "points " + std::to_string(points) + " polygons " + std::to_string(polygons) +
            " layers " + std::to_string(object.layerCount()) + " surfaces " +
            std::to_string(object.surfaceTotal) + "\n";
    // The two notes are tested separately and do not change the exit status, so a partly read
    // object still returns 0.
    if (object.stoppedAtChunk() != 0) {
        text += "reading stopped at a " + lwoIdText(object.stoppedAtChunk()) +
                " chunk, which the program does not read; what follows it is left out\n";
    }
    if (object.ranOutOfData()) {
        text += "the file ends before its last chunk does; what was complete is kept\n";
    }
    return text;
}

int PrintLightWaveReport(const char* path) {
    LwoObject object;
    if (!object.load(path)) {
        std::fprintf(stderr, "velorin-model: %s: %s\n", path, object.failureReason().c_str());
        return 1;
    }
    const std::string text = LightWaveReport(object);
    std::fwrite(text.data(), 1, text.size(), stdout);
    return 0;
}
