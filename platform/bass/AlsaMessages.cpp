#include "platform/bass/AlsaMessages.h"

#include <dlfcn.h>

#include <cstdlib>
#include <cstring>

namespace {

// alsa-lib's snd_lib_error_handler_t and snd_lib_error_set_handler, looked up at run time so
// that neither the build nor the program needs ALSA.
using ErrorHandler = void (*)(const char* file, int line, const char* function, int error,
                              const char* format, ...);
using SetErrorHandler = int (*)(ErrorHandler handler);

void DropMessage(const char*, int, const char*, int, const char*, ...) {}

bool MessagesWanted() {
    const char* wanted = std::getenv("VELORIN_ALSA_MESSAGES");
    return wanted != nullptr && wanted[0] != '\0' && std::strcmp(wanted, "0") != 0;
}

} // namespace

void QuietAlsaMessages() {
    static bool done = false;
    if (done) {
        return;
    }
    done = true;
    if (MessagesWanted()) {
        return;
    }
    // Loaded for the rest of the run: SDL opens the same library, whose handler this sets.
    void* alsa = dlopen("libasound.so.2", RTLD_LAZY);
    if (alsa == nullptr) {
        return;
    }
    auto setHandler = reinterpret_cast<SetErrorHandler>(dlsym(alsa, "snd_lib_error_set_handler"));
    if (setHandler != nullptr) {
        setHandler(DropMessage);
    }
}
