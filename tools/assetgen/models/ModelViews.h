// Small software renders of the show's models for the contact sheet, so that a person can look
// the models over: the hall from above (ceiling cut away) and from inside with the paths drawn
// in, the camera and ball curves, the creature with its ribbon root lines, the scene 9 model,
// and the machine room from above and through its camera's first key.
#pragma once

#include "tools/assetgen/AssetGenerator.h"

#include <vector>

// Labelled "data2 <id> <what>" or "data <id> <what>", like the pictures of the packs.
std::vector<LabelledPicture> modelViews();
