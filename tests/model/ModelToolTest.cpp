// velorin-model on the command line: the reports of a LightWave object and of a 3D Studio
// scene, the notes on a file read only in part, the one-line refusals and the usage errors.
#include "tests/lwo/LwoBytes.h"
#include "tests/models3ds/StudioBytes.h"
#include "tests/support/ScratchDir.h"
#include "tools/assetgen/models/ShowObjects.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

struct ToolRun {
    // Stays -1 when the shell could not be started or did not exit normally. Real exit codes run
    // from 0 to 255, so the two cannot be confused.
    int exitCode = -1;
    std::string output; // standard output and error together
};

// Runs the tool through the shell with the arguments as given (quoted by the caller).
ToolRun runTool(const std::string& arguments) {
    ToolRun run;
    // The 2>&1 sends standard error into the pipe too, so the tests see the reports and the error
    // messages as one text. VELORIN_BIN_DIR is a string literal that the compiler joins to the
    // tool's name.
    const std::string command = VELORIN_BIN_DIR "/velorin-model " + arguments + " 2>&1";
    std::FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) {
        return run;
    }
    std::array<char, 4096> buffer{};
    size_t n = 0;
    // Reads up to the end of the pipe before closing it. The tool would otherwise be stopped by a
    // broken pipe while it still had output to write.
    while ((n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0) {
        run.output.append(buffer.data(), n);
    }
    // pclose waits for the shell and returns a wait status, not an exit code; the code has to be
    // taken out of it, and it exists only if the process exited by itself.
    const int status = ::pclose(pipe);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

class ModelTool : public testing::Test {
protected:
    // Writes the bytes under the given name in the scratch folder and returns the full path, which
    // the tool repeats in its messages.
    std::string file(const std::string& name, const std::vector<uint8_t>& bytes) {
        return scratch_.write(name, bytes).string();
    }
    // The tool refuses the file with exit code 1 and one line naming it and the reason.
    void expectRefusal(const std::string& name, const std::vector<uint8_t>& bytes,
                       const std::string& reason) {
        const std::string path = file(name, bytes);
        const ToolRun run = runTool("'" + path + "'");
        EXPECT_EQ(run.exitCode, 1) << name;
        // rfind with position 0 can only match at the very start, so this asks whether the output
        // begins with the text. The reason may thus be the first part of a longer message.
        EXPECT_EQ(run.output.rfind("velorin-model: " + path + ": " + reason, 0), 0u) << run.output;
        // The first line break must be the last character. With no output at all both sides would
        // be npos; the check of the beginning above covers that case.
        EXPECT_EQ(run.output.find('\n'), run.output.size() - 1) << "one line";
    }
    // GoogleTest builds a new fixture for each test, so every test opens its own ScratchDir.
    const ScratchDir scratch_{"model_tool"};
};

TEST_F(ModelTool, ReportsEveryLayerAndTheTotals) {
    const std::vector<std::vector<float>> triangle = {{0, 0, 0}, {0, 0, 1}, {0, 1, 0}};
    Body map;
    map.id("TXUV").u2(2).s0("uv").vx(0).f4(0).f4(0);
    const std::string path =
        file("two.lwo", lwo({layerChunk(0, "front"), pointsChunk(triangle), chunk("VMAP", map),
                             facesChunk({{0, 1, 2}, {2, 1, 0}}), layerChunk(5, "back"),
                             pointsChunk({{0, 0, 0}, {1, 1, 1}, {2, 2, 2}, {3, 3, 3}}),
                             facesChunk({{0, 1, 2}}), chunk("SURF", Body().s0("Skin").s0(""))}));
    const ToolRun run = runTool("'" + path + "'");
    EXPECT_EQ(run.exitCode, 0) << run.output;
    // Layers are listed by the number in their LAYR chunk, 5 and not 1 for the second. The last
    // line adds them up: 3 + 4 points, 2 + 1 polygons. The surface belongs to "back", which was
    // open when its chunk came.
    EXPECT_EQ(run.output, "layer 0 \"front\" points 3 polygons 2 vertex maps 1 surfaces 0\n"
                          "layer 5 \"back\" points 4 polygons 1 vertex maps 0 surfaces 1\n"
                          "points 7 polygons 3 layers 2 surfaces 1\n");
}

TEST_F(ModelTool, ReportsTheShowsHallAsItWasWritten) {
    const LwoModel hall = ShowObjects::hall();
    const std::string path = file("hall.lwo", writeLwo(hall));
    const ToolRun run = runTool("'" + path + "'");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const LwoLayerData& layer = hall.layers.at(0);
    // Used twice below: with a single layer, the totals line repeats the layer's own counts. Each
    // triangle of the model is written as one polygon.
    const std::string counts = "points " + std::to_string(layer.points.size()) + " polygons " +
                               std::to_string(layer.triangles.size());
    EXPECT_EQ(run.output, "layer 0 \"" + layer.name + "\" " + counts + " vertex maps 1 surfaces " +
                              std::to_string(hall.surfaces.size()) + "\n" + counts +
                              " layers 1 surfaces " + std::to_string(hall.surfaces.size()) + "\n");
}

TEST_F(ModelTool, SaysWhereTheReadingStopped) {
    const std::vector<uint8_t> whole =
        lwo({layerChunk(0), pointsChunk({{0, 0, 0}, {1, 1, 1}}), chunk("DESC", Body().s0("x"))});
    const ToolRun stopped = runTool("'" + file("desc.lwo", whole) + "'");
    // A reading that stops early is a note in the report and not an error, so the exit code stays
    // 0 here and for the shortened file.
    EXPECT_EQ(stopped.exitCode, 0);
    EXPECT_NE(stopped.output.find("stopped at a DESC chunk"), std::string::npos) << stopped.output;

    // The DESC chunk takes 8 + 2 bytes, so cutting 14 removes it and the last 4 bytes of the
    // second point. One complete point is left.
    const std::vector<uint8_t> cut(whole.begin(), whole.end() - 14);
    const ToolRun shortened = runTool("'" + file("short.lwo", cut) + "'");
    EXPECT_EQ(shortened.exitCode, 0);
    EXPECT_NE(shortened.output.find("points 1 polygons 0 layers 1"), std::string::npos)
        << shortened.output;
    EXPECT_NE(shortened.output.find("the file ends before its last chunk does"), std::string::npos);
}

TEST_F(ModelTool, RefusesWithOneLineNamingTheFileAndTheReason) {
    Body older;
    older.id("FORM").u4(4).id("LWOB");
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        const char* reason;
    };
    const Case cases[] = {
        {"older.lwo", older.bytes(), "is not an LWO2 object"},
        {"nolayer.lwo", lwo({chunk("TAGS", Body().s0("a"))}), "has no LAYR chunk"},
        {"empty.lwo", {}, "is empty"},
        {"picture.jpg", {0xFF, 0xD8, 0xFF, 0xE0}, "is neither a LightWave object nor a 3D"},
    };
    for (const Case& c : cases) {
        expectRefusal(c.name, c.bytes, c.reason);
    }
    // What the system says about a path that is no model file at all.
    const std::string folder = testing::TempDir();
    // The system's message is the whole reason here, so the output is compared in full and not
    // only by its beginning.
    const struct {
        std::string path;
        const char* reason;
    } paths[] = {{"/nonexistent/model.lwo", "No such file or directory"},
                 {folder, "Is a directory"}};
    for (const auto& c : paths) {
        const ToolRun run = runTool("'" + c.path + "'");
        EXPECT_EQ(run.exitCode, 1) << c.path;
        EXPECT_EQ(run.output, "velorin-model: " + c.path + ": " + c.reason + "\n");
    }
}

// A path that is no regular file is refused before anything is read, with one line; a FIFO
// without a writer does not hold the tool up.
TEST_F(ModelTool, RefusesAFifoADeviceAndAFolder) {
    const std::string fifo = scratch_.file("fifo.lwo");
    // Opening a FIFO for reading normally waits for a writer. A tool that opened it that way would
    // never return, and this test would hang with it; reading /dev/zero to its end would not
    // finish either.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const std::string folder = scratch_.file("folder.lwo");
    ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
    const struct {
        std::string path;
        const char* reason;
    } cases[] = {{fifo, "is not a regular file (a FIFO or a device)"},
                 {"/dev/zero", "is not a regular file (a FIFO or a device)"},
                 {folder, "Is a directory"}};
    for (const auto& c : cases) {
        const ToolRun run = runTool("'" + c.path + "'");
        EXPECT_EQ(run.exitCode, 1) << c.path;
        EXPECT_EQ(run.output, "velorin-model: " + c.path + ": " + c.reason + "\n");
    }
}

TEST_F(ModelTool, ReportsAStudioScene) {
    // The parent number of a node that has no parent; the report prints it as "parent none".
    constexpr uint16_t kNoParent = 0xFFFF;
    StudioBytes out;
    out.begin(0x4D4D).begin(0x3D3D);
    WriteMaterial(out, "steel", "metal.jpg");
    WriteMaterial(out, "plain", "");
    WriteMesh(out, "box", {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, {{0, 1, 2}, {0, 2, 3}},
              {"steel"});
    WriteMesh(out, "tri", {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{0, 1, 2}});
    // The light is a named object like the meshes, but it is listed on its own and does not count
    // among the objects in the totals.
    out.begin(0x4000).text("lamp").begin(0x4600).vec(1, 2, 3).end().end();
    out.end().begin(0xB000).begin(0xB008).u32(0).u32(90).end();
    WriteObjectNode(out, "box", 2, kNoParent, {0, 0, 0}, {{0, 0, 0, 0}, {90, 1, 0, 0}});
    // The parent, node 2, is written before its child, node 1, while the report lists them by
    // number. No mesh is called "pivot", hence "without mesh".
    WriteObjectNode(out, "pivot", 1, 2);
    // The camera node is written without a number of its own and is reported with id 0. It counts
    // as the third node in the totals.
    out.begin(0xB003).begin(0xB010).text("eye").u16(0).u16(0).u16(kNoParent).end();
    WriteTrack(out, 0xB020, {{0, 1, 1, 1}, {45, 2, 2, 2}, {90, 3, 3, 3}});
    // Closes the camera node, the keyframe part and the main chunk, from the inside out; each
    // begin() needs its end().
    out.end().end().end();
    const ToolRun run = runTool("'" + file("scene.3ds", out.bytes()) + "'");
    EXPECT_EQ(run.exitCode, 0) << run.output;
    // Objects in node order: tri (no node), pivot (node 1, no mesh), box (node 2).
    EXPECT_EQ(run.output, "object 0 \"tri\" vertices 3 faces 1 groups 0\n"
                          "object 2 \"box\" vertices 4 faces 2 groups 1\n"
                          "light 0 \"lamp\" omni\n"
                          "material 0 \"steel\" texture \"metal.jpg\"\n"
                          "material 1 \"plain\" no texture\n"
                          "node \"pivot\" id 1 parent 2 without mesh\n"
                          "node \"box\" id 2 parent none position keys 2\n"
                          "camera node \"eye\" id 0 parent none position keys 3\n"
                          "frames 0 to 90\n"
                          "objects 2 vertices 7 faces 3 materials 2 nodes 3\n");
}

TEST_F(ModelTool, ReportsTheShowsMachineRoomAndSkippedRecords) {
    const std::string extracted = scratch_.file("room.3ds");
    // Takes entry 32 out of the data archive with the zpk tool, which must have been built next to
    // this one. ASSERT ends the test if that fails, as there would be no scene to report on.
    ASSERT_EQ(std::system(("'" VELORIN_BIN_DIR "/zpk' extract '" VELORIN_BIN_DIR "/data.zpk' 32 '" +
                           extracted + "'")
                              .c_str()),
              0);
    const ToolRun run = runTool("'" + extracted + "'");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("frames 0 to 795\n"), std::string::npos) << run.output;
    // The line break in front ties the text to the start of the totals line, and the vertex count
    // after it is left open.
    EXPECT_NE(run.output.find("\nobjects 45 vertices "), std::string::npos) << run.output;
    EXPECT_NE(run.output.find(" materials 11 nodes 47\n"), std::string::npos) << run.output;

    StudioBytes out;
    out.begin(0x4D4D);
    std::vector<std::string> groups;
    // Twenty groups on one mesh, of which 16 are kept; the other 4 appear as skipped records.
    for (int i = 0; i < 20; ++i) {
        groups.push_back("g" + std::to_string(i));
    }
    WriteMesh(out, "crowded", {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{0, 1, 2}}, groups);
    // A chunk's length includes its own header of six bytes, so a length of 3 is impossible. It is
    // counted as one chunk cut short, and the rest of the report still comes out.
    out.rawHeader(0x4000, 3);
    out.end();
    const ToolRun crowded = runTool("'" + file("crowded.3ds", out.bytes()) + "'");
    EXPECT_EQ(crowded.exitCode, 0) << crowded.output;
    EXPECT_NE(crowded.output.find("groups 16\n"), std::string::npos) << crowded.output;
    EXPECT_NE(crowded.output.find("4 records beyond the program's capacities were skipped\n"),
              std::string::npos)
        << crowded.output;
    EXPECT_NE(crowded.output.find("1 chunks were cut short"), std::string::npos) << crowded.output;
}

TEST_F(ModelTool, RefusesAStudioFileWithNothingToRead) {
    // A well-formed main chunk whose only content is a chunk that yields nothing to report. The
    // refusal is thus about the contents and not the structure, unlike the two cases whose main
    // chunk is already broken.
    StudioBytes nothing;
    nothing.begin(0x4D4D).begin(0x0005).u32(0).end().end();
    const struct {
        const char* name;
        std::vector<uint8_t> bytes;
        const char* reason;
    } cases[] = {
        {"cut.3ds", {0x4D, 0x4D, 0x03, 0x00, 0x00, 0x00}, "is not a 3D Studio file: its main"},
        {"two.3ds", {0x4D, 0x4D}, "is not a 3D Studio file: its main"},
        {"nothing.3ds", nothing.bytes(), "holds nothing the program reads"},
    };
    for (const auto& c : cases) {
        expectRefusal(c.name, c.bytes, c.reason);
    }
}

// A wrong command line: exit code 2, one line saying what was wrong, then where the help is.
TEST_F(ModelTool, WrongUsageExitsWithTwo) {
    // An empty argument string gives the tool no argument at all, while '' gives it one argument
    // of length zero; the messages differ accordingly. Code 2 keeps a wrong command line apart
    // from a refused file, which gives 1.
    const struct {
        const char* arguments;
        const char* first;
    } cases[] = {{"", "velorin-model: no FILE given"},
                 {"a.lwo b.lwo", "velorin-model: one FILE at a time (2 given)"},
                 {"--verbose", "velorin-model: unknown option '--verbose'"},
                 {"''", "velorin-model: the FILE name is empty"}};
    for (const auto& c : cases) {
        const ToolRun run = runTool(c.arguments);
        EXPECT_EQ(run.exitCode, 2) << c.arguments;
        EXPECT_EQ(run.output, std::string(c.first) + "\nTry 'velorin-model --help'.\n");
    }
}

// -- ends the options: a name that begins with a dash is then a file name like any other.
TEST_F(ModelTool, DoubleDashEndsTheOptions) {
    // Without the -- this name would be taken for an unknown option and end with code 2. Code 1
    // and the system's message show that it was looked up as a file.
    const ToolRun run = runTool("-- -no-such-model.lwo");
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.output, "velorin-model: -no-such-model.lwo: No such file or directory\n");
}

} // namespace
