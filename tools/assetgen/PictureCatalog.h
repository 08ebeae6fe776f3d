// Every picture of both packs: its entry id, a caption for the contact sheet and the
// function that paints it. Pictures are painted upright in display terms; the generator of
// each entry takes care of the loader's row order (see Data2Pictures.cpp, DataPictures.cpp).
#pragma once

#include "tools/assetgen/Image.h"
#include "tools/assetgen/TextPainter.h"
#include "tools/assetgen/TitleTexts.h"

#include <cstdint>
#include <vector>

struct PictureContext {
    const TextPainter& sans;
    const TitleTexts& texts;
};

struct PictureRecipe {
    uint16_t id;
    const char* caption;
    bool greyscale;
    Image (*paint)(const PictureContext& context);
};

// In ascending id order.
std::vector<PictureRecipe> data2Pictures();
std::vector<PictureRecipe> dataPictures();
