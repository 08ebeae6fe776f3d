/*
 * Formats an error as "3:14: error: text" and builds the exception that carries it with its
 * position.
 */
#include "platform/cg/CgDiagnostic.h"

std::string CgDiagnostic::format() const {
    return std::to_string(line) + ":" + std::to_string(column) + ": error: " + message;
}

CgCompileError::CgCompileError(int line, int column, const std::string& message)
    : std::runtime_error(message), diagnostic_{line, column, message} {}
