/*
 * Splits a fixed list of names into entries, then flags those that occur as whole tokens in the
 * driver's extension string. markPresent only sets flags, so marks from an earlier string stay
 * unless reset is called first. has answers from the flags, while offers searches the kept string
 * anew, so that string must stay valid until reset or the next markPresent.
 */
#include "toolkit/ExtensionTable.h"

#include <cstring>

namespace {

// Whether the blank-separated text contains a token equal to name.
bool containsToken(const char* text, const std::string& name) {
    const char* p = text;
    while (*p != '\0') {
        while (*p == ' ') {
            ++p;
        }
        const char* start = p;
        while (*p != '\0' && *p != ' ') {
            ++p;
        }
        const std::size_t length = static_cast<std::size_t>(p - start);
        // Whole tokens are compared because GL_NV_vertex_array_range is also the beginning of
        // GL_NV_vertex_array_range2, where a substring search would match wrongly. The length is 0
        // when the text ends in blanks.
        if (length != 0 && length == name.size() && std::memcmp(start, name.data(), length) == 0) {
            return true;
        }
    }
    return false;
}

} // namespace

ExtensionTable::ExtensionTable() {
    // One entry per blank of the name text.
    const char* start = kNames;
    for (const char* p = kNames; *p != '\0'; ++p) {
        if (*p == ' ') {
            entries_.push_back(Entry{false, std::string(start, p)});
            start = p + 1;
        }
    }
}

ExtensionTable& ExtensionTable::instance() {
    static ExtensionTable table;
    return table;
}

void ExtensionTable::markPresent(const char* driverExtensions) {
    driverString_ = driverExtensions;
    if (driverExtensions == nullptr) {
        return;
    }
    for (Entry& entry : entries_) {
        if (containsToken(driverExtensions, entry.name)) {
            entry.present = true;
        }
    }
}

void ExtensionTable::reset() {
    for (Entry& entry : entries_) {
        entry.present = false;
    }
    driverString_ = nullptr;
}

bool ExtensionTable::has(const char* name) const {
    if (name == nullptr) {
        return false;
    }
    for (const Entry& entry : entries_) {
        if (entry.name == name) {
            return entry.present;
        }
    }
    return false;
}

bool ExtensionTable::offers(const char* name) const {
    return name != nullptr && driverString_ != nullptr && containsToken(driverString_, name);
}

bool HasExtension(const char* name) {
    return ExtensionTable::instance().has(name);
}
