#include "tools/zpk/ZpkTool.h"

#include <unistd.h>

#include <iostream>

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    ZpkTool tool(std::cout, std::cerr, isatty(STDOUT_FILENO) == 1);
    return tool.run(args);
}
