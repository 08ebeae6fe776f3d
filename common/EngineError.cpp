#include "common/EngineError.h"

#include "common/Log.h"
#include "common/SystemServices.h"

void EngineError::Show() {
    const char* text = GetMessage();
    if (Log* log = Log::current()) {
        log->Note("Error Message:\n \"%s\"", text);
    }
    MessageBoxA(nullptr, text, "ERROR", MB_ICONERROR);
}

const char* EngineError::GetMessage() const { return "Unknown error has occured."; }
