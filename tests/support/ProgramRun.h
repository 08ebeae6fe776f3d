// Running another program of the build from a test: started directly (no shell), waited for.
#pragma once

#include <string>
#include <vector>

enum class ProgramOutput { Shown, Discarded };

// Runs the program with the arguments and the environment (null: this process's own);
// Discarded sends its standard output and error to /dev/null. Returns its exit code, -1 when
// it could not be started or did not exit normally.
int runProgram(const std::string& program, const std::vector<std::string>& args,
               char** environment = nullptr, ProgramOutput output = ProgramOutput::Shown);

// As runProgram, with the program's standard output and error both collected into output.
int runProgramCollecting(const std::string& program, const std::vector<std::string>& args,
                         char** environment, std::string& output);
