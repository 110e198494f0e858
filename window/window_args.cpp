/*
 * Turns the command line into one start mode and supplies the texts that answer it; unknown
 * arguments are reported through refused.
 */
#include "window/window_args.h"

WindowStart ParseWindowArgs(const std::vector<std::string>& args, std::string& refused)
{
    bool help = false, version = false;
    for (const std::string& arg : args) {
        if (arg == "--help" || arg == "-h") {
            help = true;
        } else if (arg == "--version") {
            version = true;
        } else {
            // Returning at once lets a refusal win over an earlier --help.
            refused = arg;
            return WindowStart::Refused;
        }
    }
    refused.clear();
    // Help outranks version, whichever order they were given in.
    return help ? WindowStart::Help : version ? WindowStart::Version : WindowStart::Run;
}

std::string WindowHelpText(TextLanguage language) { return TextIn(TextKey::WindowHelp, language); }

std::string WindowVersionText() { return std::string("kt5530 ") + KT5530_VERSION + "\n"; }

std::string WindowRefusalText(const std::string& refused, TextLanguage language)
{
    return TextWithIn(TextKey::WindowArgRefused, language, {refused});
}
