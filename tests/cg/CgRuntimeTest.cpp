// The run-time calls that need no GL context: files, compile errors, handles and the pending
// error.
#include "platform/cg/Cg.h"

#include "CgTestFiles.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

// Gives each test its own context and scratch folder. The error state lives outside the context,
// so set-up and tear-down both read it to empty it; a leftover code would otherwise fail the next
// test's first check.
class CgRuntime : public ::testing::Test {
protected:
    void SetUp() override {
        cgGetError();
        context_ = cgCreateContext();
    }
    void TearDown() override {
        // Null when a test has destroyed the context itself, which keeps it from being destroyed
        // twice.
        if (context_ != nullptr) {
            cgDestroyContext(context_);
        }
        cgGetError();
    }
    CGprogram create(const std::string& path, CGprofile profile = CG_PROFILE_GLSLF) {
        return cgCreateProgramFromFile(context_, CG_SOURCE, path.c_str(), profile, nullptr,
                                       nullptr);
    }
    // A test that destroys this must set it to null, or TearDown passes on a dead handle.
    CGcontext context_ = nullptr;
    ScratchDir scratch_{"cgtest"};
};

TEST_F(CgRuntime, MissingOrNullFileIsAReadError) {
    EXPECT_EQ(
        cgCreateProgramFromFile(context_, CG_SOURCE, nullptr, CG_PROFILE_GLSLV, nullptr, nullptr),
        nullptr);
    EXPECT_EQ(cgGetError(), CG_FILE_READ_ERROR);
    EXPECT_EQ(create(::testing::TempDir() + "no_such_program.cg"), nullptr);
    EXPECT_EQ(cgGetError(), CG_FILE_READ_ERROR);
    // The read before this one took the error away, so a second read finds none.
    EXPECT_EQ(cgGetError(), CG_NO_ERROR) << "cgGetError clears the pending error";
}

TEST_F(CgRuntime, CompileErrorKeepsTheListing) {
    std::string path =
        writeCgTestFile(scratch_, "bad", "float4 main() : COLOR {\n  return x;\n}\n");
    EXPECT_EQ(create(path), nullptr);
    EXPECT_EQ(cgGetError(), CG_COMPILER_ERROR);
    EXPECT_STREQ(cgGetLastListing(context_), "2:10: error: 'x' is not declared\n");
}

TEST_F(CgRuntime, WrongTypeOrProfileIsRefused) {
    std::string path = cgAssetPath("reflection_fragment.cg");
    // The file and the profile are both good here, so the source type alone can cause the refusal.
    EXPECT_EQ(cgCreateProgramFromFile(context_, CG_OBJECT, path.c_str(), CG_PROFILE_GLSLF, nullptr,
                                      nullptr),
              nullptr);
    EXPECT_EQ(cgGetError(), CG_INVALID_ENUMERANT_ERROR);
    EXPECT_EQ(create(path, CG_PROFILE_UNKNOWN), nullptr);
    EXPECT_EQ(cgGetError(), CG_INVALID_PROFILE_ERROR);
    // The fragment text is no vertex program: its inputs are not vertex inputs.
    EXPECT_EQ(create(path, CG_PROFILE_GLSLV), nullptr);
    EXPECT_EQ(cgGetError(), CG_COMPILER_ERROR);
}

TEST_F(CgRuntime, NamedParametersOfTheMirrorPrograms) {
    CGprogram vertex = create(cgAssetPath("reflection_vertex.cg"), CG_PROFILE_GLSLV);
    CGprogram fragment = create(cgAssetPath("reflection_fragment.cg"));
    ASSERT_NE(vertex, nullptr) << cgGetLastListing(context_);
    ASSERT_NE(fragment, nullptr) << cgGetLastListing(context_);
    // A set drops duplicates, so eight entries from eight lookups mean that no two parameters
    // share a handle. A single failed lookup would still leave eight entries, as null counts as
    // one; the check for null rules that out.
    std::set<CGparameter> handles;
    for (const char* name :
         {"mtrx4x4ObjToClip", "mtrx4x4ObjToWorld", "pntEyePositionObjSpace", "X", "Y", "Z"}) {
        handles.insert(cgGetNamedParameter(vertex, name));
    }
    handles.insert(cgGetNamedParameter(fragment, "texNormalmap"));
    handles.insert(cgGetNamedParameter(fragment, "texReflection"));
    EXPECT_EQ(cgGetError(), CG_NO_ERROR);
    EXPECT_EQ(handles.size(), 8u);
    EXPECT_EQ(handles.count(nullptr), 0u);

    // X belongs to the vertex program, so the fragment program does not find it.
    EXPECT_EQ(cgGetNamedParameter(fragment, "X"), nullptr);
    EXPECT_EQ(cgGetError(), CG_INVALID_PARAMETER_ERROR);
    // A float3 setter on a sampler is refused; nothing else happens.
    const float v[3] = {1, 2, 3};
    cgGLSetParameter3fv(cgGetNamedParameter(fragment, "texNormalmap"), v);
    EXPECT_EQ(cgGetError(), CG_INVALID_PARAMETER_TYPE_ERROR);
    // X is a parameter found above, which leaves the null values as the only fault.
    cgGLSetParameter3fv(cgGetNamedParameter(vertex, "X"), nullptr);
    EXPECT_EQ(cgGetError(), CG_NULL_POINTER_ERROR);
}

TEST_F(CgRuntime, BindingNeedsALoadedProgram) {
    CGprogram fragment = create(cgAssetPath("reflection_fragment.cg"));
    ASSERT_NE(fragment, nullptr);
    // The program compiled but was never loaded, and binding it does not load it on demand.
    cgGLBindProgram(fragment);
    EXPECT_EQ(cgGetError(), CG_PROGRAM_NOT_LOADED_ERROR);
}

TEST_F(CgRuntime, DestroyedContextInvalidatesItsHandles) {
    CGprogram fragment = create(cgAssetPath("reflection_fragment.cg"));
    ASSERT_NE(fragment, nullptr);
    CGparameter p = cgGetNamedParameter(fragment, "texReflection");
    ASSERT_NE(p, nullptr);
    // Keeps the old handle for the second destroy below, since context_ is cleared for TearDown.
    CGcontext destroyed = context_;
    cgDestroyContext(context_);
    context_ = nullptr;
    EXPECT_EQ(cgGetError(), CG_NO_ERROR);
    EXPECT_EQ(cgGetNamedParameter(fragment, "texReflection"), nullptr);
    EXPECT_EQ(cgGetError(), CG_INVALID_PROGRAM_HANDLE_ERROR);
    // The parameter was valid before the destroy, so this shows that parameter handles die along
    // with their program and context.
    cgGLSetTextureParameter(p, 5);
    EXPECT_EQ(cgGetError(), CG_INVALID_PARAMETER_ERROR);
    cgDestroyContext(destroyed);
    EXPECT_EQ(cgGetError(), CG_INVALID_CONTEXT_HANDLE_ERROR);
}

TEST(CgErrorStrings, EveryErrorHasItsOwnText) {
    std::set<std::string> texts;
    // Walks the codes as one unbroken range from CG_NO_ERROR; a code added after the last one
    // named here needs this bound and the count below moved.
    for (int e = CG_NO_ERROR; e <= CG_PROGRAM_NOT_BOUND_ERROR; ++e) {
        const char* text = cgGetErrorString(static_cast<CGerror>(e));
        ASSERT_NE(text, nullptr);
        EXPECT_GT(std::string(text).size(), 5u);
        texts.insert(text);
    }
    // Two codes with the same text would merge in the set and make it smaller than the range.
    EXPECT_EQ(texts.size(), static_cast<std::size_t>(CG_PROGRAM_NOT_BOUND_ERROR + 1));
    EXPECT_STREQ(cgGetErrorString(static_cast<CGerror>(999)), "Unknown error.");
}

TEST(CgErrorState, FirstErrorStaysPendingUntilRead) {
    // No fixture here, so the test empties the error state itself.
    cgGetError();
    cgGLSetOptimalOptions(CG_PROFILE_UNKNOWN);
    // Comes second on purpose: whatever this call reports must not replace the profile error
    // already pending.
    cgGLBindProgram(nullptr);
    EXPECT_EQ(cgGetError(), CG_INVALID_PROFILE_ERROR);
    EXPECT_EQ(cgGetError(), CG_NO_ERROR);
    cgGLSetOptimalOptions(CG_PROFILE_GLSLV);
    cgGLSetOptimalOptions(CG_PROFILE_GLSLF);
    EXPECT_EQ(cgGetError(), CG_NO_ERROR);
}

} // namespace
