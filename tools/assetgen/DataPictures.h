// The two halves of the "data.zpk" picture list (see PictureCatalog.h).
#pragma once

#include "tools/assetgen/PictureCatalog.h"

// Scenes 1 to 4: ids 0 to 31.
std::vector<PictureRecipe> dataPicturesEarly();
// Scenes 5 and 6: ids 33 to 46.
std::vector<PictureRecipe> dataPicturesLate();
