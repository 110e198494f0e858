#pragma once
// Why a block text file could not be opened or read, for every reader of it:
// kt5530ctl and the simulator speak English, the window its own language.
// Why a file was refused is in the text table (texts/texts.h, the Reason rows).
#include <string>

#include "texts/texts.h"

// Why a file could not be opened or read (errno): the system's own words in
// English, the window's Chinese for the errors a file name can meet.
std::string ReadErrorText(int errorNumber, TextLanguage language);
