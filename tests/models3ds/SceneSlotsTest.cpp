// The scene's record arrays: only written slots exist, the rest read as empty records, and a
// record stays in place while later ones are added.
#include "models/3ds/Scene3ds.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace {

TEST(SceneSlots, HoldOnlyWhatWasWrittenAndReadTheRestAsEmpty) {
    SceneSlots<SceneMaterial, kMaxMaterials> materials;
    EXPECT_EQ(materials.size(), 0u);
    const auto& reading = materials;
    EXPECT_EQ(reading[7].name[0], '\0');
    EXPECT_EQ(reading[7].shininess, 0.0f);
    EXPECT_EQ(materials.size(), 0u) << "reading makes no slot";
    materials[2].shininess = 0.5f;
    std::strcpy(materials[2].name, "brass");
    EXPECT_EQ(materials.size(), 3u);
    EXPECT_STREQ(reading[2].name, "brass");
    EXPECT_EQ(reading[0].shininess, 0.0f);
    // A pointer into a record (as the map-name table keeps) survives many more records.
    const char* name = materials[2].name;
    for (int i = 3; i < kMaxMaterials; ++i) {
        materials[static_cast<std::size_t>(i)].transparency = 0.25f;
    }
    EXPECT_EQ(name, materials[2].name);
    EXPECT_STREQ(name, "brass");
    int counted = 0;
    for (const SceneMaterial& material : reading) {
        counted += material.transparency == 0.25f ? 1 : 0;
    }
    EXPECT_EQ(counted, kMaxMaterials - 3);
}

TEST(SceneSlots, AnEmptySceneHoldsNoRecords) {
    const auto scene = std::make_unique<Scene3ds>();
    EXPECT_EQ(scene->objects.size(), 0u);
    EXPECT_EQ(scene->materials.size(), 0u);
    EXPECT_EQ(scene->mapNames.size(), 0u);
    EXPECT_LT(sizeof(Scene3ds), 16u * 1024u) << "the capacities take no room";
    const Scene3ds& reading = *scene;
    EXPECT_EQ(reading.objects[kMaxObjects - 1].groups[0].materialIndex, 0);
    EXPECT_EQ(reading.lightNodes[3].tracks[kNodePosition].keyCount, 0u);
}

} // namespace
