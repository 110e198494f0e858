#include "platform/program_args.h"

// The arguments are bytes here, UTF-8 on current systems.
void LoadProgramArgs(int argc, char** argv, ProgramArgs& args)
{
    SetProgramArgs(std::vector<std::string>(argv, argv + argc), args);
}
