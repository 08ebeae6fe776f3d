/*
 * Parses the list line by line into a GoldenSet and stops at the first bad line, naming its number
 * in the error. The options line may stand before, between or after the times, because its
 * presence is checked only at the end.
 */
#include "tests/golden/GoldenSet.h"

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace {

bool blank(const std::string& line) {
    return line.find_first_not_of(" \t\r") == std::string::npos;
}

} // namespace

bool readGoldenSet(const std::string& path, GoldenSet& set, std::string& error) {
    std::ifstream in(path);
    if (!in) {
        error = "cannot read " + path;
        return false;
    }
    // Nothing from an earlier read survives, but a failure further down leaves the lines read so
    // far in set.
    set = GoldenSet{};
    bool haveOptions = false;
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        if (blank(line) || line[0] == '#') {
            continue;
        }
        std::istringstream words(line);
        std::string first;
        words >> first;
        if (first == "capture") {
            if (haveOptions) {
                error = path + ":" + std::to_string(number) + ": a second options line";
                return false;
            }
            haveOptions = true;
            for (std::string word; words >> word;) {
                set.captureOptions.push_back(word);
            }
            continue;
        }
        char* end = nullptr;
        const double seconds = std::strtod(first.c_str(), &end);
        std::string rest;
        // For "abc" strtod consumes nothing and end stays at the start; for "1.5s" it stops at the
        // "s"; for "1 2" the second word lands in rest.
        if (end == first.c_str() || *end != '\0' || !std::isfinite(seconds) || seconds < 0.0 ||
            (words >> rest)) {
            error = path + ":" + std::to_string(number) + ": not a music time: " + line;
            return false;
        }
        set.times.push_back(seconds);
    }
    if (!haveOptions) {
        error = path + ": no capture options line";
        return false;
    }
    if (set.times.empty()) {
        error = path + ": no times";
        return false;
    }
    return true;
}
