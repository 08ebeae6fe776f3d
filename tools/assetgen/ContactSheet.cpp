/*
 * Draws a list of pictures into a grid of equal cells and saves it as one file. Each picture is
 * scaled to fit, centred in the upper part of its cell with a one-pixel frame, and its label is
 * split into two caption lines below. Cells are filled row by row, so the sheet follows the order
 * of the list.
 */
#include "tools/assetgen/ContactSheet.h"

#include <algorithm>

#include "tools/capture/PngFile.h"

namespace {

constexpr int kColumns = 8;
constexpr int kCellWidth = 220;
constexpr int kPictureBox = 170;
constexpr int kCaptionHeight = 34;
constexpr int kCellHeight = kPictureBox + kCaptionHeight;

} // namespace

bool writeContactSheet(const std::vector<LabelledPicture>& pictures, const TextPainter& captions,
                       const std::string& path) {
    // Rounds up, so 9 pictures take 2 rows; an empty list gives 0, which max below raises to 1.
    const int rows = static_cast<int>((pictures.size() + kColumns - 1) / kColumns);
    Image sheet(kColumns * kCellWidth, std::max(1, rows) * kCellHeight, grey(0.18f));
    for (size_t i = 0; i < pictures.size(); ++i) {
        const Image& picture = pictures[i].picture;
        const int cellX = static_cast<int>(i % kColumns) * kCellWidth;
        const int cellY = static_cast<int>(i / kColumns) * kCellHeight;
        // A 2048 x 256 picture gets min(210 / 2048, 160 / 256) and comes out 210 x 26.
        const float scale = std::min(static_cast<float>(kCellWidth - 10) / picture.width(),
                                     static_cast<float>(kPictureBox - 10) / picture.height());
        const int w = std::max(1, static_cast<int>(picture.width() * scale));
        const int h = std::max(1, static_cast<int>(picture.height() * scale));
        const Image thumb = picture.resized(w, h);
        const int left = cellX + (kCellWidth - w) / 2;
        const int top = cellY + (kPictureBox - h) / 2;
        // The loops go one pixel beyond the thumbnail for the frame; the 10 pixels taken off the
        // box leave room for it.
        for (int y = -1; y <= h; ++y) {
            for (int x = -1; x <= w; ++x) {
                const bool border = x < 0 || y < 0 || x == w || y == h;
                sheet.at(left + x, top + y) = border ? Rgb{0.9f, 0.3f, 0.9f} : thumb.at(x, y);
            }
        }
        const std::string& label = pictures[i].label;
        // "data2 7 scene 8 panorama" splits into "data2 7" and "scene 8 panorama". With fewer than
        // two spaces the whole label is the id.
        const size_t split = label.find(' ', label.find(' ') + 1);
        const std::string id = label.substr(0, split);
        const std::string caption = split == std::string::npos ? "" : label.substr(split + 1);
        captions.draw(sheet, id, cellX + 6, cellY + kPictureBox - 2, 14, {1.0f, 0.85f, 0.4f});
        captions.draw(sheet, caption, cellX + 6, cellY + kPictureBox + 14, 13, grey(0.9f));
    }
    const std::vector<uint8_t> bytes = sheet.toBytes(false);
    return writePngFile(path, sheet.width(), sheet.height(), bytes.data());
}
