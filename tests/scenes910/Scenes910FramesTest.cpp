// Frames of scenes 9 and 10 rendered by velorin-capture at 640 x 480 (the program's own start-up
// path on an offscreen context, virtual clock, 31 frames per second of music), checked by their
// properties: the puzzle cube scrambled early and solved late, the four lenses where the
// unfolding leaves them, and the mirror sphere filling the letter-box band.
#include "tests/scenes910/Scene910Checks.h"
#include "tests/support/CapturedFrames.h"
#include "tests/support/OffscreenShow.h"

#include <gtest/gtest.h>

#include <map>

namespace {

class Scenes910Frames : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        frames_ =
            new std::map<int, Frame>(CaptureFrames({180.0, 185.0, 190.0, 198.0, 205.0, 205.5}));
    }
    static void TearDownTestSuite() {
        delete frames_;
        frames_ = nullptr;
    }

    static const Frame& frame(double seconds) {
        static const Frame none;
        auto found = frames_->find(FrameKey(seconds));
        if (found == frames_->end() || found->second.width != 640) {
            ADD_FAILURE() << "no 640 x 480 frame at " << seconds << " s";
            return none;
        }
        return found->second;
    }

    static std::map<int, Frame>* frames_;
};

std::map<int, Frame>* Scenes910Frames::frames_ = nullptr;

TEST_F(Scenes910Frames, PuzzleIsScrambledAt180AndSolvedBy198) {
    const auto early = puzzlePictureShares(frame(180.0));
    const auto late = puzzlePictureShares(frame(198.0));
    // A solved cube never shows the pictures of two opposite sides at once; the scramble
    // has brought pieces of opposite pictures onto the sides in view.
    EXPECT_TRUE(oppositeSidesShown(early));
    EXPECT_FALSE(oppositeSidesShown(late));
    EXPECT_EQ(picturesShown(late), 3) << "three sides, one picture each";
}

TEST_F(Scenes910Frames, LensesStandWhereTheUnfoldingLeavesThem) {
    const Frame& f = frame(190.0);
    // Lens 2 shows only its interior and lens 3 (at P7) its interior crossed by the model's
    // wireframe; the ellipsoid sits in the middle of the centre lens and the cube in the one
    // at P3, so there only the rims of the interiors are checked.
    struct Check {
        const char* name;
        ScannerLens lens;
        double from, to, atLeast;
    };
    const Check checks[] = {{"P5", ScannerLens::AtP5, 0.0, 0.95, 0.97},
                            {"P7", ScannerLens::AtP7, 0.0, 0.95, 0.5},
                            {"centre", ScannerLens::Centre, 0.75, 0.95, 0.9},
                            {"P3", ScannerLens::AtP3, 0.85, 0.95, 0.4}};
    for (const Check& c : checks) {
        SCOPED_TRACE(c.name);
        EXPECT_GE(lensInteriorShare(f, c.lens, c.from, c.to), c.atLeast);
        // Just outside the mask the rims and the rings begin.
        EXPECT_LE(lensInteriorShare(f, c.lens, 1.08, 1.3), 0.1);
    }
}

TEST_F(Scenes910Frames, TheFourthLensShowsTheTumblingModelsWireframe) {
    for (double t : {185.0, 190.0}) {
        EXPECT_GE(lensWhitePixels(frame(t), ScannerLens::AtP7), 100) << t << " s";
    }
    // The lens at P5 stays empty (LensesStandWhereTheUnfoldingLeavesThem checks the others).
    EXPECT_LT(lensWhitePixels(frame(190.0), ScannerLens::AtP5), 20);
}

TEST_F(Scenes910Frames, MirrorFillsTheBandAndMoves) {
    const BandCheck band = mirrorBand(frame(205.0), frame(205.5));
    EXPECT_EQ(band.litOutside, 0);
    EXPECT_GE(band.litShare, 0.95);
    EXPECT_GE(band.differingShare, 0.2);
}

} // namespace
