// Run-time random numbers, the tick count, temporary files and run-time libraries.
#include "tests/support/ScratchDir.h"
#include "tests/win32/Win32TestSupport.h"

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <thread>

namespace {

namespace fs = std::filesystem;

TEST(CrtRandTest, SeedOneGivesTheClassicSequenceAndFifteenBits) {
    CrtSrand(1);
    const int expected[] = {41, 18467, 6334, 26500, 19169};
    for (int value : expected) {
        EXPECT_EQ(CrtRand(), value);
    }
    int highest = 0;
    for (int i = 0; i < 100000; ++i) {
        int value = CrtRand();
        ASSERT_GE(value, 0);
        ASSERT_LE(value, kCrtRandMax);
        highest = std::max(highest, value);
    }
    // The seed is fixed, so these 100000 draws are the same on each run. Meeting kCrtRandMax
    // exactly shows that the top value is part of the range.
    EXPECT_EQ(highest, kCrtRandMax);
    CrtSrand(1);
    EXPECT_EQ(CrtRand(), 41);
}

TEST(TickCountTest, CountsMillisecondsSinceStartAndFollowsTheVirtualClock) {
    Win32SetVirtualClock(false);
    DWORD first = GetTickCount();
    EXPECT_LT(first, 10u * 60u * 1000u) << "milliseconds since the process started, not boot";
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    DWORD second = GetTickCount();
    // Unsigned subtraction keeps the difference right even if the count wraps. The lower bound
    // comes from the 30 ms sleep; the upper one is wide so that a busy machine does not fail the
    // test.
    EXPECT_GE(second - first, 30u);
    EXPECT_LT(second - first, 5000u);
    Win32SetVirtualClock(true, 500);
    EXPECT_EQ(GetTickCount(), 500u);
    Win32AdvanceVirtualClock(25);
    EXPECT_EQ(GetTickCount(), 525u);
    // The clock mode is shared by the whole process, so it is put back to real time for the tests
    // that follow.
    Win32SetVirtualClock(false);
}

// Gives each test its own folder and points TMPDIR at it, so that GetTempPathA leads there.
// TearDown restores the variable first and then deletes the folder with all that the test left in
// it.
class TempFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A memory file system where there is one: one test fills the whole name space.
        std::string pattern =
            fs::is_directory("/dev/shm") ? "/dev/shm/win32-temp-XXXXXX" : "/tmp/win32-temp-XXXXXX";
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        directory_ = pattern;
        const char* old = std::getenv("TMPDIR");
        // Set and unset are kept apart, because TMPDIR must go back to not existing if it did not
        // exist. The old value is copied, since setenv may invalidate the pointer from getenv.
        hadTmpdir_ = old != nullptr;
        oldTmpdir_ = old != nullptr ? old : "";
        setenv("TMPDIR", directory_.c_str(), 1);
    }
    void TearDown() override {
        if (hadTmpdir_) {
            setenv("TMPDIR", oldTmpdir_.c_str(), 1);
        } else {
            unsetenv("TMPDIR");
        }
        fs::remove_all(directory_);
    }
    std::string tempPath() {
        char buffer[512];
        DWORD length = GetTempPathA(sizeof(buffer), buffer);
        return std::string(buffer, length);
    }
    std::string directory_;
    std::string oldTmpdir_;
    bool hadTmpdir_ = false;
};

TEST_F(TempFileTest, TempPathEndsInASlashAndReportsTheNeededSize) {
    EXPECT_EQ(tempPath(), directory_ + "/");
    char small[4];
    // Too small a buffer makes the call report the size needed: the folder, the slash and the
    // terminating zero. A folder name of 20 characters gives 22 here, against 21 on success.
    EXPECT_EQ(GetTempPathA(sizeof(small), small), directory_.size() + 2);
    setenv("TMPDIR", "", 1);
    EXPECT_EQ(tempPath(), "/tmp/");
}

TEST_F(TempFileTest, FreshFilesAreEmptyPrivateAndUnique) {
    std::string dir = tempPath();
    std::set<std::string> names;
    for (int i = 0; i < 200; ++i) {
        char name[MAX_PATH];
        ASSERT_NE(GetTempFileNameA(dir.c_str(), "VLR", 0, name), 0u);
        std::string path = name;
        // rfind with start position 0 can match only at the front, which makes it a prefix test.
        // Each created file stays in the folder, so every later call has to find a name not yet
        // used.
        ASSERT_EQ(path.rfind(dir + "VLR", 0), 0u) << path;
        ASSERT_EQ(path.size(), dir.size() + std::strlen("VLRxxxx.tmp")) << path;
        ASSERT_EQ(path.substr(path.size() - 4), ".tmp");
        struct stat info {};
        ASSERT_EQ(stat(name, &info), 0);
        EXPECT_EQ(info.st_mode & 0777, 0600u);
        EXPECT_EQ(info.st_size, 0);
        names.insert(path);
    }
    EXPECT_EQ(names.size(), 200u);
}

TEST_F(TempFileTest, NewNamesNeverTakeAnExistingFile) {
    std::string dir = tempPath();
    // Occupy every name but one: the only free one must be found, the others left alone.
    for (unsigned number = 1; number < 0x10000; ++number) {
        if (number == 0xBEEF) {
            continue;
        }
        char name[MAX_PATH];
        // Number 0 asks for a free name, so the loop starts at 1. A given number is used as it is;
        // the stream then writes the file.
        ASSERT_EQ(GetTempFileNameA(dir.c_str(), "VLR", number, name), number);
        std::ofstream(name) << "taken";
    }
    char name[MAX_PATH];
    // 65534 of the 65535 names are taken, so the search must reach 0xBEEF. This call also creates
    // that file, which is why the next one finds nothing left.
    ASSERT_EQ(GetTempFileNameA(dir.c_str(), "VLRX", 0, name), 0xBEEFu);
    EXPECT_EQ(std::string(name), dir + "VLRBEEF.tmp") << "prefix cut to three characters";
    EXPECT_EQ(GetTempFileNameA(dir.c_str(), "VLR", 0, name), 0u) << "all names taken";
    EXPECT_STREQ(name, "");
    std::ifstream taken(dir + "VLR0001.tmp");
    std::string content;
    taken >> content;
    EXPECT_EQ(content, "taken");
}

// Refused in turn are a folder that does not exist, a null folder, a prefix with a slash in it and
// a path longer than MAX_PATH.
TEST_F(TempFileTest, BadArgumentsFailWithAnEmptyName) {
    char name[MAX_PATH] = "old";
    EXPECT_EQ(GetTempFileNameA((directory_ + "/missing/").c_str(), "VLR", 0, name), 0u);
    EXPECT_STREQ(name, "");
    EXPECT_EQ(GetTempFileNameA(nullptr, "VLR", 0, name), 0u);
    EXPECT_EQ(GetTempFileNameA(directory_.c_str(), "a/b", 0, name), 0u);
    std::string longDirectory = directory_ + "/" + std::string(300, 'd');
    EXPECT_EQ(GetTempFileNameA(longDirectory.c_str(), "VLR", 0, name), 0u);
}

TEST_F(TempFileTest, WriteReadAndDeleteWithCheckedResults) {
    char name[MAX_PATH];
    ASSERT_NE(GetTempFileNameA(tempPath().c_str(), "VLR", 0, name), 0u);
    // GetTempFileNameA has already created the file, so CREATE_NEW must fail where CREATE_ALWAYS
    // below succeeds.
    EXPECT_EQ(CreateFileA(name, GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr),
              INVALID_HANDLE_VALUE)
        << "the file exists already";
    HANDLE file = CreateFileA(name, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_TEMPORARY, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    const char data[] = "music bytes";
    DWORD written = 0;
    // sizeof counts the terminating zero, so 12 bytes go out and the text read back is a complete
    // string.
    EXPECT_TRUE(WriteFile(file, data, sizeof(data), &written, nullptr));
    EXPECT_EQ(written, sizeof(data));
    EXPECT_TRUE(CloseHandle(file));
    EXPECT_FALSE(CloseHandle(file));
    EXPECT_FALSE(WriteFile(file, data, sizeof(data), &written, nullptr));
    EXPECT_EQ(written, 0u);

    file = CreateFileA(name, GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    char back[64] = {};
    DWORD read = 0;
    // 64 bytes are asked for and 12 exist: a short read at the end of the file is still a success.
    EXPECT_TRUE(ReadFile(file, back, sizeof(back), &read, nullptr));
    EXPECT_EQ(read, sizeof(data));
    EXPECT_STREQ(back, data);
    EXPECT_TRUE(CloseHandle(file));

    EXPECT_TRUE(DeleteFileA(name));
    EXPECT_FALSE(DeleteFileA(name));
    EXPECT_EQ(CreateFileA(name, GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr),
              INVALID_HANDLE_VALUE);
    EXPECT_EQ(CreateFileA(directory_.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr),
              INVALID_HANDLE_VALUE)
        << "a directory is not a file";
    EXPECT_FALSE(CloseHandle(nullptr));
    EXPECT_FALSE(CloseHandle(INVALID_HANDLE_VALUE));
}

TEST_F(TempFileTest, CreatedFilesArePrivate) {
    std::string path = directory_ + "/made.bin";
    // With the mask at 0 the mode seen is the one CreateFileA asked for; a strict mask such as 077
    // would make 0666 look like 0600. The old mask returns before the first ASSERT, which could
    // otherwise leave the test with the mask still at 0.
    mode_t old = umask(0);
    HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    umask(old);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    EXPECT_TRUE(CloseHandle(file));
    struct stat info {};
    ASSERT_EQ(stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
}

using ModuleAnswer = int (*)();

class LibraryTest : public ::testing::Test {
protected:
    void TearDown() override { Win32SetProgramDirectory(""); }
};

TEST_F(LibraryTest, BareNameIsFoundBesideTheProgram) {
    // The tests run in the binary folder; the module sits beside the test program only.
    ASSERT_FALSE(fs::exists("Win32TestModule.dll"));
    std::string programDirectory = Win32ProgramDirectory();
    EXPECT_TRUE(fs::exists(programDirectory + "/Win32TestModule.dll")) << programDirectory;
    HMODULE module = LoadLibraryA("Win32TestModule.dll");
    ASSERT_NE(module, nullptr);
    auto answer = reinterpret_cast<ModuleAnswer>(GetProcAddress(module, "Win32TestModuleAnswer"));
    ASSERT_NE(answer, nullptr);
    EXPECT_EQ(answer(), 42);
    EXPECT_EQ(GetProcAddress(module, "NoSuchExport"), nullptr);
    EXPECT_EQ(GetProcAddress(module, nullptr), nullptr);
    // The handle is dead after the first FreeLibrary: a second free and a lookup through it are
    // both refused.
    EXPECT_TRUE(FreeLibrary(module));
    EXPECT_FALSE(FreeLibrary(module));
    EXPECT_EQ(GetProcAddress(module, "Win32TestModuleAnswer"), nullptr);
}

TEST_F(LibraryTest, ProgramDirectoryHookAndFilesThatAreNoLibraries) {
    std::string pattern = ::testing::TempDir() + "win32-lib-XXXXXX";
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    fs::path directory = pattern;
    // The copy gets a new name, so that finding it shows the newly set folder is searched. The
    // checks after this are EXPECTs, as a failed ASSERT would skip remove_all at the end.
    fs::copy_file(fs::path(Win32ProgramDirectory()) / "Win32TestModule.dll",
                  directory / "Moved.dll");
    std::ofstream(directory / "Broken.dll") << "not a library";
    Win32SetProgramDirectory(directory.string());
    EXPECT_EQ(Win32ProgramDirectory(), directory.string());
    HMODULE moved = LoadLibraryA("Moved.dll");
    EXPECT_NE(moved, nullptr);
    EXPECT_EQ(LoadLibraryA("Broken.dll"), nullptr);
    EXPECT_EQ(LoadLibraryA("Missing.dll"), nullptr);
    EXPECT_EQ(LoadLibraryA(nullptr), nullptr);
    EXPECT_EQ(LoadLibraryA(""), nullptr);
    EXPECT_TRUE(FreeLibrary(moved));
    EXPECT_FALSE(FreeLibrary(nullptr));
    EXPECT_EQ(GetProcAddress(reinterpret_cast<HMODULE>(0x5678), "x"), nullptr);
    fs::remove_all(directory);
}

// The data folder of an installed tree, compiled in relative to the program folder, when it
// is there (named without "..", as messages show it); otherwise the program's own folder.
TEST_F(LibraryTest, DataDirectoryIsTheInstalledDataFolderElseTheProgramFolder) {
    const ScratchDir tree("win32-data");
    const fs::path program = tree.path() / "lib" / "velorin";
    fs::create_directories(program);
    Win32SetProgramDirectory(program.string());
    EXPECT_EQ(Win32DataDirectory(), program.string());
    // weakly_canonical resolves the ".." parts even though the folder need not exist yet, where
    // canonical would throw. The data folder must differ from the program folder, or the two
    // results could not be told apart.
    const fs::path data = fs::weakly_canonical(program / VELORIN_PACKS_FROM_PROGRAM);
    ASSERT_NE(data, program);
    fs::create_directories(data);
    EXPECT_EQ(Win32DataDirectory(), fs::canonical(data).string());
}

TEST_F(LibraryTest, ProgramHandleIsStableAndNamedModulesAreNotLookedUp) {
    HMODULE program = GetModuleHandleA(nullptr);
    ASSERT_NE(program, nullptr);
    EXPECT_EQ(GetModuleHandleA("GLPort.dll"), nullptr);
    EXPECT_EQ(GetModuleHandleA(nullptr), program);
}

} // namespace
