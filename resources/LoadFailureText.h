// Texts of loading failures that say what failed: the pack, the entry, its kind and what is
// wrong with it, or, when a temporary file could not be made or written, the folder and the
// system's reason. TempFile notes every extraction here, so a reader's caller that only has a
// file name can still name the entry behind it.
#pragma once

#include <cstdint>

// The file at path now holds entry id of the pack named packName (TempFile::Extract).
void NoteExtractedEntry(const char* path, const char* packName, uint16_t id);
// Extract failed: the entry is not in the pack (systemError 0, directory ignored), or the
// temporary file in directory could not be made or written (systemError: the system's error
// number).
void NoteFailedExtraction(const char* packName, uint16_t id, const char* directory,
                          uint32_t systemError);

// Whether path is a file a TempFile extracted in this run, or (for null) an Extract failed.
bool KnowsEntryBehind(const char* path);

// The text of a failed load of the file at path, of the kind given ("JPEG picture"):
//   a file a TempFile extracted:  "<pack>: entry <id> (<kind>) is damaged: <reason>"
//   null after a failed Extract:  "<pack>: entry <id> (<kind>) is missing" or
//                                 "cannot write a temporary file in <folder>: <system's reason>"
//   null otherwise:               "no <kind> to load"
//   any other file:               "<path> (<kind>) is damaged: <reason>"
// The text stays valid until the program ends.
const char* EntryFailureText(const char* path, const char* kind, const char* reason);

// The same for an entry read in place from the current pack: "<pack>: entry <id> (<kind>) is
// damaged: <reason>", or "... is missing" when reason is null.
const char* PackEntryFailureText(uint16_t id, const char* kind, const char* reason);
