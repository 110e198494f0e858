/*
 * Moves the strings in first, then points argv at them, so the pointers match their final storage.
 */
#include "platform/program_args.h"

#include <utility>

void SetProgramArgs(std::vector<std::string> texts, ProgramArgs& args)
{
    args.texts = std::move(texts);
    args.argv.clear();
    for (std::string& text : args.texts)
        args.argv.push_back(text.data());
    args.argv.push_back(nullptr);
}
