// The packs the build wrote hold the model entries exactly as the writers produce them, under
// the ids the scenes load.
#include "tests/assetgen/ShowPacks.h"
#include "tools/assetgen/models/MachineRoom.h"
#include "tools/assetgen/models/ShowObjects.h"
#include "tools/assetgen/models/StudioWriter.h"

#include <gtest/gtest.h>

namespace {

TEST(ModelPackEntries, AreTheWrittenObjectsUnderTheirIds) {
    const ShowPack& data2 = showPack("data2.zpk");
    const ShowPack& data = showPack("data.zpk");
    ASSERT_TRUE(data2.loaded && data.loaded);
    const std::pair<uint16_t, LwoModel (*)()> objects[] = {
        {2, ShowObjects::hall},         {3, ShowObjects::cameraPaths}, {4, ShowObjects::paths},
        {5, ShowObjects::creatureBody}, {6, ShowObjects::scene9Model},
    };
    for (const auto& [id, build] : objects) {
        ASSERT_EQ(data2.entries.count(id), 1u) << "data2.zpk " << id;
        EXPECT_EQ(data2.entries.at(id), writeLwo(build())) << "data2.zpk " << id;
    }
    ASSERT_EQ(data.entries.count(32), 1u);
    EXPECT_EQ(data.entries.at(32), writeStudio(MachineRoom::scene()));
}

} // namespace
