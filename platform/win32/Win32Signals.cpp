// The termination handlers: an atomic record of the first signal and a pipe whose read end
// becomes readable at that moment and stays so, for event loops that wait on descriptors.
#include "platform/win32/Win32Signals.h"

#include "platform/win32/Win32Internal.h"

#include <SDL.h>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <mutex>

namespace {

// How long the shutdown that a first signal began may still take once a second one came.
constexpr unsigned kShutdownGraceSeconds = 10;

std::atomic<int> caughtSignal{0};
int wakePipe[2] = {-1, -1};

static_assert(std::atomic<int>::is_always_lock_free, "the handler may only touch lock-free state");

// The grace time ran out: the process ends the way the first signal ends it by default.
void OnShutdownOverdue(int) {
    const int number = caughtSignal.load();
    signal(number, SIG_DFL);
    raise(number);
}

void OnTermination(int number) {
    int none = 0;
    if (!caughtSignal.compare_exchange_strong(none, number)) {
        // A later request while the first one's shutdown runs: the shutdown goes on (it
        // removes the temporary files and finishes or removes what it was writing), and is
        // only cut short if it has not ended within the grace time.
        signal(SIGALRM, OnShutdownOverdue);
        alarm(kShutdownGraceSeconds);
        return;
    }
    if (wakePipe[1] >= 0) {
        const char byte = 1;
        const ssize_t ignored = write(wakePipe[1], &byte, 1);
        (void)ignored;
    }
}

} // namespace

void Win32CatchTerminationSignals() {
    static std::once_flag once;
    std::call_once(once, [] {
        if (pipe2(wakePipe, O_CLOEXEC | O_NONBLOCK) != 0) {
            wakePipe[0] = wakePipe[1] = -1;
        }
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        struct sigaction action {};
        action.sa_handler = OnTermination;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESTART;
        for (int number : {SIGINT, SIGTERM, SIGHUP}) {
            sigaction(number, &action, nullptr);
        }
    });
}

int Win32TerminationSignal() {
    return caughtSignal.load();
}

int Win32TerminationWakeDescriptor() {
    return wakePipe[0];
}
