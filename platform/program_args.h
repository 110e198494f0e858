#pragma once
// The program's command-line arguments as UTF-8, as the rest of the tool
// takes text. On Windows they come from the wide command line: the ANSI argv
// has already replaced what the code page lacks (a file named 参数.txt would
// arrive as ??.txt).
#include <string>
#include <vector>

struct ProgramArgs {
    std::vector<std::string> texts;
    std::vector<char*> argv;  // into texts, ending with nullptr as main's argv does

    ProgramArgs() = default;
    ProgramArgs(const ProgramArgs&) = delete;
    ProgramArgs& operator=(const ProgramArgs&) = delete;

    int argc() const { return static_cast<int>(texts.size()); }
};

// Fills args from main's argc and argv (used as they are on POSIX, and on
// Windows when the wide command line cannot be had).
void LoadProgramArgs(int argc, char** argv, ProgramArgs& args);

// Makes texts the arguments and points argv at them.
void SetProgramArgs(std::vector<std::string> texts, ProgramArgs& args);
