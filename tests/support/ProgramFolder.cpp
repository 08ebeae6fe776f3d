/*
 * Builds a folder in which the program can run with one pack deliberately broken. The executables
 * are copied and the other files are linked to the build's own. The chosen pack is left out of the
 * links and then made separately, either directly in the file system or by unpacking and repacking
 * it with zpk. Each failure is added to the running test as well as returned.
 */
#include "tests/support/ProgramFolder.h"

#include "tests/support/ProgramRun.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <vector>

namespace fs = std::filesystem;

namespace {

const std::string kBin = VELORIN_BIN_DIR;

bool copyExecutable(const std::string& name, const fs::path& folder) {
    std::error_code error;
    fs::copy_file(kBin + "/" + name, folder / name, error);
    return !error && chmod((folder / name).c_str(), 0755) == 0;
}

// The pack rebuilt entry by entry with zpk, one entry changed as the fault says.
bool rebuildPack(const std::string& source, const fs::path& target, PackFault fault, int entry) {
    // Each line that starts with a number is taken as an entry with that number as its id; other
    // lines are skipped.
    std::string listing;
    if (runProgramCollecting(kBin + "/zpk", {"list", source}, nullptr, listing) != 0) {
        ADD_FAILURE() << "zpk list " << source << ": " << listing;
        return false;
    }
    // Sits beside the target as "<pack>.entries" and is removed again at the end, so the program
    // folder keeps only the new pack.
    const fs::path work = target.string() + ".entries";
    fs::create_directories(work);
    std::vector<std::string> args = {"create", target.string()};
    std::istringstream lines(listing);
    std::string line;
    bool ok = true;
    while (ok && std::getline(lines, line)) {
        std::istringstream fields(line);
        int id = -1;
        if (!(fields >> id)) {
            continue; // a header line
        }
        const fs::path file = work / std::to_string(id);
        std::string said;
        ok = runProgramCollecting(kBin + "/zpk", {"extract", source, std::to_string(id), file},
                                  nullptr, said) == 0;
        if (!ok) {
            ADD_FAILURE() << "zpk extract " << id << ": " << said;
            break;
        }
        if (id == entry) {
            if (fault == PackFault::DropEntry) {
                // Without an "id=file" argument the entry never reaches the create command, while
                // the others keep their ids.
                continue;
            }
            if (fault == PackFault::CutEntry) {
                // Integer division rounds down: an entry of 1001 bytes keeps 500.
                fs::resize_file(file, fs::file_size(file) / 2);
            } else if (fault == PackFault::GarbageEntry) {
                // Seeding with the id gives the same noise on every run, so a failing test can be
                // repeated.
                std::mt19937 noise(static_cast<unsigned>(id));
                std::ofstream out(file, std::ios::binary | std::ios::trunc);
                for (int i = 0; i < 4000; ++i) {
                    out.put(static_cast<char>(noise() & 0xFF));
                }
            }
        }
        args.push_back(std::to_string(id) + "=" + file.string());
    }
    std::string said;
    // Runs only when every extraction succeeded, so no pack is made from a partial set of entries.
    ok = ok && runProgramCollecting(kBin + "/zpk", args, nullptr, said) == 0;
    if (!ok) {
        ADD_FAILURE() << "zpk create: " << said;
    }
    fs::remove_all(work);
    return ok;
}

} // namespace

bool makeProgramFolder(const std::string& folderName, const std::string& pack, PackFault fault,
                       int entry) {
    const fs::path folder(folderName);
    std::error_code error;
    // create_directory returns false without an error when the folder already exists, so both
    // results are needed to insist on a fresh one.
    if (!fs::create_directory(folder, error) || error) {
        ADD_FAILURE() << "cannot create " << folder;
        return false;
    }
    if (!copyExecutable("velorin", folder) || !copyExecutable("velorin-capture", folder)) {
        ADD_FAILURE() << "cannot copy the programs into " << folder;
        return false;
    }
    for (const char* name :
         {"GLPort.dll", "AudioPort.dll", "libcorvane_win32.so", "data.zpk", "data2.zpk"}) {
        // The name must stay free, because the fault below creates its own file, folder or link
        // there.
        if (name == pack && fault != PackFault::None) {
            continue;
        }
        fs::create_symlink(kBin + "/" + name, folder / name, error);
        if (error) {
            ADD_FAILURE() << "cannot link " << name << " into " << folder;
            return false;
        }
    }
    const fs::path target = folder / pack;
    const std::string source = kBin + "/" + pack;
    switch (fault) {
    case PackFault::None:
    case PackFault::Missing:
        // Nothing is left to do: the loop has linked the pack for None and skipped it for Missing.
        return true;
    case PackFault::CutEntry:
    case PackFault::GarbageEntry:
    case PackFault::DropEntry:
        return rebuildPack(source, target, fault, entry);
    case PackFault::CutIndex:
        // Works on a copy, since resizing through a link would cut the build's own pack.
        fs::copy_file(source, target, error);
        if (!error) {
            fs::resize_file(target, fs::file_size(target) - 100, error);
        }
        break;
    case PackFault::Empty:
        std::ofstream(target.string()).flush();
        break;
    case PackFault::Fifo:
        if (mkfifo(target.c_str(), 0644) != 0) {
            // mkfifo reports through errno; converting it lets the shared check below print the
            // reason.
            error = std::error_code(errno, std::generic_category());
        }
        break;
    case PackFault::Folder:
        fs::create_directory(target, error);
        break;
    case PackFault::Device:
        fs::create_symlink("/dev/zero", target, error);
        break;
    }
    if (error) {
        ADD_FAILURE() << "cannot make " << target << ": " << error.message();
        return false;
    }
    return true;
}
