// kt5530ctl: read and write a gateway's parameter block from a terminal,
// find a gateway whose line settings are unknown, and read registers as the
// plant's MODBUS master will.
#include <cstdio>
#include <string>

#include "ctl_commands.h"
#include "ctl_modbus.h"
#include "ctl_options.h"
#include "ctl_output.h"
#include "ctl_stop.h"
#include "platform/program_args.h"
#include "platform/std_descriptors.h"

namespace {
int Run(int argc, char** argv)
{
    CtlOptions options;
    std::string error;
    if (!ParseCtlOptions(argc, argv, options, error)) {
        std::fprintf(stderr, "kt5530ctl: %s\nTry 'kt5530ctl --help'.\n", error.c_str());
        return CTL_EXIT_USAGE;
    }
    if (options.help) {
        WriteStandardOutput(CtlHelpText());
        return CTL_EXIT_OK;
    }
    if (options.version) {
        std::printf("kt5530ctl %s\n", KT5530_VERSION);
        return CTL_EXIT_OK;
    }
    InstallConsoleMessages();
    if (options.trace)
        InstallFrameTrace();
    if (options.command == "ports")
        return RunPorts(options);
    if (options.command == "read")
        return RunRead(options);
    if (options.command == "scan")
        return RunScan(options);
    if (options.command == "modbus")
        return RunModbus(options);
    return RunWrite(options);
}
}  // namespace

int main(int argc, char** argv)
{
    // First of all: a port opened later must never become standard output.
    if (!EnsureStdDescriptorsOpen())
        return CTL_EXIT_FAILED;
    ProgramArgs args;
    LoadProgramArgs(argc, argv, args);
    const int status = Run(args.argc(), args.argv.data());
    EndProgressLine();
    // A stop asked for during the last step still ends the program as asked,
    // once what was printed has been written out.
    if (const int request = StopRequest()) {
        FinishStandardOutput();
        EndForStopRequest(request);
    }
    // Output that did not arrive is a failure, even after a good exchange.
    if (!FinishStandardOutput() && status == CTL_EXIT_OK)
        return CTL_EXIT_FAILED;
    return status;
}
