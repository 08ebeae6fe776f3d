/*
 * Splits each usable line at its first space into a key and a text and keeps the pairs in a map,
 * where a later line with the same key replaces the earlier one.
 */
#include "tools/assetgen/TitleTexts.h"

#include <fstream>
#include <stdexcept>

TitleTexts TitleTexts::load(const std::string& path) {
    std::ifstream in(path);
    if (!in) {
        throw std::runtime_error("cannot read " + path);
    }
    TitleTexts texts;
    std::string line;
    while (std::getline(in, line)) {
        // getline can leave the carriage return of a CRLF line, which would otherwise end up in
        // the text.
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        if (line.empty() || line[0] == '#') {
            continue;
        }
        const size_t space = line.find(' ');
        if (space == std::string::npos) {
            continue;
        }
        texts.set(line.substr(0, space), line.substr(space + 1));
    }
    return texts;
}

const std::string& TitleTexts::text(const std::string& key) const {
    const auto found = texts_.find(key);
    if (found == texts_.end()) {
        throw std::runtime_error("no text for " + key + " in the title texts");
    }
    return found->second;
}
