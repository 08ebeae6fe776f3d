// Fuzz target: the Cg compiler over arbitrary program text, for both stages. It must return
// a result (GLSL or an error with a position) for every input, never crash or hang.
#include "platform/cg/CgCompiler.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    for (CgStage stage : {CgStage::Vertex, CgStage::Fragment}) {
        CgCompileResult r = CgCompiler::compile(text, stage);
        if (r.ok == r.glsl.empty() || r.ok != r.diagnostics.empty()) {
            std::abort(); // a result is either GLSL or an error, never both or neither
        }
    }
    return 0;
}
