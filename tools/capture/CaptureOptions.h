// The command line of velorin-capture:
//   --size WxH            frame size (default 640x480); the show is drawn in its largest
//                         centred 4:3 area, black around it, as the program draws it
//   --stretch             the show drawn over the whole frame, whatever its aspect
//   --at T1,T2,...        write DIR/tTTT.ttt.png for each music time (seconds)
//   --from A --to B       write every frame from A to B ...
//   --fps N               ... at N frames per second (default 60)
//   --out DIR             folder for the PNG frames (created when missing)
//   --video FILE.mp4      encode the frames with ffmpeg, music muxed in (default: the whole
//                         show, or --from/--to)
//   --replay full|scene   full: every step from 0 at the capture rate drawn at the frame size
//                         (default for video); scene: the same steps, drawn only a few pixels
//                         large until just before the next target's scene (default for PNG
//                         frames); both give the same frames (FrameSchedule.h)
//   --seed N              the run-time random seed set once at start (default 1)
//   --loading-screen      also write DIR/loading.png, the loading screen as presented
//   --scenes N,M,...      play only these registered scenes: the others are not loaded and
//                         draw nothing (for looking at one scene without the state that the
//                         scenes before it leave)
//   --timedemo [--json]   a frame-rate report of the whole show instead of frames
//   --no-warm-up          skip the start-up pass that draws each scene's frames once
//                         unseen before the show (for runs that start the show many times)
//   --bare-context        open the renderer's GL context, upload one texture, draw one
//                         frame and end (the memory a bare context takes, for --timedemo)
//   --help, --version
// Values are given as --option value or --option=value (getopt_long).
#pragma once

#include <string>
#include <vector>

enum class ReplayMode { Full, Scene };

struct CaptureOptions {
    int width = 640;
    int height = 480;
    std::vector<double> at;
    bool hasRange = false;
    double from = 0.0;
    double to = 0.0;
    bool toEnd = false; // --video without --from/--to: up to the end of the music
    int fps = 60;
    std::string outDir;
    std::string video;
    bool replayGiven = false;
    ReplayMode replay = ReplayMode::Scene;
    unsigned seed = 1;
    bool help = false;
    bool version = false;
    bool timedemo = false; // the whole show at 1/fps steps, every frame finished, none read
    bool json = false;     // the timedemo report as JSON
    bool bareContext = false;
    bool loadingScreen = false;
    bool warmUp = true;
    bool stretch = false;    // the show over the whole frame instead of its centred 4:3 area
    std::vector<int> scenes; // empty: every registered scene
};

// Parses argv[1 ..]. False with a one-line reason in error for anything malformed: unknown
// options, missing or non-numeric values, sizes outside 16 .. 8192, rates outside 1 .. 240,
// negative times, --from after --to, --at together with --from/--to, no --out or --video,
// --at with --video, --loading-screen without --out.
bool parseCaptureOptions(int argc, const char* const* argv, CaptureOptions& options,
                         std::string& error);

// Every time asked for (--at, --from, --to) past the end of the music, which is musicSeconds
// long, becomes the end; one warning line for each, e.g. "--at 9999 is past the end of the
// music (241.000 s); 241.000 s is used".
std::vector<std::string> clampTimesToMusic(CaptureOptions& options, double musicSeconds);

// The rate the show is simulated at: the requested rate, multiplied up to at least 31.
int simulationRate(int fps);

// "tTTT.ttt.png" for a time, e.g. 12.5 -> "t012.500.png".
std::string frameFileName(double seconds);

// The short usage (for usage errors) and the whole help text (--help, after the usage).
extern const char* const kCaptureUsage;
extern const char* const kCaptureHelp;
