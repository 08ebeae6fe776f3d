// Base of every object that can fail during start-up, in all three deliverables.
// Failures are return values: the failing operation stores a code here and returns false;
// the caller decides whether to call Show. Nothing clears the code afterwards.
#pragma once

#include <cstdint>

class EngineError {
public:
    static constexpr uint32_t NoErrorCode = 0x1000000;

    EngineError() = default;

    // Show and GetMessage are the first and second virtual operations, in this order.
    // Notes "Error Message:\n \"%s\"" in the current log, then shows GetMessage() in a
    // message box with no owner, title "ERROR" and MB_ICONERROR.
    virtual void Show();
    // The fixed text for the current code; the base answers "Unknown error has occured.".
    virtual const char* GetMessage() const;

    virtual ~EngineError() = default;

    uint32_t getCode() const { return code; }
    void setCode(uint32_t value) { code = value; }

protected:
    uint32_t code = NoErrorCode;
};
