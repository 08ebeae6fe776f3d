// The show's clock on real sound outputs, end to end on an X display of its own: the program
// runs from a folder of the test's own whose "data2.zpk" carries a short music track (the
// rest of the show as built), so a whole show takes seconds. On SDL's ALSA driver with ALSA's
// null device (which takes samples as fast as they come), on a private PulseAudio server with
// a null sink that is stopped in the middle of the show, and without sound, the show lasts
// the music's length and ends by itself with exit code 0; a killed show leaves nothing in its
// temporary folder. Timing tests run alone (RUN_SERIAL).
//
// Show start is seen on the window: the loading screen stands still for seconds, the show's
// first scene changes from frame to frame, so the first change after a still picture that is
// followed by further changes is the start of the show; the last change is its end. The
// show's length is the music's time against the wall clock.

#include <gtest/gtest.h>
#include <sndfile.h>

#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "ProgramOnDisplayTest.h"
#include "tests/sound/SoundTestFiles.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr auto kStartTimeout = std::chrono::seconds(90);
constexpr auto kPoll = std::chrono::milliseconds(20);
// A still picture followed by a change is the show's start when another change follows
// within this time (the loading screen stands still for far longer).
constexpr auto kMovingWithin = std::chrono::milliseconds(300);
// How far the show's length may be from the music's.
constexpr double kTolerance = 0.5;
// The show is still running this long after its start; a signal then ends it within
// kQuickExit.
constexpr auto kStillRunningAfter = std::chrono::seconds(5);
constexpr auto kQuickExit = std::chrono::seconds(1);
// The sound threads may use at most this share of one processor core during the show (a
// thread that spins on a device taking samples instantly uses all of it).
constexpr double kMaxSoundThreadShare = 0.25;

const char* const kLostLine = "the sound output was lost";

double SecondsBetween(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double>(to - from).count();
}

std::vector<unsigned char> ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

uint32_t ReadLittle(const std::vector<unsigned char>& bytes, size_t at, int count) {
    uint32_t value = 0;
    for (int i = count - 1; i >= 0; --i) {
        value = value << 8 | bytes[at + static_cast<size_t>(i)];
    }
    return value;
}

void WriteLittle(std::vector<unsigned char>& out, uint32_t value, int count) {
    for (int i = 0; i < count; ++i) {
        out.push_back(static_cast<unsigned char>(value >> (8 * i)));
    }
}

// The pack at source with entry id's data replaced (magic, then id, size and data per entry).
bool WritePackWithEntry(const fs::path& source, const fs::path& target, uint16_t id,
                        const std::vector<unsigned char>& data) {
    const std::vector<unsigned char> pack = ReadBytes(source);
    constexpr size_t kMagic = 6;
    if (pack.size() < kMagic) {
        return false;
    }
    std::vector<unsigned char> out(pack.begin(), pack.begin() + kMagic);
    bool replaced = false;
    for (size_t at = kMagic; at + 6 <= pack.size();) {
        const uint32_t entryId = ReadLittle(pack, at, 2);
        const uint32_t size = ReadLittle(pack, at + 2, 4);
        if (at + 6 + size > pack.size()) {
            return false;
        }
        const bool ours = entryId == id && !replaced;
        WriteLittle(out, entryId, 2);
        WriteLittle(out, ours ? static_cast<uint32_t>(data.size()) : size, 4);
        if (ours) {
            out.insert(out.end(), data.begin(), data.end());
            replaced = true;
        } else {
            out.insert(out.end(), pack.begin() + static_cast<std::ptrdiff_t>(at + 6),
                       pack.begin() + static_cast<std::ptrdiff_t>(at + 6 + size));
        }
        at += 6 + size;
    }
    std::ofstream(target, std::ios::binary)
        .write(reinterpret_cast<const char*>(out.data()), static_cast<std::streamsize>(out.size()));
    return replaced;
}

// CPU time (user + system, in seconds) of the process's threads whose names start with one
// of the prefixes.
double ThreadCpuSeconds(pid_t pid, const std::vector<std::string>& prefixes) {
    double ticks = 0.0;
    const fs::path tasks = fs::path("/proc") / std::to_string(pid) / "task";
    std::error_code error;
    for (const fs::directory_entry& task : fs::directory_iterator(tasks, error)) {
        std::string name;
        std::getline(std::ifstream(task.path() / "comm"), name);
        bool wanted = false;
        for (const std::string& prefix : prefixes) {
            wanted = wanted || name.rfind(prefix, 0) == 0;
        }
        if (!wanted) {
            continue;
        }
        std::string stat;
        std::getline(std::ifstream(task.path() / "stat"), stat);
        const size_t close = stat.rfind(')');
        if (close == std::string::npos) {
            continue;
        }
        std::istringstream fields(stat.substr(close + 2));
        std::string field;
        // Fields after the name: state is the first (3rd of the line); utime and stime are
        // the 14th and 15th of the line.
        for (int index = 3; index <= 15 && fields >> field; ++index) {
            if (index == 14 || index == 15) {
                ticks += std::stod(field);
            }
        }
    }
    return ticks / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// A PulseAudio server of the test's own with a null sink, its socket, runtime and state in a
// folder of the test's own, reachable only through that socket. Stopped by its pid when the
// object goes (its whole process group is killed if it does not stop).
class PulseServer {
public:
    static constexpr const char* kProgram = "/usr/bin/pulseaudio";

    explicit PulseServer(fs::path folder) : folder_(std::move(folder)) {
        fs::remove_all(folder_);
        fs::create_directories(folder_ / "runtime");
        fs::create_directories(folder_ / "state");
        std::ofstream(folder_ / "client.conf") << "autospawn = no\n";
        const std::string home = folder_.string();
        ok_ = process_.start(
            home, kProgram,
            {
                {"HOME", home},
                {"XDG_RUNTIME_DIR", (folder_ / "runtime").string()},
                {"PULSE_RUNTIME_PATH", (folder_ / "runtime").string()},
                {"PULSE_STATE_PATH", (folder_ / "state").string()},
            },
            (folder_ / "server.log").string(),
            {"--daemonize=no", "-n", "--exit-idle-time=-1", "--load=module-null-sink",
             "--load=module-native-protocol-unix auth-anonymous=1 socket=" + socket().string()});
        const auto deadline = Clock::now() + std::chrono::seconds(20);
        while (ok_ && !fs::exists(socket()) && Clock::now() < deadline && process_.running()) {
            std::this_thread::sleep_for(kPoll);
        }
        ok_ = ok_ && fs::exists(socket()) && process_.running();
    }
    ~PulseServer() {
        stop();
        fs::remove_all(folder_);
    }
    PulseServer(const PulseServer&) = delete;
    PulseServer& operator=(const PulseServer&) = delete;

    bool ok() const { return ok_; }
    std::string log() const { return process_.output(); }
    fs::path socket() const { return folder_ / "native"; }

    // SIGTERM to the server, SIGKILL to its group if it has not ended within 5 s.
    void stop() {
        if (process_.signal(SIGTERM)) {
            process_.waitForExit(std::chrono::seconds(5));
        }
        process_.kill();
    }

    // What a client needs to reach this server and no other.
    ProgramProcess::Environment clientEnvironment() const {
        return {{"SDL_AUDIODRIVER", "pulseaudio"},
                {"PULSE_SERVER", "unix:" + socket().string()},
                {"PULSE_CLIENTCONFIG", (folder_ / "client.conf").string()},
                {"PULSE_RUNTIME_PATH", (folder_ / "runtime").string()}};
    }

private:
    fs::path folder_;
    ProgramProcess process_;
    bool ok_ = false;
};

class VelorinClockTest : public ProgramOnDisplayTest {
protected:
    VelorinClockTest() : ProgramOnDisplayTest("velorin_clock_") {}

    void TearDown() override {
        program_.kill();
        for (const fs::path& path : extras_) {
            fs::remove_all(path);
        }
        ProgramOnDisplayTest::TearDown();
    }

    // A folder beside the temporary one (removed at the end) holding a copy of the program,
    // its modules, layer library and "data.zpk", and a "data2.zpk" whose music (entry 1) is a
    // tone of that many seconds.
    fs::path showFolderWithMusicOf(double seconds) {
        const fs::path folder = tempDir_.string() + ".show";
        extras_.push_back(folder);
        fs::remove_all(folder);
        fs::create_directories(folder);
        const fs::path bin = VELORIN_BIN_DIR;
        fs::copy_file(bin / "velorin", folder / "velorin");
        for (const char* name :
             {"GLPort.dll", "AudioPort.dll", "libcorvane_win32.so", "data.zpk"}) {
            fs::create_symlink(bin / name, folder / name);
        }
        const int frames = static_cast<int>(seconds * 44100.0);
        const std::string music = WriteToneFile(
            "clock_music.ogg", {SF_FORMAT_OGG | SF_FORMAT_VORBIS, 44100, 2, frames, 440.0, 0.3});
        EXPECT_FALSE(music.empty());
        const std::vector<unsigned char> bytes = ReadBytes(music);
        fs::remove(music);
        EXPECT_TRUE(WritePackWithEntry(bin / "data2.zpk", folder / "data2.zpk", 1, bytes));
        return folder;
    }

    // The environment of SDL's ALSA driver with ALSA's null device as the default one.
    ProgramProcess::Environment alsaNullDevice() {
        const fs::path file = tempDir_.string() + ".asoundrc";
        extras_.push_back(file);
        std::ofstream(file) << "pcm.!default { type null }\n";
        return {{"SDL_AUDIODRIVER", "alsa"}, {"ALSA_CONFIG_PATH", file.string()}};
    }

    // The main window ("Velorin") once it is viewable; 0 when none comes.
    unsigned long waitForWindow() {
        const auto deadline = Clock::now() + kStartTimeout;
        while (Clock::now() < deadline && program_.running()) {
            if (const unsigned long window = x_->findViewable("Velorin")) {
                return window;
            }
            std::this_thread::sleep_for(kPoll);
        }
        return 0;
    }

    // The time the show started in the window (see the top of the file); false when it did
    // not within the start timeout.
    bool waitForShowStart(unsigned long window, Clock::time_point* start) {
        const auto deadline = Clock::now() + kStartTimeout;
        std::vector<uint32_t> last;
        bool still = false;
        int width = 0;
        int height = 0;
        while (Clock::now() < deadline && program_.running()) {
            std::vector<uint32_t> now = x_->pixels(window, &width, &height);
            const Clock::time_point seen = Clock::now();
            if (!now.empty() && !last.empty() && now != last && still) {
                // A change after a still picture: the show, if the picture moves on.
                std::vector<uint32_t> next;
                while (Clock::now() < seen + kMovingWithin && program_.running()) {
                    std::this_thread::sleep_for(kPoll);
                    next = x_->pixels(window, &width, &height);
                    if (!next.empty() && next != now) {
                        *start = seen;
                        return true;
                    }
                }
                now = next.empty() ? now : next;
            }
            if (!now.empty()) {
                still = !last.empty() && now == last;
                last = std::move(now);
            }
            std::this_thread::sleep_for(kPoll);
        }
        return false;
    }

    // Waits for the program to end by itself; its exit code, and in *ended the time it was
    // seen ended (-1 and now when it had not ended before the timeout).
    int waitForEnd(std::chrono::seconds timeout, Clock::time_point* ended) {
        const auto deadline = Clock::now() + timeout;
        while (program_.running() && Clock::now() < deadline) {
            std::this_thread::sleep_for(kPoll);
        }
        *ended = Clock::now();
        return program_.waitForExit(std::chrono::milliseconds(0));
    }

    // Starts the program in folder with the options, and waits for the show to start.
    void startShow(const fs::path& folder, const ProgramProcess::Environment& environment,
                   const std::vector<std::string>& options, Clock::time_point* start) {
        program_.kill();
        ProgramOnDisplayTest::start(environment, folder.string(), "./velorin", options);
        window_ = waitForWindow();
        ASSERT_NE(window_, 0u) << "no main window; output:\n" << program_.output();
        ASSERT_TRUE(waitForShowStart(window_, start)) << "the show did not start; output:\n"
                                                      << program_.output();
    }

    // The show runs to its end by itself: exit code 0, the music's length from its start to
    // its last frame (the last change seen in the window, so the time the program takes to
    // shut down does not count).
    void expectEndAfter(double seconds, Clock::time_point start) {
        const auto deadline = Clock::now() + std::chrono::seconds(static_cast<int>(seconds) + 30);
        Clock::time_point lastFrame = start;
        std::vector<uint32_t> last;
        int width = 0;
        int height = 0;
        while (program_.running() && Clock::now() < deadline) {
            std::vector<uint32_t> now = x_->pixels(window_, &width, &height);
            if (!now.empty() && now != last) {
                lastFrame = Clock::now();
                last = std::move(now);
            }
            std::this_thread::sleep_for(kPoll);
        }
        const Clock::time_point ended = Clock::now();
        EXPECT_EQ(program_.waitForExit(std::chrono::milliseconds(0)), 0) << program_.output();
        RecordProperty("show_seconds", std::to_string(SecondsBetween(start, lastFrame)));
        RecordProperty("exit_seconds", std::to_string(SecondsBetween(start, ended)));
        EXPECT_NEAR(SecondsBetween(start, lastFrame), seconds, kTolerance)
            << "the show's length against the music's; output:\n"
            << program_.output();
    }

    static size_t countOf(const std::string& text, const std::string& part) {
        size_t count = 0;
        for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
            ++count;
        }
        return count;
    }

    std::vector<fs::path> extras_;
    unsigned long window_ = 0; // the main window of the last startShow
};

TEST_F(VelorinClockTest, AlsaNullDeviceKeepsRealTimeAndTheShowEndsWithItsMusic) {
    constexpr double kMusic = 7.0;
    const fs::path folder = showFolderWithMusicOf(kMusic);
    const ProgramProcess::Environment alsa = alsaNullDevice();
    const std::vector<std::string> options = {"--window", "--sound-device", "0"};

    Clock::time_point start;
    ASSERT_NO_FATAL_FAILURE(startShow(folder, alsa, options, &start));
    // The sound threads from one second into the show to five: paced, not spinning.
    std::this_thread::sleep_until(start + std::chrono::seconds(1));
    const std::vector<std::string> soundThreads = {"SDLAudio", "CorvaneAudio"};
    const double cpuBefore = ThreadCpuSeconds(program_.pid(), soundThreads);
    std::this_thread::sleep_until(start + kStillRunningAfter);
    ASSERT_TRUE(program_.running()) << "ended before its music; output:\n" << program_.output();
    const double share = (ThreadCpuSeconds(program_.pid(), soundThreads) - cpuBefore) /
                         SecondsBetween(start + std::chrono::seconds(1), Clock::now());
    EXPECT_LT(share, kMaxSoundThreadShare) << "the sound threads' share of one core";
    RecordProperty("sound_thread_cpu_percent", std::to_string(100.0 * share));
    expectEndAfter(kMusic, start);
    EXPECT_EQ(countOf(program_.output(), kLostLine), 0u) << program_.output();
    EXPECT_TRUE(fs::is_empty(tempDir_)) << "temporary files left in " << tempDir_;

    // Five seconds in, SIGTERM and Escape end the show at once.
    for (const bool escape : {false, true}) {
        SCOPED_TRACE(escape ? "Escape" : "SIGTERM");
        ASSERT_NO_FATAL_FAILURE(startShow(folder, alsa, options, &start));
        std::this_thread::sleep_until(start + kStillRunningAfter);
        ASSERT_TRUE(program_.running()) << program_.output();
        const Clock::time_point asked = Clock::now();
        if (escape) {
            ASSERT_TRUE(XWindows::pressKey(window_, "Escape"));
        } else {
            ASSERT_TRUE(program_.signal(SIGTERM));
        }
        Clock::time_point ended;
        EXPECT_EQ(waitForEnd(kQuickExit, &ended), 0) << program_.output();
        RecordProperty(escape ? "escape_exit_seconds" : "sigterm_exit_seconds",
                       std::to_string(SecondsBetween(asked, ended)));
        EXPECT_TRUE(fs::is_empty(tempDir_)) << "temporary files left in " << tempDir_;
    }
}

TEST_F(VelorinClockTest, PulseAudioServerStoppedMidShowTheShowGoesOnAndEndsByItself) {
    if (!fs::exists(PulseServer::kProgram)) {
        GTEST_SKIP() << "needs Debian's pulseaudio (scripts/install-deps installs it)";
    }
    constexpr double kMusic = 8.0;
    const fs::path folder = showFolderWithMusicOf(kMusic);
    // A short folder name: the server's socket path must fit a socket address.
    PulseServer server(fs::path(::testing::TempDir()) /
                       ("velorin_pulse_" + std::to_string(getpid())));
    ASSERT_TRUE(server.ok()) << server.log();

    Clock::time_point start;
    ASSERT_NO_FATAL_FAILURE(
        startShow(folder, server.clientEnvironment(), {"--window", "--sound-device", "0"}, &start));
    std::this_thread::sleep_until(start + std::chrono::seconds(3));
    ASSERT_TRUE(program_.running()) << program_.output();
    EXPECT_EQ(countOf(program_.output(), kLostLine), 0u) << "lost before the server went";
    server.stop();
    expectEndAfter(kMusic, start);
    EXPECT_EQ(countOf(program_.output(), kLostLine), 1u) << program_.output();
    EXPECT_TRUE(fs::is_empty(tempDir_)) << "temporary files left in " << tempDir_;
}

TEST_F(VelorinClockTest, NoSoundEndsTheShowWithItsMusic) {
    constexpr double kMusic = 6.0;
    const fs::path folder = showFolderWithMusicOf(kMusic);
    Clock::time_point start;
    ASSERT_NO_FATAL_FAILURE(startShow(folder, {}, {"--window", "--no-sound"}, &start));
    expectEndAfter(kMusic, start);
    EXPECT_TRUE(fs::is_empty(tempDir_)) << "temporary files left in " << tempDir_;
}

TEST_F(VelorinClockTest, KilledOrHungUpShowLeavesNothingInItsTemporaryFolder) {
    for (const int number : {SIGKILL, SIGHUP}) {
        SCOPED_TRACE(number);
        Clock::time_point start;
        ASSERT_NO_FATAL_FAILURE(startShow(VELORIN_BIN_DIR, {}, {"--window"}, &start));
        ASSERT_TRUE(program_.signal(number));
        Clock::time_point ended;
        waitForEnd(std::chrono::seconds(10), &ended);
        EXPECT_FALSE(program_.running());
        EXPECT_TRUE(fs::is_empty(tempDir_)) << "temporary files left in " << tempDir_;
    }
}

} // namespace
