/*
 * Holds the start-up values and reads an unset text as empty.
 */
#include "shell/ShellValues.h"

#include "toolkit/ShowContext.h"

const char* LastErrorText = nullptr;
float ScreenWidth = 0.0f;
float ScreenHeight = 0.0f;

const char* LastErrorTextOrEmpty() {
    return LastErrorText != nullptr ? LastErrorText : "";
}
