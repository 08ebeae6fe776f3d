/*
 * Sends an error's text to the current log and a message box; derived classes can override the
 * text.
 */
#include "common/EngineError.h"

#include "common/Log.h"
#include "common/SystemServices.h"

void EngineError::Show() {
    const char* text = GetMessage();
    LogNote("Error Message:\n \"%s\"", text);
    MessageBoxA(nullptr, text, "ERROR", MB_ICONERROR);
}

const char* EngineError::GetMessage() const {
    return "Unknown error has occured.";
}
