#include "tools/capture/CaptureOptions.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

const char* const kCaptureUsage =
    "usage: velorin-capture [common] --out DIR (--at T1,T2,... | --from A --to B)\n"
    "                       [--loading-screen]\n"
    "       velorin-capture [common] --out DIR --loading-screen\n"
    "       velorin-capture [common] --video FILE.mp4 [--from A --to B]\n"
    "common: [--size WxH] [--fps N] [--replay full|scene] [--seed N] [--scenes N,M,...]\n"
    "--video without --from/--to renders the whole show.\n";

namespace {

bool parseDouble(const std::string& text, double& value) {
    if (text.empty()) {
        return false;
    }
    errno = 0;
    char* end = nullptr;
    value = std::strtod(text.c_str(), &end);
    return errno == 0 && end != nullptr && *end == '\0' && std::isfinite(value);
}

bool parseInt(const std::string& text, long& value) {
    if (text.empty()) {
        return false;
    }
    errno = 0;
    char* end = nullptr;
    value = std::strtol(text.c_str(), &end, 10);
    return errno == 0 && end != nullptr && *end == '\0';
}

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

bool parseTimes(const std::string& text, std::vector<double>& times) {
    std::size_t start = 0;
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

bool parseCaptureOptions(int argc, const char* const* argv, CaptureOptions& options,
                         std::string& error) {
    bool hasFrom = false;
    bool hasTo = false;
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        if (option == "--help" || option == "-h") {
            options.help = true;
            return true;
        }
        if (option == "--loading-screen") {
            options.loadingScreen = true;
            continue;
        }
        if (i + 1 >= argc) {
            error = option.rfind("--", 0) == 0 ? "missing value for " + option
                                               : "unexpected argument '" + option + "'";
            return false;
        }
        const std::string value = argv[++i];
        if (option == "--size") {
            if (!parseSize(value, options.width, options.height)) {
                error = "bad --size '" + value + "' (WxH, 16 to 8192 each)";
                return false;
            }
        } else if (option == "--at") {
            if (!parseTimes(value, options.at)) {
                error = "bad --at '" + value + "' (comma-separated seconds, 0 or more)";
                return false;
            }
        } else if (option == "--from" || option == "--to") {
            double seconds = 0.0;
            if (!parseDouble(value, seconds) || seconds < 0.0 || seconds > 86400.0) {
                error = "bad " + option + " '" + value + "' (seconds, 0 or more)";
                return false;
            }
            (option == "--from" ? options.from : options.to) = seconds;
            (option == "--from" ? hasFrom : hasTo) = true;
        } else if (option == "--fps") {
            long fps = 0;
            if (!parseInt(value, fps) || fps < 1 || fps > 240) {
                error = "bad --fps '" + value + "' (1 to 240)";
                return false;
            }
            options.fps = static_cast<int>(fps);
        } else if (option == "--out") {
            options.outDir = value;
        } else if (option == "--video") {
            options.video = value;
        } else if (option == "--replay") {
            if (value == "full") {
                options.replay = ReplayMode::Full;
            } else if (value == "scene") {
                options.replay = ReplayMode::Scene;
            } else {
                error = "bad --replay '" + value + "' (full or scene)";
                return false;
            }
            options.replayGiven = true;
        } else if (option == "--scenes") {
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
        } else if (option == "--seed") {
            long seed = 0;
            if (!parseInt(value, seed) || seed < 0 || seed > 0xFFFFFFFFL) {
                error = "bad --seed '" + value + "'";
                return false;
            }
            options.seed = static_cast<unsigned>(seed);
        } else {
            error = "unknown option '" + option + "'";
            return false;
        }
    }
    if (options.outDir.empty() == options.video.empty()) {
        error = "give one of --out DIR or --video FILE.mp4";
        return false;
    }
    if (hasFrom != hasTo) {
        error = "--from and --to go together";
        return false;
    }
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
    if (options.loadingScreen && options.outDir.empty()) {
        error = "--loading-screen writes into --out DIR";
        return false;
    }
    return true;
}

bool timesWithinMusic(const CaptureOptions& options, double musicSeconds, std::string& error) {
    const auto pastTheEnd = [&](const char* option, double seconds) {
        char text[160];
        std::snprintf(text, sizeof text, "%s %g is past the end of the music (%.3f s)", option,
                      seconds, musicSeconds);
        error = text;
        return false;
    };
    for (double seconds : options.at) {
        if (seconds > musicSeconds) {
            return pastTheEnd("--at", seconds);
        }
    }
    if (options.hasRange && options.from > musicSeconds) {
        return pastTheEnd("--from", options.from);
    }
    if (options.hasRange && options.to > musicSeconds) {
        return pastTheEnd("--to", options.to);
    }
    return true;
}

int simulationRate(int fps) {
    int rate = fps;
    while (rate < 31) {
        rate += fps;
    }
    return rate;
}

std::string frameFileName(double seconds) {
    char name[64];
    std::snprintf(name, sizeof name, "t%07.3f.png", seconds);
    return name;
}
