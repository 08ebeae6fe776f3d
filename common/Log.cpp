#include "common/Log.h"

namespace {
Log* currentLog = nullptr;
} // namespace

Log::Log(const char* fileName) : fileName_(fileName ? fileName : "") { currentLog = this; }

Log::~Log() {
    if (currentLog == this) {
        currentLog = nullptr;
    }
}

Log* Log::current() { return currentLog; }

void Log::Step(const char*, ...) const {}
void Log::Append(const char*, ...) const {}
void Log::Note(const char*, ...) const {}
void Log::Succeeded() const {}
void Log::Failed() const {}
void Log::Skipped() const {}
