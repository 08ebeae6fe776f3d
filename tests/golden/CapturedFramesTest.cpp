// A captured frame is the frame of the full replay at the same time, whatever else the
// request holds: requests of each kind, in the scene replay and in the full one, against one
// full replay of the times they share (160x120, 31 frames a second).
#include "tests/golden/FrameCheck.h"
#include "tools/capture/CaptureOptions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

const std::vector<std::string> kCommon = {"--size", "160x120", "--fps", "31", "--no-warm-up"};

// 12.345 lies between two steps; 46 is scene 3, 75 and 82 scene 4, 142.95 the last frames of
// scene 7, 220 scene 11 (lit by what scene 7 leaves).
const std::string kReferenceTimes = "12.345,46,75,82,142.95,220";

struct Request {
    const char* what;
    std::vector<std::string> args;
    std::vector<double> compared;
};

std::vector<std::string> with(std::vector<std::string> args) {
    args.insert(args.begin(), kCommon.begin(), kCommon.end());
    return args;
}

TEST(CapturedFrames, EveryRequestGivesTheFramesOfTheFullReplay) {
    CaptureFolder reference("reference");
    ASSERT_TRUE(reference.capture(with({"--replay", "full", "--at", kReferenceTimes})));

    const std::vector<Request> requests = {
        {"a time alone", {"--at", "75"}, {75.0}},
        {"a time between two steps alone", {"--at", "12.345"}, {12.345}},
        {"after a time of an earlier scene", {"--at", "46,75"}, {75.0}},
        {"after a time between two steps", {"--at", "12.345,46"}, {46.0}},
        {"before times of later scenes", {"--at", "220,82,142.95"}, {82.0, 142.95, 220.0}},
        {"inside a range", {"--from", "74", "--to", "75.1"}, {75.0}},
        {"after an earlier scene, full replay", {"--replay", "full", "--at", "46,82"}, {82.0}},
    };
    for (const Request& request : requests) {
        CaptureFolder folder("request");
        ASSERT_TRUE(folder.capture(with(request.args))) << request.what;
        for (double t : request.compared) {
            const std::string name = frameFileName(t);
            const std::string failure = folder.check(name, reference.path() + "/" + name);
            EXPECT_TRUE(failure.empty()) << request.what << ": " << failure;
        }
    }
}

} // namespace
