/*
 * Remembers which pack entry each extracted file came from and turns a failed load into a text
 * naming that entry. The Note functions add to one static Records object, which KnowsEntryBehind
 * and EntryFailureText later search by path. PackEntryFailureText skips those records and asks
 * DataPack for the current pack's name. Finished texts go through keep, which stores them for the
 * rest of the run.
 */
#include "resources/LoadFailureText.h"

#include "common/SystemServices.h"
#include "resources/DataPack.h"

#include <deque>
#include <string>

namespace {

struct ExtractedEntry {
    std::string path;
    std::string pack;
    uint16_t id = 0;
};

struct FailedExtraction {
    bool noted = false;
    std::string pack;
    uint16_t id = 0;
    std::string directory;
    uint32_t systemError = 0;
};

// Every extraction of the run (paths are never reused), the last failed one, and the texts
// handed out (a load step keeps its text as LastErrorText).
struct Records {
    std::deque<ExtractedEntry> extracted;
    FailedExtraction failed;
    // A deque's push_back leaves existing elements in place, so pointers to earlier texts stay
    // valid; a vector could move the strings when it grows.
    std::deque<std::string> texts;
};

Records& records() {
    static Records kept;
    return kept;
}

const char* keep(std::string text) {
    records().texts.push_back(std::move(text));
    return records().texts.back().c_str();
}

std::string entryName(const std::string& pack, uint16_t id, const char* kind) {
    return (pack.empty() ? std::string("no pack") : pack) + ": entry " + std::to_string(id) + " (" +
           (kind != nullptr ? kind : "data") + ")";
}

// Turns "/tmp/" into "/tmp" but leaves a lone "/" as it is, since that is the root folder itself.
std::string withoutTrailingSlash(std::string folder) {
    while (folder.size() > 1 && folder.back() == '/') {
        folder.pop_back();
    }
    return folder;
}

// A null or empty reason drops the colon and ends the text at "is damaged".
std::string damaged(const std::string& what, const char* reason) {
    return what + " is damaged" +
           (reason != nullptr && reason[0] != '\0' ? std::string(": ") + reason : std::string());
}

} // namespace

void NoteExtractedEntry(const char* path, const char* packName, uint16_t id) {
    if (path != nullptr) {
        records().extracted.push_back({path, packName != nullptr ? packName : "", id});
    }
}

// Only the latest failure is kept, and noted is never reset here. After one failed extraction,
// every null path is therefore reported as the most recent failure.
void NoteFailedExtraction(const char* packName, uint16_t id, const char* directory,
                          uint32_t systemError) {
    FailedExtraction& failed = records().failed;
    failed.noted = true;
    failed.pack = packName != nullptr ? packName : "";
    failed.id = id;
    failed.directory = directory != nullptr ? directory : "";
    failed.systemError = systemError;
}

bool KnowsEntryBehind(const char* path) {
    const Records& kept = records();
    if (path == nullptr) {
        return kept.failed.noted;
    }
    for (const ExtractedEntry& entry : kept.extracted) {
        if (entry.path == path) {
            return true;
        }
    }
    return false;
}

const char* EntryFailureText(const char* path, const char* kind, const char* reason) {
    const Records& kept = records();
    if (path == nullptr) {
        const FailedExtraction& failed = kept.failed;
        if (!failed.noted) {
            return keep(std::string("no ") + (kind != nullptr ? kind : "data") + " to load");
        }
        // Zero means the entry was not found, so no folder is named; any other value is a system
        // error from making or writing the temporary file.
        if (failed.systemError == 0) {
            return keep(entryName(failed.pack, failed.id, kind) + " is missing");
        }
        return keep("cannot write a temporary file in " + withoutTrailingSlash(failed.directory) +
                    ": " + SystemErrorText(failed.systemError));
    }
    // Searches from the newest record back, so if a path was noted twice the later entry is named.
    for (auto it = kept.extracted.rbegin(); it != kept.extracted.rend(); ++it) {
        if (it->path == path) {
            return keep(damaged(entryName(it->pack, it->id, kind), reason));
        }
    }
    return keep(
        damaged(std::string(path) + " (" + (kind != nullptr ? kind : "data") + ")", reason));
}

// Here a null reason means missing, unlike in EntryFailureText, where it still reads "is damaged".
// The pack's name is taken at the time of the call, so call this before FreePack; afterwards the
// text begins with "no pack".
const char* PackEntryFailureText(uint16_t id, const char* kind, const char* reason) {
    const char* pack = PackFileName();
    const std::string name = entryName(pack != nullptr ? pack : "", id, kind);
    return keep(reason == nullptr ? name + " is missing" : damaged(name, reason));
}
