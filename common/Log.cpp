/*
 * Keeps a pointer to the current log and routes the free functions to it. Variadic calls pack
 * their arguments into a va_list and pass them to the V forms, whose empty bodies drop the text.
 */
#include "common/Log.h"

namespace {
Log* currentLog = nullptr;
} // namespace

// A null name becomes an empty one, because std::string must not be built from a null pointer. The
// newest log replaces any earlier one as current.
Log::Log(const char* fileName) : fileName_(fileName ? fileName : "") {
    currentLog = this;
}

Log::~Log() {
    // If a later log has taken over, destroying this one must leave that pointer alone.
    if (currentLog == this) {
        currentLog = nullptr;
    }
}

Log* Log::current() {
    return currentLog;
}

void Log::Step(const char* format, ...) const {
    va_list arguments;
    va_start(arguments, format);
    StepV(format, arguments);
    va_end(arguments);
}

void Log::Append(const char* format, ...) const {
    va_list arguments;
    va_start(arguments, format);
    AppendV(format, arguments);
    va_end(arguments);
}

void Log::Note(const char* format, ...) const {
    va_list arguments;
    va_start(arguments, format);
    NoteV(format, arguments);
    va_end(arguments);
}

// Silent: the texts are accepted and dropped.
void Log::StepV(const char*, va_list) const {}
void Log::AppendV(const char*, va_list) const {}
void Log::NoteV(const char*, va_list) const {}
void Log::Succeeded() const {}
void Log::Failed() const {}
void Log::Skipped() const {}

void LogStep(const char* format, ...) {
    if (currentLog != nullptr) {
        va_list arguments;
        va_start(arguments, format);
        // Calls StepV rather than Step, because a "..." argument list cannot be passed on to
        // another variadic function.
        currentLog->StepV(format, arguments);
        va_end(arguments);
    }
}

void LogAppend(const char* format, ...) {
    if (currentLog != nullptr) {
        va_list arguments;
        va_start(arguments, format);
        currentLog->AppendV(format, arguments);
        va_end(arguments);
    }
}

void LogNote(const char* format, ...) {
    if (currentLog != nullptr) {
        va_list arguments;
        va_start(arguments, format);
        currentLog->NoteV(format, arguments);
        va_end(arguments);
    }
}

void LogSucceeded() {
    if (currentLog != nullptr) {
        currentLog->Succeeded();
    }
}

void LogFailed() {
    if (currentLog != nullptr) {
        currentLog->Failed();
    }
}

void LogSkipped() {
    if (currentLog != nullptr) {
        currentLog->Skipped();
    }
}
