// The LightWave and 3D Studio model entries of both packs are added here.
#include "tools/assetgen/models/ModelEntries.h"

void AddData2ModelEntries(PackWriter&) {}

void AddDataModelEntries(PackWriter&) {}
