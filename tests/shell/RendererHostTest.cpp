#include "shell/RendererHost.h"

#include <string>

#include "NullBackendTest.h"
#include "shell/MainWindow.h"
#include "shell/ShellValues.h"

namespace {

class RendererHostTest : public NullBackendTest {};

TEST_F(RendererHostTest, CurrentPointerFollowsLifetime) {
    {
        RendererHost host;
        EXPECT_EQ(RendererHost::current(), &host);
        EXPECT_EQ(host.getCode(), EngineError::NoErrorCode);
        EXPECT_EQ(host.GetRenderer(), nullptr);
    }
    EXPECT_EQ(RendererHost::current(), nullptr);
}

TEST_F(RendererHostTest, CorruptModuleFileIsALoadFailure) {
    useDamagedModule("GLPort.dll");

    RendererHost host;
    EXPECT_FALSE(host.LoadModule(kRendererOpenGL));
    EXPECT_EQ(host.getCode(), 0x2010001u);
    EXPECT_STREQ(host.GetMessage(), "Could not load GLPort.dll library. File do not exist or is "
                                    "corrupted.\n Try choosing different renderer.");
    EXPECT_EQ(host.GetRenderer(), nullptr);
}

TEST_F(RendererHostTest, MissingFactoryAndNullFactoryAreFunctionFailures) {
    // In both cases loading gets as far as the module's factory but yields no renderer, and both
    // end in the same code. The host must look as if nothing had been loaded, and Close on such a
    // host still succeeds.
    for (const char* caseName : {"no_export", "null_factory"}) {
        useTestModules(caseName);
        RendererHost host;
        EXPECT_FALSE(host.LoadModule(kRendererOpenGL)) << caseName;
        EXPECT_EQ(host.getCode(), 0x3010001u) << caseName;
        EXPECT_STREQ(host.GetMessage(),
                     "Could not find one of GLPort.dll function. Library file may be corrupted.");
        EXPECT_EQ(host.GetRenderer(), nullptr);
        EXPECT_EQ(host.GetKind(), 0u);
        EXPECT_TRUE(host.Close());
    }
}

TEST_F(RendererHostTest, UnknownKindRecordsNothing) {
    RendererHost host;
    // The kinds on either side of the valid range are refused without a code, so GetMessage falls
    // back to its generic text.
    EXPECT_FALSE(host.LoadModule(0));
    EXPECT_FALSE(host.LoadModule(4));
    EXPECT_EQ(host.getCode(), EngineError::NoErrorCode);
    EXPECT_STREQ(host.GetMessage(), "Unknown Renderer error has occured.");
}

TEST_F(RendererHostTest, DirectThreeDModuleIsNotShipped) {
    useTestModules("no_export");
    RendererHost host;
    EXPECT_FALSE(host.LoadModule(kRendererDirect3D));
    // This code differs from the OpenGL module's 0x2010001 only in its last digit, which goes with
    // the other file name in the message.
    EXPECT_EQ(host.getCode(), 0x2010000u);
    EXPECT_STREQ(host.GetMessage(), "Could not load DXPort.dll library. File do not exist or is "
                                    "corrupted.\n Try choosing different renderer.");
}

TEST_F(RendererHostTest, LoadsTheOpenGLModuleBesideTheProgram) {
    Win32SetProgramDirectory(VELORIN_BIN_DIR);
    RendererHost host;
    ASSERT_TRUE(host.LoadModule(kRendererOpenGL));
    ASSERT_NE(host.GetRenderer(), nullptr);
    EXPECT_EQ(host.GetKind(), kRendererOpenGL);
    EXPECT_STREQ(host.GetRenderer()->GetName(), "OpenGL");
    EXPECT_TRUE(host.Close());
    EXPECT_EQ(host.GetRenderer(), nullptr);
    EXPECT_EQ(host.GetKind(), 0u);
}

// A list of modes offered by the system and the part of it the host must keep. The two element
// types order their last two numbers differently: offered has bits before refresh rate, kept has
// refresh rate before bits, so {640, 480, 16, 60} is expected back as {640, 480, 60, 16}.
struct ModeCase {
    const char* name;
    std::vector<Win32TestMode> offered;
    std::vector<DisplayMode> kept;
};

void PrintTo(const ModeCase& modeCase, std::ostream* out) {
    *out << modeCase.name;
}

class ModeFilterTest : public RendererHostTest, public ::testing::WithParamInterface<ModeCase> {};

TEST_P(ModeFilterTest, KeepsModesOfAtLeast640x480And16BitsInOrder) {
    const ModeCase& modeCase = GetParam();
    Win32SetNullDisplayModes(modeCase.offered);
    RendererHost host;
    // An enumeration that keeps nothing counts as a failure, whether the system offered no modes
    // or only unsuitable ones.
    EXPECT_EQ(host.EnumerateModes(), !modeCase.kept.empty());
    // A wrong count has to stop the test here, since the loop below indexes kept by the host's
    // count.
    ASSERT_EQ(host.GetModeCount(), modeCase.kept.size());
    for (uint32_t i = 0; i < host.GetModeCount(); ++i) {
        EXPECT_EQ(host.GetModeWidth(i), modeCase.kept[i].width) << i;
        EXPECT_EQ(host.GetModeHeight(i), modeCase.kept[i].height) << i;
        EXPECT_EQ(host.GetModeRefreshRate(i), modeCase.kept[i].refreshRate) << i;
        EXPECT_EQ(host.GetModeBitsPerPixel(i), modeCase.kept[i].bitsPerPixel) << i;
    }
    // An empty result records 0x10005, yet that code has no text of its own, so the message is the
    // generic one in both outcomes.
    EXPECT_EQ(host.getCode(), modeCase.kept.empty() ? 0x10005u : EngineError::NoErrorCode);
    EXPECT_STREQ(host.GetMessage(), "Unknown Renderer error has occured.");
}

// AllTooSmall misses by a single pixel in width or height, by depth, or by size as a whole.
// Boundaries keeps exactly 640 x 480 at 16 bits and drops 15. The last case shows that equal sizes
// are not merged and nothing is sorted.
INSTANTIATE_TEST_SUITE_P(
    Modes, ModeFilterTest,
    ::testing::Values(
        ModeCase{"AllTooSmall",
                 {{639, 480, 32, 60}, {640, 479, 32, 60}, {1024, 768, 8, 60}, {320, 200, 32, 70}},
                 {}},
        ModeCase{"None", {}, {}},
        ModeCase{"Boundaries",
                 {{640, 480, 16, 60}, {640, 480, 15, 60}, {800, 600, 32, 85}},
                 {{640, 480, 60, 16}, {800, 600, 85, 32}}},
        ModeCase{"SameSizeKeptForEachDepthAndRateUnsorted",
                 {{1024, 768, 32, 85},
                  {640, 480, 32, 60},
                  {1024, 768, 32, 60},
                  {1024, 768, 16, 60},
                  {800, 600, 32, 100},
                  {640, 480, 16, 75}},
                 {{1024, 768, 85, 32},
                  {640, 480, 60, 32},
                  {1024, 768, 60, 32},
                  {1024, 768, 60, 16},
                  {800, 600, 100, 32},
                  {640, 480, 75, 16}}}),
    [](const ::testing::TestParamInfo<ModeCase>& param) { return std::string(param.param.name); });

TEST_F(RendererHostTest, ModeListStartsAtFourAndDoubles) {
    RendererHost host;
    EXPECT_EQ(host.GetModeCapacity(), 4u);
    Win32SetNullDisplayModes({{640, 480, 32, 60},
                              {640, 480, 32, 75},
                              {800, 600, 32, 60},
                              {800, 600, 16, 60},
                              {1024, 768, 32, 60}});
    ASSERT_TRUE(host.EnumerateModes());
    EXPECT_EQ(host.GetModeCount(), 5u);
    EXPECT_EQ(host.GetModeCapacity(), 8u);
    // Index 5 lies behind the five modes but within the capacity of 8; the answer is 0 because the
    // count is the limit, not the capacity.
    EXPECT_EQ(host.GetModeWidth(5), 0u);
}

TEST_F(RendererHostTest, FailedInitShowsEmptyLastErrorThenTheRendererError) {
    useTestModules("failing");
    MainWindow window;
    window.SetFullScreen(false);
    window.SetWidth(512);
    window.SetHeight(384);
    RendererHost host;
    ASSERT_TRUE(host.LoadModule(kRendererOpenGL));
    // Both variables are global, so they are set to known values first: a null text must come out
    // as an empty box, and ScreenWidth must still be 0 after the failure.
    LastErrorText = nullptr;
    ScreenWidth = 0.0f;
    HWND handle = nullptr;
    EXPECT_FALSE(host.InitRenderer(&handle, nullptr));
    EXPECT_EQ(boxTexts(), (std::vector<std::string>{"", "test renderer error"}));
    EXPECT_EQ(boxes_[0].second, "ERROR");
    // The window is never passed to the host, yet its 512 x 384 reaches the renderer, and does so
    // before the failing start.
    EXPECT_EQ(host.GetRenderer()->GetWidth(), 512u);
    EXPECT_EQ(host.GetRenderer()->GetHeight(), 384u);
    EXPECT_EQ(ScreenWidth, 0.0f);
    EXPECT_EQ(host.getCode(), EngineError::NoErrorCode);
}

TEST_F(RendererHostTest, FailedInitShowsLastErrorTextWhenSet) {
    useTestModules("failing");
    MainWindow window;
    RendererHost host;
    ASSERT_TRUE(host.LoadModule(kRendererOpenGL));
    LastErrorText = "Can't Load Resource \"loading.jpg\".";
    HWND handle = nullptr;
    EXPECT_FALSE(host.InitRenderer(&handle, nullptr));
    // Reset at once so that the text does not leak into later tests through the global.
    LastErrorText = nullptr;
    EXPECT_EQ(boxTexts(), (std::vector<std::string>{"Can't Load Resource \"loading.jpg\".",
                                                    "test renderer error"}));
}

TEST_F(RendererHostTest, CloseShowsAFailedShutdownAndStillFreesTheRenderer) {
    useTestModules("failing");
    RendererHost host;
    ASSERT_TRUE(host.LoadModule(kRendererOpenGL));
    // Close reports success although the renderer's shutdown failed; the failure is only shown,
    // and the renderer is released all the same.
    EXPECT_TRUE(host.Close());
    EXPECT_EQ(boxTexts(), std::vector<std::string>{"test renderer error"});
    EXPECT_EQ(host.GetRenderer(), nullptr);
}

TEST_F(RendererHostTest, FullScreenPassesTheSelectedModeToTheRenderer) {
    Win32SetProgramDirectory(VELORIN_BIN_DIR);
    Win32SetNullDisplayModes({{640, 480, 32, 60}, {1024, 768, 32, 85}});
    MainWindow window;
    RendererHost host;
    ASSERT_TRUE(host.EnumerateModes());
    // Index 1 counts in the filtered list. Both offered modes pass the filter, so it is the 1024 x
    // 768 one here.
    host.SetSelectedMode(1);
    ASSERT_TRUE(host.LoadModule(kRendererOpenGL));
    // Refusing the mode change stops the start right after the request, which the call record has
    // kept for the checks below.
    Win32SetFailure(Win32Failure::ChangeDisplaySettings, true);
    HWND handle = nullptr;
    EXPECT_FALSE(host.InitRenderer(&handle, nullptr));
    const DEVMODEA& asked = Win32Calls().lastMode;
    EXPECT_EQ(asked.dmPelsWidth, 1024u);
    EXPECT_EQ(asked.dmPelsHeight, 768u);
    EXPECT_EQ(asked.dmBitsPerPel, 32u);
    EXPECT_EQ(asked.dmDisplayFrequency, 85u);
    EXPECT_EQ(asked.dmFields, 0x80000u | 0x100000u | 0x40000u | 0x400000u);
    EXPECT_EQ(boxTexts(), (std::vector<std::string>{"", "Unknown renderer error has occured."}));
}

TEST_F(RendererHostTest, WindowedNeverAsksForADisplayMode) {
    Win32SetProgramDirectory(VELORIN_BIN_DIR);
    MainWindow window;
    window.SetFullScreen(false);
    RendererHost host;
    ASSERT_TRUE(host.LoadModule(kRendererOpenGL));
    // Failing at GetDC ends the start early without a real context. A windowed start must not have
    // requested a mode by then, and the renderer already has the window's default 640 x 480.
    Win32SetFailure(Win32Failure::GetDC, true);
    HWND handle = nullptr;
    EXPECT_FALSE(host.InitRenderer(&handle, nullptr));
    EXPECT_EQ(Win32Calls().changeDisplaySettingsWithMode, 0);
    EXPECT_EQ(host.GetRenderer()->GetWidth(), 640u);
    EXPECT_EQ(host.GetRenderer()->GetHeight(), 480u);
    // The forced failure is lifted so that Close runs under normal conditions; it must not request
    // a mode either.
    Win32ClearFailures();
    EXPECT_TRUE(host.Close());
    EXPECT_EQ(Win32Calls().changeDisplaySettingsWithMode, 0);
}

} // namespace
