// The step log of one deliverable. Each deliverable (the program, "GLPort.dll",
// "AudioPort.dll") has exactly one Log, reached through Log::current(). The log is silent:
// it is built with a file name but never opens or creates that file, and no call can fail.
// The calls still name every start-up and shutdown step, so the step texts stay in the code.
//
// The free functions LogStep ... LogSkipped go to the current log and do nothing while there
// is none, so code that narrates its steps needs no null checks.
#pragma once

#include <cstdarg>
#include <fstream>
#include <string>

class Log {
public:
    // Registers this log as the deliverable's current log.
    explicit Log(const char* fileName);
    // Clears the current-log pointer when it still points here.
    ~Log();
    Log(const Log&) = delete;
    Log& operator=(const Log&) = delete;

    // The deliverable's current log, or null while none exists.
    static Log* current();

    // Begins a step (printf-style text).
    void Step(const char* format, ...) const __attribute__((format(printf, 2, 3)));
    // Adds text to the step just begun.
    void Append(const char* format, ...) const __attribute__((format(printf, 2, 3)));
    // A stand-alone line.
    void Note(const char* format, ...) const __attribute__((format(printf, 2, 3)));
    // Closes the current step with its outcome.
    void Succeeded() const;
    void Failed() const;
    void Skipped() const;

    // The same with an argument list already taken.
    void StepV(const char* format, va_list arguments) const;
    void AppendV(const char* format, va_list arguments) const;
    void NoteV(const char* format, va_list arguments) const;

    const std::string& fileName() const { return fileName_; }

private:
    std::string fileName_;
    std::ofstream stream_; // never opened
};

void LogStep(const char* format, ...) __attribute__((format(printf, 1, 2)));
void LogAppend(const char* format, ...) __attribute__((format(printf, 1, 2)));
void LogNote(const char* format, ...) __attribute__((format(printf, 1, 2)));
void LogSucceeded();
void LogFailed();
void LogSkipped();
