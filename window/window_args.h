#pragma once
// What the window's program takes on its command line: --help (-h) and
// --version, which answer and end it before anything is opened or written;
// any other argument is refused with the usage. The window itself takes no
// argument: it keeps what it needs in its settings file. Both front ends'
// programs (app/main.cpp, win32/main.cpp) ask here.
#include <string>
#include <vector>

#include "texts/texts.h"

enum class WindowStart { Run, Help, Version, Refused };

// Exit statuses of a program that did not run the window.
constexpr int WINDOW_EXIT_OK = 0;
constexpr int WINDOW_EXIT_USAGE = 2;

// args: the arguments after the program's name. Refused when any argument is
// not taken (the first such in refused), even beside --help; else Help when
// --help or -h is given, Version when --version is, else Run.
WindowStart ParseWindowArgs(const std::vector<std::string>& args, std::string& refused);

std::string WindowHelpText(TextLanguage language);
// "kt5530 1.0.0.1\n", the same in every language.
std::string WindowVersionText();
// The refused argument named, then the usage line.
std::string WindowRefusalText(const std::string& refused, TextLanguage language);
