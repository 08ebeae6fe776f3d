// The setup dialog on the Win32 layer's null backend with a scripted user: the four shell
// objects exist, message boxes are recorded, the display modes and the stand-in modules are
// the test's, and a snapshot of every control is taken when the user first sees the dialog.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "common/Log.h"
#include "modules/TestDialogModules.h"
#include "platform/win32/Win32DialogTesting.h"
#include "platform/win32/Win32Testing.h"
#include "shell/DialogResource.h"
#include "shell/MainWindow.h"
#include "shell/RendererHost.h"
#include "shell/SetupDialog.h"
#include "shell/SoundHost.h"

class SetupDialogFixture : public ::testing::Test {
protected:
    using Control = Win32DialogModel::Control;
    using User = std::function<void(Win32DialogModel& dialog)>;

    void SetUp() override {
        Win32SelectBackend(Win32Backend::Null);
        Win32ClearFailures();
        Win32SetMessageBoxRecorder(
            [this](const std::string& text, const std::string&) { boxes_.push_back(text); });
        programDirectory_ = Win32ProgramDirectory();
        Win32SetNullDisplayModes({{640, 480, 32, 60}});
        useModules("full");
        setDevices(true, {"Test Device"}, {true});
    }

    void TearDown() override {
        Win32SetDialogScript({});
        Win32SetMessageBoxRecorder({});
        Win32SetNullDisplayModes({});
        Win32SetProgramDirectory(programDirectory_);
        if (soundModule_ != nullptr) {
            FreeLibrary(soundModule_);
        }
    }

    // Stand-in modules of one case folder: "full" (renderer and sound), "renderer_only" (a
    // damaged sound module), "no_renderer" (a damaged renderer module). A missing file would
    // not do: the loader's own search finds the real modules beside the layer.
    static void useModules(const std::string& caseName) {
        Win32SetProgramDirectory(std::string(VELORIN_DIALOG_MODULE_DIR) + "/" + caseName);
    }

    // The devices the stand-in sound module of "full" reports.
    void setDevices(bool enumerateResult, const std::vector<std::string>& names,
                    const std::vector<bool>& available) {
        loadSoundModule();
        std::vector<const char*> texts;
        for (const std::string& name : names) {
            texts.push_back(name.c_str());
        }
        std::unique_ptr<bool[]> flags(new bool[available.size() + 1]);
        for (std::size_t i = 0; i < available.size(); ++i) {
            flags[i] = available[i];
        }
        const TestSoundDevices devices{enumerateResult, static_cast<uint32_t>(names.size()),
                                       texts.data(), flags.get()};
        auto set = reinterpret_cast<TestSetSoundDevicesFunction>(
            GetProcAddress(soundModule_, "TestSetSoundDevices"));
        ASSERT_NE(set, nullptr);
        set(&devices);
    }

    const TestSoundCalls& soundCalls() {
        loadSoundModule();
        auto get = reinterpret_cast<TestSoundCallsFunction>(
            GetProcAddress(soundModule_, "TestGetSoundCalls"));
        return *get();
    }

    // Runs the dialog; the user acts once the dialog is filled (never when it ended while
    // filling). Returns the dialog's result.
    INT_PTR run(const User& user) {
        userCalled_ = false;
        Win32SetDialogScript([this, user](Win32DialogModel& dialog) {
            userCalled_ = true;
            seen_.clear();
            for (const Control& control : dialog.controls()) {
                if (control.source.id != IDC_STATIC) {
                    seen_[control.source.id] = control;
                }
            }
            user(dialog);
        });
        return RunSetupDialog();
    }

    // The user presses Enter straight away.
    INT_PTR runAndAccept() {
        return run([](Win32DialogModel& dialog) { EXPECT_TRUE(dialog.pressEnter()); });
    }

    const Control& seen(int id) {
        EXPECT_EQ(seen_.count(id), 1u) << id;
        return seen_[id];
    }

    // Whether the four sound option lists are enabled, as first seen.
    std::vector<bool> soundListsEnabled() {
        return {seen(kChannelsList).enabled, seen(kSampleWidthList).enabled,
                seen(kFrequencyList).enabled, seen(kSoundDeviceList).enabled};
    }

    Log log_{"CVDebug.log"};
    MainWindow mainWindow_;
    RendererHost rendererHost_;
    SoundHost soundHost_;
    std::vector<std::string> boxes_;
    std::map<int, Control> seen_;
    bool userCalled_ = false;

private:
    void loadSoundModule() {
        if (soundModule_ == nullptr) {
            soundModule_ = LoadLibraryA(
                (std::string(VELORIN_DIALOG_MODULE_DIR) + "/full/AudioPort.dll").c_str());
            ASSERT_NE(soundModule_, nullptr);
        }
    }

    std::string programDirectory_;
    HMODULE soundModule_ = nullptr;
};
