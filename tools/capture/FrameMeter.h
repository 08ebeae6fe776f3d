// What the timedemo's frames draw, and the fill rate they are measured against: around each
// frame an occlusion query counts the fragments that pass, a pipeline statistics query (when
// the driver has GL_ARB_pipeline_statistics_query) the vertices submitted, and the GL call
// counters of Win32GlCount.h the draw calls and state changes. The calibration pass draws
// full-screen textured additive layers and gives the fragments per second of that plain fill.
#pragma once

#include "tools/capture/TimedemoReport.h"

class FrameMeter {
public:
    FrameMeter() = default;
    ~FrameMeter();
    FrameMeter(const FrameMeter&) = delete;
    FrameMeter& operator=(const FrameMeter&) = delete;

    // Makes the queries on the current context.
    void start();
    // Around one frame's drawing; finish waits for the query results (call it after the frame
    // has been finished, so that it waits for nothing).
    void begin();
    FrameWork finish();

    // Fragments per second of layers full-screen textured quads blended (ONE, ONE), drawn
    // rounds times in a width x height viewport after one unmeasured round; the best round
    // counts. The GL state is put back.
    static double calibrateFillRate(int width, int height, int layers, int rounds);

private:
    unsigned fragmentQuery_ = 0;
    unsigned vertexQuery_ = 0;
    bool hasVertexQuery_ = false;
    double drawCalls_ = 0.0;
    double stateChanges_ = 0.0;
};
