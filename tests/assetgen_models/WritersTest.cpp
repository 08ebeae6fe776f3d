// The two model writers on small hand-made inputs: string padding, large point indices, the
// coordinate conversions, and the inputs they refuse because the show would misread them.
#include "tests/assetgen_models/LwoFile.h"
#include "tools/assetgen/models/LwoWriter.h"
#include "tools/assetgen/models/ShowObjects.h"
#include "tools/assetgen/models/StudioWriter.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

TEST(LwoWriter, PadsStringsToAnEvenSize) {
    // The size counts the terminating zero and is rounded up to even: "ab" needs 3 and takes 4,
    // while "walls" needs 6 and stays at 6.
    const std::pair<const char*, size_t> cases[] = {{"", 2},    {"a", 2},     {"ab", 4},
                                                    {"abc", 4}, {"walls", 6}, {"target", 8}};
    for (const auto& [text, size] : cases) {
        EXPECT_EQ(lwoStringSize(text), size) << '"' << text << '"';
        LwoModel model;
        // The second tag shows whether the padding of the first is right, as a wrong size would
        // shift where it is read.
        model.tags = {text, "x"};
        model.layers.push_back({text, {{1, 2, 3}}, {}, {}, false});
        const LwoFile file = readLwoFile(writeLwo(model));
        // The message is evaluated only when the check fails, so front() is not called on an empty
        // list.
        EXPECT_TRUE(file.problems.empty()) << text << ": " << file.problems.front();
        ASSERT_EQ(file.layers.size(), 1u);
        EXPECT_EQ(file.layers[0].name, text);
        EXPECT_EQ(file.tags, model.tags);
    }
}

TEST(LwoWriter, WritesFourByteIndicesFrom0xFF00) {
    LwoModel model;
    LwoLayerData layer;
    layer.name = "big";
    // 0xFF02 points make 0xFF01 the highest valid index, just enough to use both index sizes.
    layer.points.resize(0xFF02);
    // The indices lie on both sides of the limit: 0xFEFF is the last that fits two bytes, 0xFF00
    // the first that takes four. Mixing them in one polygon shows that the size is chosen per
    // index.
    layer.triangles = {{0xFF01, 0, 0xFEFF}, {1, 0xFF00, 2}};
    model.layers.push_back(layer);
    const std::vector<uint8_t> bytes = writeLwo(model);
    const LwoFile file = readLwoFile(bytes);
    EXPECT_TRUE(file.problems.empty());
    ASSERT_EQ(file.layers.size(), 1u);
    ASSERT_EQ(file.layers[0].polygons.size(), 2u);
    EXPECT_EQ(file.layers[0].polygons[0], (std::vector<uint32_t>{0xFF01, 0, 0xFEFF}));
    EXPECT_EQ(file.layers[0].polygons[1], (std::vector<uint32_t>{1, 0xFF00, 2}));
    // The last polygon as stored: count 3, then 0x0001, 0xFF00FF00, 0x0002.
    const std::vector<uint8_t> tail(bytes.end() - 10, bytes.end());
    EXPECT_EQ(tail, (std::vector<uint8_t>{0, 3, 0, 1, 0xFF, 0, 0xFF, 0, 0, 2}));
}

TEST(LwoWriter, RefusesWhatTheReaderWouldMisread) {
    // A model without layers is refused.
    LwoModel empty;
    EXPECT_THROW(writeLwo(empty), std::runtime_error);
    LwoModel badIndex;
    // Index 2 is one past the end of two points.
    badIndex.layers.push_back({"l", {{0, 0, 0}, {1, 0, 0}}, {{0, 1, 2}}, {}, false});
    EXPECT_THROW(writeLwo(badIndex), std::runtime_error);
    LwoModel shortMap;
    // One texture coordinate for two points: a map that is present must cover each point.
    shortMap.layers.push_back({"l", {{0, 0, 0}, {1, 0, 0}}, {}, {{0.0f, 0.0f}}, false});
    EXPECT_THROW(writeLwo(shortMap), std::runtime_error);
}

TEST(ShowObjectCoordinates, ComeBackAsTheProgramReadsThem) {
    // The reader takes a file triple (f0, f1, f2) as the point (f2, f1, f0).
    const P3 file = ShowObjects::toFile({3.0f, 2.0f, 1.0f});
    EXPECT_EQ(file.x, 1.0f);
    EXPECT_EQ(file.y, 2.0f);
    EXPECT_EQ(file.z, 3.0f);
    // The creature: read, then turned by (x, y, z) -> (x, -z, y), gives back its own space.
    const P3 q{1.5f, -2.5f, 0.25f};
    // For q = (1.5, -2.5, 0.25) the file triple has to be (2.5, 0.25, 1.5). It is read as (1.5,
    // 0.25, 2.5), and the turn then gives (1.5, -2.5, 0.25) again.
    const P3 f = ShowObjects::creatureToFile(q);
    const P3 read{f.z, f.y, f.x};
    const P3 turned{read.x, -read.z, read.y};
    EXPECT_EQ(turned.x, q.x);
    EXPECT_EQ(turned.y, q.y);
    EXPECT_EQ(turned.z, q.z);
}

// A minimal scene that the writer accepts: one triangle, and two keys each for camera and target,
// the last on the end frame. It is returned by value, so a test can spoil its copy freely.
StudioScene tinyScene() {
    StudioScene s;
    s.materials.push_back({"metal", "metal.jpg", {1, 2, 3}});
    StudioObject o;
    o.name = "m00_box";
    o.material = "metal";
    o.vertices = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    o.uv = {{0, 0}, {1, 0}, {0, 1}};
    o.faces = {{0, 1, 2}};
    o.position = {{0, {}}};
    o.rotation = {{0, 0.0f, {0, 0, 1}}};
    o.scale = {{0, {1, 1, 1}}};
    s.objects.push_back(o);
    s.cameraName = "cam";
    s.cameraKeys = {{0, {0, -100, 50}}, {10, {0, -90, 50}}};
    s.targetKeys = {{0, {}}, {10, {}}};
    s.endFrame = 10;
    return s;
}

TEST(StudioWriter, MainChunkLengthIsTheFileSize) {
    const std::vector<uint8_t> bytes = writeStudio(tinyScene());
    ASSERT_GT(bytes.size(), 6u);
    EXPECT_EQ(bytes[0] | (bytes[1] << 8), 0x4D4D);
    // The top byte is widened to unsigned before the shift, because a value of 0x80 or more would
    // not fit a signed int when shifted by 24.
    const uint32_t length =
        bytes[2] | (bytes[3] << 8) | (bytes[4] << 16) | (static_cast<uint32_t>(bytes[5]) << 24);
    EXPECT_EQ(length, bytes.size());
}

TEST(StudioWriter, RefusesWhatTheReaderWouldMisread) {
    struct Case {
        const char* what;
        // A plain function pointer is enough because the lambdas capture nothing.
        void (*spoil)(StudioScene&);
    };
    // Each case breaks one rule by the smallest step where it can: names of 16 characters, a key
    // at frame 11 of 10, index 3 with three vertices.
    const Case cases[] = {
        {"16-character name", [](StudioScene& s) { s.objects[0].name = "m00_abcdefghijkl"; }},
        {"long material name", [](StudioScene& s) { s.materials[0].name = "abcdefghijklmnop"; }},
        {"one camera key", [](StudioScene& s) { s.cameraKeys.pop_back(); }},
        {"target keys out of order", [](StudioScene& s) { s.targetKeys[1].frame = 0; }},
        {"camera key past the end", [](StudioScene& s) { s.cameraKeys[1].frame = 11; }},
        {"UVs missing", [](StudioScene& s) { s.objects[0].uv.pop_back(); }},
        {"face index out of range", [](StudioScene& s) { s.objects[0].faces[0][2] = 3; }},
        {"position keys out of order",
         [](StudioScene& s) {
             // Two keys on the same frame count as out of order, so frames must rise strictly.
             s.objects[0].position = {{5, {}}, {5, {}}};
         }},
    };
    // The unspoiled scene must pass first; otherwise the throws below could come from something
    // all the cases share.
    EXPECT_NO_THROW(writeStudio(tinyScene()));
    for (const Case& c : cases) {
        // A fresh scene per case keeps one defect from hiding the next.
        StudioScene s = tinyScene();
        c.spoil(s);
        EXPECT_THROW(writeStudio(s), std::runtime_error) << c.what;
    }
}

} // namespace
