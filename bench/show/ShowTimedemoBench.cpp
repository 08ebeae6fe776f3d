// The whole show's frame rate, every scene side by side at both sizes in one run: each
// benchmark runs the capture tool's timedemo (velorin-capture --timedemo --json) in a child
// process, so every size gets a fresh renderer and start-up, and reports per scene
//   sN_fps      the scene's median frames per second
//   sN_worst    its worst frame against its median frame time (the goal is 3 or less)
//   sN_floor    its median frame time against its fill floor (floor_ratio: the fragments of a
//               median frame at the fill rate of textured additive layers drawn in the run)
//   sN_frags    fragments, sN_verts vertices and sN_draws draw calls of a median frame
// and for the whole run show_fps, worst_ms, peak_rss_mb (the child's peak resident memory),
// bare_rss_mb (that of a bare GL context, which the tool measures) and fill_mps (the
// calibration's M fragments per second).
//   BM_Timedemo/640/480     the show at 640 x 480
//   BM_Timedemo/1024/768    the show at 1024 x 768
// The step is 1/15 s of music (VELORIN_BENCH_TIMEDEMO_FPS sets another); run it pinned to the
// cores to compare, for instance `LP_NUM_THREADS=2 taskset -c 0,1 build/bench/bench_timedemo`.
#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Runs the capture tool with args and returns its standard output; status and peak resident
// memory (KiB) of the child are set. Empty output when the tool could not be started.
std::string runCapture(const std::vector<std::string>& args, int& status, long& peakKib) {
    int pipeEnds[2];
    status = -1;
    peakKib = 0;
    if (pipe(pipeEnds) != 0) {
        return {};
    }
    const std::string tool = std::string(VELORIN_BIN_DIR) + "/velorin-capture";
    const pid_t child = fork();
    if (child < 0) {
        close(pipeEnds[0]);
        close(pipeEnds[1]);
        return {};
    }
    if (child == 0) {
        dup2(pipeEnds[1], STDOUT_FILENO);
        close(pipeEnds[0]);
        close(pipeEnds[1]);
        std::vector<char*> argv;
        argv.push_back(const_cast<char*>(tool.c_str()));
        for (const std::string& each : args) {
            argv.push_back(const_cast<char*>(each.c_str()));
        }
        argv.push_back(nullptr);
        execv(tool.c_str(), argv.data());
        _exit(127);
    }
    close(pipeEnds[1]);
    std::string out;
    char buffer[4096];
    for (;;) {
        const ssize_t got = read(pipeEnds[0], buffer, sizeof buffer);
        if (got <= 0) {
            break;
        }
        out.append(buffer, static_cast<std::size_t>(got));
    }
    close(pipeEnds[0]);
    struct rusage usage {};
    wait4(child, &status, 0, &usage);
    peakKib = usage.ru_maxrss;
    return out;
}

// The number after "key": in text from position from on; -1 when it is not there.
double numberAfter(const std::string& text, const std::string& key, std::size_t from) {
    const std::size_t at = text.find("\"" + key + "\": ", from);
    if (at == std::string::npos) {
        return -1.0;
    }
    return std::strtod(text.c_str() + at + key.size() + 4, nullptr);
}

void BM_Timedemo(benchmark::State& state) {
    const std::string size = std::to_string(state.range(0)) + "x" + std::to_string(state.range(1));
    const char* fps = std::getenv("VELORIN_BENCH_TIMEDEMO_FPS");
    const std::vector<std::string> args = {"--timedemo", "--json", "--size",
                                           size,         "--fps",  fps != nullptr ? fps : "15"};
    std::string report;
    int status = 0;
    long peakKib = 0;
    for (auto _ : state) {
        report = runCapture(args, status, peakKib);
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || report.empty()) {
        state.SkipWithError("velorin-capture --timedemo failed");
        return;
    }
    std::size_t at = 0;
    for (;;) {
        at = report.find("{\"scene\": ", at);
        if (at == std::string::npos) {
            break;
        }
        const int scene = static_cast<int>(numberAfter(report, "scene", at));
        const double median = numberAfter(report, "median_fps", at);
        const double worst = numberAfter(report, "worst_ms", at);
        const std::string name = "s" + std::to_string(scene);
        state.counters[name + "_fps"] = median;
        state.counters[name + "_worst"] = median > 0.0 ? worst * median / 1000.0 : 0.0;
        state.counters[name + "_floor"] = numberAfter(report, "floor_ratio", at);
        state.counters[name + "_frags"] = numberAfter(report, "fragments", at);
        state.counters[name + "_verts"] = numberAfter(report, "vertices", at);
        state.counters[name + "_draws"] = numberAfter(report, "draw_calls", at);
        ++at;
    }
    const std::size_t show = report.find("\"show\": ");
    state.counters["show_fps"] = numberAfter(report, "median_fps", show);
    state.counters["worst_ms"] = numberAfter(report, "worst_ms", show);
    state.counters["peak_rss_mb"] = static_cast<double>(peakKib) / 1024.0;
    state.counters["bare_rss_mb"] = numberAfter(report, "bare_context_rss_mb", show);
    state.counters["fill_mps"] = numberAfter(report, "fill_rate_mps", show);
}

BENCHMARK(BM_Timedemo)
    ->Args({640, 480})
    ->Args({1024, 768})
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

} // namespace
