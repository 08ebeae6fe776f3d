// The setup dialog procedure run headless with a scripted user: module failures, the display
// mode filter and its fall-back, the sound fall-backs, the "No Sound" toggle, and OK storing
// every choice by list position.
#include "SetupDialogFixture.h"

#include <cstring>

namespace {

// The tests compare whole recorded boxes with these texts, so wording, spaces and line breaks must
// match the dialog's character for character.
constexpr const char* kRendererMissingText =
    "Could not load GLPort.dll library. File do not exist or is corrupted.\n Try choosing "
    "different renderer.";
constexpr const char* kSoundMissingText =
    "Could not load AudioPort.dll library. File do not exist or is corrupted.";
constexpr const char* kNoSoundText = "No Sound Option will be choosed. \nYou can still run the "
                                     "demo, but without sound it is not recommended.";
constexpr const char* kNoFullscreenText =
    "Could not find Fullscreen Mode. Windowed mode will be used instead.";

using Strings = std::vector<std::string>;

// Each test starts from the fixture's defaults: the "full" modules, one 640x480 32 bit 60 Hz mode
// and one available "Test Device". A test replaces what it needs before run(), because the lists
// are filled inside that call.
class SetupDialogTest : public SetupDialogFixture {};

TEST_F(SetupDialogTest, MissingRendererModuleShowsItsMessageAndEndsWithZero) {
    useModules("no_renderer");
    EXPECT_EQ(runAndAccept(), 0);
    // The Enter in runAndAccept never happens: userCalled_ is set only by the script, which runs
    // once the dialog is filled. The zero therefore comes from the failed fill and not from the
    // user.
    EXPECT_FALSE(userCalled_) << "the dialog must end while it fills";
    EXPECT_EQ(boxes_, Strings{kRendererMissingText});
    EXPECT_EQ(rendererHost_.GetRenderer(), nullptr);
    EXPECT_EQ(soundHost_.GetSound(), nullptr) << "the sound part is not filled";
}

// Each rejected mode differs from the offered ones in the property its remark names, and the
// survivors 0, 3, 6 and 7 must keep the host's order, since OK maps a list position back to a host
// mode.
TEST_F(SetupDialogTest, FilterKeepsExactlyTheOfferedModesInOrder) {
    Win32SetNullDisplayModes({
        {640, 480, 32, 60},   // 0 kept
        {640, 480, 16, 60},   // 1 colour depth
        {800, 600, 32, 75},   // 2 refresh rate
        {1024, 768, 32, 85},  // 3 kept
        {1280, 1024, 32, 60}, // 4 size
        {800, 480, 32, 60},   // 5 size: width and height must match together
        {800, 600, 32, 100},  // 6 kept
        {640, 480, 32, 85},   // 7 kept: the same size again, another rate
        {1024, 768, 32, 0},   // 8 refresh rate unknown
    });
    ASSERT_EQ(run([](Win32DialogModel& dialog) {
                  // Position 2 is chosen because it differs from its host index 6; with position 0
                  // both numbers would be 0 and a mix-up would go unnoticed.
                  EXPECT_TRUE(dialog.select(kResolutionList, 2));
                  EXPECT_TRUE(dialog.pressEnter());
              }),
              1);
    EXPECT_TRUE(boxes_.empty());
    EXPECT_EQ(seen(kResolutionList).items,
              (Strings{"640x480 32 Bit at 60 Hz", "1024x768 32 Bit at 85 Hz",
                       "800x600 32 Bit at 100 Hz", "640x480 32 Bit at 85 Hz"}));
    // The snapshot was copied before the user acted, so it shows the initial selection 0 although
    // the user then picked entry 2.
    EXPECT_EQ(seen(kResolutionList).selection, 0);
    EXPECT_TRUE(seen(kResolutionList).enabled);
    EXPECT_FALSE(seen(kWindowedCheck).checked);
    EXPECT_TRUE(seen(kWindowedCheck).enabled);
    EXPECT_EQ(seen(kRendererDriverList).items, Strings{"OpenGL"});
    EXPECT_EQ(seen(kRendererDriverList).selection, 0);
    EXPECT_FALSE(seen(kRendererDriverList).enabled);
    // Entry 2 is host mode 6.
    EXPECT_EQ(rendererHost_.GetSelectedMode(), 6u);
    EXPECT_EQ(mainWindow_.GetWidth(), 800);
    EXPECT_EQ(mainWindow_.GetHeight(), 600);
    EXPECT_TRUE(mainWindow_.IsFullScreen());
}

// No mode at all leaves windowed 640 x 480 as the only choice, after the box.
TEST_F(SetupDialogTest, NoModeForcesWindowed640x480) {
    Win32SetNullDisplayModes({});
    boxes_.clear();
    // RunSetupDialog takes no arguments, and the checks below read these locals, so they expect
    // the dialog to use the shell objects made last and not the fixture's own.
    MainWindow window;
    RendererHost renderer;
    SoundHost sound;
    ASSERT_EQ(run([](Win32DialogModel& dialog) {
                  // On a disabled control click and select return false, which is how the test
                  // proves that the user cannot leave windowed mode here.
                  EXPECT_FALSE(dialog.click(kWindowedCheck)) << "it is disabled";
                  EXPECT_FALSE(dialog.select(kResolutionList, 0)) << "it is disabled";
                  EXPECT_TRUE(dialog.pressEnter());
              }),
              1);
    EXPECT_EQ(boxes_, Strings{kNoFullscreenText});
    EXPECT_EQ(seen(kResolutionList).items, Strings{"Window size: 640 x 480"});
    EXPECT_EQ(seen(kResolutionList).selection, 0);
    EXPECT_FALSE(seen(kResolutionList).enabled);
    EXPECT_TRUE(seen(kWindowedCheck).checked);
    EXPECT_FALSE(seen(kWindowedCheck).enabled);
    EXPECT_FALSE(window.IsFullScreen());
    EXPECT_EQ(window.GetWidth(), 640);
    EXPECT_EQ(window.GetHeight(), 480);
    EXPECT_EQ(window.GetStyle(), 0x06CA0000u);
    EXPECT_EQ(renderer.GetModeCount(), 0u);
    // With a mode count of 0 this index names no mode; 0 is simply the value left when there is
    // nothing to select.
    EXPECT_EQ(renderer.GetSelectedMode(), 0u);
}

// Modes of which the show offers none (a virtual display, a panel listing only its own): the
// desktop is offered as it is, full screen without a mode change, and no box comes first.
// Windowed, the same entry gives the 640 x 480 window.
TEST_F(SetupDialogTest, WithoutTheShowsModesTheDesktopIsTheFullScreenChoice) {
    // The null display's desktop is its first mode.
    Win32SetNullDisplayModes({{1280, 1024, 32, 0}, {640, 480, 16, 60}, {800, 600, 32, 72}});
    // None of the three modes passes the filter: 1280x1024 is not an offered size, 640x480 has 16
    // bit colour and 800x600 runs at 72 Hz. Both passes therefore see the same single desktop
    // entry, and only the windowed check box differs.
    for (const bool windowed : {false, true}) {
        SCOPED_TRACE(windowed ? "windowed" : "full screen");
        // Recorded boxes add up over the whole test, so each pass must start with an empty list
        // for the check below to speak of its own run.
        boxes_.clear();
        MainWindow window;
        RendererHost renderer;
        SoundHost sound;
        ASSERT_EQ(run([windowed](Win32DialogModel& dialog) {
                      if (windowed) {
                          EXPECT_TRUE(dialog.click(kWindowedCheck));
                      }
                      EXPECT_TRUE(dialog.pressEnter());
                  }),
                  1);
        // The message is evaluated only when the check fails, that is when there is at least one
        // box, so front() is never called on an empty vector.
        EXPECT_TRUE(boxes_.empty()) << boxes_.front();
        EXPECT_EQ(seen(kResolutionList).items, Strings{"1280x1024 Desktop (full screen)"});
        EXPECT_EQ(seen(kResolutionList).selection, 0);
        EXPECT_TRUE(seen(kResolutionList).enabled);
        EXPECT_TRUE(seen(kWindowedCheck).enabled);
        // False in both passes, because IsFullScreen stands for a display mode change.
        // CoversDesktop is what tells them apart: true with 1280x1024, false with the 640x480
        // window.
        EXPECT_FALSE(window.IsFullScreen()) << "no mode change";
        EXPECT_EQ(window.GetWidth(), windowed ? 640 : 1280);
        EXPECT_EQ(window.GetHeight(), windowed ? 480 : 1024);
        EXPECT_EQ(window.GetStyle(), windowed ? 0x06CA0000u : 0x86000000u);
        EXPECT_EQ(window.CoversDesktop(), !windowed);
    }
}

// Unlike a missing renderer, a missing sound module does not end the dialog: two boxes appear in
// this order, the sound controls are filled with placeholders and OK still returns 1.
TEST_F(SetupDialogTest, MissingSoundModuleFallsBackToNoSoundLibrary) {
    useModules("renderer_only");
    ASSERT_EQ(runAndAccept(), 1);
    EXPECT_EQ(boxes_, (Strings{kSoundMissingText, kNoSoundText}));
    EXPECT_EQ(seen(kSoundSystemList).items, Strings{"No Sound Library"});
    EXPECT_EQ(seen(kSoundSystemList).selection, 0);
    EXPECT_EQ(seen(kSoundDeviceList).items, Strings{"No Sound Device Available"});
    EXPECT_EQ(seen(kSoundDeviceList).selection, 0);
    EXPECT_TRUE(seen(kNoSoundCheck).checked);
    // Checked and disabled together, so the user cannot turn sound back on when there is no module
    // to play it.
    EXPECT_FALSE(seen(kNoSoundCheck).enabled);
    EXPECT_EQ(soundListsEnabled(), std::vector<bool>(4, false));
    EXPECT_TRUE(soundHost_.IsNoSound());
    EXPECT_EQ(soundHost_.GetKind(), kSoundNone);
}

// Here the module loads but its enumeration fails and its one device is unavailable. The library
// therefore stays in the system list, and the only box is the module's own error text, without the
// "No Sound Option" box of the missing module.
TEST_F(SetupDialogTest, NoUsableDeviceChecksNoSoundAndOkSwitchesToTheBuiltInSystem) {
    setDevices(false, {"Broken Device"}, {false});
    ASSERT_EQ(runAndAccept(), 1);
    EXPECT_EQ(boxes_, Strings{kTestSoundErrorText});
    EXPECT_EQ(seen(kSoundSystemList).items, Strings{"BASS Sound Library"});
    EXPECT_EQ(seen(kSoundDeviceList).items, Strings{"No Sound Device Available"});
    EXPECT_TRUE(seen(kNoSoundCheck).checked);
    EXPECT_FALSE(seen(kNoSoundCheck).enabled);
    EXPECT_EQ(soundListsEnabled(), std::vector<bool>(4, false));
    // The option lists stay empty, not just disabled, so OK has no position to read from them and
    // must settle on no sound.
    EXPECT_TRUE(seen(kChannelsList).items.empty());
    EXPECT_TRUE(soundHost_.IsNoSound());
    EXPECT_EQ(soundHost_.GetKind(), kSoundNone);
    EXPECT_EQ(soundCalls().liveInterfaces, 0) << "the module's interface is deleted";
}

TEST_F(SetupDialogTest, DevicesAreListedWithAvailabilityAndLongNamesAreCut) {
    const std::string longName(300, 'x');
    setDevices(true, {"Primary Sound Driver", "Headset", longName}, {true, false, true});
    ASSERT_EQ(runAndAccept(), 1);
    EXPECT_TRUE(boxes_.empty());
    // Refers into seen_, which the next run() clears, so a second run must not come before the
    // last use of devices.
    const Strings& devices = seen(kSoundDeviceList).items;
    ASSERT_EQ(devices.size(), 3u);
    EXPECT_EQ(devices[0], "Primary Sound Driver");
    EXPECT_EQ(devices[1], "Headset - Unavailable");
    // 255 characters and the terminating zero fill the 256 bytes, so the 300 character name loses
    // its last 45.
    EXPECT_EQ(devices[2], std::string(255, 'x')) << "cut to the 256-byte buffer";
    EXPECT_EQ(seen(kSoundDeviceList).selection, 0);
    EXPECT_EQ(seen(kSoundSystemList).items, Strings{"BASS Sound Library"});
    EXPECT_EQ(seen(kChannelsList).items, (Strings{"Stereo", "Mono"}));
    EXPECT_EQ(seen(kSampleWidthList).items, (Strings{"16", "8"}));
    EXPECT_EQ(seen(kFrequencyList).items, (Strings{"44100", "22050"}));
    for (int list : {kChannelsList, kSampleWidthList, kFrequencyList}) {
        EXPECT_EQ(seen(list).selection, 0) << list;
    }
    EXPECT_FALSE(seen(kNoSoundCheck).checked);
    EXPECT_EQ(soundListsEnabled(), std::vector<bool>(4, true));
    EXPECT_FALSE(soundHost_.IsNoSound());
}

// "No Sound" is hidden, so no user reaches it; the test delivers its click as the system
// would: the check state changes, then WM_COMMAND (1022, BN_CLICKED).
TEST_F(SetupDialogTest, NoSoundClickTogglesTheFourListsAndOkThenUsesNoSound) {
    ASSERT_EQ(run([this](Win32DialogModel& dialog) {
                  EXPECT_FALSE(dialog.click(kNoSoundCheck)) << "hidden from the user";
                  HWND dialogWindow = dialog.dialog();
                  HWND check = GetDlgItem(dialogWindow, kNoSoundCheck);
                  // A failed ASSERT returns from this lambda only; the dialog and the test around
                  // it carry on.
                  ASSERT_NE(check, nullptr);
                  // Reads the live controls, because seen() holds only the state from before the
                  // first click.
                  auto enabledLists = [&dialog] {
                      std::vector<bool> enabled;
                      for (int list :
                           {kChannelsList, kSampleWidthList, kFrequencyList, kSoundDeviceList}) {
                          enabled.push_back(dialog.control(list)->enabled);
                      }
                      return enabled;
                  };
                  // Flips the check state whatever the notification, then sends the command
                  // straight to the dialog window, since dialog.click() refuses a hidden control.
                  // The parameter lets the test separate the effect of the notification code from
                  // that of the check state.
                  auto clickNoSound = [&](UINT notification) {
                      SendMessageA(check, BM_SETCHECK,
                                   IsDlgButtonChecked(dialogWindow, kNoSoundCheck) == BST_CHECKED
                                       ? BST_UNCHECKED
                                       : BST_CHECKED,
                                   0);
                      SendMessageA(dialogWindow, WM_COMMAND,
                                   MAKEWPARAM(kNoSoundCheck, static_cast<WORD>(notification)),
                                   reinterpret_cast<LPARAM>(check));
                  };
                  clickNoSound(BN_CLICKED);
                  EXPECT_EQ(enabledLists(), std::vector<bool>(4, false));
                  clickNoSound(BN_CLICKED);
                  EXPECT_EQ(enabledLists(), std::vector<bool>(4, true));
                  // The box goes from unchecked to checked, back to unchecked, and with this third
                  // call to checked again, while the lists stay enabled. OK is thus pressed with
                  // the box checked, and the result is no sound.
                  clickNoSound(5); // another notification changes nothing
                  EXPECT_EQ(enabledLists(), std::vector<bool>(4, true));
                  EXPECT_TRUE(dialog.pressEnter());
                  // Checked inside the script: OK must have stored the choice by the time
                  // pressEnter returns, before run() does.
                  EXPECT_TRUE(soundHost_.IsNoSound());
              }),
              1);
    EXPECT_EQ(soundHost_.GetKind(), kSoundNone);
    EXPECT_EQ(soundCalls().liveInterfaces, 0);
}

// One row of the table below: the first six fields are what the user does, the last six what must
// be stored. Rows are filled by position, so a field moved here must be moved in every row too.
struct Choice {
    int resolution;
    bool windowed;
    int device;
    int channels;
    int sampleWidth;
    int frequency;
    // An index into the host's modes, not the list position: position 0 gives 1 and position 1
    // gives 2, since host mode 0 is not offered.
    uint32_t mode;
    LONG width;
    LONG height;
    uint32_t channelOption;
    uint32_t widthOption;
    uint32_t hz;
};

TEST_F(SetupDialogTest, OkStoresEveryChoiceByPosition) {
    const Choice choices[] = {
        {0, false, 0, 0, 0, 0, 1, 640, 480, kSoundOptionStereo, kSoundOption16Bit, 44100},
        {1, true, 2, 1, 1, 1, 2, 1024, 768, kSoundOptionMono, kSoundOption8Bit, 22050},
    };
    for (const Choice& choice : choices) {
        SCOPED_TRACE(choice.resolution);
        // The host keeps display modes 0, 2 and 4 as its modes 0, 1 and 2; the list offers
        // host modes 1 and 2.
        Win32SetNullDisplayModes({{800, 600, 16, 60},
                                  {640, 480, 8, 60},
                                  {640, 480, 32, 60},
                                  {320, 240, 32, 60},
                                  {1024, 768, 32, 100}});
        // "C" is unavailable, yet the second row selects it at position 2 and expects 2 to reach
        // the module: availability changes the text of an entry, not whether it can be chosen.
        setDevices(true, {"A", "B", "C"}, {true, true, false});
        MainWindow window;
        RendererHost renderer;
        SoundHost sound;
        ASSERT_EQ(run([&choice](Win32DialogModel& dialog) {
                      // Position 0 is left untouched, so the first row also covers OK with the
                      // initial selection.
                      if (choice.resolution != 0) {
                          EXPECT_TRUE(dialog.select(kResolutionList, choice.resolution));
                      }
                      if (choice.windowed) {
                          EXPECT_TRUE(dialog.click(kWindowedCheck));
                      }
                      EXPECT_TRUE(dialog.select(kSoundDeviceList, choice.device));
                      EXPECT_TRUE(dialog.select(kChannelsList, choice.channels));
                      EXPECT_TRUE(dialog.select(kSampleWidthList, choice.sampleWidth));
                      EXPECT_TRUE(dialog.select(kFrequencyList, choice.frequency));
                      EXPECT_TRUE(dialog.click(IDOK));
                  }),
                  1);
        EXPECT_EQ(renderer.GetSelectedMode(), choice.mode);
        EXPECT_EQ(window.GetWidth(), choice.width);
        // The second row is windowed and still expects 1024x768: with an offered mode selected,
        // the window takes that mode's size and only the full screen flag changes.
        EXPECT_EQ(window.GetHeight(), choice.height);
        EXPECT_EQ(window.IsFullScreen(), !choice.windowed);
        const TestSoundCalls& calls = soundCalls();
        EXPECT_EQ(calls.device, choice.device);
        // Stops the test before options[0] and options[1] are read if they were not set. The
        // channel option must come first and the sample width second, on both passes.
        ASSERT_EQ(calls.optionCount, 2u);
        EXPECT_EQ(calls.options[0], choice.channelOption);
        EXPECT_EQ(calls.options[1], choice.widthOption);
        EXPECT_EQ(calls.frequency, choice.hz);
        EXPECT_FALSE(sound.IsNoSound());
    }
}

TEST_F(SetupDialogTest, CancelEscapeAndTheCloseBoxEndWithZero) {
    const std::vector<std::pair<const char*, User>> ways = {
        {"Cancel", [](Win32DialogModel& dialog) { EXPECT_TRUE(dialog.click(IDCANCEL)); }},
        {"Escape", [](Win32DialogModel& dialog) { EXPECT_TRUE(dialog.pressEscape()); }},
        {"close box", [](Win32DialogModel& dialog) { EXPECT_TRUE(dialog.requestClose()); }},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.first);
        MainWindow window;
        RendererHost renderer;
        SoundHost sound;
        EXPECT_EQ(run(way.second), 0);
        // Shows that the zero came from the user's action and not from a fill that failed, which
        // also returns 0.
        EXPECT_TRUE(userCalled_);
        EXPECT_EQ(window.GetWidth(), 640) << "nothing stored";
        EXPECT_TRUE(window.IsFullScreen());
        // -2 can be no list position, so the module was never given a device.
        EXPECT_EQ(soundCalls().device, -2);
    }
}

// Nothing is selected first, so the first entries count: device 0 and 44100 Hz, the top of the
// frequency list.
TEST_F(SetupDialogTest, EnterActsAsOk) {
    EXPECT_EQ(runAndAccept(), 1);
    EXPECT_EQ(soundCalls().device, 0);
    EXPECT_EQ(soundCalls().frequency, 44100u);
}

} // namespace
