// The model entries of both packs: the LightWave objects of "data2.zpk" (ids 2 to 6) and
// the 3D Studio scene of "data.zpk" (id 32).
#pragma once

class PackWriter;

// Adds the model entries to the two packs being built, in ascending id order within each
// of the generator's passes.
void AddData2ModelEntries(PackWriter& data2);
void AddDataModelEntries(PackWriter& data);
