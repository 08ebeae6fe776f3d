/*
 * Turns the command line into a checked CaptureOptions and supplies what a capture derives from
 * it: clamped times, the stepping rate and the frame file names. parseCaptureOptions scans with
 * getopt_long, passes values to applyOption, which uses the parse helpers, and tests the rules
 * between options once the scan is over. Clamping is a separate, later step because it needs the
 * length of the music. Failures come back as false with the reason in error; nothing here prints
 * or exits. The scan works on getopt's global variables, so two parses must not overlap.
 */
#include "tools/capture/CaptureOptions.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <getopt.h>

const char* const kCaptureUsage =
    "usage: velorin-capture [common] --out DIR (--at T1,T2,... | --from A --to B)\n"
    "                       [--loading-screen]\n"
    "       velorin-capture [common] --out DIR --loading-screen\n"
    "       velorin-capture [common] --video FILE.mp4 [--from A --to B]\n"
    "       velorin-capture [--size WxH] [--fps N] [--seed N] --timedemo [--json]\n"
    "       velorin-capture [--size WxH] --bare-context\n"
    "common: [--size WxH] [--stretch] [--fps N] [--replay full|scene] [--seed N]\n"
    "        [--scenes N,M,...] [--no-warm-up]\n";

const char* const kCaptureHelp =
    "Renders the Velorin show without a window, on an offscreen OpenGL context and a virtual\n"
    "clock (the same times always give the same frames), to PNG frames, a video with the\n"
    "music, or a frame-rate report.\n"
    "\n"
    "  --at T1,T2,...       write one frame per music time (seconds) as DIR/tTTT.ttt.png\n"
    "  --from A --to B      write every frame from A to B seconds at --fps\n"
    "  --out DIR            folder for the PNG frames (created when missing)\n"
    "  --video FILE.mp4     encode the frames with ffmpeg, the music muxed in; without\n"
    "                       --from/--to the whole show\n"
    "  --size WxH           frame size, 16 to 8192 each (default 640x480); the show is\n"
    "                       drawn in the frame's largest centred 4:3 area, black around it\n"
    "  --stretch            draw the show over the whole frame, whatever its aspect\n"
    "  --fps N              frames per second of the output, 1 to 240 (default 60)\n"
    "  --replay full|scene  how the frames before it are drawn: full at the frame size\n"
    "                       (default for --video); scene, the same frames, only a few pixels\n"
    "                       large until just before the scene of the next frame written\n"
    "                       (default for frames; the same pictures, faster)\n"
    "  --scenes N,M,...     play only these scenes (1 to 12); the others draw nothing\n"
    "  --seed N             seed of the run-time random numbers (default 1)\n"
    "  --loading-screen     also write DIR/loading.png, the loading screen as presented\n"
    "  --no-warm-up         skip the start-up pass that draws each scene once unseen\n"
    "  --timedemo           play the whole show at steps of 1/fps s, finishing every frame\n"
    "                       but reading none back, and print per scene: frames, median fps,\n"
    "                       95th-percentile and worst frame time and when the worst was\n"
    "  --json               the timedemo report as JSON, with per scene the fragments,\n"
    "                       vertices, draw calls and state changes of a median frame, the\n"
    "                       scene's fill floor (floor_ms: those fragments at the fill rate\n"
    "                       of a pass of textured additive layers) and floor_ratio (median\n"
    "                       frame time / floor_ms), and the peak resident memory of the run\n"
    "                       and of a bare context (bare_context_rss_mb)\n"
    "  --bare-context       open the GL context, upload one texture, draw one frame, end\n"
    "  --help, --version    print and end\n"
    "A frame is the picture the show draws at its music time T when it plays from the start\n"
    "at the step rate: --fps, multiplied up to at least 31 frames a second (--fps 60: 60;\n"
    "--fps 2: 32). Every step 0, 1/rate, 2/rate ... before T is drawn first, then T; a T\n"
    "between two steps is drawn after the step before it and leaves nothing behind. So a\n"
    "frame depends only on T, --fps, --size and --seed, never on the other times asked for.\n"
    "\n"
    "Options take their value as --option value or --option=value. Times past the end of the\n"
    "music are clamped to its end with a warning. Ctrl-C or SIGTERM stops between frames.\n"
    "\n"
    "Exit status: 0 done, 1 the show failed to start or a frame could not be written, 2 wrong\n"
    "usage, missing packs, an output that cannot be written or no ffmpeg, 130 / 143 stopped\n"
    "by SIGINT / SIGTERM.\n";

namespace {

// Accepts a finite number that fills the whole text: 12.5s leaves end on the s and fails, and inf
// and nan parse but fail isfinite. value is overwritten even on failure.
bool parseDouble(const std::string& text, double& value) {
    // Empty text would otherwise pass as 0, because strtod converts nothing and leaves end on the
    // terminating zero.
    if (text.empty()) {
        return false;
    }
    // strtod sets errno on a range error but does not clear it on success, so an old value would
    // look like a failure.
    errno = 0;
    char* end = nullptr;
    value = std::strtod(text.c_str(), &end);
    return errno == 0 && end != nullptr && *end == '\0' && std::isfinite(value);
}

// Base 10 only: 0x10 stops at the x and 2.5 at the point, and both fail. The result stays a long
// so that callers can check the range before narrowing it.
bool parseInt(const std::string& text, long& value) {
    if (text.empty()) {
        return false;
    }
    errno = 0;
    char* end = nullptr;
    value = std::strtol(text.c_str(), &end, 10);
    return errno == 0 && end != nullptr && *end == '\0';
}

// Splits at the first x, so 640x480x2 leaves 480x2 for the height and fails. width and height
// change only when both halves are good.
bool parseSize(const std::string& text, int& width, int& height) {
    const std::size_t x = text.find('x');
    long w = 0;
    long h = 0;
    if (x == std::string::npos || !parseInt(text.substr(0, x), w) ||
        !parseInt(text.substr(x + 1), h)) {
        return false;
    }
    if (w < 16 || w > 8192 || h < 16 || h > 8192) {
        return false;
    }
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

// Appends the items in the order given, duplicates included, so a repeated --at adds to the
// earlier one. On false the items before the bad one are already in times.
bool parseTimes(const std::string& text, std::vector<double>& times) {
    std::size_t start = 0;
    // start may equal the size: after the comma in "1," the last item is empty and must still
    // reach parseDouble to be refused.
    while (start <= text.size()) {
        const std::size_t comma = text.find(',', start);
        const std::string item =
            text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        double value = 0.0;
        if (!parseDouble(item, value) || value < 0.0 || value > 86400.0) {
            return false;
        }
        times.push_back(value);
        if (comma == std::string::npos) {
            break;
        }
        start = comma + 1;
    }
    return !times.empty();
}

} // namespace

namespace {

// The ids start at 256, above the character codes, so they cannot be confused with the 'h' and '?'
// that getopt_long also returns.
enum OptionId {
    kSize = 256,
    kAt,
    kFrom,
    kTo,
    kFps,
    kOut,
    kVideo,
    kReplay,
    kScenes,
    kSeed,
    kLoadingScreen,
    kNoWarmUp,
    kStretch,
    kTimedemo,
    kJson,
    kBareContext,
    kHelp,
    kVersion,
};

// The null flag pointers make getopt_long return the id in the last column, and the zero row ends
// the table. A new option needs an id, a row here and a case in applyOption.
const struct option kLongOptions[] = {
    {"size", required_argument, nullptr, kSize},
    {"at", required_argument, nullptr, kAt},
    {"from", required_argument, nullptr, kFrom},
    {"to", required_argument, nullptr, kTo},
    {"fps", required_argument, nullptr, kFps},
    {"out", required_argument, nullptr, kOut},
    {"video", required_argument, nullptr, kVideo},
    {"replay", required_argument, nullptr, kReplay},
    {"scenes", required_argument, nullptr, kScenes},
    {"seed", required_argument, nullptr, kSeed},
    {"loading-screen", no_argument, nullptr, kLoadingScreen},
    {"no-warm-up", no_argument, nullptr, kNoWarmUp},
    {"stretch", no_argument, nullptr, kStretch},
    {"timedemo", no_argument, nullptr, kTimedemo},
    {"json", no_argument, nullptr, kJson},
    {"bare-context", no_argument, nullptr, kBareContext},
    {"help", no_argument, nullptr, kHelp},
    {"version", no_argument, nullptr, kVersion},
    {nullptr, 0, nullptr, 0},
};

// One option's value into options; false with the reason in error.
bool applyOption(int id, const std::string& value, CaptureOptions& options, bool& hasFrom,
                 bool& hasTo, std::string& error) {
    // Only the value itself is judged here; conflicts between options wait until the scan is over.
    // Repeating a single-valued option replaces the earlier value, while --at and --scenes add to
    // their lists.
    switch (id) {
    case kSize:
        if (!parseSize(value, options.width, options.height)) {
            error = "bad --size '" + value + "' (WxH, 16 to 8192 each)";
            return false;
        }
        return true;
    case kAt:
        if (!parseTimes(value, options.at)) {
            error = "bad --at '" + value + "' (comma-separated seconds, 0 or more)";
            return false;
        }
        return true;
    case kFrom:
    case kTo: {
        // hasFrom and hasTo record that the option was given, which the number cannot show: 0 is
        // both the default and a valid time.
        const std::string option = id == kFrom ? "--from" : "--to";
        double seconds = 0.0;
        if (!parseDouble(value, seconds) || seconds < 0.0 || seconds > 86400.0) {
            error = "bad " + option + " '" + value + "' (seconds, 0 or more)";
            return false;
        }
        (id == kFrom ? options.from : options.to) = seconds;
        (id == kFrom ? hasFrom : hasTo) = true;
        return true;
    }
    case kFps: {
        long fps = 0;
        if (!parseInt(value, fps) || fps < 1 || fps > 240) {
            error = "bad --fps '" + value + "' (1 to 240)";
            return false;
        }
        options.fps = static_cast<int>(fps);
        return true;
    }
    case kOut:
        options.outDir = value;
        return true;
    case kVideo:
        options.video = value;
        return true;
    case kReplay:
        if (value == "full") {
            options.replay = ReplayMode::Full;
        } else if (value == "scene") {
            options.replay = ReplayMode::Scene;
        } else {
            error = "bad --replay '" + value + "' (full or scene)";
            return false;
        }
        options.replayGiven = true;
        return true;
    case kScenes: {
        // Scene numbers go through the list parser for times and are narrowed afterwards: 3.0
        // passes as 3, 3.5 fails because floor gives 3, and 0 passes parseTimes but fails the
        // lower limit.
        std::vector<double> numbers;
        if (!parseTimes(value, numbers)) {
            error = "bad --scenes '" + value + "' (scene numbers 1 to 12)";
            return false;
        }
        for (double number : numbers) {
            if (number < 1.0 || number > 12.0 || number != std::floor(number)) {
                error = "bad --scenes '" + value + "' (scene numbers 1 to 12)";
                return false;
            }
            options.scenes.push_back(static_cast<int>(number));
        }
        return true;
    }
    case kSeed: {
        long seed = 0;
        if (!parseInt(value, seed) || seed < 0 || seed > 0xFFFFFFFFL) {
            error = "bad --seed '" + value + "'";
            return false;
        }
        options.seed = static_cast<unsigned>(seed);
        return true;
    }
    case kLoadingScreen:
        options.loadingScreen = true;
        return true;
    case kNoWarmUp:
        options.warmUp = false;
        return true;
    case kStretch:
        options.stretch = true;
        return true;
    case kTimedemo:
        options.timedemo = true;
        return true;
    case kJson:
        options.json = true;
        return true;
    case kBareContext:
        options.bareContext = true;
        return true;
    default:
        error = "unknown option";
        return false;
    }
}

} // namespace

// Expects a freshly constructed options, since lists are added to and flags are not cleared. After
// false it may be partly filled, and error holds the reason.
bool parseCaptureOptions(int argc, const char* const* argv, CaptureOptions& options,
                         std::string& error) {
    bool hasFrom = false;
    bool hasTo = false;
    // getopt_long wants writable pointers and may reorder them: it gets copies.
    std::vector<std::string> copies(argv, argv + argc);
    // These pointers lead into the strings of copies, so copies must not change size from here on;
    // optarg points into the same memory.
    std::vector<char*> arguments;
    for (std::string& copy : copies) {
        arguments.push_back(copy.data());
    }
    arguments.push_back(nullptr);
    optind = 0; // a fresh scan on every call
    opterr = 0;
    int id = 0;
    // The leading + stops the scan at the first argument that is not an option, which the optind
    // test after the loop then reports. The h allows -h.
    while ((id = getopt_long(argc, arguments.data(), "+h", kLongOptions, nullptr)) != -1) {
        // Help and version end the parse at once, without the checks below, so --help needs no
        // --out. A bad option before them still fails.
        if (id == 'h' || id == kHelp) {
            options.help = true;
            return true;
        }
        if (id == kVersion) {
            options.version = true;
            return true;
        }
        if (id == '?' || id == ':') {
            const std::string option = arguments[static_cast<std::size_t>(optind) - 1];
            // optopt is 0 for an unknown long option and holds the id when --size comes last
            // without its value. The test for two dashes keeps a short -x among the unknown
            // options.
            const bool missing = optopt != 0 && option.rfind("--", 0) == 0;
            error = missing ? "missing value for " + option.substr(0, option.find('='))
                            : "unknown option '" + option + "'";
            return false;
        }
        if (!applyOption(id, optarg != nullptr ? optarg : "", options, hasFrom, hasTo, error)) {
            return false;
        }
    }
    if (optind < argc) {
        error = std::string("unexpected argument '") + arguments[optind] + "'";
        return false;
    }
    // The two modes without output files are settled first and return early, because the rules
    // further down demand --out or --video.
    if (options.bareContext) {
        if (options.timedemo || options.json || !options.outDir.empty() || !options.video.empty() ||
            !options.at.empty() || hasFrom || hasTo || options.loadingScreen) {
            error = "--bare-context takes only --size";
            return false;
        }
        return true;
    }
    if (options.timedemo) {
        if (!options.outDir.empty() || !options.video.empty() || !options.at.empty() || hasFrom ||
            hasTo || options.loadingScreen) {
            error = "--timedemo plays the whole show and writes no frames";
            return false;
        }
        return true;
    }
    if (options.json) {
        error = "--json goes with --timedemo";
        return false;
    }
    // Equal means both missing or both given. Exactly one gets past this point, and the tests
    // below rely on that.
    if (options.outDir.empty() == options.video.empty()) {
        error = "give one of --out DIR or --video FILE.mp4";
        return false;
    }
    if (hasFrom != hasTo) {
        error = "--from and --to go together";
        return false;
    }
    // hasFrom and hasTo are equal by now, so one stands for both. --from 5 --to 5 is allowed: a
    // range of a single time.
    options.hasRange = hasFrom;
    if (options.hasRange && options.from > options.to) {
        error = "--from is after --to";
        return false;
    }
    if (options.hasRange && !options.at.empty()) {
        error = "give --at or --from/--to, not both";
        return false;
    }
    if (!options.video.empty()) {
        if (!options.at.empty()) {
            error = "--at writes PNG frames; use --from/--to with --video";
            return false;
        }
        options.toEnd = !options.hasRange;
        if (!options.replayGiven) {
            options.replay = ReplayMode::Full;
        }
    } else if (options.at.empty() && !options.hasRange && !options.loadingScreen) {
        error = "give --at or --from/--to";
        return false;
    }
    // An empty outDir here means that --video was given, so this refuses the loading screen beside
    // a video.
    if (options.loadingScreen && options.outDir.empty()) {
        error = "--loading-screen writes into --out DIR";
        return false;
    }
    return true;
}

// Changes options in place and keeps the number of times: with 241 s of music, --at 250,300
// becomes 241 twice, with two warnings. A range wholly past the end shrinks to that one time, so
// from never ends up after to.
std::vector<std::string> clampTimesToMusic(CaptureOptions& options, double musicSeconds) {
    std::vector<std::string> warnings;
    const auto clamp = [&](const char* option, double& seconds) {
        // A length of 0 or less leaves the times as they are.
        if (musicSeconds > 0.0 && seconds > musicSeconds) {
            char text[160];
            std::snprintf(text, sizeof text,
                          "%s %g is past the end of the music (%.3f s); %.3f s is used", option,
                          seconds, musicSeconds, musicSeconds);
            warnings.push_back(text);
            seconds = musicSeconds;
        }
    };
    for (double& seconds : options.at) {
        clamp("--at", seconds);
    }
    if (options.hasRange) {
        clamp("--from", options.from);
        clamp("--to", options.to);
    }
    return warnings;
}

// Adding fps repeatedly keeps the rate a whole multiple of it, so output frames fall on simulated
// steps: 30 gives 60, 2 gives 32, 60 stays. fps must be at least 1, as parseCaptureOptions
// ensures; with 0 the loop would not end.
int simulationRate(int fps) {
    int rate = fps;
    while (rate < 31) {
        rate += fps;
    }
    return rate;
}

// The width of 7 counts the point and the decimals, leaving three zero-padded digits in front, so
// names sort by time below 1000 s; 1234.5 gives t1234.500.png.
std::string frameFileName(double seconds) {
    char name[64];
    std::snprintf(name, sizeof name, "t%07.3f.png", seconds);
    return name;
}
