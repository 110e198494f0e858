// kt5530ctl: read and write a gateway's parameter block from a terminal.
#include <cstdio>
#include <string>

#include "ctl_commands.h"
#include "ctl_options.h"
#include "ctl_output.h"

int main(int argc, char** argv)
{
    CtlOptions options;
    std::string error;
    if (!ParseCtlOptions(argc, argv, options, error)) {
        std::fprintf(stderr, "kt5530ctl: %s\nTry 'kt5530ctl --help'.\n", error.c_str());
        return CTL_EXIT_USAGE;
    }
    if (options.help) {
        PrintCtlHelp();
        return CTL_EXIT_OK;
    }
    InstallConsoleMessages();
    if (options.trace)
        InstallFrameTrace();
    if (options.command == "ports")
        return RunPorts();
    if (options.command == "read")
        return RunRead(options);
    return RunWrite(options);
}
