// The pack tool's commands, callable from tests; ZpkMain.cpp is only the entry point.
//
//   zpk list PACK                  one line per entry: ID SIZE OFFSET KIND (a header and
//                                  aligned columns on a tty)
//   zpk extract PACK ID OUTFILE    the data of the first entry with that id (- standard output)
//   zpk create PACK ID=FILE ...    a new pack with those entries, in that order ("build" too)
//   zpk check PACK                 reports entries past the end and duplicate ids
//   zpk --help, zpk --version      to standard output, exit 0 (each command takes --help)
//
// Exit codes: 0 success, 1 a damaged pack (check) or a failed operation, 2 wrong usage.
#pragma once

#include <cstddef>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

class ZpkTool {
public:
    // terminal: out is a terminal, where list puts a header line before the entries (a
    // pipe or a file gets the entries alone, for scripts).
    ZpkTool(std::ostream& out, std::ostream& err, bool terminal = false)
        : out_(out), err_(err), terminal_(terminal) {}

    // Runs one command line (arguments after the program name).
    int run(const std::vector<std::string>& args);

    // What an entry holds, from its first bytes: jpeg, ogg, flac, wav, lwo2, 3ds, text or data.
    static const char* sniffKind(const uint8_t* data, size_t size);

private:
    int list(const std::string& pack);
    int extract(const std::string& pack, const std::string& id, const std::string& outFile);
    int create(const std::string& pack, const std::vector<std::string>& assignments);
    int check(const std::string& pack);
    // A wrong command line: what was wrong, then where the help is; exit code 2.
    int usageError(const std::string& what);
    bool readPack(const std::string& path, std::vector<uint8_t>& image);

    std::ostream& out_;
    std::ostream& err_;
    bool terminal_ = false;
};
