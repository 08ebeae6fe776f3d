#include "tools/zpk/ZpkTool.h"

#include <iostream>

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    ZpkTool tool(std::cout, std::cerr);
    return tool.run(args);
}
