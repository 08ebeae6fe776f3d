/*
 * Defines the shared texture records, which InitializeGraphics fills from the pack.
 */
#include "toolkit/SharedTextures.h"

TextureRecord LoadingTexture;
TextureRecord NormalRefmapTexture;
TextureRecord EnergyTexture;
TextureRecord RefmapTexture;
TextureRecord SparkTexture;
TextureRecord SparkFlareTexture;
