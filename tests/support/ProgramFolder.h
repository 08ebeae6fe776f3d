// A program folder of a test's own, to run the program and the capture tool with packs that
// are damaged, missing or no regular file: copies of velorin and velorin-capture (which find
// their packs and modules beside themselves), links to the modules, the layer library and the
// build's packs, with at most one pack replaced. Damaged packs are made with the build's zpk.
#pragma once

#include <string>

enum class PackFault {
    None,
    CutEntry,     // the entry's bytes cut to half
    GarbageEntry, // the entry's bytes replaced by 4000 bytes of noise
    DropEntry,    // the entry left out
    CutIndex,     // the pack file cut short in the middle of its last entry
    Empty,        // an empty file
    Missing,      // no file
    Fifo,         // a FIFO (nothing ever writes to it)
    Folder,       // a folder
    Device,       // a link to /dev/zero
};

// Creates the folder (which must not exist) with pack ("data.zpk" or "data2.zpk") given the
// fault (entry: the entry it concerns). False, with a test failure added, when it cannot.
bool makeProgramFolder(const std::string& folder, const std::string& pack, PackFault fault,
                       int entry = -1);
