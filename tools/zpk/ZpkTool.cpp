/*
 * Command line tool that lists, extracts, creates and checks pack files. Arguments are scanned
 * twice, first for options before the command and then for the command's own, after which the
 * operand count picks the handler. The reading commands load the whole pack into memory, check its
 * magic and work from the index built over that image, so entry data is addressed inside the image
 * and not copied. Results go to one stream and errors to another, and each handler returns the
 * process exit code.
 */
#include "tools/zpk/ZpkTool.h"

#include "resources/PackFormat.h"
#include "resources/PackIndex.h"
#include "resources/PackWriter.h"
#include "resources/WholeFileWriter.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <getopt.h>
#include <map>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A damaged pack counts as a failed operation, while wrong usage covers bad options, operand
// counts, ids and assignments.
constexpr int kOk = 0;
constexpr int kFailed = 1;
constexpr int kUsage = 2;

constexpr const char* kUsageText =
    "usage: zpk list PACK\n"
    "       zpk extract PACK ID OUTFILE|-\n"
    "       zpk create PACK ID=FILE [ID=FILE ...]\n"
    "       zpk check PACK\n"
    "       zpk --help | --version\n"
    "\n"
    "  list     one line per entry: ID SIZE OFFSET KIND (on a terminal a header line first\n"
    "           and aligned columns)\n"
    "  extract  writes the data of the first entry with that id to OUTFILE (- for standard\n"
    "           output)\n"
    "  create   writes a new pack with those entries, in that order (also: build)\n"
    "  check    reports entries past the end of the pack and repeated ids\n"
    "\n"
    "Every command takes --help; -- ends the options.\n"
    "Exit status: 0 success, 1 a failed operation or a damaged pack, 2 wrong usage.\n";

// Must be called straight after the failing call, before another one changes errno.
std::string systemReason() {
    return std::strerror(errno);
}

// The whole contents of a regular file or a pipe. False with the reason for anything else
// (a folder, a device) and for any failure of the system.
bool readFile(const std::string& path, std::vector<uint8_t>& bytes, std::string& reason) {
    // Opened without waiting (a FIFO without a writer would hold the open up; it reads as
    // empty instead), then read blocking.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        reason = systemReason();
        return false;
    }
    struct stat info {};
    // Once the file is open, blocking is switched back on so that reads from a pipe wait for its
    // writer. Without that, a slow writer would look like a read error.
    bool ok =
        ::fstat(fd, &info) == 0 && ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) == 0;
    if (!ok) {
        reason = systemReason();
    } else if (S_ISDIR(info.st_mode)) {
        reason = std::strerror(EISDIR);
        ok = false;
    } else if (!S_ISREG(info.st_mode) && !S_ISFIFO(info.st_mode)) {
        // A device could supply bytes without end, and the loop below reads until the end.
        reason = "not a regular file";
        ok = false;
    }
    // Cleared on failure too. After a read error bytes may hold the part read so far, so callers
    // must go by the return value.
    bytes.clear();
    uint8_t buffer[1 << 16];
    while (ok) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            reason = systemReason();
            ok = false;
        } else if (n == 0) {
            break;
        } else {
            bytes.insert(bytes.end(), buffer, buffer + n);
        }
    }
    ::close(fd);
    return ok;
}

// Writes bytes to path whole or not at all (a device such as /dev/stdout is written
// directly).
bool writeBytes(const std::string& path, const uint8_t* data, size_t size, std::string& reason) {
    return WholeFileWriter::writeBytes(path, WholeFileWriter::OtherFiles::WrittenInPlace, false,
                                       data, size, reason);
}

// A pack entry id: a decimal number below 65535.
bool parseId(const std::string& text, uint16_t& id) {
    // At most five digits, so value cannot pass 99999 and the sum below cannot overflow. Leading
    // zeros count as digits: "00007" is 7, but "000007" is refused.
    if (text.empty() || text.size() > 5) {
        return false;
    }
    unsigned value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') {
            return false;
        }
        value = value * 10 + static_cast<unsigned>(c - '0');
    }
    // The limit itself is refused as well: 65534 is the highest id accepted. id is left untouched
    // on every failure.
    if (value >= kPackNoEntry) {
        return false;
    }
    id = static_cast<uint16_t>(value);
    return true;
}

bool startsWith(const uint8_t* data, size_t size, const char* text, size_t at = 0) {
    const size_t length = std::strlen(text);
    // The length is tested first, so memcmp stays inside the data. With at 8 and "WAVE" at least
    // 12 bytes are needed.
    return size >= at + length && std::memcmp(data + at, text, length) == 0;
}

// Every byte is looked at, so one stray control character makes the whole entry "data". Bytes from
// 0x80 up are let through, which keeps UTF-8 text as text. Empty data is not text.
bool looksLikeText(const uint8_t* data, size_t size) {
    if (size == 0) {
        return false;
    }
    for (size_t i = 0; i < size; ++i) {
        const uint8_t c = data[i];
        if (c < 0x20 && c != '\n' && c != '\r' && c != '\t') {
            return false;
        }
        if (c == 0x7F) {
            return false;
        }
    }
    return true;
}

} // namespace

// Signatures are tried before the text check, since several of them are printable letters
// themselves. The result is a string literal, so it stays valid and is not to be freed.
const char* ZpkTool::sniffKind(const uint8_t* data, size_t size) {
    if (size >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF) {
        return "jpeg";
    }
    if (startsWith(data, size, "OggS")) {
        return "ogg";
    }
    if (startsWith(data, size, "fLaC")) {
        return "flac";
    }
    // RIFF and FORM only name the outer container: bytes 4 to 7 hold a size and the actual type
    // stands at 8. A RIFF file of another type falls through to the checks below.
    if (startsWith(data, size, "RIFF") && startsWith(data, size, "WAVE", 8)) {
        return "wav";
    }
    if (startsWith(data, size, "FORM") && startsWith(data, size, "LWO2", 8)) {
        return "lwo2";
    }
    if (size >= 6 && data[0] == 0x4D && data[1] == 0x4D) {
        // Main chunk 0x4D4D whose length (u32 LE) covers the chunk header at least.
        const uint32_t length = static_cast<uint32_t>(data[2]) | (uint32_t{data[3]} << 8) |
                                (uint32_t{data[4]} << 16) | (uint32_t{data[5]} << 24);
        // For example 4D 4D 20 03 00 00 has length 0x320, or 800, and is taken as 3ds. A smaller
        // length than 6 leaves the data to the text check.
        if (length >= 6) {
            return "3ds";
        }
    }
    if (looksLikeText(data, size)) {
        return "text";
    }
    return "data";
}

int ZpkTool::run(const std::vector<std::string>& args) {
    // The options before the command, then the command's own (getopt_long on copies: it wants
    // writable pointers and may reorder them).
    const struct option kOptions[] = {{"help", no_argument, nullptr, 'h'},
                                      {"version", no_argument, nullptr, 'V'},
                                      {nullptr, 0, nullptr, 0}};
    // words is a copy on purpose: argv points into its strings, and operands gets fresh strings
    // before the copy goes away. That also lets the second call pass operands as its output after
    // words was filled from it.
    const auto scan = [&](std::vector<std::string> words, bool global,
                          std::vector<std::string>& operands, bool& help, bool& version) {
        std::vector<char*> argv;
        for (std::string& word : words) {
            argv.push_back(word.data());
        }
        argv.push_back(nullptr);
        const int argc = static_cast<int>(words.size());
        // With glibc, 0 makes getopt_long start afresh, which is needed because this lambda runs
        // twice in one call and run itself may be called again.
        optind = 0;
        opterr = 0;
        int id = 0;
        // The "+" stops the first scan at the first word that is not an option, leaving "zpk list
        // --help" to the second scan. Without it, the command's options may stand between or after
        // its operands.
        while ((id = getopt_long(argc, argv.data(), global ? "+hV" : "h", kOptions, nullptr)) !=
               -1) {
            if (id == 'h') {
                // Only noted, and the scan goes on, so an unknown option after --help is still a
                // usage error.
                help = true;
            } else if (id == 'V' && global) {
                version = true;
            } else {
                // Also reached by "zpk list --version": the option table is shared, but the
                // version is accepted only before the command. A long option is quoted as typed,
                // while a short one is rebuilt from optopt, so "-hx" is reported as "-x".
                const std::string word = argv[static_cast<size_t>(optind) - 1];
                return usageError("unknown option '" +
                                  (word.rfind("--", 0) == 0
                                       ? word
                                       : "-" + std::string(1, static_cast<char>(optopt))) +
                                  "'");
            }
        }
        // getopt_long has moved the options to the front, so the operands start at optind. The
        // closing null pointer is left out.
        operands.assign(argv.begin() + optind, argv.end() - 1);
        return kOk;
    };
    std::vector<std::string> words = {"zpk"};
    words.insert(words.end(), args.begin(), args.end());
    std::vector<std::string> operands;
    bool help = false;
    bool version = false;
    if (scan(words, true, operands, help, version) != kOk) {
        return kUsage;
    }
    if (help) {
        out_ << kUsageText;
        return kOk;
    }
    if (version) {
        out_ << "zpk " << VELORIN_VERSION << "\n";
        return kOk;
    }
    if (operands.empty()) {
        return usageError("no command given");
    }
    const std::string command = operands[0];
    if (command == "help") {
        out_ << kUsageText;
        return kOk;
    }
    // Tested before the second scan, so a mistyped command is reported itself and not one of its
    // options.
    const bool known = command == "list" || command == "extract" || command == "create" ||
                       command == "build" || command == "check";
    if (!known) {
        return usageError("unknown command '" + command + "'");
    }
    words.assign(operands.begin(), operands.end());
    // getopt_long skips word 0 as the program name, so the command takes that place. "zpk list
    // a.zpk" becomes {"zpk list", "a.zpk"}, and the operands are then just "a.zpk".
    words[0] = "zpk " + command;
    if (scan(words, false, operands, help, version) != kOk) {
        return kUsage;
    }
    if (help) {
        out_ << kUsageText;
        return kOk;
    }
    // Looks at operands by reference, so it counts what the second scan left, without the command.
    const auto wrongCount = [&](const char* wanted) {
        return usageError(command + " takes " + wanted + " (" + std::to_string(operands.size()) +
                          " given)");
    };
    if (command == "list") {
        return operands.size() == 1 ? list(operands[0]) : wrongCount("PACK");
    }
    if (command == "extract") {
        return operands.size() == 3 ? extract(operands[0], operands[1], operands[2])
                                    : wrongCount("PACK ID OUTFILE");
    }
    if (command == "check") {
        return operands.size() == 1 ? check(operands[0]) : wrongCount("PACK");
    }
    // Only create and its other name build get this far.
    if (operands.empty()) {
        return wrongCount("PACK ID=FILE ...");
    }
    return create(operands[0], std::vector<std::string>(operands.begin() + 1, operands.end()));
}

int ZpkTool::usageError(const std::string& what) {
    err_ << "zpk: " << what << "\nTry 'zpk --help'.\n";
    // Returns the exit code so that callers can report and leave in one statement.
    return kUsage;
}

// Prints its own message for either failure, so callers just return kFailed. The magic is checked
// here, before the image goes to indexPack.
bool ZpkTool::readPack(const std::string& path, std::vector<uint8_t>& image) {
    std::string reason;
    if (!readFile(path, image, reason)) {
        err_ << "zpk: cannot read " << path << ": " << reason << "\n";
        return false;
    }
    if (!hasPackMagic(image.data(), image.size())) {
        err_ << "zpk: " << path << " is not a pack (no \"pienia\" magic)\n";
        return false;
    }
    return true;
}

int ZpkTool::list(const std::string& pack) {
    std::vector<uint8_t> image;
    if (!readPack(pack, image)) {
        return kFailed;
    }
    const PackIndex index = indexPack(image.data(), image.size());
    std::vector<std::array<std::string, 4>> rows;
    if (terminal_) {
        rows.push_back({"ID", "SIZE", "OFFSET", "KIND"});
    }
    for (const PackEntryInfo& entry : index.entries) {
        // Entry offsets count from kPackDataBase, not from the start of the file. The pointer goes
        // into image, which must stay unchanged while it is in use.
        const uint8_t* data = image.data() + kPackDataBase + entry.offset;
        rows.push_back({std::to_string(entry.id), std::to_string(entry.size),
                        std::to_string(entry.offset), sniffKind(data, entry.size)});
    }
    // On a terminal the numbers are right-aligned under their headings; a pipe or a file gets
    // one space between the fields, for scripts.
    std::array<size_t, 4> width{};
    for (const auto& row : rows) {
        // Off a terminal the widths stay 0, so the padding below comes out empty and the fields
        // are separated by a single space.
        for (size_t column = 0; terminal_ && column < row.size(); ++column) {
            width[column] = std::max(width[column], row[column].size());
        }
    }
    for (const auto& row : rows) {
        for (size_t column = 0; column < row.size(); ++column) {
            const std::string& field = row[column];
            // The comparison comes first because the sizes are unsigned and a wider field would
            // wrap round. In a column 6 wide, "42" gets four spaces before it. The last column is
            // not padded.
            const std::string pad(width[column] > field.size() ? width[column] - field.size() : 0,
                                  ' ');
            const bool last = column + 1 == row.size();
            out_ << (column > 0 ? " " : "") << (last ? field : pad + field);
        }
        out_ << '\n';
    }
    // Tested after the rows are printed, so the entries that could be read are still listed before
    // the command fails.
    if (index.damaged) {
        err_ << "zpk: " << pack << ": damaged entry at offset " << index.damageOffset
             << ", the rest of the pack is unreadable\n";
        return kFailed;
    }
    return kOk;
}

int ZpkTool::extract(const std::string& pack, const std::string& idText,
                     const std::string& outFile) {
    uint16_t id = 0;
    // Checked before the pack is opened, so a bad id is a usage error even when the pack cannot be
    // read.
    if (!parseId(idText, id)) {
        return usageError("bad entry id '" + idText + "' (a number below 65535)");
    }
    std::vector<uint8_t> image;
    if (!readPack(pack, image)) {
        return kFailed;
    }
    const PackIndex index = indexPack(image.data(), image.size());
    // The first entry with the id wins and the search ends there, which is the rule check
    // describes for repeated ids. Damage further on does not stop the extraction.
    for (const PackEntryInfo& entry : index.entries) {
        if (entry.id != id) {
            continue;
        }
        const uint8_t* data = image.data() + kPackDataBase + entry.offset;
        if (outFile == "-") {
            // Standard output, through the stream main() flushes and checks.
            out_.write(reinterpret_cast<const char*>(data),
                       static_cast<std::streamsize>(entry.size));
            return kOk;
        }
        std::string reason;
        if (!writeBytes(outFile, data, entry.size, reason)) {
            err_ << "zpk: cannot write " << outFile << ": " << reason << "\n";
            return kFailed;
        }
        return kOk;
    }
    err_ << "zpk: no entry " << id << " in " << pack << "\n";
    return kFailed;
}

int ZpkTool::create(const std::string& pack, const std::vector<std::string>& assignments) {
    PackWriter writer;
    for (const std::string& assignment : assignments) {
        // Split at the first '=', so file names may contain others: "7=a=b.txt" is id 7 and file
        // "a=b.txt". Nothing after the '=' is refused like a bad id.
        const size_t equals = assignment.find('=');
        uint16_t id = 0;
        if (equals == std::string::npos || !parseId(assignment.substr(0, equals), id) ||
            equals + 1 == assignment.size()) {
            return usageError("bad entry '" + assignment + "' (ID=FILE, ID below 65535)");
        }
        const std::string file = assignment.substr(equals + 1);
        std::vector<uint8_t> data;
        std::string reason;
        if (!readFile(file, data, reason)) {
            err_ << "zpk: cannot read " << file << ": " << reason << "\n";
            return kFailed;
        }
        // data is handed over to the writer and must not be used after this call.
        if (!writer.add(id, std::move(data))) {
            err_ << "zpk: entry " << id << " given twice or too large\n";
            return kFailed;
        }
    }
    std::string reason;
    // Reached only once every file was read and every entry accepted, so a bad assignment leaves a
    // pack already at that path as it was.
    if (!writer.writeFile(pack, reason)) {
        err_ << "zpk: cannot write " << pack << ": " << reason << "\n";
        return kFailed;
    }
    return kOk;
}

int ZpkTool::check(const std::string& pack) {
    std::vector<uint8_t> image;
    if (!readPack(pack, image)) {
        return kFailed;
    }
    const PackIndex index = indexPack(image.data(), image.size());
    bool ok = true;
    std::map<uint16_t, uint32_t> firstOffset;
    for (const PackEntryInfo& entry : index.entries) {
        // emplace keeps the entry already there and returns it, so each repeat is compared with
        // the first one. An id at offsets 0, 20 and 40 gives two lines, both naming 0.
        const auto [it, fresh] = firstOffset.emplace(entry.id, entry.offset);
        if (!fresh) {
            out_ << pack << ": duplicate id " << entry.id << " at offset " << entry.offset
                 << " (first at " << it->second << ", which is the one used)\n";
            ok = false;
        }
    }
    if (index.damaged) {
        // damageOffset counts from the end of the magic, so the magic is taken off the file size
        // before the bytes left are worked out.
        const uint64_t area = image.size() - kPackMagicSize;
        const uint64_t left = area - index.damageOffset;
        // Fewer bytes than a header cannot be decoded, so only their number is given, such as "3
        // of 6 bytes". This test also keeps the header reads below inside the image.
        if (left < kPackEntryHeaderSize) {
            out_ << pack << ": entry header at offset " << index.damageOffset << " is cut short ("
                 << left << " of 6 bytes)\n";
        } else {
            // The header is a 16-bit id and a 32-bit size, lowest byte first: 05 00 E8 03 00 00 is
            // entry 5 with size 1000. With 206 bytes left from the header on, the message says 200
            // bytes left.
            const uint8_t* header = image.data() + kPackMagicSize + index.damageOffset;
            const uint32_t size = static_cast<uint32_t>(header[2]) | (uint32_t{header[3]} << 8) |
                                  (uint32_t{header[4]} << 16) | (uint32_t{header[5]} << 24);
            const uint32_t id = static_cast<uint32_t>(header[0]) | (uint32_t{header[1]} << 8);
            out_ << pack << ": entry " << id << " at offset " << index.damageOffset
                 << " runs past the end (size " << size << ", " << left - kPackEntryHeaderSize
                 << " bytes left)\n";
        }
        ok = false;
    }
    // Repeated ids and damage are both reported before this point, so one run shows all the
    // findings and either kind makes the command fail.
    if (ok) {
        out_ << pack << ": ok, " << index.entries.size() << " entries\n";
        return kOk;
    }
    return kFailed;
}
