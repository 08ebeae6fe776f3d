// JPEG writing for the packs and reading back for the contact sheet, with libjpeg-turbo.
// Written files are baseline sequential JFIF, 8-bit, Huffman-coded, integer DCT, with no
// chroma subsampling, no time stamps or other varying fields, so the same picture always gives the
// same bytes.
#pragma once

#include "tools/assetgen/Image.h"

#include <cstdint>
#include <optional>
#include <vector>

// One grey component when greyscale is set, else three (YCbCr). Quality 1..100.
std::vector<uint8_t> encodeJpeg(const Image& image, bool greyscale, int quality);

// Decodes JPEG bytes to RGB; nothing on any decoding error.
std::optional<Image> decodeJpeg(const std::vector<uint8_t>& bytes);
