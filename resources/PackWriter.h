// Builds a data pack image in memory (layout in PackFormat.h) and writes it to a file.
// Used by the asset generator and by the pack tool; the program itself only reads packs.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class PackWriter {
public:
    // An empty pack: just the magic.
    PackWriter();

    // Appends an entry after the ones added so far. Returns false, and changes nothing, for
    // the reserved id 0xFFFF, for an id already added, and for data of 4 GiB or more.
    bool add(uint16_t id, std::vector<uint8_t> data);

    // True when an entry with this id has been added.
    bool contains(uint16_t id) const;
    size_t entryCount() const { return ids_.size(); }

    // The whole pack image: magic and entries in the order they were added.
    const std::vector<uint8_t>& bytes() const { return image_; }

    // Writes the image to path atomically: a temporary file in the same folder is written
    // completely, flushed and then renamed over path, so a reader sees either the old file or
    // the whole new one. Only a regular file is replaced: a folder, a device or any other
    // kind of file at path is refused and left alone. A symbolic link is followed: the file
    // it points to is written (in that file's folder) and the link stays; a link to nothing
    // is refused. False on any failure, with a one-line reason (the system's, where it gave
    // one); the temporary file is then removed and an existing file is left as it was.
    bool writeFile(const std::string& path, std::string& reason) const;
    bool writeFile(const std::string& path) const;

private:
    std::vector<uint8_t> image_;
    std::vector<uint16_t> ids_;
};
