// The six textures the object-style half of the show shares, loaded from "data2.zpk" by
// InitializeGraphics (pack entry in brackets):
//   LoadingTexture (0)        the loading screen
//   NormalRefmapTexture (35)  scene 8
//   EnergyTexture (17)        the energy disc of scene 7
//   RefmapTexture (28)        the growing tube of scene 7, scenes 8 and 12
//   SparkTexture (31)         lightning bolts
//   SparkFlareTexture (25)    FlareQuadList
// They live until the program ends.
#pragma once

#include "resources/TextureRecord.h"

extern TextureRecord LoadingTexture;
extern TextureRecord NormalRefmapTexture;
extern TextureRecord EnergyTexture;
extern TextureRecord RefmapTexture;
extern TextureRecord SparkTexture;
extern TextureRecord SparkFlareTexture;
