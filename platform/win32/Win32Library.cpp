// Run-time libraries over dlopen. A bare file name is looked for in the program's own
// directory first, as Windows does (the Linux loader never looks there), then by the
// loader's normal search. The current directory is not searched on its own.
#include "platform/win32/Win32State.h"

#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

std::string DirectoryOfExecutable() {
    char path[4096];
    ssize_t length = readlink("/proc/self/exe", path, sizeof(path) - 1);
    if (length <= 0) {
        return ".";
    }
    path[length] = '\0';
    std::string full(path, static_cast<size_t>(length));
    size_t slash = full.rfind('/');
    if (slash == std::string::npos) {
        return ".";
    }
    return slash == 0 ? "/" : full.substr(0, slash);
}

std::string ProgramDirectoryLocked(const Win32State& state) {
    return state.programDirectory.empty() ? DirectoryOfExecutable() : state.programDirectory;
}

bool IsRegularFile(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

bool IsDirectory(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

} // namespace

void Win32SetProgramDirectory(const std::string& directory) {
    Win32State& state = Win32GlobalState();
    std::lock_guard<std::mutex> lock(state.mutex);
    state.programDirectory = directory;
}

std::string Win32ProgramDirectory() {
    Win32State& state = Win32GlobalState();
    std::lock_guard<std::mutex> lock(state.mutex);
    return ProgramDirectoryLocked(state);
}

std::string Win32DataDirectory() {
    const std::string program = Win32ProgramDirectory();
    const std::string installed = program + "/" + VELORIN_PACKS_FROM_PROGRAM;
    if (!IsDirectory(installed)) {
        return program;
    }
    // Without the "..": the folder is named in messages.
    char* resolved = realpath(installed.c_str(), nullptr);
    const std::string folder = resolved != nullptr ? resolved : installed;
    std::free(resolved);
    return folder;
}

extern "C" {

int __argc = 0;
char** __argv = nullptr;

HMODULE GetModuleHandleA(LPCSTR name) {
    if (name != nullptr) {
        return nullptr;
    }
    // The program itself; dlopen(NULL) hands out the same handle every time.
    return reinterpret_cast<HMODULE>(dlopen(nullptr, RTLD_NOW));
}

HMODULE LoadLibraryA(LPCSTR fileName) {
    if (fileName == nullptr || fileName[0] == '\0') {
        return nullptr;
    }
    Win32State& state = Win32GlobalState();
    std::string directory;
    {
        std::lock_guard<std::mutex> lock(state.mutex);
        directory = ProgramDirectoryLocked(state);
    }
    void* handle = nullptr;
    if (std::strchr(fileName, '/') != nullptr) {
        handle = dlopen(fileName, RTLD_NOW | RTLD_LOCAL);
    } else {
        std::string besideProgram = directory + "/" + fileName;
        if (IsRegularFile(besideProgram)) {
            // Found beside the program: that file or nothing, never a namesake elsewhere.
            handle = dlopen(besideProgram.c_str(), RTLD_NOW | RTLD_LOCAL);
        } else {
            handle = dlopen(fileName, RTLD_NOW | RTLD_LOCAL);
        }
    }
    if (handle == nullptr) {
        return nullptr;
    }
    std::lock_guard<std::mutex> lock(state.mutex);
    ++state.libraries[handle];
    return reinterpret_cast<HMODULE>(handle);
}

FARPROC GetProcAddress(HMODULE module, LPCSTR name) {
    if (module == nullptr || name == nullptr || reinterpret_cast<uintptr_t>(name) < 0x10000) {
        return nullptr;
    }
    void* handle = reinterpret_cast<void*>(module);
    if (handle != reinterpret_cast<void*>(GetModuleHandleA(nullptr))) {
        Win32State& state = Win32GlobalState();
        std::lock_guard<std::mutex> lock(state.mutex);
        if (state.libraries.count(handle) == 0) {
            return nullptr; // not a handle LoadLibraryA gave out
        }
    }
    void* symbol = dlsym(handle, name);
    FARPROC procedure = nullptr;
    static_assert(sizeof(procedure) == sizeof(symbol), "function and data pointers match");
    std::memcpy(&procedure, &symbol, sizeof(procedure));
    return procedure;
}

BOOL FreeLibrary(HMODULE module) {
    Win32State& state = Win32GlobalState();
    void* handle = reinterpret_cast<void*>(module);
    {
        std::lock_guard<std::mutex> lock(state.mutex);
        auto found = state.libraries.find(handle);
        if (found == state.libraries.end()) {
            return FALSE;
        }
        if (--found->second == 0) {
            state.libraries.erase(found);
        }
    }
    // Outside the lock: the module's static destructors may call into the layer.
    return dlclose(handle) == 0 ? TRUE : FALSE;
}

} // extern "C"
