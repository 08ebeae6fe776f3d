// One PNG picture showing many labelled pictures side by side, for looking over the packs.
#pragma once

#include "tools/assetgen/AssetGenerator.h"
#include "tools/assetgen/TextPainter.h"

#include <string>
#include <vector>

// Lays the pictures out in a grid of equal cells (each picture scaled to fit its cell,
// keeping its proportions, captioned below) and writes the sheet as an 8-bit RGB PNG.
// Returns false when the file cannot be written.
bool writeContactSheet(const std::vector<LabelledPicture>& pictures, const TextPainter& captions,
                       const std::string& path);
