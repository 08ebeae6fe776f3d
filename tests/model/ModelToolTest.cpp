// velorin-model on the command line: the report of a LightWave object, the notes on a file
// read only in part, the one-line refusals and the usage errors.
#include "tests/lwo/LwoBytes.h"
#include "tools/assetgen/models/ShowObjects.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <string>

namespace {

// The tests write a file, run the built velorin-model on it through the shell and compare exit
// code and text. The fixture's file() makes the input and remembers its path for TearDown(), and
// runTool() gathers all output in this struct. Exit code 0 stands for a report, also on a file
// read in part, 1 for a refused file and 2 for wrong usage.
struct ToolRun {
    // Stays -1 if the tool could not be started or was ended by a signal, so it matches none of
    // the expected codes.
    int exitCode = -1;
    std::string output; // standard output and error together
};

// Runs the tool through the shell with the arguments as given (quoted by the caller).
ToolRun runTool(const std::string& arguments) {
    ToolRun run;
    const std::string command = VELORIN_BIN_DIR "/velorin-model " + arguments + " 2>&1";
    std::FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) {
        return run;
    }
    std::array<char, 4096> buffer{};
    size_t n = 0;
    while ((n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0) {
        run.output.append(buffer.data(), n);
    }
    // pclose waits for the tool and gives its wait status, which has to be taken apart to get the
    // exit code. The loop has read to the end of the output before this.
    const int status = ::pclose(pipe);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

class ModelTool : public testing::Test {
protected:
    std::string file(const std::string& name, const std::vector<uint8_t>& bytes) {
        const std::string path =
            testing::TempDir() + "model_tool_" + std::to_string(getpid()) + "_" + name;
        // The stream is a temporary that closes at the end of this statement, so the bytes are on
        // disk before the tool is started.
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
        written_.push_back(path);
        return path;
    }
    // Also runs after a failed ASSERT, so the files do not stay behind.
    void TearDown() override {
        for (const std::string& path : written_) {
            std::remove(path.c_str());
        }
    }
    std::vector<std::string> written_;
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
    // The whole text is compared, and as it includes standard error this also shows that no note
    // was printed. The second layer is listed by its number 5, not its position, and the totals
    // are 3 + 4 points and 2 + 1 polygons.
    EXPECT_EQ(run.output, "layer 0 \"front\" points 3 polygons 2 vertex maps 1 surfaces 0\n"
                          "layer 5 \"back\" points 4 polygons 1 vertex maps 0 surfaces 1\n"
                          "points 7 polygons 3 layers 2 surfaces 1\n");
}

TEST_F(ModelTool, ReportsTheShowsHallAsItWasWritten) {
    // Takes the expected counts from the generated model itself, so a change to the hall needs no
    // new numbers here.
    const LwoModel hall = ShowObjects::hall();
    const std::string path = file("hall.lwo", writeLwo(hall));
    const ToolRun run = runTool("'" + path + "'");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const LwoLayerData& layer = hall.layers.at(0);
    const std::string counts = "points " + std::to_string(layer.points.size()) + " polygons " +
                               std::to_string(layer.triangles.size());
    // There is one layer, so its points and polygons are also the totals, and it holds all the
    // surfaces.
    EXPECT_EQ(run.output, "layer 0 \"" + layer.name + "\" " + counts + " vertex maps 1 surfaces " +
                              std::to_string(hall.surfaces.size()) + "\n" + counts +
                              " layers 1 surfaces " + std::to_string(hall.surfaces.size()) + "\n");
}

TEST_F(ModelTool, SaysWhereTheReadingStopped) {
    const std::vector<uint8_t> whole =
        lwo({layerChunk(0), pointsChunk({{0, 0, 0}, {1, 1, 1}}), chunk("DESC", Body().s0("x"))});
    const ToolRun stopped = runTool("'" + file("desc.lwo", whole) + "'");
    EXPECT_EQ(stopped.exitCode, 0);
    EXPECT_NE(stopped.output.find("stopped at a DESC chunk"), std::string::npos) << stopped.output;

    // The DESC chunk takes 4 + 4 + 2 = 10 bytes. Cutting 14 removes it and the last float of the
    // second point, so one whole point is left.
    const std::vector<uint8_t> cut(whole.begin(), whole.end() - 14);
    const ToolRun shortened = runTool("'" + file("short.lwo", cut) + "'");
    EXPECT_EQ(shortened.exitCode, 0);
    // This is the line of totals: in the line of a layer, "vertex maps" would follow the polygons.
    EXPECT_NE(shortened.output.find("points 1 polygons 0 layers 1"), std::string::npos)
        << shortened.output;
    EXPECT_NE(shortened.output.find("the file ends before its last chunk does"), std::string::npos);
}

TEST_F(ModelTool, RefusesWithOneLineNamingTheFileAndTheReason) {
    Body older;
    // The size 4 covers just the type, so the header is complete and the type is the reason for
    // the refusal.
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
        const std::string path = file(c.name, c.bytes);
        const ToolRun run = runTool("'" + path + "'");
        EXPECT_EQ(run.exitCode, 1) << c.name;
        // Compares the start of the output, so the text may go on after the reason.
        EXPECT_EQ(run.output.rfind("velorin-model: " + path + ": " + c.reason, 0), 0u)
            << run.output;
        // The first line break must also be the last character.
        EXPECT_EQ(run.output.find('\n'), run.output.size() - 1) << "one line";
    }
    const ToolRun missing = runTool("/nonexistent/model.lwo");
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_EQ(missing.output, "velorin-model: /nonexistent/model.lwo: cannot be opened\n");
}

TEST_F(ModelTool, WrongUsageExitsWithTwo) {
    // No argument, two files, an unknown option and an empty argument. The quotes in the last one
    // make the shell pass an empty string, whereas the first passes nothing.
    const char* lines[] = {"", "a.lwo b.lwo", "--verbose", "''"};
    for (const char* arguments : lines) {
        const ToolRun run = runTool(arguments);
        EXPECT_EQ(run.exitCode, 2) << arguments;
        EXPECT_NE(run.output.find("usage: velorin-model FILE"), std::string::npos);
    }
}

} // namespace
