// "AudioPort.dll" loaded and unloaded the way the sound host does it, on SDL's real ALSA
// driver with an ALSA configuration of the test's own: one with no device at all, one whose
// default device is ALSA's null device. Unloading must not block whatever state the layer is
// in: devices listed only, a device still open (its interface never deleted), a device opened
// and freed again; nor may the end of the process that follows. Each case runs in a child
// process that an alarm ends if it hangs.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>

#include "common/SoundInterface.h"
#include "platform/win32/Win32Testing.h"
#include "tests/support/ScratchDir.h"

namespace {

namespace fs = std::filesystem;

constexpr unsigned kChildSeconds = 20;

// Exit codes of the child, so a failure says which step went wrong.
constexpr int kUnloaded = 0;
constexpr int kNoModule = 10;
constexpr int kNoInterface = 11;
constexpr int kInitFailed = 12;
constexpr int kFreeFailed = 13;

enum class Config { NoDevice, NullDevice };
enum class State { Listed, LeftOpen, Freed };

struct UnloadCase {
    const char* name;
    Config config;
    State state;
    bool devicesExpected; // EnumerateDevices finds a usable device
};

// The interface a case leaves undeleted.
SoundInterface* leftOpenSound = nullptr;

// The case's ALSA configuration, in the test's scratch folder: ALSA reads only this file, so
// nothing of the machine's own configuration (a sound server's plug-in) takes part.
fs::path writeConfig(const ScratchDir& folder, Config config) {
    const fs::path file = folder.path() / (config == Config::NoDevice ? "empty.conf" : "null.conf");
    std::ofstream out(file);
    if (config == Config::NullDevice) {
        out << "pcm.!default { type null }\n";
    }
    // A device no one lists, whose hint ALSA computes with a configuration function, as ALSA's
    // own configuration computes most of its values: evaluating one loads a library, which
    // SDL's device-watching thread does once more while SDL audio stops.
    out << "pcm.unlisted {\n"
           "    type null\n"
           "    hint { show { @func getenv vars [ VELORIN_UNSET_VARIABLE ] default \"off\" } }\n"
           "}\n";
    return file;
}

// Runs in the child: load, drive into the case's state, unload. Returns the exit code.
int loadDriveAndUnload(const UnloadCase& c) {
    Win32SetProgramDirectory(VELORIN_BIN_DIR);
    HMODULE module = LoadLibraryA("AudioPort.dll");
    if (module == nullptr) {
        return kNoModule;
    }
    auto create = reinterpret_cast<CreateSoundInterfaceFunction>(
        GetProcAddress(module, "CreateSoundInterface"));
    SoundInterface* sound = create != nullptr ? create(0) : nullptr;
    if (sound == nullptr) {
        return kNoInterface;
    }
    const bool usable = sound->EnumerateDevices();
    if (usable != c.devicesExpected) {
        return kInitFailed;
    }
    if (c.state != State::Listed) {
        sound->SetDevice(0);
        sound->SetFrequency(44100);
        if (!sound->Init(nullptr, !usable)) {
            return kInitFailed;
        }
    }
    if (c.state == State::Freed) {
        if (!sound->Shutdown()) {
            return kFreeFailed;
        }
        delete sound;
    } else if (c.state == State::Listed) {
        delete sound;
    }
    // State::LeftOpen: the interface is never deleted, so the module goes with a device open
    // (kept reachable, so a leak checker does not count it).
    leftOpenSound = c.state == State::LeftOpen ? sound : nullptr;
    FreeLibrary(module);
    return kUnloaded;
}

// The case's name in test output, instead of its bytes.
void PrintTo(const UnloadCase& c, std::ostream* out) {
    *out << c.name;
}

class AudioPortUnloadTest : public ::testing::TestWithParam<UnloadCase> {};

TEST_P(AudioPortUnloadTest, UnloadingTheModuleDoesNotBlock) {
    const UnloadCase& c = GetParam();
    const ScratchDir folder("audioport_unload");
    const fs::path config = writeConfig(folder, c.config);
    std::fflush(nullptr);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        alarm(kChildSeconds); // a blocked unload ends with SIGALRM
        setenv("SDL_AUDIODRIVER", "alsa", 1);
        setenv("ALSA_CONFIG_PATH", config.c_str(), 1);
        // exit, not _exit: the module's static objects may outlive FreeLibrary and go with the
        // process, as they do when the program ends.
        std::exit(loadDriveAndUnload(c));
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_FALSE(WIFSIGNALED(status) && WTERMSIG(status) == SIGALRM)
        << "unloading blocked for " << kChildSeconds << " s";
    ASSERT_TRUE(WIFEXITED(status)) << "the child died of signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), kUnloaded);
}

INSTANTIATE_TEST_SUITE_P(
    AlsaConfigurations, AudioPortUnloadTest,
    ::testing::Values(UnloadCase{"NoDeviceListedOnly", Config::NoDevice, State::Listed, false},
                      UnloadCase{"NoDeviceNoSoundFreed", Config::NoDevice, State::Freed, false},
                      UnloadCase{"NullDeviceListedOnly", Config::NullDevice, State::Listed, true},
                      UnloadCase{"NullDeviceLeftOpen", Config::NullDevice, State::LeftOpen, true},
                      UnloadCase{"NullDeviceFreed", Config::NullDevice, State::Freed, true}),
    [](const ::testing::TestParamInfo<UnloadCase>& param) { return param.param.name; });

} // namespace
