/*
 * Collects frame times by scene and reduces them to figures on request. add only stores samples;
 * lines runs summarise on each scene that has some, then on all samples pooled, so the show's
 * median is taken over frames and not over scene medians. text and json both format what lines
 * returns, and json relies on the show being the last entry.
 */
#include "tools/capture/TimedemoReport.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

void TimedemoReport::add(int scene, double at, double seconds) {
    // A frame outside the twelve scenes is dropped, so it is missing from the show's totals as
    // well; slot 0 of scenes_ stays empty.
    if (scene >= 1 && scene <= 12) {
        scenes_[scene].push_back({at, seconds});
    }
}

TimedemoLine TimedemoReport::summarise(int scene, std::vector<Sample> samples) {
    TimedemoLine line;
    line.scene = scene;
    line.frames = samples.size();
    // Without samples the line keeps its zeros; past this point the worst iterator and the indexes
    // into times are valid.
    if (samples.empty()) {
        return line;
    }
    // Among equally slow frames max_element gives the first, so worstAt names the one added
    // earliest.
    const auto worst =
        std::max_element(samples.begin(), samples.end(),
                         [](const Sample& a, const Sample& b) { return a.seconds < b.seconds; });
    line.worstMs = worst->seconds * 1000.0;
    line.worstAt = worst->at;
    std::vector<double> times;
    times.reserve(samples.size());
    for (const Sample& sample : samples) {
        times.push_back(sample.seconds);
    }
    std::sort(times.begin(), times.end());
    const std::size_t n = times.size();
    // Four frames of 10, 12, 14 and 40 ms have a median of (12 + 14) / 2 = 13 ms, about 76.9 fps;
    // the one slow frame hardly matters.
    const double median = n % 2 == 1 ? times[n / 2] : (times[n / 2 - 1] + times[n / 2]) / 2.0;
    line.medianFps = median > 0.0 ? 1.0 / median : 0.0;
    // Nearest rank: the smallest time that at least 95 % of the frames do not exceed.
    const std::size_t rank = static_cast<std::size_t>(std::ceil(0.95 * static_cast<double>(n)));
    // Ranks count from 1 and indexes from 0: ten frames give rank ceil(9.5) = 10, index 9, the
    // slowest frame.
    line.p95Ms = times[std::max<std::size_t>(rank, 1) - 1] * 1000.0;
    return line;
}

std::vector<TimedemoLine> TimedemoReport::lines() const {
    std::vector<TimedemoLine> result;
    std::vector<Sample> all;
    for (int scene = 1; scene <= 12; ++scene) {
        if (!scenes_[scene].empty()) {
            result.push_back(summarise(scene, scenes_[scene]));
            all.insert(all.end(), scenes_[scene].begin(), scenes_[scene].end());
        }
    }
    // Added even when no scene had frames, so the result is never empty and json can take its last
    // element.
    result.push_back(summarise(0, all));
    return result;
}

std::string TimedemoReport::text() const {
    std::string out;
    char line[160];
    for (const TimedemoLine& each : lines()) {
        char name[16];
        if (each.scene == 0) {
            std::snprintf(name, sizeof name, "show    ");
        } else {
            std::snprintf(name, sizeof name, "scene %2d", each.scene);
        }
        std::snprintf(line, sizeof line,
                      "%s  frames %6zu  median %7.1f fps  p95 %7.2f ms  worst %7.2f ms at "
                      "%8.3f s\n",
                      name, each.frames, each.medianFps, each.p95Ms, each.worstMs, each.worstAt);
        out += line;
    }
    return out;
}

std::string TimedemoReport::json() const {
    const std::vector<TimedemoLine> all = lines();
    auto fields = [](const TimedemoLine& each) {
        char text[200];
        std::snprintf(text, sizeof text,
                      "\"frames\": %zu, \"median_fps\": %.2f, \"p95_ms\": %.3f, \"worst_ms\": "
                      "%.3f, \"worst_at\": %.3f",
                      each.frames, each.medianFps, each.p95Ms, each.worstMs, each.worstAt);
        return std::string(text);
    };
    std::string out = "{\"scenes\": [";
    for (std::size_t i = 0; i + 1 < all.size(); ++i) {
        out += (i == 0 ? "" : ", ");
        out += "{\"scene\": " + std::to_string(all[i].scene) + ", " + fields(all[i]) + "}";
    }
    out += "], \"show\": {" + fields(all.back()) + "}}\n";
    return out;
}
