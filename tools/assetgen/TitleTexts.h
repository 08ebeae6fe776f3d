// The words drawn into the title and label pictures, read from assets/texts/titles.txt.
// Each line of that file is "<key> <text>", where the key names the picture ("data2.0",
// "data.18", ...); empty lines and lines starting with '#' are skipped.
#pragma once

#include <map>
#include <string>

class TitleTexts {
public:
    // Reads the file; throws std::runtime_error naming it when it cannot be read.
    static TitleTexts load(const std::string& path);

    // The text for a key; throws std::runtime_error naming the key when it is missing.
    const std::string& text(const std::string& key) const;

    void set(const std::string& key, const std::string& value) { texts_[key] = value; }

private:
    std::map<std::string, std::string> texts_;
};
