/*
 * Supplies the paths the run-time tests compile from, either freshly written scratch files or
 * program texts in the source tree.
 */
#include "CgTestFiles.h"

#include <fstream>

std::string writeCgTestFile(const ScratchDir& folder, const std::string& stem,
                            const std::string& text) {
    // Shared by all calls, so repeated stems still get different names.
    static int counter = 0;
    std::string path = folder.file("cgtest_" + stem + "_" + std::to_string(++counter) + ".cg");
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    return path;
}

std::string cgAssetPath(const char* name) {
    return std::string(VELORIN_SOURCE_DIR) + "/assets/shaders/" + name;
}
