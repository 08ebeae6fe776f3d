// The C exports of "GLPort.dll", bound by name the way a host does.
#include <gtest/gtest.h>

#include "common/Log.h"
#include "common/RendererInterface.h"
#include "platform/win32/Win32.h"

namespace {

class GLPortExportsTest : public ::testing::Test {
protected:
    void SetUp() override {
        module_ = LoadLibraryA(VELORIN_BIN_DIR "/GLPort.dll");
        ASSERT_NE(module_, nullptr);
    }
    void TearDown() override {
        if (module_ != nullptr) {
            EXPECT_TRUE(FreeLibrary(module_));
        }
    }

    template <typename Function> Function bind(const char* name) {
        return reinterpret_cast<Function>(GetProcAddress(module_, name));
    }

    HMODULE module_ = nullptr;
};

TEST_F(GLPortExportsTest, VersionAndInterfaceNumber) {
    auto version = bind<float (*)()>("LibraryVersion");
    auto number = bind<int (*)()>("RendererInterfaceNumber");
    ASSERT_NE(version, nullptr);
    ASSERT_NE(number, nullptr);
    EXPECT_EQ(version(), 0.4f);
    EXPECT_EQ(number(), 1);
}

TEST_F(GLPortExportsTest, FactoryServesVariantZeroOnly) {
    auto factory = bind<CreateRendererInterfaceFunction>("CreateRendererInterface");
    ASSERT_NE(factory, nullptr);
    EXPECT_EQ(factory(1), nullptr);
    EXPECT_EQ(factory(-1), nullptr);
    RendererInterface* renderer = factory(0);
    ASSERT_NE(renderer, nullptr);
    EXPECT_STREQ(renderer->GetName(), "OpenGL");
    renderer->SetWidth(1280);
    renderer->SetHeight(720);
    EXPECT_EQ(renderer->GetWidth(), 1280u);
    EXPECT_EQ(renderer->GetHeight(), 720u);
    delete renderer;
}

TEST_F(GLPortExportsTest, ModuleLogIsItsOwn) {
    // The module's static log ("GLPortDLL.log") lives in the module: the program's current
    // log stays unset while the module is loaded, and a program log stays current.
    EXPECT_EQ(Log::current(), nullptr);
    Log programLog("CVDebug.log");
    HMODULE again = LoadLibraryA(VELORIN_BIN_DIR "/GLPort.dll");
    ASSERT_NE(again, nullptr);
    auto factory = bind<CreateRendererInterfaceFunction>("CreateRendererInterface");
    delete factory(0);
    EXPECT_EQ(Log::current(), &programLog);
    EXPECT_TRUE(FreeLibrary(again));
}

} // namespace
