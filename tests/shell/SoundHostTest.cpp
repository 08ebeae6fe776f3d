/*
 * Tests the host that owns the current sound system, either one loaded from a module or the
 * built-in silent one. LoadModule picks it by kind, InitSound starts it, and ChangeSoundSystem
 * closes the old one before loading the new. Failures leave a code whose text GetMessage and Show
 * give, while errors of the module itself get boxes of their own. IsNoSound has to follow each
 * change of system.
 */
#include "shell/SoundHost.h"

#include <string>

#include "NullBackendTest.h"

namespace {

class SoundHostTest : public NullBackendTest {};

TEST_F(SoundHostTest, CurrentPointerFollowsLifetime) {
    {
        SoundHost host;
        EXPECT_EQ(SoundHost::current(), &host);
        EXPECT_FALSE(host.IsNoSound());
    }
    EXPECT_EQ(SoundHost::current(), nullptr);
}

TEST_F(SoundHostTest, MissingFactoryAndNullFactoryAreFunctionFailures) {
    for (const char* caseName : {"no_export", "null_factory"}) {
        useTestModules(caseName);
        // A fresh host per round keeps the code of the first case from satisfying the second.
        SoundHost host;
        EXPECT_FALSE(host.LoadModule(kSoundModule)) << caseName;
        EXPECT_EQ(host.getCode(), 0x3020000u) << caseName;
        EXPECT_STREQ(host.GetMessage(), "Could not find one of AudioPort.dll function. Library "
                                        "file may be corrupted.");
        EXPECT_EQ(host.GetSound(), nullptr);
        EXPECT_EQ(host.GetKind(), 0u);
    }
}

TEST_F(SoundHostTest, ModuleThatDoesNotLoadHasItsCode) {
    useDamagedModule("AudioPort.dll");
    SoundHost host;
    EXPECT_FALSE(host.LoadModule(kSoundModule));
    // A file that cannot be loaded gets another code than a loaded module without a usable
    // factory, which is 0x3020000.
    EXPECT_EQ(host.getCode(), 0x2020000u);
    EXPECT_STREQ(host.GetMessage(),
                 "Could not load AudioPort.dll library. File do not exist or is corrupted.");
}

TEST_F(SoundHostTest, UnknownKindRecordsNothing) {
    SoundHost host;
    EXPECT_FALSE(host.LoadModule(2));
    EXPECT_EQ(host.getCode(), EngineError::NoErrorCode);
    EXPECT_STREQ(host.GetMessage(), "Unknown Sound System error has occured.");
}

TEST_F(SoundHostTest, KindThreeIsTheBuiltInNoSoundSystem) {
    SoundHost host;
    // This kind needs no file, so no module directory is set up for it.
    ASSERT_TRUE(host.LoadModule(kSoundNone));
    EXPECT_TRUE(host.IsNoSound());
    EXPECT_EQ(host.GetKind(), kSoundNone);
    ASSERT_NE(host.GetSound(), nullptr);
    EXPECT_STREQ(host.GetSound()->GetName(), "No");
    HWND handle = nullptr;
    EXPECT_TRUE(host.InitSound(&handle));
    EXPECT_TRUE(boxes_.empty());
}

TEST_F(SoundHostTest, FailedInitShowsTheModuleErrorThenTheHostMessage) {
    useTestModules("failing");
    SoundHost host;
    ASSERT_TRUE(host.LoadModule(kSoundModule));
    EXPECT_FALSE(host.IsNoSound());
    HWND handle = nullptr;
    EXPECT_FALSE(host.InitSound(&handle));
    EXPECT_EQ(host.getCode(), 0x20005u);
    host.Show();
    // One failed start gives two boxes in a fixed order: the module's own error comes first, and
    // the host's text for 0x20005 follows.
    EXPECT_EQ(boxTexts(), (std::vector<std::string>{
                              "test sound error",
                              "Sound System initialization error. \nYou can "
                              "run demo with NoSound option (not recommended).",
                          }));
}

TEST_F(SoundHostTest, SwitchingToNoSoundClosesTheModuleFirst) {
    useTestModules("failing");
    SoundHost host;
    ASSERT_TRUE(host.LoadModule(kSoundModule));
    EXPECT_STREQ(host.GetSound()->GetName(), "Test");
    // The switch succeeds even though the old module's shutdown fails, so a faulty module cannot
    // keep the user from turning sound off.
    ASSERT_TRUE(host.ChangeSoundSystem(kSoundNone));
    // The module's failing Shutdown was shown while it was closed.
    EXPECT_EQ(boxTexts(), std::vector<std::string>{"test sound error"});
    EXPECT_TRUE(host.IsNoSound());
    EXPECT_EQ(host.GetKind(), kSoundNone);
    EXPECT_STREQ(host.GetSound()->GetName(), "No");
}

TEST_F(SoundHostTest, SwitchingBackFromNoSoundClearsTheFlag) {
    useTestModules("failing");
    SoundHost host;
    ASSERT_TRUE(host.LoadModule(kSoundNone));
    ASSERT_TRUE(host.ChangeSoundSystem(kSoundModule));
    // The flag was set by the first load, so it must be cleared again when a module takes over.
    EXPECT_FALSE(host.IsNoSound());
    EXPECT_STREQ(host.GetSound()->GetName(), "Test");
}

TEST_F(SoundHostTest, CloseForgetsEverything) {
    SoundHost host;
    ASSERT_TRUE(host.LoadModule(kSoundNone));
    EXPECT_TRUE(host.Close());
    EXPECT_EQ(host.GetSound(), nullptr);
    EXPECT_EQ(host.GetKind(), 0u);
    // Closing an already empty host is allowed and succeeds again.
    EXPECT_TRUE(host.Close());
}

} // namespace
