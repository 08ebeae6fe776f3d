#include "tests/support/CapturedFrames.h"

#include "tests/support/ProgramRun.h"
#include "tools/capture/PngFile.h"

#include <cstdio>
#include <unistd.h>

int frameKey(double seconds) {
    return static_cast<int>(seconds * 1000.0 + 0.5);
}

CaptureRun captureFrames(int width, int height, const std::vector<double>& times,
                         const std::vector<std::string>& extraArgs) {
    CaptureRun run;
    char folder[] = "/tmp/velorin-frames-XXXXXX";
    if (mkdtemp(folder) == nullptr) {
        return run;
    }
    std::string at;
    for (double t : times) {
        char text[32];
        std::snprintf(text, sizeof text, "%s%.3f", at.empty() ? "" : ",", t);
        at += text;
    }
    std::vector<std::string> args = {"--size", std::to_string(width) + "x" + std::to_string(height),
                                     "--at",   at,
                                     "--out",  folder};
    args.insert(args.end(), extraArgs.begin(), extraArgs.end());
    run.exitCode = runProgram(std::string(VELORIN_BIN_DIR) + "/velorin-capture", args, nullptr,
                              ProgramOutput::Discarded);
    for (double t : times) {
        char name[64];
        std::snprintf(name, sizeof name, "/t%07.3f.png", t);
        const std::string path = std::string(folder) + name;
        CapturedFrame frame;
        if (readPngFile(path, frame.width, frame.height, frame.rgb)) {
            run.frames[frameKey(t)] = std::move(frame);
        }
        std::remove(path.c_str());
    }
    rmdir(folder);
    return run;
}
