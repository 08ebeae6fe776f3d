/*
 * Files one sample per drawn frame under its scene and condenses the samples into lines on
 * request. lines() runs summarise() over each scene that has samples and then over all of them
 * together; text() and json() both format what it returns. Nothing is cached, so samples, fill
 * rate and memory figures may arrive in any order as long as they are in before the report is
 * asked for. hasWork_ decides for the whole report whether the work figures are printed.
 */
#include "tools/capture/TimedemoReport.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

// Takes its values by copy because it sorts them. An even count averages the middle two: 1, 2, 3,
// 10 give 2.5.
double medianOf(std::vector<double> values) {
    if (values.empty()) {
        return 0.0;
    }
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2.0;
}

} // namespace

void TimedemoReport::add(int scene, double at, double seconds) {
    // The scene number indexes scenes_ directly, and slot 0 stays empty because 0 marks the whole
    // show. A frame outside 1 to 12 is dropped, so the show's line lacks it too.
    if (scene >= 1 && scene <= 12) {
        // The work is stored as zeros, which count in the medians if other frames are added with
        // their work.
        scenes_[scene].push_back({at, seconds, FrameWork{}});
    }
}

void TimedemoReport::add(int scene, double at, double seconds, const FrameWork& work) {
    if (scene >= 1 && scene <= 12) {
        scenes_[scene].push_back({at, seconds, work});
        hasWork_ = true;
    }
}

void TimedemoReport::setFillRate(double fragmentsPerSecond) {
    fillRate_ = fragmentsPerSecond;
}

void TimedemoReport::setMemory(double peakRssMb, double bareContextRssMb) {
    peakRssMb_ = peakRssMb;
    bareContextRssMb_ = bareContextRssMb;
}

TimedemoLine TimedemoReport::summarise(int scene, std::vector<Sample> samples) const {
    TimedemoLine line;
    line.scene = scene;
    line.frames = samples.size();
    // Reached by the show's line when no frame was added; max_element would then give no sample to
    // read.
    if (samples.empty()) {
        return line;
    }
    // Among equally slow frames this finds the first, so worstAt is the one added earliest.
    const auto worst =
        std::max_element(samples.begin(), samples.end(),
                         [](const Sample& a, const Sample& b) { return a.seconds < b.seconds; });
    line.worstMs = worst->seconds * 1000.0;
    line.worstAt = worst->at;
    std::vector<double> times;
    std::vector<double> fragments;
    std::vector<double> vertices;
    std::vector<double> drawCalls;
    std::vector<double> stateChanges;
    times.reserve(samples.size());
    // Each figure gets its own list because each median is taken separately; the four in line.work
    // can come from different frames.
    for (const Sample& sample : samples) {
        times.push_back(sample.seconds);
        fragments.push_back(sample.work.fragments);
        vertices.push_back(sample.work.vertices);
        drawCalls.push_back(sample.work.drawCalls);
        stateChanges.push_back(sample.work.stateChanges);
    }
    // The rank lookup at the end needs this order; medianOf sorts only its own copy.
    std::sort(times.begin(), times.end());
    const std::size_t n = times.size();
    const double median = medianOf(times);
    line.medianFps = median > 0.0 ? 1.0 / median : 0.0;
    line.work = {medianOf(fragments), medianOf(vertices), medianOf(drawCalls),
                 medianOf(stateChanges)};
    if (fillRate_ > 0.0) {
        // 2,000,000 fragments at 1e9 per second make a floor of 2 ms, and a median frame of 5 ms
        // then has the ratio 2.5. Without fragments the floor is 0 and the ratio stays 0 instead
        // of dividing by it.
        line.floorMs = line.work.fragments / fillRate_ * 1000.0;
        line.floorRatio = line.floorMs > 0.0 ? median * 1000.0 / line.floorMs : 0.0;
    }
    // Nearest rank: the smallest time that at least 95 % of the frames do not exceed.
    const std::size_t rank = static_cast<std::size_t>(std::ceil(0.95 * static_cast<double>(n)));
    // For 30 frames the rank is ceil(28.5) = 29, which is index 28 of the sorted times.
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
    // The show is worked out from the pooled samples, since medians and percentiles of scenes
    // cannot be combined into its own. The line is added even with no frames, so json() can rely
    // on a last element.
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
        if (hasWork_) {
            std::snprintf(line, sizeof line,
                          "          fragments %10.0f  vertices %8.0f  draws %6.0f  state %6.0f  "
                          "floor %7.2f ms  x%.2f\n",
                          each.work.fragments, each.work.vertices, each.work.drawCalls,
                          each.work.stateChanges, each.floorMs, each.floorRatio);
            out += line;
        }
    }
    if (hasWork_) {
        std::snprintf(line, sizeof line,
                      "fill rate %.1f M fragments/s  peak RSS %.1f MiB  bare context %.1f MiB\n",
                      fillRate_ / 1e6, peakRssMb_, bareContextRssMb_);
        out += line;
    }
    return out;
}

std::string TimedemoReport::json() const {
    const std::vector<TimedemoLine> all = lines();
    // Scenes and show share these keys. The braces are left to the caller, so a scene can put its
    // number in front.
    auto fields = [this](const TimedemoLine& each) {
        char text[400];
        std::snprintf(text, sizeof text,
                      "\"frames\": %zu, \"median_fps\": %.2f, \"p95_ms\": %.3f, \"worst_ms\": "
                      "%.3f, \"worst_at\": %.3f",
                      each.frames, each.medianFps, each.p95Ms, each.worstMs, each.worstAt);
        std::string out = text;
        if (hasWork_) {
            std::snprintf(text, sizeof text,
                          ", \"fragments\": %.0f, \"vertices\": %.0f, \"draw_calls\": %.0f, "
                          "\"state_changes\": %.0f, \"floor_ms\": %.3f, \"floor_ratio\": %.2f",
                          each.work.fragments, each.work.vertices, each.work.drawCalls,
                          each.work.stateChanges, each.floorMs, each.floorRatio);
            out += text;
        }
        return out;
    };
    std::string out = "{\"scenes\": [";
    // Stops before the last line, which is the show's. With lines for scenes 1 and 4 and the show,
    // it writes indexes 0 and 1.
    for (std::size_t i = 0; i + 1 < all.size(); ++i) {
        out += (i == 0 ? "" : ", ");
        out += "{\"scene\": " + std::to_string(all[i].scene) + ", " + fields(all[i]) + "}";
    }
    out += "], \"show\": {" + fields(all.back()) + "}";
    // The run-wide figures follow the show object at the top level, so the outer brace is closed
    // only after them.
    if (hasWork_) {
        char text[200];
        std::snprintf(text, sizeof text,
                      ", \"fill_rate_mps\": %.1f, \"peak_rss_mb\": %.1f, \"bare_context_rss_mb\": "
                      "%.1f",
                      fillRate_ / 1e6, peakRssMb_, bareContextRssMb_);
        out += text;
    }
    out += "}\n";
    return out;
}
