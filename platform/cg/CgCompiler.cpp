/*
 * Runs source text through parser, checker and GLSL writer, and turns an exception from these
 * stages into a single diagnostic. Errors that carry no source position are reported at 1:1.
 */
#include "platform/cg/CgCompiler.h"

#include "platform/cg/CgGlslWriter.h"
#include "platform/cg/CgParser.h"

#include <exception>
#include <new>

std::string CgCompileResult::listing() const {
    std::string s;
    for (const CgDiagnostic& d : diagnostics) {
        s += d.format() + "\n";
    }
    return s;
}

CgCompileResult CgCompiler::compile(const std::string& source, CgStage stage,
                                    const std::string& entry) {
    CgCompileResult result;
    try {
        CgCheckedProgram checked = CgChecker::check(CgParser::parse(source), stage, entry);
        result.glsl = CgGlslWriter::write(checked);
        result.uniforms = checked.uniforms;
        // Set last, so a throw in any earlier step leaves it false. The handlers below go from
        // specific to general, because std::exception would also catch the other two.
        result.ok = true;
    } catch (const CgCompileError& error) {
        result.diagnostics.push_back(error.diagnostic());
    } catch (const std::bad_alloc&) {
        result.diagnostics.push_back(CgDiagnostic{1, 1, "out of memory while compiling"});
    } catch (const std::exception& error) {
        result.diagnostics.push_back(
            CgDiagnostic{1, 1, std::string("internal compiler error: ") + error.what()});
    }
    return result;
}
