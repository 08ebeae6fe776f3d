// The Cg compiler of this run time in one call: tokenize, parse, check and write GLSL 1.20.
// Needs no GL context. Never throws; malformed text gives a failed result with the error and
// its position.
#pragma once

#include "platform/cg/CgChecker.h"
#include "platform/cg/CgDiagnostic.h"

#include <string>
#include <vector>

struct CgCompileResult {
    bool ok = false;
    std::string glsl;                      // the shader text when ok
    std::vector<CgUniform> uniforms;       // the entry's uniform parameters when ok
    std::vector<CgDiagnostic> diagnostics; // the errors when not ok

    // The diagnostics, one "line:column: error: text" per line.
    std::string listing() const;
};

class CgCompiler {
public:
    static CgCompileResult compile(const std::string& source, CgStage stage,
                                   const std::string& entry = "main");
};
