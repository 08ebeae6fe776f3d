// The contact sheet's model views: each shows its model (a good part of the picture is not
// background) and is labelled with the pack and entry it shows.
#include "tools/assetgen/models/ModelViews.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(ModelViews, EachShowsItsModelUnderAPackLabel) {
    const std::vector<LabelledPicture> views = modelViews();
    ASSERT_EQ(views.size(), 9u);
    for (const LabelledPicture& view : views) {
        SCOPED_TRACE(view.label);
        EXPECT_TRUE(view.label.rfind("data2 ", 0) == 0 || view.label.rfind("data 32 ", 0) == 0);
        const Image& p = view.picture;
        const Rgb background = p.at(0, 0);
        int drawn = 0;
        for (int y = 0; y < p.height(); ++y) {
            for (int x = 0; x < p.width(); ++x) {
                const Rgb c = p.at(x, y);
                drawn += std::fabs(c.r - background.r) + std::fabs(c.g - background.g) +
                             std::fabs(c.b - background.b) >
                         0.05f;
            }
        }
        EXPECT_GT(drawn, p.width() * p.height() / 10);
    }
}

} // namespace
