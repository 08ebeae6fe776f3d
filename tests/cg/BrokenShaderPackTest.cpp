// The whole show started the program's own way from a data2.zpk whose fragment program text
// has a syntax error: start-up shows that failure in exactly one "ERROR" box, and the frames
// of scenes 8 and 10, which use the mirror sphere, draw on without opening another.
#include "platform/cg/Cg.h"
#include "platform/win32/Win32Testing.h"
#include "resources/PackFormat.h"
#include "resources/PackWriter.h"
#include "tests/support/ScratchDir.h"
#include "tools/capture/CaptureSession.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// Copies the built data2.zpk entry by entry into a scratch folder with broken text behind the
// fragment program, then starts a CaptureSession on that copy and counts the message boxes.
// copyPackAppending parses the pack by hand and lets a PackWriter put it together again. The
// recorder is set before the session exists, because the box under test opens during start-up, and
// the same list is checked again after the frames.
constexpr uint16_t kFragmentProgramEntry = 32;

// Goes from the last byte down, so the byte at the lowest index ends up lowest: 0x20 0x00 with
// count 2 gives 32. The caller makes sure that count bytes are there.
uint32_t readLittle(const std::vector<uint8_t>& bytes, std::size_t at, int count) {
    uint32_t value = 0;
    for (int i = count - 1; i >= 0; --i) {
        value = value << 8 | bytes[at + i];
    }
    return value;
}

// The pack at from, its entries in their order, with one entry's text followed by more.
bool copyPackAppending(const std::string& from, const std::string& to, uint16_t id,
                       const std::string& more) {
    std::ifstream in(from, std::ios::binary);
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                     std::istreambuf_iterator<char>());
    PackWriter writer;
    std::size_t at = kPackMagicSize;
    while (at + kPackEntryHeaderSize <= bytes.size()) {
        const auto entryId = static_cast<uint16_t>(readLittle(bytes, at, 2));
        const uint32_t size = readLittle(bytes, at + 2, 4);
        at += kPackEntryHeaderSize;
        // A size that runs past the end means a cut-off pack; the copy is given up before the
        // range below would reach outside bytes.
        if (at + size > bytes.size()) {
            return false;
        }
        std::vector<uint8_t> data(bytes.begin() + at, bytes.begin() + at + size);
        if (entryId == id) {
            data.insert(data.end(), more.begin(), more.end());
        }
        writer.add(entryId, std::move(data));
        at += size;
    }
    // A pack that never held the entry counts as a failure, since its copy would start without an
    // error to show.
    return writer.contains(id) && writer.writeFile(to);
}

struct Box {
    std::string text, caption;
};

TEST(BrokenShaderPack, OneSyntaxErrorGivesOneMessageBox) {
    const ScratchDir scratch("velorin-broken-shader");
    const std::string dir = scratch.path().string();
    const char* folder = dir.c_str();
    ASSERT_TRUE(copyPackAppending(VELORIN_BIN_DIR "/data2.zpk", dir + "/data2.zpk",
                                  kFragmentProgramEntry, "\nfloat4 ) broken {\n"));
    ASSERT_EQ(symlink(VELORIN_BIN_DIR "/data.zpk", (dir + "/data.zpk").c_str()), 0);
    ASSERT_EQ(chdir(folder), 0);

    std::vector<Box> boxes;
    Win32SetMessageBoxRecorder([&boxes](const std::string& text, const std::string& caption) {
        boxes.push_back(Box{text, caption});
    });
    Win32SetProgramDirectory(VELORIN_BIN_DIR);
    Win32SelectBackend(Win32Backend::Offscreen);
    Win32SetVirtualClock(true, 0);
    std::string error;
    {
        // The inner scope ends the session while boxes still exists for the recorder, and before
        // the files it was started from are removed.
        CaptureSession session;
        ASSERT_TRUE(session.startRenderer(320, 240, error)) << error;
        ASSERT_TRUE(session.loadShow(error)) << error;
        ASSERT_EQ(boxes.size(), 1u) << boxes.back().text;
        EXPECT_EQ(boxes[0].text, cgGetErrorString(CG_COMPILER_ERROR));
        EXPECT_EQ(boxes[0].caption, "ERROR");
        for (double seconds : {143.5, 150.0, 160.0, 200.0, 205.0}) {
            session.drawFrame(seconds);
            session.present();
        }
        EXPECT_EQ(boxes.size(), 1u) << "frames of scenes 8 and 10 open no box";
    }
    Win32SetMessageBoxRecorder({});
    EXPECT_EQ(chdir(VELORIN_BIN_DIR), 0);
    unlink((dir + "/data2.zpk").c_str());
    unlink((dir + "/data.zpk").c_str());
    unlink((dir + "/data.tmp").c_str());
    // Only the three names above are taken away, so another file written into the folder would be
    // counted here.
    EXPECT_EQ(scratch.count(), 0u) << "the show left nothing behind";
}

} // namespace
