/*
 * Gets rendered frames to tests in two ways. The capture way passes the wanted times to a separate
 * program as one argument, reads a PNG back for each time and deletes it, so that the temporary
 * folder is empty when it is removed. The session way changes the working directory, backend and
 * clock of the calling process before it starts the renderer there.
 */
#include "tests/support/ShowFrames.h"

#include "platform/win32/Win32Testing.h"
#include "tests/support/ProgramRun.h"
#include "tools/capture/CaptureOptions.h"
#include "tools/capture/PngFile.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>

std::array<int, 3> ShowFrame::at(int x, int row) const {
    // Three bytes per pixel, rows without padding: at width 640, column 2 of row 1 starts at byte
    // (640 + 2) * 3 = 1926. Neither x nor row is checked against the frame.
    const uint8_t* p = &rgb[(static_cast<std::size_t>(row) * width + x) * 3];
    return {p[0], p[1], p[2]};
}

int showFrameKey(double seconds) {
    // Adding a half before the cast cuts the fraction rounds to the nearest whole number for times
    // from zero up: 0.0326 s gives 33.1 and so key 33.
    return static_cast<int>(seconds * 1000.0 + 0.5);
}

std::map<int, ShowFrame> captureShowFrames(const std::vector<double>& times, int fps) {
    return captureShowFrames(times, fps, 640, 480, {});
}

std::map<int, ShowFrame> captureShowFrames(const std::vector<double>& times, int fps, int width,
                                           int height, const std::vector<std::string>& extraArgs) {
    char folder[] = "/tmp/show-capture-XXXXXX";
    // mkdtemp writes the chosen name over the X characters, so folder has to be a writable array
    // and holds the real path from here on.
    EXPECT_NE(mkdtemp(folder), nullptr);
    std::string at;
    for (double t : times) {
        char text[32];
        // Times 1 and 2.5 become "1.000,2.500"; the comma is left out while the list is still
        // empty.
        std::snprintf(text, sizeof text, "%s%.3f", at.empty() ? "" : ",", t);
        at += text;
    }
    std::vector<std::string> args = {"--size", std::to_string(width) + "x" + std::to_string(height),
                                     "--fps",  std::to_string(fps),
                                     "--at",   at,
                                     "--out",  folder};
    args.insert(args.end(), extraArgs.begin(), extraArgs.end());
    EXPECT_EQ(runProgram(std::string(VELORIN_BIN_DIR) + "/velorin-capture", args, nullptr,
                         ProgramOutput::Discarded),
              0)
        << "velorin-capture --at " << at;
    std::map<int, ShowFrame> frames;
    for (double t : times) {
        const std::string path = std::string(folder) + "/" + frameFileName(t);
        ShowFrame frame;
        EXPECT_TRUE(readPngFile(path, frame.width, frame.height, frame.rgb)) << path;
        EXPECT_EQ(frame.width, width);
        EXPECT_EQ(frame.height, height);
        // A failed EXPECT does not stop the function, so the buffer is made to fit the frame's own
        // width and height, which at() relies on.
        frame.rgb.resize(static_cast<std::size_t>(frame.width) * frame.height * 3);
        std::remove(path.c_str());
        frames[showFrameKey(t)] = std::move(frame);
    }
    rmdir(folder);
    return frames;
}

int litOutsideTheBand(const ShowFrame& frame) {
    int lit = 0;
    for (int row = 0; row < frame.height; ++row) {
        if (row >= kShowBandTop && row < kShowBandEnd) {
            continue;
        }
        for (int x = 0; x < frame.width; ++x) {
            const std::array<int, 3> p = frame.at(x, row);
            // Nearly black still counts as dark: 2 + 2 + 2 = 6 is not lit, 3 + 2 + 2 = 7 is.
            lit += p[0] + p[1] + p[2] > 6 ? 1 : 0;
        }
    }
    return lit;
}

std::unique_ptr<CaptureSession> startShowSession(int width, int height, std::string& error) {
    if (chdir(VELORIN_BIN_DIR) != 0) {
        error = "cannot enter " VELORIN_BIN_DIR;
        return nullptr;
    }
    Win32SetProgramDirectory(VELORIN_BIN_DIR);
    Win32SelectBackend(Win32Backend::Offscreen);
    Win32SetVirtualClock(true, 0);
    auto session = std::make_unique<CaptureSession>();
    // loadShow runs only after the renderer has started; if either fails, the session is destroyed
    // on return.
    if (!session->startRenderer(width, height, error) || !session->loadShow(error)) {
        return nullptr;
    }
    return session;
}
