#include "tools/zpk/ZpkTool.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <iostream>

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    ZpkTool tool(std::cout, std::cerr, isatty(STDOUT_FILENO) == 1);
    const int code = tool.run(args);
    // A listing that did not reach its reader (a full disk, a closed pipe) is a failure too.
    errno = 0;
    if (!std::cout.flush()) {
        std::cerr << "zpk: cannot write the output: "
                  << (errno != 0 ? std::strerror(errno) : "write error") << "\n";
        return code == 0 ? 1 : code;
    }
    return code;
}
