/*
 * Rebuilds the arguments as UTF-8 from the wide command line, or takes main's argv when it cannot
 * be split.
 */
#include "platform/program_args.h"

#include <windows.h>
#include <shellapi.h>

#include "platform/text_win32.h"

void LoadProgramArgs(int argc, char** argv, ProgramArgs& args)
{
    int count = 0;
    LPWSTR* wide = CommandLineToArgvW(GetCommandLineW(), &count);
    if (wide == nullptr) {
        SetProgramArgs(std::vector<std::string>(argv, argv + argc), args);
        return;
    }
    std::vector<std::string> texts;
    for (int i = 0; i < count; ++i)
        texts.push_back(Utf8FromWide(wide[i]));
    // The array and its strings are one block, so one LocalFree releases both.
    LocalFree(wide);
    SetProgramArgs(std::move(texts), args);
}
