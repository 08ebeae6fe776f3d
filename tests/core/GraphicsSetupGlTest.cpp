// InitializeGraphics on a real GL context: the state, lists, tables and textures it leaves,
// and the failure texts of missing pictures. The context is the program's own (main window,
// GLPort.dll, the Win32 layer's offscreen backend), brought up once; the failure cases call
// InitializeGraphics again on it with packs built in a temporary folder from the real
// pictures of data2.zpk.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

#include "resources/DataPack.h"
#include "resources/PackWriter.h"
#include "shell/ShellValues.h"
#include "platform/win32/Win32Testing.h"
#include "toolkit/GraphicsSetup.h"
#include "toolkit/SharedTextures.h"
#include "toolkit/VertexMemory.h"
#include "tools/capture/CaptureSession.h"

namespace {

std::vector<uint8_t> realEntry(uint16_t id) {
    std::vector<uint8_t> bytes;
    if (LoadPack((std::string(VELORIN_BIN_DIR) + "/data2.zpk").c_str())) {
        uint32_t size = 0;
        const uint8_t* data = PackEntryData(id, size);
        if (data != nullptr) {
            bytes.assign(data, data + size);
        }
    }
    FreePack();
    return bytes;
}

class GraphicsSetupTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        ASSERT_EQ(chdir(VELORIN_BIN_DIR), 0);
        Win32SetProgramDirectory(VELORIN_BIN_DIR);
        Win32SelectBackend(Win32Backend::Offscreen);
        Win32SetMessageBoxRecorder([](const std::string&, const std::string&) {});
        session_ = new CaptureSession();
        // Stretched: the loading screen takes the whole square frame.
        session_->setStretched(true);
        started_ = session_->startRenderer(256, 256, *(startError_ = new std::string()));
    }
    static void TearDownTestSuite() {
        delete session_;
        delete startError_;
        Win32SetMessageBoxRecorder({});
    }

    void SetUp() override {
        ASSERT_TRUE(started_) << *startError_;
        char cwd[4096];
        ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
        cwd_ = cwd;
        // A folder of its own: tests of this file may run in parallel processes.
        std::string pattern = ::testing::TempDir() + "core_setup_XXXXXX";
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        LastErrorText = nullptr;
    }
    void TearDown() override {
        FreePack();
        ASSERT_EQ(chdir(cwd_.c_str()), 0);
        std::remove((dir_ + "/data2.zpk").c_str());
        rmdir(dir_.c_str());
    }

    // Writes data2.zpk with the real pictures of the given entries and enters its folder.
    void usePackWith(const std::vector<uint16_t>& entries) {
        PackWriter writer;
        for (uint16_t id : entries) {
            const std::vector<uint8_t> bytes = realEntry(id);
            ASSERT_FALSE(bytes.empty()) << id;
            ASSERT_TRUE(writer.add(id, bytes));
        }
        ASSERT_TRUE(writer.writeFile(dir_ + "/data2.zpk"));
        ASSERT_EQ(chdir(dir_.c_str()), 0);
    }

    static CaptureSession* session_;
    static bool started_;
    static std::string* startError_;
    std::string cwd_;
    std::string dir_;
};

CaptureSession* GraphicsSetupTest::session_ = nullptr;
bool GraphicsSetupTest::started_ = false;
std::string* GraphicsSetupTest::startError_ = nullptr;

TEST_F(GraphicsSetupTest, LeavesStateListsTablesAndTextures) {
    // The renderer ran InitializeGraphics while starting.
    EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
    EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
    EXPECT_TRUE(glIsEnabled(GL_COLOR_MATERIAL));
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_GEN_S));
    GLint value = 0;
    glGetIntegerv(GL_DEPTH_FUNC, &value);
    EXPECT_EQ(value, GL_LEQUAL);
    glGetTexGeniv(GL_S, GL_TEXTURE_GEN_MODE, &value);
    EXPECT_EQ(value, GL_SPHERE_MAP);
    for (int k = 1; k < kDisplayListCount; ++k) {
        EXPECT_EQ(DisplayListTable[k], DisplayListTable[1] + static_cast<GLuint>(k - 1));
        EXPECT_TRUE(glIsList(DisplayListTable[k]));
    }
    EXPECT_TRUE(glIsList(DisplayListTable[0]));
    EXPECT_TRUE(glIsList(FlareQuadList));
    for (const TextureRecord* t : {&LoadingTexture, &NormalRefmapTexture, &EnergyTexture,
                                   &RefmapTexture, &SparkTexture, &SparkFlareTexture}) {
        EXPECT_TRUE(glIsTexture(t->name));
    }
    EXPECT_NE(glLockArraysEXT, nullptr);
    EXPECT_NE(glUnlockArraysEXT, nullptr);
    EXPECT_NEAR(SineTable[900], 1.0, 1e-9);
    // The flare list turns depth testing off and on again.
    glDisable(GL_DEPTH_TEST);
    glCallList(FlareQuadList);
    EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(GraphicsSetupTest, SecondPackStaysLoaded) {
    ASSERT_EQ(chdir(VELORIN_BIN_DIR), 0);
    ASSERT_TRUE(InitializeGraphics()) << (LastErrorText != nullptr ? LastErrorText : "");
    // Kept for the music and the load steps.
    EXPECT_NE(PackImage(), nullptr);
    uint32_t size = 0;
    EXPECT_NE(PackEntryData(1, size), nullptr);
}

TEST_F(GraphicsSetupTest, DriverWithoutVertexArrayRangeGetsHeapMemory) {
    VertexMemory memory(64);
    ASSERT_NE(memory.vertices(), nullptr);
    EXPECT_EQ(memory.mode(), VertexMemory::kModeHeap);
    memory.vertices()[63].position.set(1.0f, 2.0f, 3.0f);
    EXPECT_EQ(memory.vertices()[63].position.y, 2.0f);
}

// The colour of the presented frame's top-left corner.
std::vector<uint8_t> cornerColour(const CaptureSession& session) {
    std::vector<uint8_t> rgb;
    session.readFrame(rgb, GL_FRONT);
    return std::vector<uint8_t>(rgb.begin(), rgb.begin() + 3);
}

void fillFrame() {
    glClearColor(1.0f, 0.0f, 1.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glFinish();
}

TEST_F(GraphicsSetupTest, MissingLoadingPictureFailsBeforeDrawing) {
    usePackWith({17, 28, 31, 25, 35});
    session_->present();
    fillFrame();
    session_->present();
    EXPECT_FALSE(InitializeGraphics());
    ASSERT_NE(LastErrorText, nullptr);
    EXPECT_STREQ(LastErrorText, "Can't Load Resource \"loading.jpg\".");
    EXPECT_EQ(cornerColour(*session_), (std::vector<uint8_t>{255, 0, 255}));
}

TEST_F(GraphicsSetupTest, MissingEnergyPictureFailsAfterTheLoadingScreen) {
    usePackWith({0, 35, 28, 31, 25});
    session_->present();
    fillFrame();
    session_->present();
    EXPECT_FALSE(InitializeGraphics());
    ASSERT_NE(LastErrorText, nullptr);
    EXPECT_STREQ(LastErrorText, "Can't Load Resource \"energy.jpg\".");
    // The loading screen (black around the picture) was presented before the failure.
    EXPECT_EQ(cornerColour(*session_), (std::vector<uint8_t>{0, 0, 0}));
    EXPECT_TRUE(glIsTexture(LoadingTexture.name));
    EXPECT_TRUE(glIsTexture(NormalRefmapTexture.name));
}

TEST_F(GraphicsSetupTest, EachLaterPictureHasItsOwnText) {
    struct Case {
        std::vector<uint16_t> entries;
        const char* text;
    } cases[] = {
        {{0, 17, 28, 31, 25}, "Can't Load Resource \"NormalRefmap.jpg\"."},
        {{0, 35, 17, 31, 25}, "Can't Load Resource \"refmap.jpg\"."},
        {{0, 35, 17, 28, 25}, "Can't Load Resource \"spark.jpg\"."},
        {{0, 35, 17, 28, 31}, "Can't Load Resource \"spark_flare.jpg\"."},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(chdir(cwd_.c_str()), 0);
        usePackWith(c.entries);
        LastErrorText = nullptr;
        EXPECT_FALSE(InitializeGraphics());
        ASSERT_NE(LastErrorText, nullptr);
        EXPECT_STREQ(LastErrorText, c.text);
    }
}

} // namespace
