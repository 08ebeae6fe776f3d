// A message of the Cg compiler with its position in the program text (lines and columns
// counted from 1), and the exception that carries the first error out of the compiler's
// passes.
#pragma once

#include <stdexcept>
#include <string>

struct CgDiagnostic {
    int line = 0;
    int column = 0;
    std::string message;

    // "line:column: error: message".
    std::string format() const;
};

class CgCompileError : public std::runtime_error {
public:
    CgCompileError(int line, int column, const std::string& message);
    const CgDiagnostic& diagnostic() const { return diagnostic_; }

private:
    CgDiagnostic diagnostic_;
};
